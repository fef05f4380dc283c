#pragma once
// The model's source probability per class (the second index is ignored),
// kept in a linear store and read and written as linear table files (*.kln).

#include <cstdint>
#include <string>

#include "files/CTable_Linear.h"
#include "files/ITable_SquarePLX.h"

namespace plx {

class CTable_SourceProbability : public ITable_SourceProbability {
 public:
  CTable_SourceProbability(std::int32_t firstIndex, std::int32_t endIndex);

  bool Set(std::int32_t i, std::int32_t, double value) override { return table_.Set(i, value); }
  double Get(std::int32_t i, std::int32_t) const override { return table_.Get(i); }
  std::int32_t FirstIndex() const override { return table_.FirstIndex(); }
  std::int32_t EndIndex() const override { return table_.EndIndex(); }
  int Save(const std::wstring& path, std::shared_ptr<ITable_ClassDescriptors> descriptors) const override {
    return table_.Save(path, descriptors.get());
  }
  int Load(const std::wstring& path, std::shared_ptr<ITable_ClassDescriptors> descriptors) override;
  int Reserved1() override { return 10; }
  int Reserved2() override { return 10; }
  std::wstring GetPath() const override { return path_; }
  void SetPath(const std::wstring& path) override { path_ = path; }
  bool GetChangedPercent(double* percent, double* cellCount, bool diagonalApart) const override {
    return table_.GetChangedPercent(percent, cellCount, diagonalApart);
  }

 private:
  std::wstring path_;
  CTable_Linear table_;
};

}  // namespace plx
