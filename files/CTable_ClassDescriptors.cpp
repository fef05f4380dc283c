#include "files/CTable_ClassDescriptors.h"

#include <algorithm>
#include <set>

#include "core/Format.h"
#include "core/ILog.h"
#include "core/LogOncePerRun.h"
#include "core/PlxConstants.h"
#include "core/plx_exception.h"
#include "files/CClassDescriptor.h"
#include "files/TableText.h"

namespace plx {

namespace {

const wchar_t* const kCannotOpen = L"Cannot open class descriptor file";

std::int64_t Magnitude(std::int64_t v) { return v < 0 ? -v : v; }

// "t..."/"T..." true, "f..."/"F..." false, anything else the default.
bool ReadFlag(const std::wstring& field, bool defaultValue) {
  if (field.empty()) return defaultValue;
  if (field[0] == L't' || field[0] == L'T') return true;
  if (field[0] == L'f' || field[0] == L'F') return false;
  return defaultValue;
}

}  // namespace

CTable_ClassDescriptors::CTable_ClassDescriptors(std::shared_ptr<ICensus> census,
                                                 std::shared_ptr<const ILayer_INFO<int>> info) {
  if (!census || !info)
    throw plx_exception(L"Model error: ", L"a class descriptor table needs the layer's census and description.");
  first_index_ = census->GetFirstIndex(false);
  end_index_ = static_cast<std::int32_t>(census->GetEndIndex());
  descriptors_.assign(static_cast<std::size_t>(std::max(end_index_, 0)), nullptr);
  const std::int64_t background = Magnitude(info->GetBackgroundValue());
  for (std::int32_t k = first_index_; k < end_index_; ++k) {
    const CensusRecord& record = census->GetRecord(k);
    const bool isBackground = Magnitude(record.value) == background;
    auto descriptor =
        CreateClassDescriptor(record.value, record.index, FormatText(L"cls_%d", record.value), isBackground);
    descriptor->SetLayerBackground(isBackground);
    if (record.index >= 0 && record.index < end_index_) descriptors_[static_cast<std::size_t>(record.index)] = descriptor;
  }
  const std::wstring cpf = info->GetNameCpf() ? info->GetNameCpf() : L"";
  if (!cpf.empty()) Load(cpf);
}

std::shared_ptr<IClassDescriptor> CTable_ClassDescriptors::At(std::int32_t index) const {
  const std::int64_t k = Magnitude(index);
  if (k < first_index_ || k >= end_index_) return nullptr;
  return descriptors_[static_cast<std::size_t>(k)];
}

std::shared_ptr<IClassDescriptor> CTable_ClassDescriptors::FindById(std::int32_t id) const {
  const std::int64_t value = Magnitude(id);
  for (std::int32_t k = first_index_; k < end_index_; ++k) {
    const auto& d = descriptors_[static_cast<std::size_t>(k)];
    if (d && d->GetId() == value) return d;
  }
  return nullptr;
}

std::vector<std::shared_ptr<IClassDescriptor>> CTable_ClassDescriptors::GetSortedById() const {
  std::vector<std::shared_ptr<IClassDescriptor>> sorted;
  for (std::int32_t k = first_index_; k < end_index_; ++k) {
    if (descriptors_[static_cast<std::size_t>(k)]) sorted.push_back(descriptors_[static_cast<std::size_t>(k)]);
  }
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const auto& a, const auto& b) { return a->GetId() < b->GetId(); });
  return sorted;
}

std::int32_t CTable_ClassDescriptors::CountEnabledClasses() const {
  std::int32_t count = 0;
  for (std::int32_t k = first_index_; k < end_index_; ++k) {
    const auto& d = descriptors_[static_cast<std::size_t>(k)];
    if (d && d->IsEnabled() && !d->IsBackground()) ++count;
  }
  return count;
}

std::vector<std::int32_t> CTable_ClassDescriptors::GetBackgroundIndexes() const {
  std::vector<std::int32_t> indexes;
  for (std::int32_t k = first_index_; k < end_index_; ++k) {
    const auto& d = descriptors_[static_cast<std::size_t>(k)];
    if (d && d->IsBackground()) indexes.push_back(d->GetIndex());
  }
  return indexes;
}

