/*
 * Translates a whole percentage into three radio buttons and a spin control, and back again. The
 * spin control's number counts only while the partial button is selected, so its enabled state
 * follows that button.
 */
#include "plx_gui/CDLG_BackgroundProportion.h"

#include <algorithm>
#include <cmath>

#include <wx/intl.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>

#include "model/SettingDeclaration.h"

namespace plx {

namespace {
constexpr int ID_TDLG_BACKGROUNDPROPORTION = 10256;
}

CDLG_BackgroundProportion::CDLG_BackgroundProportion(wxWindow* parent)
    : CDLG_BackgroundProportionBASE(parent, ID_TDLG_BACKGROUNDPROPORTION,
                                    wxGetTranslation("Background / boundary edge proportion"), wxDefaultPosition,
                                    wxSize(400, 300),
                                    wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL) {
  // The value field offers what the setting's declared rule keeps.
  m_SpinBgndPartEdgeVal->SetRange(Lowest(), Highest());
}

// Both ends round inward, so a fractional limit cannot admit a percentage outside the rule: a low
// of 0.5 would give 1.
int CDLG_BackgroundProportion::Lowest() { return static_cast<int>(std::ceil(kEdgeShareRule.low)); }
int CDLG_BackgroundProportion::Highest() { return static_cast<int>(std::floor(kEdgeShareRule.high)); }

void CDLG_BackgroundProportion::SetProportion(int value) {
  m_SpinBgndPartEdgeVal->SetValue(value);
  if (value == 0)
    m_RadBgndNoEdge->SetValue(true);
  else if (value == 100)
    m_RadBgndAllEdge->SetValue(true);
  else
    m_RadBgndPartEdge->SetValue(true);
  // Setting a radio button from code sends no event, so the handler does not run and the spin
  // control is updated here.
  EnableSpin();
}

int CDLG_BackgroundProportion::GetProportion() const {
  if (m_RadBgndPartEdge->GetValue()) return std::clamp(m_SpinBgndPartEdgeVal->GetValue(), Lowest(), Highest());
  // The spin control is ignored here: with 40 still in it, "all" returns Highest().
  return m_RadBgndAllEdge->GetValue() ? Highest() : Lowest();
}

void CDLG_BackgroundProportion::OnRadBgndEdgeSelected(wxCommandEvent&) { EnableSpin(); }

void CDLG_BackgroundProportion::EnableSpin() { m_SpinBgndPartEdgeVal->Enable(m_RadBgndPartEdge->GetValue()); }

}  // namespace plx
