/*
 * Keeps the probability and resistance sources on the page in step with the model's options and
 * text parameters. A reload reads the options into the radio buttons and then refreshes the four
 * path fields. A click goes the other way: OnMetricToggled looks at which control sent the event,
 * writes that control's group and then calls WriteToModel. A picker stores its choice first and
 * then shows the field from the model again, so the field reflects what is stored and not what was
 * picked.
 */
#include "plx_gui/CPNL_CellConnectedness.h"

#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <optional>
#include <string>

#include "core/IChangeTracker.h"
#include "core/IModel_CAT.h"
#include "model/PlxIds.h"
#include "plx_gui/GridChoice.h"

namespace plx {

namespace {

// The value starts as false, so the result is defined even if GetOption leaves it untouched.
bool ReadOption(IModel_CAT& model, std::int32_t id) {
  bool value = false;
  model.GetOption(id, value);
  return value;
}

// Applies a reading of the model that is no change of the user's: the
// tracker is off meanwhile, so the document does not become modified.
class UntrackedChange {
 public:
  // The destructor turns the tracker back on, so an early return or an exception cannot leave it
  // off. Copying is deleted because a copy would enable the tracker a second time, and too early.
  UntrackedChange() : tracker_(GetChangeTracker()) { tracker_->Disable(); }
  ~UntrackedChange() { tracker_->Enable(); }
  UntrackedChange(const UntrackedChange&) = delete;
  UntrackedChange& operator=(const UntrackedChange&) = delete;

