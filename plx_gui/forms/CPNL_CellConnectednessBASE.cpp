/*
 * Builds the page where the connectivity metrics and their probability source are chosen, and
 * sends the events of its controls to virtual handlers. Construction has two steps: the
 * constructor nulls the control pointers through Init, then Create passes CreateControls as a
 * callback to CreateMetricPage. CreateControls stacks the boxes from top to bottom, takes the rows
 * that pair a radio button with a path from AddSourceRow, and stores the controls in the members
 * that a derived panel works with. The handlers here skip their events, so without an override an
 * event goes on to the parent window.
 */
#include "plx_gui/forms/CPNL_CellConnectednessBASE.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include "plx_gui/forms/ClearableRadioButton.h"
#include "plx_gui/forms/MetricPageParts.h"

using Form = CPNL_CellConnectednessBASE;

wxIMPLEMENT_DYNAMIC_CLASS(CPNL_CellConnectednessBASE, wxPanel);

// The entries point to virtual member functions, so an override in the derived panel is reached
// without an event table of its own. EVT_TEXT also fires when code calls SetValue on a field,
// while ChangeValue sets the text without an event. The path fields are read-only, so that choice
// decides whether OnPathTextChanged runs.
wxBEGIN_EVENT_TABLE(CPNL_CellConnectednessBASE, wxPanel)
  EVT_BUTTON(Form::ID_BTN_SELECT_ALL, Form::OnSelectAll)
  EVT_BUTTON(Form::ID_BTN_DESELECT_ALL, Form::OnDeselectAll)
  EVT_BUTTON(Form::ID_BTN_INVERT_SELECTION, Form::OnInvertSelection)
  EVT_CHECKBOX(Form::ID_CHECK_CONDUCTANCE, Form::OnMetricToggled)
  EVT_RADIOBUTTON(Form::ID_RAD_PROBABILITY_TABLE, Form::OnMetricToggled)
  EVT_TEXT(Form::ID_EDT_PROBABILITY_TABLE, Form::OnPathTextChanged)
  EVT_BUTTON(Form::ID_BTN_PROBABILITY_TABLE, Form::OnPickProbabilityTable)
  EVT_RADIOBUTTON(Form::ID_RAD_PROBABILITY_GRID, Form::OnMetricToggled)
  EVT_TEXT(Form::ID_EDT_PROBABILITY_GRID, Form::OnPathTextChanged)
  EVT_BUTTON(Form::ID_BTN_PROBABILITY_GRID, Form::OnPickProbabilityGrid)
  EVT_RADIOBUTTON(Form::ID_RAD_PROBABILITY_NONE, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::ID_CHECK_KERNEL_SIMILARITY_INDEX, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::ID_CHECK_KERNEL_DIVERSITY_INDEX, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::ID_CHECK_KERNEL_EDGE_DENSITY_INDEX, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::ID_CHECK_CONTRAST_WEIGHTED_EDGE_DENSITY_INDEX, Form::OnMetricToggled)
  EVT_RADIOBUTTON(Form::ID_RAD_RESISTANCE_TABLE, Form::OnMetricToggled)
  EVT_TEXT(Form::ID_EDT_RESISTANCE_TABLE, Form::OnPathTextChanged)
  EVT_BUTTON(Form::ID_BTN_RESISTANCE_TABLE, Form::OnPickResistanceTable)
  EVT_RADIOBUTTON(Form::ID_RAD_RESISTANCE_GRID, Form::OnMetricToggled)
  EVT_TEXT(Form::ID_EDT_RESISTANCE_GRID, Form::OnPathTextChanged)
  EVT_BUTTON(Form::ID_BTN_RESISTANCE_GRID, Form::OnPickResistanceGrid)
wxEND_EVENT_TABLE()

