#include "plx_gui/wxGTable_Resultset.h"

#include "analysis/engines/IResultsetSTD.h"
#include "model/MetricAcronyms.h"

namespace plx {

namespace {
// The record key of a class's own values and the scope of the landscape's.
constexpr int kOwnRecord = -1;
constexpr int kLandscapeScope = -1;
}  // namespace

wxString wxGTable_ResultsetBASE::GetColLabelValue(int col) {
  if (col < 0 || col >= GetNumberCols()) return wxString();
  return wxString(GetMetricAcronym(metric_ids_[col]));
}

wxString wxGTable_ResultsetBASE::ValueOf(int scope, int record, int col) const {
  if (col < 0 || col >= static_cast<int>(metric_ids_.size())) return wxString();
  return wxString(set_->FormatValue(scope, record, metric_ids_[col]));
}

wxGTable_ResultsetPATCH::wxGTable_ResultsetPATCH(std::shared_ptr<const IResultsetSTD> set)
    : wxGTable_ResultsetBASE(std::move(set)) {
  for (int code : set_->GetScopes()) {
    if (code < 0) continue;
    for (int record : set_->GetRecords(code)) {
      if (record >= 0) rows_.emplace_back(code, record);
    }
  }
  if (!rows_.empty()) metric_ids_ = set_->GetMetricIds(rows_.front().first, rows_.front().second);
}

wxString wxGTable_ResultsetPATCH::GetValue(int row, int col) {
  if (row < 0 || row >= GetNumberRows()) return wxString();
  return ValueOf(rows_[row].first, rows_[row].second, col);
}

wxGTable_ResultsetCLASS::wxGTable_ResultsetCLASS(std::shared_ptr<const IResultsetSTD> set)
    : wxGTable_ResultsetBASE(std::move(set)), class_codes_(set_->GetScopes()) {
  if (!class_codes_.empty()) metric_ids_ = set_->GetMetricIds(class_codes_.front(), kOwnRecord);
}

wxString wxGTable_ResultsetCLASS::GetValue(int row, int col) {
  if (row < 0 || row >= GetNumberRows()) return wxString();
  return ValueOf(class_codes_[row], kOwnRecord, col);
}

wxGTable_ResultsetLANDS::wxGTable_ResultsetLANDS(std::shared_ptr<const IResultsetSTD> set)
    : wxGTable_ResultsetBASE(std::move(set)) {
  metric_ids_ = set_->GetMetricIds(kLandscapeScope, kOwnRecord);
}

wxString wxGTable_ResultsetLANDS::GetValue(int, int col) { return ValueOf(kLandscapeScope, kOwnRecord, col); }

}  // namespace plx
