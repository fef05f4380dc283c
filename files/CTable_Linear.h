#pragma once
// The value store of a per-class property table: one value per class index,
// read and written as linear table files (*.kln). Indexes may be class indexes
// or cell codes; the absolute value is used.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "files/CTable_Import.h"
#include "model/ITable_ClassDescriptors.h"
#include "files/IValidatorDBL64.h"

namespace plx {

class CTable_Linear {
 public:
  // Values below the first index hold -1, the background (index 2) 0, every
  // other class the default. The second default is not used; the parameter
  // list matches the square store's.
  CTable_Linear(std::int32_t firstIndex, std::int32_t endIndex, float defaultValue, float unused,
                std::shared_ptr<IValidatorDBL64> validator);

  bool Set(std::int32_t i, double value);
  // The value at |i|; -1 for an index outside the table.
  double Get(std::int32_t i) const {
    const std::uint32_t a = i < 0 ? 0u - static_cast<std::uint32_t>(i) : static_cast<std::uint32_t>(i);
    return a < values_.size() ? values_[a] : -1.0;
  }
  std::int32_t FirstIndex() const { return first_index_; }
  std::int32_t EndIndex() const { return end_index_; }
  // Always false; the outputs are left as they were.
  bool GetChangedPercent(double* percent, double* cellCount, bool diagonalApart) const;
  int Save(const std::wstring& path, const ITable_ClassDescriptors* descriptors) const;
  // Imports a linear table file; 1, or 10 with the table unchanged (the file
  // unreadable, without signature, failing the import check, or holding a
  // value out of `values`' range).
  int Load(const std::wstring& path, const ITable_ClassDescriptors* descriptors,
           const ClassTableValues& values = ClassTableValues());
  int Reserved1() { return 10; }
  int Reserved2() { return 10; }

 private:
  std::int32_t first_index_;
  std::int32_t end_index_;
  double default_;
  std::shared_ptr<IValidatorDBL64> validator_;
  std::vector<double> values_;
};

}  // namespace plx
