#include "plx_gui/CDLG_BackgroundProportion.h"

#include <algorithm>

#include <wx/intl.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>

namespace plx {

namespace {
constexpr int ID_TDLG_BACKGROUNDPROPORTION = 10256;
}

CDLG_BackgroundProportion::CDLG_BackgroundProportion(wxWindow* parent)
    : CDLG_BackgroundProportionBASE(parent, ID_TDLG_BACKGROUNDPROPORTION,
                                    wxGetTranslation("Background / boundary edge proportion"), wxDefaultPosition,
                                    wxSize(400, 300),
                                    wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL) {}

void CDLG_BackgroundProportion::SetProportion(int value) {
  m_SpinBgndPartEdgeVal->SetValue(value);
  if (value == 0)
    m_RadBgndNoEdge->SetValue(true);
  else if (value == 100)
    m_RadBgndAllEdge->SetValue(true);
  else
    m_RadBgndPartEdge->SetValue(true);
  EnableSpin();
}

int CDLG_BackgroundProportion::GetProportion() const {
  if (m_RadBgndPartEdge->GetValue()) return std::clamp(m_SpinBgndPartEdgeVal->GetValue(), 0, 100);
  return m_RadBgndAllEdge->GetValue() ? 100 : 0;
}

void CDLG_BackgroundProportion::OnRadBgndEdgeSelected(wxCommandEvent&) { EnableSpin(); }

void CDLG_BackgroundProportion::EnableSpin() { m_SpinBgndPartEdgeVal->Enable(m_RadBgndPartEdge->GetValue()); }

}  // namespace plx
