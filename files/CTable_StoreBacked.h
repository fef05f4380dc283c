#pragma once
// The common body of the property tables that keep their values in a value
// store (square or linear): every operation but Set and Get forwards to the
// store, and Load remembers the path of a file it took.

#include <cstdint>
#include <memory>
#include <string>

#include "files/CTable_Import.h"
#include "model/ITable_SquarePLX.h"
#include "files/IValidatorDBL64.h"

namespace plx {

template <typename Interface, typename Store>
class CTable_StoreBacked : public Interface {
 public:
  std::int32_t FirstIndex() const override { return table_.FirstIndex(); }
  std::int32_t EndIndex() const override { return table_.EndIndex(); }
  int Save(const std::wstring& path, std::shared_ptr<ITable_ClassDescriptors> descriptors) const override {
    return table_.Save(path, descriptors.get());
  }
  int Load(const std::wstring& path, std::shared_ptr<ITable_ClassDescriptors> descriptors) override {
    const int status = table_.Load(path, descriptors.get(), file_values_);
    if (status == 1) this->SetPath(path);
    return status;
  }
  int Reserved1() override { return 10; }
  int Reserved2() override { return 10; }
  std::wstring GetPath() const override { return path_; }
  void SetPath(const std::wstring& path) override { path_ = path; }
  bool GetChangedPercent(double* percent, double* cellCount, bool diagonalApart) const override {
    return table_.GetChangedPercent(percent, cellCount, diagonalApart);
  }

 protected:
  CTable_StoreBacked(std::int32_t firstIndex, std::int32_t endIndex, float firstDefault, float secondDefault,
                     std::shared_ptr<IValidatorDBL64> validator, ClassTableValues fileValues)
      : table_(firstIndex, endIndex, firstDefault, secondDefault, std::move(validator)), file_values_(fileValues) {}

  std::wstring path_;
  Store table_;
  ClassTableValues file_values_;  // what a file loaded into the table may hold
};

}  // namespace plx
