/*
 * Binds the patch aggregation check boxes and runs the search radius label. An edit does not touch
 * the label directly: it goes to the model, then to the root, which is asked to update with the
 * search radius hint.
 */
#include "plx_gui/CPNL_PatchAggregation.h"

#include <wx/stattext.h>

#include "core/IModel_CAT.h"
#include "model/PlxIds.h"
#include "plx_gui/MetricParameters.h"

namespace plx {

void CPNL_PatchAggregation::UpdateFromModel(IUpdateableWND* root, std::int32_t hint) {
  // Stored before the hint is looked at, because a later radius edit needs the root even if this
  // update reloads nothing.
  root_ = root;
  if (hint == UPDATE_HINT_ALL) ReloadChecks();
  if (hint == UPDATE_HINT_ALL || hint == UPDATE_HINT_SEARCH_RADIUS) UpdateSearchRadiusLabel();
}

void CPNL_PatchAggregation::OnChangeSearchRadius(wxCommandEvent&) {
  // The tests run left to right: no model means no editor, and a false result from the editor
  // means no update is sent.
  if (model_ && EditSearchRadius(this, *model_) && root_ != nullptr)
    root_->UpdateFromModel(nullptr, UPDATE_HINT_SEARCH_RADIUS);
}

// Tests the model itself, since UpdateFromModel calls it without doing so.
void CPNL_PatchAggregation::UpdateSearchRadiusLabel() {
  if (model_)
    ShowParameterText(m_LblSearchRadius, SearchRadiusText(model_->GetNumericValue(numeric::pclSEARCH_RADIUS, 0)));
}

MetricBindings CPNL_PatchAggregation::Bindings() const {
  return {
      {m_CheckProx, metric::pPROX},
      {m_ProxDeviations[kCSD], metric::pPROX_CSD},
      {m_ProxDeviations[kCPS], metric::pPROX_CPS},
      {m_ProxDeviations[kLSD], metric::pPROX_LSD},
      {m_ProxDeviations[kLPS], metric::pPROX_LPS},
      {m_CheckSimi, metric::pSIMI},
      {m_SimiDeviations[kCSD], metric::pSIMI_CSD},
      {m_SimiDeviations[kCPS], metric::pSIMI_CPS},
      {m_SimiDeviations[kLSD], metric::pSIMI_LSD},
      {m_SimiDeviations[kLPS], metric::pSIMI_LPS},
      {m_CheckEnn, metric::pENN},
      {m_EnnDeviations[kCSD], metric::pENN_CSD},
      {m_EnnDeviations[kCPS], metric::pENN_CPS},
      {m_EnnDeviations[kLSD], metric::pENN_LSD},
      {m_EnnDeviations[kLPS], metric::pENN_LPS},
  };
}

}  // namespace plx
