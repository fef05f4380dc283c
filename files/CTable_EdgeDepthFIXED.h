#pragma once
// One edge depth for every class pair: the model's fixed edge depth, set from
// its numeric parameter before use. It has no file.

#include <cstdint>
#include <string>

#include "model/ITable_SquarePLX.h"

namespace plx {

class CTable_EdgeDepthFIXED : public ITable_EdgeDepth {
 public:
  CTable_EdgeDepthFIXED(std::int32_t firstIndex, std::int32_t endIndex)
      : first_index_(firstIndex), end_index_(endIndex) {}

  // Stores the one depth, whatever the indexes; asks no validator and does not
  // mark the model changed.
  bool Set(std::int32_t, std::int32_t, double value) override {
    value_ = value;
    return true;
  }
  double Get(std::int32_t, std::int32_t) const override { return value_; }
  std::int32_t FirstIndex() const override { return first_index_; }
  std::int32_t EndIndex() const override { return end_index_; }
  int Save(const std::wstring&, std::shared_ptr<ITable_ClassDescriptors>) const override { return 10; }
  int Load(const std::wstring&, std::shared_ptr<ITable_ClassDescriptors>) override { return 10; }
  int Reserved1() override { return 10; }
  int Reserved2() override { return 10; }
  std::wstring GetPath() const override { return path_; }
  void SetPath(const std::wstring& path) override { path_ = path; }
  // 100 percent of one cell when the depth differs from the default 0.
  bool GetChangedPercent(double* percent, double* cellCount, bool diagonalApart) const override;
  bool IsFixed() const override { return true; }

 private:
  std::wstring path_;
  double value_ = 0.0;
  double default_value_ = 0.0;
  std::int32_t first_index_;
  std::int32_t end_index_;
};

}  // namespace plx
