/*
 * Declares one metric's fixed description and its selection state. Selection has two sources, the
 * user and anything else, and the metric stays selected while either remains. If both selected it
 * and the user clears theirs, IsSelected is still true but IsSelectedByUser is false.
 */
#pragma once

#include <vector>

#include "model/IParameter_Metric.h"

namespace plx {

class CParameter_Metric : public IParameter_Metric {
 public:
  CParameter_Metric(std::int32_t index, std::int32_t level, std::wstring name,
                    std::wstring acronym, std::vector<std::int32_t> prerequisites, bool measure);

  std::int32_t GetIndex() override;
  std::wstring GetName() override;
  std::wstring GetAcronym() override;
  std::int32_t GetLevel() override;
  bool IsSelected() override;
  bool IsMeasure() override;
  bool IsActive() override;
  bool IsSelectedByUser() override;
  void GetSelection(bool& selected, bool& selectedByUser) override;
  void SetSelected(bool value, bool fromUser) override;

  // Ids of the metrics this one is derived from (none or one).
  const std::vector<std::int32_t>& GetPrerequisites() const { return prerequisites_; }

 private:
  const std::int32_t index_;
  const std::wstring name_;
  const std::wstring acronym_;
  const std::int32_t level_;
  // Kept equal to selected_by_user_ || selected_by_other_; SetSelected must update all three
  // together.
  bool selected_ = false;
  const bool measure_;
  bool selected_by_user_ = false;
  bool selected_by_other_ = false;
  const std::vector<std::int32_t> prerequisites_;
};

}  // namespace plx
