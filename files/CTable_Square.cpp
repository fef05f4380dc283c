/*
 * Keeps a value for each ordered pair of classes in one row-major vector and exchanges it with
 * square table files. Set and Load share Store, which validates and reports changes, but they
 * record the classes in set_rows_ differently: Set adds its row class, Load the classes listed in
 * the file. FillUnset reads that record to decide which cells it may overwrite.
 */
#include "files/CTable_Square.h"

#include "core/Format.h"
#include "core/ILog.h"
#include "files/ClassTableFile.h"
#include "files/CTable_Import.h"
#include "files/TableText.h"

namespace plx {

CTable_Square::CTable_Square(std::int32_t firstIndex, std::int32_t endIndex, float offDiagonalDefault,
                             float diagonalDefault, std::shared_ptr<IValidatorDBL64> validator)
    : first_index_(firstIndex),
      end_index_(endIndex),
      off_diagonal_default_(offDiagonalDefault),
      diagonal_default_(diagonalDefault),
      validator_(validator ? std::move(validator) : MakeValidator()),
      size_(endIndex > 0 ? static_cast<std::uint32_t>(endIndex) : 0u),
      values_(static_cast<std::size_t>(size_) * size_) {
  for (std::uint32_t i = 0; i < size_; ++i) {
    for (std::uint32_t j = 0; j < size_; ++j) {
      double v = -1.0;
      // The 64-bit casts keep the comparison signed, so a negative first index does not turn into
      // a huge unsigned one.
      if (static_cast<std::int64_t>(i) >= first_index_ && static_cast<std::int64_t>(j) >= first_index_)
        v = i == j ? diagonal_default_ : off_diagonal_default_;
      values_[Cell(i, j)] = v;
    }
  }
}

bool CTable_Square::Store(std::int32_t i, std::int32_t j, double value) {
  const std::uint32_t a = Magnitude(i), b = Magnitude(j);
  if (a >= size_ || b >= size_) {
    LogError(FormatText(L"Class index out of table range: (%d, %d).", i, j));
    return false;
  }
  return StoreTableValue(*validator_, value, &values_[Cell(a, b)]);
}

bool CTable_Square::Set(std::int32_t i, std::int32_t j, double value) {
  if (!Store(i, j, value)) return false;
  // Reached only after a successful store, so a refused value does not mark the class as set.
  set_rows_.insert(i);
  return true;
}

bool CTable_Square::GetChangedPercent(double* percent, double* cellCount, bool diagonalApart) const {
  std::int64_t cells = 0, changed = 0;
  for (std::int32_t i = first_index_; i < end_index_; ++i) {
    for (std::int32_t j = first_index_; j < end_index_; ++j) {
      // Without diagonalApart the diagonal is measured against the off-diagonal default. An
      // untouched table of 4 classes with defaults 0 and 1 then has 4 of 16 cells changed, 25
      // percent; with it, 0.
      const double reference = (i == j && diagonalApart) ? diagonal_default_ : off_diagonal_default_;
      ++cells;
      // Written as a negated equality so that a NaN counts as changed.
      if (!(Get(i, j) == reference)) ++changed;
    }
  }
  const double p = cells > 0 ? static_cast<double>(changed) / static_cast<double>(cells) * 100.0 : 0.0;
  if (percent) *percent = p;
  if (cellCount) *cellCount = static_cast<double>(cells);
  return p > 0.0;
}

void CTable_Square::FillUnset(double value) {
  for (std::int32_t i = first_index_; i < end_index_; ++i) {
    const bool rowSet = set_rows_.count(i) != 0;
    for (std::int32_t j = first_index_; j < end_index_; ++j) {
      // A cell is kept only when both its classes are recorded: with 3 and 4 in set_rows_, (3, 4)
      // stays and (3, 5) is overwritten. The value goes in directly, past the validator and the
      // change tracker.
      if (!rowSet || set_rows_.count(j) == 0) values_[Cell(Magnitude(i), Magnitude(j))] = value;
    }
  }
}

int CTable_Square::Save(const std::wstring& path, const ITable_ClassDescriptors* descriptors) const {
  const auto classes = ClassTableFileClasses(descriptors);
  std::vector<std::wstring> rows;
  rows.reserve(classes.size());
  // Rows and columns follow the same sequence as the class lists that WriteClassTableFile writes,
  // as the import reads both by list position.
  for (const auto& p : classes) {
    std::wstring row;
    for (std::size_t k = 0; k < classes.size(); ++k) {
      if (k > 0) row += L", ";
      row += FormatTableNumber(Get(p->GetIndex(), classes[k]->GetIndex()));
    }
    rows.push_back(std::move(row));
  }
  return WriteClassTableFile(path, true, descriptors, rows) ? 1 : 10;
}

int CTable_Square::Load(const std::wstring& path, const ITable_ClassDescriptors* descriptors,
                        const ClassTableValues& values) {
  CTable_Import import(descriptors);
  // Both checks run before the first Store, so a refused file leaves the table as it was.
  if (!ReadAndCheckClassTableFile(path, L"KSQ_TABLE", true, &import) || !import.CheckValues(path, values)) return 10;
  // Every cell passes the validator and the change tracker, the unlisted ones
  // with the value they hold.
  for (std::int32_t i = first_index_; i < end_index_; ++i) {
    for (std::int32_t j = first_index_; j < end_index_; ++j) Store(i, j, import.GetSquareValue(i, j, Get(i, j)));
  }
  // Only the classes the file lists count as set, so that FillUnset still
  // reaches the pairs the file gave no value.
  for (std::int32_t index : import.GetListedIndexes()) {
    // The descriptors may hold classes beyond this table's range; the loop above stored nothing
    // for them.
    if (index >= first_index_ && index < end_index_) set_rows_.insert(index);
  }
  return 1;
}

}  // namespace plx