namespace {

// For items of a horizontal row: centred over the row's height, with a border on all four sides.
// In a vertical box sizer the vertical centring would have no effect.
constexpr int kRowItemFlags = wxALIGN_CENTER_VERTICAL | wxALL;

// One source row: a radio button, the read-only path field and its "..."
// button, in a horizontal box added to box.
struct SourceRow {
  wxWindowID radioId;
  const char* radioName;
  const char* label;
  // wxRB_GROUP starts a new group of radio buttons; 0 joins the group that the radio button
  // created before it belongs to.
  long radioStyle;
  wxWindowID fieldId;
  const char* fieldName;
  wxWindowID buttonId;
  const char* buttonName;
};

// Returns the radio button and hands the field and the "..." button back through field and button,
// which must both point to valid slots. The return type stays ClearableRadioButton because the
// caller may still need it for EndGroup, which the plain wxRadioButton members could not be passed
// to.
ClearableRadioButton* AddSourceRow(const FormControls& c, wxSizer* box, const SourceRow& r, wxTextCtrl** field,
                                   wxButton** button) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  Place(box, row, 0, wxEXPAND | wxALL);
  ClearableRadioButton* radio = c.Radio(r.radioId, r.radioName, r.label, r.radioStyle);
  Place(row, radio, 0, kRowItemFlags);
  *field = c.Field(r.fieldId, r.fieldName, wxTE_READONLY | wxTE_RICH);
  // With proportion 1 against 0 for its neighbours, the path field takes the width that the radio
  // button and the "..." button leave over.
  Place(row, *field, 1, kRowItemFlags);
  *button = c.Dots(r.buttonId, r.buttonName);
  Place(row, *button, 0, kRowItemFlags);
  return radio;
}

}  // namespace

CPNL_CellConnectednessBASE::CPNL_CellConnectednessBASE() { Init(); }

CPNL_CellConnectednessBASE::~CPNL_CellConnectednessBASE() = default;

bool CPNL_CellConnectednessBASE::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                        long style) {
  CreateMetricPage(this, parent, id, pos, size, style, false, "ID_CPNL_CELL_CONNECTEDNESS",
                   [this] { CreateControls(); });
  return true;
}

// The header gives these members no initial values, so without this they would hold garbage until
// CreateControls runs. A control added to the class needs a line here too. Calling it on a built
// page would lose the pointers without destroying the windows.
void CPNL_CellConnectednessBASE::Init() {
  m_CheckConductance = nullptr;
  m_RadProbabilityTable = nullptr;
  m_EdtProbabilityTable = nullptr;
  m_BtnProbabilityTable = nullptr;
  m_RadProbabilityGrid = nullptr;
  m_EdtProbabilityGrid = nullptr;
  m_BtnProbabilityGrid = nullptr;
  m_RadProbabilityNone = nullptr;
  m_CheckTraversability = nullptr;
  m_CheckKernelSimilarityIndex = nullptr;
  m_CheckKernelDiversityIndex = nullptr;
  m_CheckKernelEdgeDensityIndex = nullptr;
  m_CheckContrastWeightedEdgeDensityIndex = nullptr;
  m_RadResistanceTable = nullptr;
  m_EdtResistanceTable = nullptr;
  m_BtnResistanceTable = nullptr;
  m_RadResistanceGrid = nullptr;
  m_EdtResistanceGrid = nullptr;
  m_BtnResistanceGrid = nullptr;
}