 private:
  std::shared_ptr<IChangeTracker> tracker_;
};

}  // namespace

// Only a full reload refreshes the metric check boxes; with any other hint they keep their state
// while the sources are still read again.
void CPNL_CellConnectedness::UpdateFromModel(IUpdateableWND* root, std::int32_t hint) {
  root_ = root;
  if (hint == UPDATE_HINT_ALL) ReloadChecks();
  ReloadSources();
}

void CPNL_CellConnectedness::ReloadSources() {
  if (!model_) return;
  IModel_CAT& m = *model_;
  const bool table = ReadOption(m, option::xUSE_SOURCE_PROBABILITY_TABLE);
  const bool grid = ReadOption(m, option::xUSE_SOURCE_PROBABILITY_GRID);
  const bool none = ReadOption(m, option::xUSE_SOURCE_PROBABILITY_NONE);
  m_RadProbabilityTable->SetValue(table);
  m_RadProbabilityGrid->SetValue(grid);
  m_RadProbabilityNone->SetValue(none);
  // With all three options false no button would be checked, so "none" is both stored and shown.
  // The guard lives only inside this block, so the tracker is on again before the resistance
  // options are read. Those have no such fallback: if both are false, neither button is set.
  if (!table && !grid && !none) {
    const UntrackedChange untracked;
    m.SetOption(option::xUSE_SOURCE_PROBABILITY_NONE, true);
    m_RadProbabilityNone->SetValue(true);
  }
  m_RadResistanceTable->SetValue(ReadOption(m, option::xUSE_RESISTANCE_TABLE));
  m_RadResistanceGrid->SetValue(ReadOption(m, option::xUSE_RESISTANCE_GRID));
  ShowProbabilityGrid();
  ShowProbabilityTable();
  ShowResistanceGrid();
  ShowResistanceTable();
}

void CPNL_CellConnectedness::OnMetricToggled(wxCommandEvent& event) {
  if (!model_) return;
  const wxObject* source = event.GetEventObject();
  // The whole group is written because choosing one button unchecks the others without an event
  // for them. Choosing the grid, for example, stores table false, grid true, none false.
  if (source == m_RadProbabilityTable || source == m_RadProbabilityGrid || source == m_RadProbabilityNone) {
    model_->SetOption(option::xUSE_SOURCE_PROBABILITY_TABLE, m_RadProbabilityTable->GetValue());
    model_->SetOption(option::xUSE_SOURCE_PROBABILITY_GRID, m_RadProbabilityGrid->GetValue());
    model_->SetOption(option::xUSE_SOURCE_PROBABILITY_NONE, m_RadProbabilityNone->GetValue());
  } else if (source == m_RadResistanceTable || source == m_RadResistanceGrid) {
    model_->SetOption(option::xUSE_RESISTANCE_TABLE, m_RadResistanceTable->GetValue());
    model_->SetOption(option::xUSE_RESISTANCE_GRID, m_RadResistanceGrid->GetValue());
  }
  // An event from neither group, such as a metric check box, skips both branches and comes
  // straight here.
  WriteToModel();
}

void CPNL_CellConnectedness::OnPathTextChanged(wxCommandEvent&) {}

// A dialog that yields no path leaves the stored text as it was; the calling handler then simply
// shows the old path again.
void CPNL_CellConnectedness::PickTable(std::int32_t textId, const char* title) {
  if (!model_) return;
  const std::optional<std::wstring> path = ChooseSettingTable(textId, title);
  if (path) model_->PutString(textId, *path);
}

void CPNL_CellConnectedness::PickGrid(std::int32_t textId) {
  if (!model_) return;
  // A raster that no registered driver describes gives no line: the grid
  // chosen before is kept (and the reason logged) rather than replaced by
  // an empty text.
  const std::optional<std::wstring> line = ChooseGridLine();
  if (line) model_->PutString(textId, *line);
}

void CPNL_CellConnectedness::OnPickProbabilityTable(wxCommandEvent&) {
  PickTable(text::XCELL_CONNECTEDNESS_PROBABILITY_TABLE, "Pick a probability table");
  ShowProbabilityTable();
}

void CPNL_CellConnectedness::OnPickResistanceTable(wxCommandEvent&) {
  PickTable(text::XCELL_CONNECTEDNESS_RESISTANCE_TABLE, "Pick a resistance table");
  ShowResistanceTable();
}

void CPNL_CellConnectedness::OnPickProbabilityGrid(wxCommandEvent&) {
  PickGrid(text::XCELL_CONNECTEDNESS_PROBABILITY_GRID);
  ShowProbabilityGrid();
}

void CPNL_CellConnectedness::OnPickResistanceGrid(wxCommandEvent&) {
  PickGrid(text::XCELL_CONNECTEDNESS_RESISTANCE_GRID);
  ShowResistanceGrid();
}

// ShowSourceField gets the whole text as well as the part to display, since the two differ for a
// batch line.
void CPNL_CellConnectedness::ShowSource(wxTextCtrl* field, std::int32_t textId, bool batchLine) {
  if (!model_) return;
  const std::wstring text = model_->GetStringValue(textId, 0);
  ShowSourceField(field, text, batchLine ? BatchLinePath(text) : text);
}

void CPNL_CellConnectedness::ShowProbabilityTable() {
  ShowSource(m_EdtProbabilityTable, text::XCELL_CONNECTEDNESS_PROBABILITY_TABLE, false);
}
void CPNL_CellConnectedness::ShowProbabilityGrid() {
  ShowSource(m_EdtProbabilityGrid, text::XCELL_CONNECTEDNESS_PROBABILITY_GRID, true);
}
void CPNL_CellConnectedness::ShowResistanceTable() {
  ShowSource(m_EdtResistanceTable, text::XCELL_CONNECTEDNESS_RESISTANCE_TABLE, false);
}
void CPNL_CellConnectedness::ShowResistanceGrid() {
  ShowSource(m_EdtResistanceGrid, text::XCELL_CONNECTEDNESS_RESISTANCE_GRID, true);
}

MetricBindings CPNL_CellConnectedness::Bindings() const {
  return {
      {m_CheckTraversability, metric::xTRAVERSABILITY}, {m_CheckConductance, metric::xCONDUCTANCE},
      {m_CheckKernelSimilarityIndex, metric::xKSIMI},   {m_CheckKernelDiversityIndex, metric::xKDIVI},
      {m_CheckKernelEdgeDensityIndex, metric::xKEDI},   {m_CheckContrastWeightedEdgeDensityIndex, metric::xKCWEDI},
  };
}

}  // namespace plx
