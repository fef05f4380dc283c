#pragma once
// The class distribution of one window of a moving-window sweep. What a code
// stands for (class, background, nodata) is the dataset's, asked once of the
// dataset's own distribution; the cell counts are the window's, set by the
// window scanner for every window. A window's census is the dataset's with
// its counts redone, so the class counts equal the dataset's.

#include <memory>

#include "analysis/scan/IClassDISTRO.h"

namespace plx {

class CWindowDISTRO : public IClassDISTRO {
 public:
  explicit CWindowDISTRO(std::shared_ptr<IClassDISTRO> dataset) : dataset_(std::move(dataset)) {}

  // The window's inside cells of every class (background included) and of
  // the non-background classes.
  void SetCellCounts(double totalCells, double landscapeCells) {
    totalCells_ = totalCells;
    landscapeCells_ = landscapeCells;
  }

  int GetClassId(std::int32_t code) const override { return dataset_->GetClassId(code); }
  std::wstring GetClassName(std::int32_t code) const override { return dataset_->GetClassName(code); }
  bool IsInside(std::int32_t code) const override { return dataset_->IsInside(code); }
  bool IsOutsideOrNoData(std::int32_t code) const override { return dataset_->IsOutsideOrNoData(code); }
  bool IsPatchClass(std::int32_t code) const override { return dataset_->IsPatchClass(code); }
  bool IsNoData(std::int32_t code) const override { return dataset_->IsNoData(code); }
  bool IsBackground(std::int32_t code) const override { return dataset_->IsBackground(code); }
  double GetClassCount() const override { return dataset_->GetClassCount(); }
  double GetNonBackgroundClassCount() const override { return dataset_->GetNonBackgroundClassCount(); }
  double GetTotalCells() const override { return totalCells_; }
  double GetLandscapeCells() const override { return landscapeCells_; }
  std::int32_t GetFirstIndex() const override { return dataset_->GetFirstIndex(); }
  std::int32_t GetEndIndex() const override { return dataset_->GetEndIndex(); }

 private:
  std::shared_ptr<IClassDISTRO> dataset_;
  double totalCells_ = 0;
  double landscapeCells_ = 0;
};

}  // namespace plx
