/*
 * Sorts its own copy of the names, joins at most five and counts the rest.
 */
#include "core/NameListText.h"

#include <algorithm>

#include "core/Format.h"
#include "core/TextUtil.h"

namespace plx {

std::wstring NameListText(std::vector<std::string> names) {
  constexpr std::size_t kShown = 5;
  std::sort(names.begin(), names.end());
  const std::size_t shown = std::min(names.size(), kShown);
  std::wstring text;
  for (std::size_t i = 0; i < shown; ++i) {
    // Of three names, the last gets " and "; of eight, all five shown get commas, then " and 3
    // more".
    if (i > 0) text += i + 1 == names.size() ? L" and " : L", ";
    text += WidenString(names[i]);
  }
  if (names.size() > shown) text += FormatText(L" and %d more", static_cast<int>(names.size() - shown));
  return text;
}

}  // namespace plx
