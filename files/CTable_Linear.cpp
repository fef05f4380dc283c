/*
 * Keeps one value per class index in a vector and exchanges it with linear table files. Set and
 * Load both go through StoreTableValue, so the validator and the change tracker see each value,
 * whereas the constructor writes the defaults directly. Load changes nothing until the whole file
 * has passed its checks.
 */
#include "files/CTable_Linear.h"

#include "core/Format.h"
#include "core/ILog.h"
#include "files/ClassTableFile.h"
#include "files/CTable_Import.h"
#include "files/TableText.h"

namespace plx {

CTable_Linear::CTable_Linear(std::int32_t firstIndex, std::int32_t endIndex, float defaultValue, float /*unused*/,
                             std::shared_ptr<IValidatorDBL64> validator)
    : first_index_(firstIndex),
      end_index_(endIndex),
      default_(defaultValue),
      validator_(validator ? std::move(validator) : MakeValidator()),
      values_(static_cast<std::size_t>(endIndex > 0 ? endIndex : 0)) {
  for (std::int32_t k = 0; k < end_index_; ++k) {
    double v = default_;
    // This test comes first, so index 2 holds -1 too when the first index is above 2.
    if (k < first_index_) v = -1.0;
    else if (k == 2) v = 0.0;  // the background
    values_[static_cast<std::size_t>(k)] = v;
  }
}

bool CTable_Linear::Set(std::int32_t i, double value) {
  // Negating in unsigned arithmetic keeps the smallest 32-bit integer from overflowing; -5
  // addresses cell 5.
  const std::uint32_t a = i < 0 ? 0u - static_cast<std::uint32_t>(i) : static_cast<std::uint32_t>(i);
  if (a >= values_.size()) {
    LogError(FormatText(L"Class index out of table range: %d.", i));
    return false;
  }
  return StoreTableValue(*validator_, value, &values_[a]);
}

bool CTable_Linear::GetChangedPercent(double*, double*, bool) const { return false; }

int CTable_Linear::Save(const std::wstring& path, const ITable_ClassDescriptors* descriptors) const {
  std::wstring row;
  bool first = true;
  // WriteClassTableFile builds its class lists from the same sequence, which is what ties value k
  // to class k.
  for (const auto& d : ClassTableFileClasses(descriptors)) {
    if (!first) row += L", ";
    first = false;
    row += FormatTableNumber(Get(d->GetIndex()));
  }
  return WriteClassTableFile(path, false, descriptors, {row}) ? 1 : 10;
}

int CTable_Linear::Load(const std::wstring& path, const ITable_ClassDescriptors* descriptors,
                        const ClassTableValues& values) {
  CTable_Import import(descriptors);
  if (!ReadAndCheckClassTableFile(path, L"KLN_TABLE", false, &import) || !import.CheckValues(path, values)) return 10;
  // A class the file does not list is stored again with the value it already holds.
  for (std::int32_t i = first_index_; i < end_index_; ++i) Set(i, import.GetLinearValue(i, Get(i)));
  return 1;
}

}  // namespace plx
