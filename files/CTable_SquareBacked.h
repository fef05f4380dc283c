#pragma once
// The common body of the property tables that keep their values in a square
// store: every operation forwards to the store, Load remembers the path.

#include <memory>
#include <string>

#include "files/CTable_Square.h"
#include "files/ITable_SquarePLX.h"

namespace plx {

template <typename Interface>
class CTable_SquareBacked : public Interface {
 public:
  bool Set(std::int32_t i, std::int32_t j, double value) override { return table_.Set(i, j, value); }
  double Get(std::int32_t i, std::int32_t j) const override { return table_.Get(i, j); }
  std::int32_t FirstIndex() const override { return table_.FirstIndex(); }
  std::int32_t EndIndex() const override { return table_.EndIndex(); }
  int Save(const std::wstring& path, std::shared_ptr<ITable_ClassDescriptors> descriptors) const override {
    return table_.Save(path, descriptors.get());
  }
  int Load(const std::wstring& path, std::shared_ptr<ITable_ClassDescriptors> descriptors) override {
    const int status = table_.Load(path, descriptors.get());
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
  CTable_SquareBacked(std::int32_t firstIndex, std::int32_t endIndex, float offDiagonalDefault,
                      float diagonalDefault, std::shared_ptr<IValidatorDBL64> validator)
      : table_(firstIndex, endIndex, offDiagonalDefault, diagonalDefault, std::move(validator)) {}

  std::wstring path_;
  CTable_Square table_;
};

}  // namespace plx
