#pragma once
// The output grid of one metric (and class) of a moving-window analysis; see
// IOutputMWA.h.

#include <cstdint>
#include <memory>
#include <string>

#include "analysis/engines/results/IOutputMWA.h"

namespace plx {

class COutputMWA : public IOutputMWA {
 public:
  // What a cell of the grid holds where no window gives it a value.
  static constexpr float kNoWindowValue = -999.0f;

  COutputMWA(std::shared_ptr<IClassDescriptor> descriptor, std::int32_t metricIndex, const std::wstring& name);

  std::shared_ptr<IClassDescriptor> GetClass() const override { return descriptor_; }
  std::int32_t GetMetricId() const override { return metricIndex_; }
  std::wstring GetName() const override { return name_; }
  std::int32_t IsSaved() const override { return saved_; }
  void SetValue(std::int32_t row, std::int32_t col, float value) override;
  void SetSaved(std::int32_t saved) override { saved_ = saved; }
  void Prepare(std::shared_ptr<ILayer_FLT32> grid, const std::wstring& folder) override;
  std::shared_ptr<ILayer_FLT32> TakeLayer() override;
  bool Save() override;
  std::wstring GetPath() const override { return path_; }
  ILayer_FLT32* GetAttachedLayer() const override { return attached_; }

  // The file name that Prepare gives the output in front of the extension
  // `extension`, before lowering.
  std::wstring MakeFileName(const std::wstring& extension) const;

 private:
  std::shared_ptr<IClassDescriptor> descriptor_;
  std::int32_t metricIndex_;
  std::wstring name_;
  std::wstring path_;
  std::int32_t saved_ = 0;
  std::shared_ptr<ILayer_FLT32> grid_;
  ILayer_FLT32* attached_ = nullptr;
};

}  // namespace plx
