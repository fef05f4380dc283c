/*
 * Looks up fixed texts by their position in one constant array, so an entry's place is its id:
 * putting a text in the middle would shift the id of every later one, while adding at the end
 * keeps the existing ids. A text with a placeholder is handed out as it stands, for the caller to
 * fill in.
 */
#include "core/MessageText.h"

#include <array>

#include "core/Format.h"

namespace plx {

namespace {
// Index = message id; an empty entry has no text.
const std::array<const wchar_t*, 41> kMessages = {
    nullptr,
    L"ID",
    L"IDX",
    L"Name",
    L"Enabled",
    L"Border",
    L"Background",
    L"Output",
    L"Class descriptor file export failed.",
    L"Class descriptor file import failed.",
    L"Table file import failed.",
    L"Table file export failed.",
    L"Missing or invalid header.",
    L"Data row count not matching table header size.",
    L"Some data rows not matching table header size.",
    L"No classes in table match current landscape.",
    L"Mismatched classes found in imported table: %s",
    nullptr,
    L"Multiple instances of the same class encountered in header.",
    L"Cannot open model file [%s]",
    L"No landscape layer to save.",
    L"No open model to save into.",
    L"Wrong value entered. Similarity values can only be between 0 and 1.",
    L"Cannot write model file.",
    L"Model cannot run without an input layer, please select one first.",
    L"No level selected for the analysis, please select at least one level.",
    L"No metrics selected for the patch level.",
    L"No metrics selected for the class level.",
    L"No metrics selected for the landscape level.",
    L"Starting run %d.",
    L"Run %d ended.",
    L"Preparing to analyze file:",
    L"Preparation completed successfully.",
    L"Preparation failed.",
    L"Loading model:",
    L"Checking model consistency",
    L"Wrong number of layers in the batch list. This analysis type only supports single layer runs.",
    L"No point table provided for the analysis. Please correct the sampling parameters and try again.",
    L"No point grid provided for the analysis. Please correct the sampling parameters and try again.",
    L"No tile grid provided for the analysis. Please correct the sampling parameters and try again.",
    L"No metrics selected for the cell level.",
};
}  // namespace

std::wstring GetMessageText(std::int32_t id) {
  // The order of the tests matters: the range is checked before the array is read, and the null
  // test comes before a wstring is built, which must not be given a null pointer. With 41 entries,
  // ids 0 to 40 pass the range test, but 0 and 17 hold no text and go on to the fallback.
  if (id >= 0 && id < static_cast<std::int32_t>(kMessages.size()) && kMessages[id] != nullptr)
    return kMessages[id];
  // An id out of range, such as 41 or -1, ends here too.
  return FormatText(L"Unknown message ID = %d", id);
}

}  // namespace plx
