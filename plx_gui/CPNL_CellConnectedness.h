#pragma once
// The cell level's "Connectivity" page: the six cell metrics (traversability
// bound although its check box is never shown), where the cell
// probabilities come from (a table, a grid or none) and where resistance
// comes from (a table or a grid; those controls are built but hidden), with
// the paths of the tables and grids. The sources are three and two boolean
// options of the model, the paths four text parameters.
//
// Every reload, whatever its hint, shows the options and paths afresh: the
// analysis-parameters page edits the resistance options and the resistance
// paths as well. A model that names no probability source at all shows, and
// from then on holds, "none" (every cell a source of probability 1); taking
// that reading is no edit of the user's, so it does not mark the document
// modified.
//
// A click writes only what it changed: a probability radio button writes the
// three probability options, a resistance one the two resistance options,
// and every click the page's six metrics. The radio buttons of the other
// group may be stale (changed in the model by another page since the last
// reload) and are never written back.

#include "plx_gui/CMetricPanel.h"
#include "plx_gui/forms/CPNL_CellConnectednessBASE.h"

namespace plx {

class CPNL_CellConnectedness : public CMetricPanel<CPNL_CellConnectednessBASE> {
 public:
  void UpdateFromModel(IUpdateableWND* root, std::int32_t hint) override;

  void OnMetricToggled(wxCommandEvent& event) override;
  // The path fields change only when the page shows a path: nothing to do.
  void OnPathTextChanged(wxCommandEvent& event) override;
  // The table pickers store the chosen file's path, the grid pickers the
  // chosen raster's batch line; none selects its source's radio button.
  void OnPickProbabilityTable(wxCommandEvent& event) override;
  void OnPickProbabilityGrid(wxCommandEvent& event) override;
  void OnPickResistanceTable(wxCommandEvent& event) override;
  void OnPickResistanceGrid(wxCommandEvent& event) override;

  // A table field shows the whole path, a grid field the raster's path;
  // the tooltip shows the whole text parameter.
  void ShowProbabilityTable();
  void ShowProbabilityGrid();
  void ShowResistanceTable();
  void ShowResistanceGrid();

  MetricBindings Bindings() const override;

 private:
  void ReloadSources();
  // Shows a text parameter in its field: a batch line by its raster's path.
  void ShowSource(wxTextCtrl* field, std::int32_t textId, bool batchLine);
  // Stores the table file the user picks in a file dialog titled title.
  void PickTable(std::int32_t textId, const char* title);
  void PickGrid(std::int32_t textId);

  IUpdateableWND* root_ = nullptr;  // kept as every page with a root does; not used here
};

}  // namespace plx