int CTable_ClassDescriptors::Save(const std::wstring& path) const {
  std::vector<std::wstring> lines = {L"ID, Name, Enabled, IsBackground"};
  std::vector<std::wstring> warnings;
  for (const auto& d : GetSortedById()) {
    // The reader splits rows at every comma: such a name would come back cut,
    // with its rest read as the enabled and background flags.
    if (d->GetName().find(L',') != std::wstring::npos)
      warnings.push_back(FormatText(L"The name of class %d contains a comma and cannot be read back from the class "
                                    L"descriptor file: %s",
                                    d->GetId(), d->GetName()));
    lines.push_back(FormatText(L"%d, %s, %s, %s", d->GetId(), d->GetName(), d->IsEnabled() ? L"true" : L"false",
                               d->IsBackground() ? L"true" : L"false"));
  }
  if (!WriteTableTextLines(path, lines)) {
    Log(LOG_ERROR, kCannotOpen);
    return 10;
  }
  for (const auto& w : warnings) Log(LOG_WARNING, w);
  return 1;
}

int CTable_ClassDescriptors::Load(const std::wstring& path) {
  std::vector<std::wstring> lines;
  if (!ReadTableTextLines(path, &lines, IsClassDescriptorHeader)) {
    Log(LOG_ERROR, kCannotOpen);
    return 10;
  }
  CountRunItem(path);
  bool headerSeen = false;
  std::set<std::int32_t> seen;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::wstring& line = lines[n];
    if (IsSkippedTableLine(line)) continue;
    const std::vector<std::wstring> fields = SplitTableFields(line);
    if (!headerSeen) {
      // Nothing has been applied yet: a wrong header leaves the table as it was.
      if (!IsClassDescriptorHeader(line)) {
        Log(LOG_ERROR, L"Invalid class descriptors header");
        return 10;
      }
      headerSeen = true;
      continue;
    }
    // A row has exactly four fields. Empty fields are dropped, so in a short
    // row the fields that are there cannot be told apart, and in a long one
    // (a name holding a comma) the flags are read from pieces of the name:
    // such a row is skipped, its class keeps its generated name and flags.
    if (fields.size() != 4) {
      LogOncePerRun(LOG_INFO, FormatText(L"Unexpected error while processing row: %s.", line));
      LogOncePerRun(LOG_WARNING,
                    FormatText(L"Class descriptor file '%s', line %d: the row has %d fields instead of 4 (ID, Name, "
                               L"Enabled, IsBackground; a name cannot hold a comma) and is skipped.",
                               path, n + 1, fields.size()));
      continue;
    }
    std::int32_t id = 0;
    if (ParseLeadingInt32(fields[0], &id) != fields[0].size()) {
      LogOncePerRun(LOG_INFO, FormatText(L"Unexpected error while processing row: %s.", line));
      continue;
    }
    const std::wstring& name = fields[1];
    const bool enabled = ReadFlag(fields[2], true);
    const bool background = ReadFlag(fields[3], false);
    if (!seen.insert(id).second) {
      LogOncePerRun(LOG_INFO, FormatText(L"Class %d [%s] already used once in the class descriptors file.", id, name));
      continue;
    }
    auto descriptor = FindById(id);
    if (!descriptor) {
      // Within a run the table is read for every raster: a class missing
      // from several is told once, with the count of rasters.
      const bool counted = CountInRun(LOG_INFO, path, std::to_wstring(id), [id, name, path](int count, int of) {
        return FormatText(L"Class %d [%s] of the class descriptor file '%s' not present in %d of %d maps. Ignored.", id,
                          name, path, count, of);
      });
      if (!counted)
        Log(LOG_INFO, FormatText(L"Class %d [%s] not present in the current landscape. Ignored.", id, name));
      continue;
    }
    descriptor->SetName(name);
    descriptor->SetEnabled(enabled);
    descriptor->SetBackground(background);
  }
  if (!headerSeen) {
    // An empty file, or one of comments only, has no header either.
    Log(LOG_ERROR, L"Invalid class descriptors header");
    return 10;
  }
  path_ = path;
  return 1;
}

}  // namespace plx
