#pragma once
// The value store of a class property table: one value per ordered pair of
// class indexes, read and written as square table files (*.ksq). Indexes may
// be class indexes or cell codes; the absolute value is used.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "files/CTable_Import.h"
#include "model/ITable_ClassDescriptors.h"
#include "files/IValidatorDBL64.h"

namespace plx {

class CTable_Square {
 public:
  // Cells whose row or column lies below the first index hold -1; the other
  // cells hold the diagonal or the off-diagonal default.
  CTable_Square(std::int32_t firstIndex, std::int32_t endIndex, float offDiagonalDefault, float diagonalDefault,
                std::shared_ptr<IValidatorDBL64> validator);

  // Stores the value at (|i|, |j|) when the validator accepts it, tells the
  // change tracker whether it differs, and records i as a set row. A refused
  // value, or a pair outside the table, is logged and nothing is stored.
  bool Set(std::int32_t i, std::int32_t j, double value);
  // The value at (|i|, |j|); -1 for a pair outside the table.
  double Get(std::int32_t i, std::int32_t j) const {
    const std::uint32_t a = Magnitude(i), b = Magnitude(j);
    if (a >= size_ || b >= size_) return -1.0;
    return values_[Cell(a, b)];
  }
  std::int32_t FirstIndex() const { return first_index_; }
  std::int32_t EndIndex() const { return end_index_; }
  // Share of cells that differ from their default, over the class range.
  bool GetChangedPercent(double* percent, double* cellCount, bool diagonalApart) const;
  // Writes the square table file for the descriptors' classes; 1 or 10.
  int Save(const std::wstring& path, const ITable_ClassDescriptors* descriptors) const;
  // Imports a square table file; 1, or 10 with the table unchanged (the file
  // unreadable, without signature, failing the import check, or holding a
  // value out of `values`' range).
  int Load(const std::wstring& path, const ITable_ClassDescriptors* descriptors,
           const ClassTableValues& values = ClassTableValues());
  int Reserved1() { return 10; }
  int Reserved2() { return 10; }
  // Gives the value to every cell of the class range whose row class or column
  // class never received a value (through Set or from a loaded file).
  void FillUnset(double value);

 private:
  static std::uint32_t Magnitude(std::int32_t v) {
    return v < 0 ? 0u - static_cast<std::uint32_t>(v) : static_cast<std::uint32_t>(v);
  }
  // Position of (a, b) in the matrix, reckoned in the width of a size: from
  // 65536 classes on, a 32-bit product would wrap onto another cell.
  std::size_t Cell(std::uint32_t a, std::uint32_t b) const { return static_cast<std::size_t>(a) * size_ + b; }
  bool Store(std::int32_t i, std::int32_t j, double value);

  std::int32_t first_index_;
  std::int32_t end_index_;
  double off_diagonal_default_;
  double diagonal_default_;
  std::shared_ptr<IValidatorDBL64> validator_;
  std::uint32_t size_;          // rows and columns of the matrix: the end index
  std::vector<double> values_;  // row-major, size_ x size_
  std::set<std::int32_t> set_rows_;
};

}  // namespace plx
