/*
 * Binds the diversity check boxes and keeps the class number label in step with the model, both on
 * a reload and after an edit.
 */
#include "plx_gui/CPNL_LandscapeDiversity.h"

#include <wx/stattext.h>

#include "core/IModel_CAT.h"
#include "model/PlxIds.h"
#include "plx_gui/MetricParameters.h"

namespace plx {

void CPNL_LandscapeDiversity::UpdateFromModel(IUpdateableWND*, std::int32_t hint) {
  if (hint != UPDATE_HINT_ALL || !model_) return;
  ReloadChecks();
  ShowParameterText(m_StaticNclasses, MaxClassNumberText(model_->GetNumericIntValue(numeric::lMAX_CLASS_NUMBER, 0)));
}

void CPNL_LandscapeDiversity::OnChangeMaxClassNumber(wxCommandEvent&) {
  // The model is tested before it is dereferenced, and a false result from the editor skips the
  // reload. The null root is harmless, since UpdateFromModel here ignores that argument.
  if (model_ && EditMaxClassNumber(this, *model_)) UpdateFromModel(nullptr, UPDATE_HINT_ALL);
}

MetricBindings CPNL_LandscapeDiversity::Bindings() const {
  return {
      {m_CheckPrich, metric::lPR},     {m_CheckPrd, metric::lPRD},      {m_CheckRpr, metric::lRPR},
      {m_CheckShandiv, metric::lSHDI}, {m_CheckSimpdiv, metric::lSIDI}, {m_CheckMsimpdiv, metric::lMSIDI},
      {m_CheckShanev, metric::lSHEI},  {m_CheckSimpev, metric::lSIEI},  {m_CheckMsimpev, metric::lMSIEI},
  };
}

}  // namespace plx
