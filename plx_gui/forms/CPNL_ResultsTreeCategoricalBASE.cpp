/*
 * Builds the results browser page: a column with the run list and its buttons beside a notebook of
 * three result grids. The constructor that takes a parent clears the control pointers, creates the
 * panel window, fills it through CreateControls and then fits it to its sizer. From there on,
 * control passes through the event table, which sends tree selections and button clicks to virtual
 * handlers that only skip the event here; a derived class acts on them by overriding. The control
 * pointers are shared with that class, while the controls themselves belong to their wx parent
 * windows.
 */
#include "plx_gui/forms/CPNL_ResultsTreeCategoricalBASE.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/grid.h>
#include <wx/intl.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/treectrl.h>

#include "plx_gui/forms/FormParts.h"

wxIMPLEMENT_DYNAMIC_CLASS(CPNL_ResultsTreeCategoricalBASE, wxPanel);

// The entries name virtual methods, so an override in a derived class is called through this table
// without an entry of its own.
wxBEGIN_EVENT_TABLE(CPNL_ResultsTreeCategoricalBASE, wxPanel)
  EVT_TREE_SEL_CHANGED(CPNL_ResultsTreeCategoricalBASE::IDC_RUN_LIST,
                       CPNL_ResultsTreeCategoricalBASE::OnRunListSelChanged)
  EVT_BUTTON(CPNL_ResultsTreeCategoricalBASE::ID_SAVE_SELECTED_RUN,
             CPNL_ResultsTreeCategoricalBASE::OnSaveSelectedRunClick)
  EVT_BUTTON(CPNL_ResultsTreeCategoricalBASE::ID_DROP_SELECTED_RUN,
             CPNL_ResultsTreeCategoricalBASE::OnDropSelectedRunClick)
  EVT_BUTTON(CPNL_ResultsTreeCategoricalBASE::ID_DROP_ALL, CPNL_ResultsTreeCategoricalBASE::OnDropAllClick)
wxEND_EVENT_TABLE()

namespace {

// Horizontal and vertical dialog units of window, in pixels.
int DialogX(wxWindow* window, int units) { return window->ConvertDialogToPixels(wxSize(units, -1)).x; }
// The -1 leaves the other axis unconverted. A vertical dialog unit is an eighth of the character
// height and a horizontal one a quarter of the average character width, so 25 units at a height of
// 16 pixels give 50 pixels.
int DialogY(wxWindow* window, int units) { return window->ConvertDialogToPixels(wxSize(-1, units)).y; }

}  // namespace

// Needed by the dynamic class macro, which creates objects without arguments. No window exists
// after it, and every control pointer is null until CreateControls runs.
CPNL_ResultsTreeCategoricalBASE::CPNL_ResultsTreeCategoricalBASE() { Init(); }

CPNL_ResultsTreeCategoricalBASE::CPNL_ResultsTreeCategoricalBASE(wxWindow* parent, wxWindowID id,
                                                                 const wxPoint& pos, const wxSize& size,
                                                                 long style) {
  // Has to come before CreateControls, since it would otherwise wipe the pointers set there.
  Init();
  // The base was default-constructed, so the window exists only from this call on. The controls
  // need it as their parent, and the dialog unit conversions need its font.
  wxPanel::Create(parent, id, pos, size, style, "panel");
  CreateControls();
  SetName("ID_PNL_NEW_RESULTS");
  // Fits the panel to its contents and makes that its minimum, so the size passed to Create does
  // not last.
  if (GetSizer()) GetSizer()->SetSizeHints(this);
  Centre(wxBOTH);
}

CPNL_ResultsTreeCategoricalBASE::~CPNL_ResultsTreeCategoricalBASE() = default;

void CPNL_ResultsTreeCategoricalBASE::Init() {
  m_RunList = nullptr;
  m_SaveAdjChk = nullptr;
  m_SaveSelectedRun = nullptr;
  m_DropSelectedRun = nullptr;
  m_DropAll = nullptr;
  m_GrdPatchResults = nullptr;
  m_GrdClassResults = nullptr;
  m_GrdLandResults = nullptr;
}

