#pragma once
// The results browser: the page of the categorical view that lists the runs
// of the open document with the result sets of each, shows the patch, class
// and landscape values of the selected set in three grids, and offers by
// context menu saving a run ("Save ..."), deleting it ("Delete ...") and
// opening the grid visualiser on a set ("Visualize ..."). "Drop all" empties
// the store. Deleting or dropping results that were never saved asks first.
// Notes go straight to the GUI library's log at message level: one line for
// a click on a run, none for a click on a result set.
//
// The store owns the result sets; the tree items, the grid tables and the
// visualiser frames share ownership of the sets they show, so deleting a run
// or dropping all never frees a set that a window still draws.

#include <memory>

#include <wx/timer.h>
#include <wx/treebase.h>

#include "plx_gui/forms/CPNL_ResultsTreeCategoricalBASE.h"

class wxGrid;
class wxMouseEvent;

namespace plx {

class IResultStore;
class IResultsetSTD;

class CPNL_ResultsTreeCategorical : public CPNL_ResultsTreeCategoricalBASE {
 public:
  // Context menu commands.
  static constexpr int ID_MENU_RUN_SAVE = 1001;
  static constexpr int ID_MENU_RUN_DELETE = 1002;
  static constexpr int ID_MENU_GRID_VISUALIZE = 1003;
  // How long the pointer rests on a set's label before its tooltip shows.
  static constexpr int kTooltipDelayMs = 500;

  explicit CPNL_ResultsTreeCategorical(wxWindow* parent);
  ~CPNL_ResultsTreeCategorical() override;

  // The document's store; set once, right after construction.
  void SetResultStore(std::shared_ptr<IResultStore> store) { store_ = std::move(store); }
  // Fills the tree from the store: one collapsed item "RUN-%03d" per run id,
  // ascending, with one child per result set in store order.
  void RebuildTree();
  // Shows the set in the three grids; null empties them.
  void ShowResultset(std::shared_ptr<IResultsetSTD> set);
  // Logs a click on a run (or on an item without data); a result set's
  // click logs nothing.
  void OnItemClicked(const wxTreeItemId& item);

  void OnRunListSelChanged(wxTreeEvent& event) override;
  void OnSaveSelectedRunClick(wxCommandEvent& event) override;
  void OnDropSelectedRunClick(wxCommandEvent& event) override;
  void OnDropAllClick(wxCommandEvent& event) override;

  void OnTreeLeftDown(wxMouseEvent& event);
  void OnItemMenu(wxTreeEvent& event);
  void OnTreeMouseMove(wxMouseEvent& event);
  void OnTreeMouseLeave(wxMouseEvent& event);
  void OnTooltipTimer(wxTimerEvent& event);
  void OnMenu_RunSave(wxCommandEvent& event);
  void OnMenu_RunDelete(wxCommandEvent& event);
  void OnMenu_GridVisualize(wxCommandEvent& event);

  // The item whose context menu was opened last.
  wxTreeItemId GetContextItem() const { return context_item_; }

 private:
  void ShowItemMenu(const wxTreeItemId& item, const wxPoint& where);
  // Gives the run list the width of its longest label, within bounds.
  void FitRunList();
  // The tooltip of a layer id cell: the file's whole path.
  void OnGridMouseMove(wxGrid* grid, wxMouseEvent& event);
  void ClearGrids();
  void ClearHover();
  // Asks whether results that were never saved may go (Yes / No, No the
  // default); true for Yes.
  static bool ConfirmLoss(const wxString& question);
  // The run id of the context item when it is a run; -1 otherwise.
  int ContextRunId() const;

  std::shared_ptr<IResultStore> store_;
  int result_set_image_ = 0;
  wxTreeItemId context_item_;
  wxTimer tooltip_timer_;
  wxTreeItemId hovered_item_;
  int hovered_id_ = -1;
};

}  // namespace plx
