#pragma once

#include <vector>

#include "model/IGrd_Batch.h"

namespace plx {

// One rule holds on every way into the list (Add, ReplaceAt, LoadFile,
// AddLine): no two entries share a file name, so a saved list always reads
// back whole.
class CGrd_Batch : public IGrd_Batch {
 public:
  void Add(std::shared_ptr<ILayer_INFO<int>> info) override;
  void RemoveAt(std::int32_t index) override;
  void ReplaceAt(std::int32_t index, std::shared_ptr<ILayer_INFO<int>> info) override;
  std::shared_ptr<ILayer_INFO<int>> At(std::int32_t index) override { return entries_[index]; }
  std::int32_t FirstIndex() override { return 0; }
  std::int32_t Count() override { return static_cast<std::int32_t>(entries_.size()); }
  std::int32_t SaveFile(const std::wstring& path) override;
  std::int32_t LoadFile(const std::wstring& path, bool append) override;
  std::int32_t LinesNotRead() override { return linesNotRead_; }
  std::int32_t AddLine(const std::wstring& line, bool append) override;
  void Clear() override {
    entries_.clear();
    linesNotRead_ = 0;
  }

 private:
  using Entries = std::vector<std::shared_ptr<ILayer_INFO<int>>>;
  Entries entries_;
  std::int32_t linesNotRead_ = 0;
};

std::shared_ptr<IGrd_Batch> CreateGrd_Batch();

}  // namespace plx
