/*
 * Supplies the page table for the input and analysis parameter panels, and reloads both through
 * the base class's forwarding each time the user is about to change page.
 */
#include "plx_gui/CPLX_NotebookOptionsCategorical.h"

#include "plx_gui/CPNL_AnalysisParametersCategorical.h"
#include "plx_gui/CPNL_InputsCategorical.h"
#include "plx_gui/PLX_Ids.h"

wxIMPLEMENT_CLASS(CPLX_NotebookOptionsCategorical, wxNotebook);

// The handler is bound to one window id, so it runs only if the notebook is created with
// ID_NOTEBOOK_OPTIONS_CATEGORICAL, as the view does.
wxBEGIN_EVENT_TABLE(CPLX_NotebookOptionsCategorical, wxNotebook)
  EVT_NOTEBOOK_PAGE_CHANGING(plx_ids::ID_NOTEBOOK_OPTIONS_CATEGORICAL, CPLX_NotebookOptionsCategorical::OnPageChanging)
wxEND_EVENT_TABLE()

namespace {
constexpr wxWindowID ID_CPNL_INPUTS = 10380;
constexpr wxWindowID ID_CPNL_ANALYSIS_PARAMETERS = 10339;
}  // namespace

CPLX_NotebookOptionsCategorical::CPLX_NotebookOptionsCategorical()
    : CPLX_SettingsNotebook(Pages(), wxBORDER_SUNKEN, "ID_NOTE_OPTIONS_CATEGORICAL") {}

const std::vector<SettingsPage>& CPLX_NotebookOptionsCategorical::Pages() {
  static const std::vector<SettingsPage> pages = {
      PageOf<plx::CPNL_InputsCategorical>("Input layers", ID_CPNL_INPUTS),
      PageOf<plx::CPNL_AnalysisParametersCategorical>("Analysis parameters", ID_CPNL_ANALYSIS_PARAMETERS),
  };
  return pages;
}

// The changing event comes before the switch, so the reload is done before the new page shows.
void CPLX_NotebookOptionsCategorical::OnPageChanging(wxBookCtrlEvent&) {
  UpdateFromModel(nullptr, plx::UPDATE_HINT_ALL);
}
