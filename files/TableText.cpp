#include "files/TableText.h"

#include <charconv>
#include <cmath>

#include "core/TextUtil.h"
#include "files/AtomicTextFile.h"

namespace plx {

bool WriteTableTextLines(const std::wstring& path, const std::vector<std::wstring>& lines) {
  std::string bytes;
  for (const auto& line : lines) {
    bytes += NarrowString(line);
    bytes += "\r\n";
  }
  // Never in place: a save that fails part-way must not cost the user the
  // table they saved before.
  return WriteAtomicTextFile(path, bytes);
}

std::wstring FormatTableNumber(double value) {
  if (std::isnan(value)) return L"nan";
  if (std::isinf(value)) return value < 0 ? L"-inf" : L"inf";
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::general, 6);
  return std::wstring(buffer, result.ptr);
}

}  // namespace plx