// Call it once, on a window that already exists; a second call would create a second set of
// controls and redirect the pointers to it.
void CPNL_ResultsTreeCategoricalBASE::CreateControls() {
  SetName("ID_PNL_NEW_RESULTS");
  auto* page = new wxBoxSizer(wxHORIZONTAL);
  SetSizer(page);
  // One pixel value serves all four sides of a border, so it is taken from the horizontal unit
  // alone: at an average character width of 8 pixels, 5 units are 10 pixels.
  const int border = DialogX(this, 5);

  // Created before the controls it surrounds, which are its siblings under the panel and not its
  // children.
  auto* group = new wxStaticBox(this, wxID_ANY, wxGetTranslation("Run list:"));
  auto* left = new wxStaticBoxSizer(group, wxVERTICAL);
  page->Add(left, 0, wxALL | wxEXPAND, border);

  // The run list takes the width of its labels, not a fixed share of the
  // page: the grids beside it need the room (the behaviour class widens it
  // to its longest label).
  m_RunList = Named(new wxTreeCtrl(this, IDC_RUN_LIST, wxDefaultPosition, ConvertDialogToPixels(wxSize(kRunListDialogWidth, -1)),
                                   wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT),
                    "IDC_RUN_LIST");
  // Proportion 1 gives the tree the spare height of the column; the items below it have 0 and keep
  // their own height.
  left->Add(m_RunList, 1, wxALL | wxEXPAND, border);

  m_SaveAdjChk = new wxCheckBox(this, IDC_SAVE_ADJ_CHK, wxGetTranslation("Save ADJ file"));
  m_SaveAdjChk->SetValue(false);
  m_SaveAdjChk->SetName("IDC_SAVE_ADJ_CHK");
  // A sizer leaves no room for a hidden item, so the three hidden controls leave no gap although
  // they are added to the column.
  m_SaveAdjChk->Show(false);
  left->Add(m_SaveAdjChk, 0, wxALL, border);

  m_SaveSelectedRun = Named(new wxButton(this, ID_SAVE_SELECTED_RUN, wxGetTranslation("Save run as...")),
                            "ID_SAVE_SELECTED_RUN");
  m_SaveSelectedRun->Show(false);
  left->Add(m_SaveSelectedRun, 0, wxALL | wxEXPAND, border);

  m_DropSelectedRun = Named(new wxButton(this, ID_DROP_SELECTED_RUN, wxGetTranslation("Drop selected run")),
                            "ID_DROP_SELECTED_RUN");
  m_DropSelectedRun->Show(false);
  left->Add(m_DropSelectedRun, 0, wxALL | wxEXPAND, border);

  auto* hint = Named(new wxStaticText(this, wxID_STATIC,
                                      wxGetTranslation("*left-click to expand, right-click for more options")),
                     "wxID_STATIC");
  // Wrapped to the list's width: on one line the hint alone made the column
  // wider than the list needs.
  hint->Wrap(m_RunList->GetSize().x);
  left->Add(hint, 0, wxALL, DialogX(this, 3));

  m_DropAll = Named(new wxButton(this, ID_DROP_ALL, wxGetTranslation("Drop all")), "ID_DROP_ALL");
  left->Add(m_DropAll, 0, wxALL | wxEXPAND, border);

  auto* tabs = Named(new wxNotebook(this, IDC_TABS, wxDefaultPosition, ConvertDialogToPixels(wxSize(133, -1)),
                                    wxBORDER_NONE),
                     "IDC_TABS");
  // One grid page: sizes in dialog units of the notebook.
  auto grid = [tabs](int id, const char* name, const char* title) {
    auto* g = new wxGrid(tabs, id, wxDefaultPosition, tabs->ConvertDialogToPixels(wxSize(200, 150)),
                         wxBORDER_SUNKEN | wxHSCROLL | wxVSCROLL);
    g->SetName(name);
    // These are defaults for columns and rows still to come, since the grid has no table yet. One
    // must be created or set before cells can be filled.
    g->SetDefaultColSize(DialogX(tabs, 85), false);
    g->SetDefaultRowSize(DialogY(tabs, 25), false);
    g->SetColLabelSize(DialogY(tabs, 25));
    g->SetRowLabelSize(DialogX(tabs, 50));
    tabs->AddPage(g, wxGetTranslation(title), false);
    return g;
  };
  // The order of these three calls fixes the page indexes: patch 0, class 1, landscape 2.
  m_GrdPatchResults = grid(ID_GRD_PATCH_RESULTS, "ID_GRD_PATCH_RESULTS", "Patch");
  m_GrdClassResults = grid(ID_GRD_CLASS_RESULTS, "ID_GRD_CLASS_RESULTS", "Class");
  m_GrdLandResults = grid(ID_GRD_LAND_RESULTS, "ID_GRD_LAND_RESULTS", "Landscape");
  page->Add(tabs, 1, wxALL | wxEXPAND, border);
}

// Skipping lets the event travel on to the parent windows, as if it had not been handled here.
void CPNL_ResultsTreeCategoricalBASE::OnRunListSelChanged(wxTreeEvent& event) { event.Skip(); }

void CPNL_ResultsTreeCategoricalBASE::OnSaveSelectedRunClick(wxCommandEvent& event) { event.Skip(); }

void CPNL_ResultsTreeCategoricalBASE::OnDropSelectedRunClick(wxCommandEvent& event) { event.Skip(); }

void CPNL_ResultsTreeCategoricalBASE::OnDropAllClick(wxCommandEvent& event) { event.Skip(); }
