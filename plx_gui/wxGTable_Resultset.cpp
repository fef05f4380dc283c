/*
 * Turns grid coordinates into lookups in a shared result set. A row becomes a scope and a record
 * through the subclass's KeyOf, a column becomes a metric id, and the set formats the value for
 * that triple. The constructors fix the rows and columns once, so the tables do not follow later
 * changes in the set's scopes or records.
 */
#include "plx_gui/wxGTable_Resultset.h"

#include <wx/filename.h>

#include "analysis/engines/results/IResultsetSTD.h"
#include "model/MetricAcronyms.h"
#include "model/PlxIds.h"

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

bool wxGTable_ResultsetBASE::IsLayerIdColumn(int col) const {
  if (col < 0 || col >= static_cast<int>(metric_ids_.size())) return false;
  const int id = metric_ids_[col];
  return id == metric::pLID || id == metric::cLID || id == metric::lLID;
}

wxString wxGTable_ResultsetBASE::GetFullValue(int row, int col) const {
  int scope = 0, record = 0;
  // The column is tested before KeyOf runs, and scope and record are used only when KeyOf has
  // returned true.
  if (col < 0 || col >= static_cast<int>(metric_ids_.size()) || !KeyOf(row, scope, record)) return wxString();
  return wxString(set_->FormatValue(scope, record, metric_ids_[col]));
}

wxString wxGTable_ResultsetBASE::GetValue(int row, int col) {
  const wxString text = GetFullValue(row, col);
  if (!IsLayerIdColumn(col)) return text;
  // A stored "/data/a.tif" shows as "a.tif"; GetFullValue still gives the path.
  return wxFileName(text).GetFullName();
}

wxGTable_ResultsetPATCH::wxGTable_ResultsetPATCH(std::shared_ptr<const IResultsetSTD> set)
    : wxGTable_ResultsetBASE(std::move(set)) {
  // The parameter was moved into the base and is empty by now, so the set is read through set_.
  for (int code : set_->GetScopes()) {
    if (code < 0) continue;
    for (int record : set_->GetRecords(code)) {
      if (record >= 0) rows_.emplace_back(code, record);
    }
  }
  // The first patch decides the columns for the whole table; with no patches there are no columns
  // either.
  if (!rows_.empty()) metric_ids_ = set_->GetMetricIds(rows_.front().first, rows_.front().second);
}

bool wxGTable_ResultsetPATCH::KeyOf(int row, int& scope, int& record) const {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return false;
  scope = rows_[row].first;
  record = rows_[row].second;
  return true;
}

// The base is initialised before class_codes_, which is why set_ can already be read in the
// initialiser list.
wxGTable_ResultsetCLASS::wxGTable_ResultsetCLASS(std::shared_ptr<const IResultsetSTD> set)
    : wxGTable_ResultsetBASE(std::move(set)), class_codes_(set_->GetScopes()) {
  if (!class_codes_.empty()) metric_ids_ = set_->GetMetricIds(class_codes_.front(), kOwnRecord);
}

bool wxGTable_ResultsetCLASS::KeyOf(int row, int& scope, int& record) const {
  if (row < 0 || row >= static_cast<int>(class_codes_.size())) return false;
  scope = class_codes_[row];
  record = kOwnRecord;
  return true;
}

wxGTable_ResultsetLANDS::wxGTable_ResultsetLANDS(std::shared_ptr<const IResultsetSTD> set)
    : wxGTable_ResultsetBASE(std::move(set)) {
  metric_ids_ = set_->GetMetricIds(kLandscapeScope, kOwnRecord);
}

bool wxGTable_ResultsetLANDS::KeyOf(int, int& scope, int& record) const {
  scope = kLandscapeScope;
  record = kOwnRecord;
  return true;
}

}  // namespace plx