// The order of creation matters twice: wxWidgets derives the tab order from it, and a radio button
// without wxRB_GROUP joins the group opened before it. Moving a row can therefore change which
// buttons exclude each other.
void CPNL_CellConnectednessBASE::CreateControls() {
  // The scrolled window's size is in pixels here, not dialog units.
  const MetricPageFrame frame = BeginMetricPage(this, "ID_CPNL_CELL_CONNECTEDNESS",
                                                {ID_SCROLLEDWINDOW, "ID_SCROLLEDWINDOW", wxSize(600, 400),
                                                 wxEXPAND | wxALL, wxHSCROLL | wxVSCROLL | wxBORDER_SUNKEN});
  AddSelectionButtons(frame, ID_BTN_SELECT_ALL, ID_BTN_DESELECT_ALL, ID_BTN_INVERT_SELECTION);
  const FormControls& c = frame.controls;
  // The boxes stand one under the other, each as wide as the page: side by
  // side they were wider than the page of a laptop-sized window, which then
  // scrolled sideways and cut the kernel metrics off, and the source box's
  // path fields get the page's whole width.
  auto* boxes = new wxBoxSizer(wxVERTICAL);
  frame.column->Add(boxes, 0, wxEXPAND, 5);

  // Where the cell probabilities come from.
  wxStaticBoxSizer* source = c.Box(wxID_ANY, "");
  Place(boxes, source, 0, wxEXPAND | wxALL);
  m_CheckConductance = c.Check(ID_CHECK_CONDUCTANCE, "ID_CHECK_CONDUCTANCE", "Conductance");
  Place(source, m_CheckConductance, 0, wxALL);
  // wxRB_GROUP opens the group of probability sources; the grid row below passes 0 and so joins
  // it.
  ClearableRadioButton* table = AddSourceRow(
      c, source,
      {ID_RAD_PROBABILITY_TABLE, "ID_RAD_PROBABILITY_TABLE", "Use source probability table", wxRB_GROUP,
       ID_EDT_PROBABILITY_TABLE, "ID_EDT_PROBABILITY_TABLE", ID_BTN_PROBABILITY_TABLE, "ID_BTN_PROBABILITY_TABLE"},
      &m_EdtProbabilityTable, &m_BtnProbabilityTable);
  // The page starts with the table chosen; the grid and the "none" button are cleared below, so
  // one of the three is checked.
  table->SetValue(true);
  m_BtnProbabilityTable->SetDefault();
  ClearableRadioButton* grid = AddSourceRow(
      c, source,
      {ID_RAD_PROBABILITY_GRID, "ID_RAD_PROBABILITY_GRID", "Use source probability grid", 0, ID_EDT_PROBABILITY_GRID,
       "ID_EDT_PROBABILITY_GRID", ID_BTN_PROBABILITY_GRID, "ID_BTN_PROBABILITY_GRID"},
      &m_EdtProbabilityGrid, &m_BtnProbabilityGrid);
  grid->SetValue(false);
  auto* noneRow = new wxBoxSizer(wxHORIZONTAL);
  Place(source, noneRow, 0, wxEXPAND | wxALL);
  // Having no source is a button of its own here, so this group need not show all its buttons
  // cleared, as the resistance pair further down must.
  ClearableRadioButton* none =
      c.Radio(ID_RAD_PROBABILITY_NONE, "ID_RAD_PROBABILITY_NONE", "No source probabilities (all cells use prob = 1)");
  none->SetValue(false);
  Place(noneRow, none, 0, kRowItemFlags);
  m_RadProbabilityTable = table;
  m_RadProbabilityGrid = grid;
  m_RadProbabilityNone = none;

  // The kernel metrics; traversability is built but never shown. The four
  // shown stand in two columns, which keeps the page within the height of a
  // laptop-sized window.
  wxStaticBoxSizer* kernel = c.Box(wxID_ANY, "");
  Place(boxes, kernel, 0, wxEXPAND | wxALL);
  m_CheckTraversability = c.Check(ID_CHECK_TRAVERSABILITY, "ID_CHECK_TRAVERSABILITY", "Traversability");
  // A sizer leaves out hidden windows, so the box shows no gap, while the member still points to a
  // real check box that code can read or set.
  m_CheckTraversability->Hide();
  Place(kernel, m_CheckTraversability, 0, wxALL);
  // Two columns and as many rows as needed. The grid fills row by row, so the four boxes give two
  // rows: similarity and diversity, then edge density and contrast-weighted edge density.
  auto* kernelColumns = new wxFlexGridSizer(2, 0, 0);
  Place(kernel, kernelColumns, 0, wxALL);
  m_CheckKernelSimilarityIndex =
      c.Check(ID_CHECK_KERNEL_SIMILARITY_INDEX, "ID_CHECK_KERNEL_SIMILARITY_INDEX", "Kernel similarity index");
  Place(kernelColumns, m_CheckKernelSimilarityIndex, 0, wxALL);
  m_CheckKernelDiversityIndex =
      c.Check(ID_CHECK_KERNEL_DIVERSITY_INDEX, "ID_CHECK_KERNEL_DIVERSITY_INDEX", "Kernel diversity index");
  Place(kernelColumns, m_CheckKernelDiversityIndex, 0, wxALL);
  m_CheckKernelEdgeDensityIndex =
      c.Check(ID_CHECK_KERNEL_EDGE_DENSITY_INDEX, "ID_CHECK_KERNEL_EDGE_DENSITY_INDEX", "Kernel edge density index");
  Place(kernelColumns, m_CheckKernelEdgeDensityIndex, 0, wxALL);
  m_CheckContrastWeightedEdgeDensityIndex =
      c.Check(ID_CHECK_CONTRAST_WEIGHTED_EDGE_DENSITY_INDEX, "ID_CHECK_CONTRAST_WEIGHTED_EDGE_DENSITY_INDEX",
              "Kernel contrast-weighted edge density index");
  Place(kernelColumns, m_CheckContrastWeightedEdgeDensityIndex, 0, wxALL);

  // The resistance source: built, hidden and disabled for good.
  wxStaticBoxSizer* resistance = c.Box(wxID_ANY, "Resistance");
  // Hiding the frame does not settle the rows inside it: their six controls are hidden one by one
  // at the end.
  resistance->GetStaticBox()->Hide();
  resistance->GetStaticBox()->Disable();
  Place(boxes, resistance, 0, wxEXPAND | wxALL);
  // wxRB_GROUP is needed here: without it these buttons would join the probability sources, and
  // checking one would clear the choice made there.
  ClearableRadioButton* resistanceTable = AddSourceRow(
      c, resistance,
      {ID_RAD_RESISTANCE_TABLE, "ID_RAD_RESISTANCE_TABLE", "Resistance table", wxRB_GROUP, ID_EDT_RESISTANCE_TABLE,
       "ID_EDT_RESISTANCE_TABLE", ID_BTN_RESISTANCE_TABLE, "ID_BTN_RESISTANCE_TABLE"},
      &m_EdtResistanceTable, &m_BtnResistanceTable);
  resistanceTable->SetValue(true);
  m_BtnResistanceTable->SetDefault();
  ClearableRadioButton* resistanceGrid =
      AddSourceRow(c, resistance,
                   {ID_RAD_RESISTANCE_GRID, "ID_RAD_RESISTANCE_GRID", "Resistance grid", 0, ID_EDT_RESISTANCE_GRID,
                    "ID_EDT_RESISTANCE_GRID", ID_BTN_RESISTANCE_GRID, "ID_BTN_RESISTANCE_GRID"},
                   &m_EdtResistanceGrid, &m_BtnResistanceGrid);
  resistanceGrid->SetValue(false);
  // A model may name neither resistance source: the pair must be able to
  // show none checked.
  ClearableRadioButton::EndGroup({resistanceTable, resistanceGrid}, false);
  m_RadResistanceTable = resistanceTable;
  m_RadResistanceGrid = resistanceGrid;
  // Runs after both rows are built, since the pointers are null before that. The element type is
  // spelled out because the list mixes pointers to radio buttons, text fields and buttons, from
  // which no common type could be deduced.
  for (wxWindow* control :
       std::initializer_list<wxWindow*>{m_RadResistanceTable, m_EdtResistanceTable, m_BtnResistanceTable,
                                        m_RadResistanceGrid, m_EdtResistanceGrid, m_BtnResistanceGrid})
    control->Hide();

  // Comes last because it sets the scrollable area from what the sizer needs, which is known once
  // the controls are added and the unwanted ones hidden.
  frame.scrolled->FitInside();
}

// Skip lets wxWidgets look for further handlers, up through the parent windows. An override that
// does not call it ends the event there.
void Form::OnSelectAll(wxCommandEvent& event) { event.Skip(); }
void Form::OnDeselectAll(wxCommandEvent& event) { event.Skip(); }
void Form::OnInvertSelection(wxCommandEvent& event) { event.Skip(); }
// Shared by many controls, so an override that must know which one was clicked has to ask the
// event for its id.
void Form::OnMetricToggled(wxCommandEvent& event) { event.Skip(); }
void Form::OnPathTextChanged(wxCommandEvent& event) { event.Skip(); }
void Form::OnPickProbabilityTable(wxCommandEvent& event) { event.Skip(); }
void Form::OnPickProbabilityGrid(wxCommandEvent& event) { event.Skip(); }
void Form::OnPickResistanceTable(wxCommandEvent& event) { event.Skip(); }
void Form::OnPickResistanceGrid(wxCommandEvent& event) { event.Skip(); }
