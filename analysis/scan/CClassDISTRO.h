#pragma once
// The class distribution made from a layer's census and the dataset's class
// descriptor table (see IClassDISTRO.h).

#include <memory>
#include <vector>

#include "analysis/scan/IClassDISTRO.h"

namespace plx {

class IClassDescriptor;

class CClassDISTRO : public IClassDISTRO {
 public:
  // Counts every census index from 2 up to the end index. Throws
  // plx_exception when the census or the table is missing.
  CClassDISTRO(std::shared_ptr<ICensus> census, std::shared_ptr<ITable_ClassDescriptors> descriptors);

  int GetClassId(std::int32_t code) const override;
  std::wstring GetClassName(std::int32_t code) const override;
  bool IsInside(std::int32_t code) const override { return code >= 2; }
  bool IsOutsideOrNoData(std::int32_t code) const override { return code == 1 || code < 0; }
  bool IsPatchClass(std::int32_t code) const override;
  bool IsNoData(std::int32_t code) const override { return code == 1 || code == -1; }
  bool IsBackground(std::int32_t code) const override;
  double GetClassCount() const override { return classCount_; }
  double GetNonBackgroundClassCount() const override { return nonBackgroundClassCount_; }
  double GetTotalCells() const override { return totalCells_; }
  double GetLandscapeCells() const override { return landscapeCells_; }
  std::int32_t GetFirstIndex() const override;
  std::int32_t GetEndIndex() const override;

 private:
  std::shared_ptr<IClassDescriptor> Descriptor(std::int32_t code) const;

  std::shared_ptr<ICensus> census_;
  std::shared_ptr<ITable_ClassDescriptors> descriptors_;
  double classCount_ = 0;
  double nonBackgroundClassCount_ = 0;
  double totalCells_ = 0;
  double landscapeCells_ = 0;
};

}  // namespace plx
