#include "model/CParameter_Metric.h"

#include <utility>

#include "core/IChangeTracker.h"

namespace plx {

CParameter_Metric::CParameter_Metric(std::int32_t index, std::int32_t level, std::wstring name,
                                     std::wstring acronym, std::vector<std::int32_t> prerequisites,
                                     bool measure)
    : index_(index),
      name_(std::move(name)),
      acronym_(std::move(acronym)),
      level_(level),
      measure_(measure),
      prerequisites_(std::move(prerequisites)) {}

std::int32_t CParameter_Metric::GetIndex() { return index_; }
std::wstring CParameter_Metric::GetName() { return name_; }
std::wstring CParameter_Metric::GetAcronym() { return acronym_; }
std::int32_t CParameter_Metric::GetLevel() { return level_; }
bool CParameter_Metric::IsSelected() { return selected_; }
bool CParameter_Metric::IsMeasure() { return measure_; }
bool CParameter_Metric::IsActive() { return selected_; }
bool CParameter_Metric::IsSelectedByUser() { return selected_ && selected_by_user_; }

void CParameter_Metric::GetSelection(bool& selected, bool& selectedByUser) {
  selected = selected_;
  selectedByUser = selected_by_user_;
}

void CParameter_Metric::SetSelected(bool value, bool fromUser) {
  // Announced against the combined selection: clearing one source while the
  // other still selects the metric is announced although it stays selected,
  // and adding a second source to a selected metric is not announced.
  if (value != selected_) GetChangeTracker()->NotifyChanged(true);
  bool& source = fromUser ? selected_by_user_ : selected_by_other_;
  if (value) {
    selected_ = true;
    source = true;
  } else if (selected_) {
    source = false;
    selected_ = selected_by_user_ || selected_by_other_;
  }
}

}  // namespace plx
