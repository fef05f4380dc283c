#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/ICensus.h"
#include "core/ILayer_INFO.h"
#include "model/ITable_ClassDescriptors.h"

namespace plx {

class CTable_ClassDescriptors : public ITable_ClassDescriptors {
 public:
  // One descriptor per census index from the background (2) on, named
  // "cls_<value>"; the layer's background value is marked background. Then the
  // class descriptor file named by the layer description, if any, is applied.
  // Throws plx_exception when the census or the description is missing.
  CTable_ClassDescriptors(std::shared_ptr<ICensus> census, std::shared_ptr<const ILayer_INFO<int>> info);

  std::shared_ptr<IClassDescriptor> At(std::int32_t index) const override;
  std::shared_ptr<IClassDescriptor> FindById(std::int32_t id) const override;
  std::int32_t FirstIndex() const override { return first_index_; }
  std::int32_t EndIndex() const override { return end_index_; }
  int Save(const std::wstring& path) const override;
  int Load(const std::wstring& path) override;
  int Reserved1() override { return 10; }
  int Reserved2() override { return 10; }
  std::wstring GetPath() const override { return path_; }
  void SetPath(const std::wstring& path) override { path_ = path; }
  std::vector<std::shared_ptr<IClassDescriptor>> GetSortedById() const override;
  std::int32_t CountEnabledClasses() const override;
  std::vector<std::int32_t> GetBackgroundIndexes() const override;

 private:
  std::int32_t first_index_ = 2;
  std::int32_t end_index_ = 2;
  std::wstring path_;
  // Position k holds the descriptor of index k; positions below the first
  // index are empty.
  std::vector<std::shared_ptr<IClassDescriptor>> descriptors_;
};

}  // namespace plx
