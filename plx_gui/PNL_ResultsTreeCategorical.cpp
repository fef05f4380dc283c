#include "plx_gui/PNL_ResultsTreeCategorical.h"

#include <algorithm>

#include <wx/grid.h>
#include <wx/settings.h>
#include <wx/tooltip.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/treectrl.h>
#include <wx/utils.h>

#include "analysis/engines/results/IResultStore.h"
#include "analysis/engines/results/IResultsetSTD.h"
#include "plx_gui/CPLX_VisualizerFrame.h"
#include "plx_gui/DLG_SaveRun.h"
#include "plx_gui/ResultsTreeItemData.h"
#include "plx_gui/wxGTable_Resultset.h"

namespace plx {

namespace {

// Images of a run item: unchecked and checked.
constexpr int kRunImage = 0;
constexpr int kCheckedRunImage = 1;

ItemData_BASE* DataOf(wxTreeCtrl* tree, const wxTreeItemId& item) {
  return item.IsOk() ? dynamic_cast<ItemData_BASE*>(tree->GetItemData(item)) : nullptr;
}

void SetBothImages(wxTreeCtrl* tree, const wxTreeItemId& item, int image) {
  tree->SetItemImage(item, image, wxTreeItemIcon_Normal);
  tree->SetItemImage(item, image, wxTreeItemIcon_Selected);
}

}  // namespace

CPNL_ResultsTreeCategorical::CPNL_ResultsTreeCategorical(wxWindow* parent)
    : CPNL_ResultsTreeCategoricalBASE(parent, ID_PNL_NEW_RESULTS, wxDefaultPosition, wxSize(186, 84),
                                      wxBORDER_NONE),
      tooltip_timer_(this) {
  m_RunList->SetIndent(20);
  m_RunList->SetToolTip(wxEmptyString);
  m_RunList->Bind(wxEVT_LEFT_DOWN, &CPNL_ResultsTreeCategorical::OnTreeLeftDown, this);
  m_RunList->Bind(wxEVT_TREE_ITEM_RIGHT_CLICK, &CPNL_ResultsTreeCategorical::OnItemMenu, this);
  m_RunList->Bind(wxEVT_MOTION, &CPNL_ResultsTreeCategorical::OnTreeMouseMove, this);
  m_RunList->Bind(wxEVT_LEAVE_WINDOW, &CPNL_ResultsTreeCategorical::OnTreeMouseLeave, this);
  Bind(wxEVT_TIMER, &CPNL_ResultsTreeCategorical::OnTooltipTimer, this, tooltip_timer_.GetId());
  // Bound once: binding at every popup would run a command once per menu
  // shown so far.
  Bind(wxEVT_MENU, &CPNL_ResultsTreeCategorical::OnMenu_RunSave, this, ID_MENU_RUN_SAVE);
  Bind(wxEVT_MENU, &CPNL_ResultsTreeCategorical::OnMenu_RunDelete, this, ID_MENU_RUN_DELETE);
  Bind(wxEVT_MENU, &CPNL_ResultsTreeCategorical::OnMenu_GridVisualize, this, ID_MENU_GRID_VISUALIZE);
  // The list's bound is a share of the page: it follows the page's size.
  Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    event.Skip();
    FitRunList();
  });
  for (wxGrid* grid : {m_GrdPatchResults, m_GrdClassResults, m_GrdLandResults})
    grid->GetGridWindow()->Bind(wxEVT_MOTION, [this, grid](wxMouseEvent& event) { OnGridMouseMove(grid, event); });
}

CPNL_ResultsTreeCategorical::~CPNL_ResultsTreeCategorical() {
  tooltip_timer_.Stop();
  store_.reset();
}

void CPNL_ResultsTreeCategorical::RebuildTree() {
  m_RunList->DeleteAllItems();
  ClearHover();
  context_item_ = wxTreeItemId();
  const wxTreeItemId root = m_RunList->AddRoot("Root");
  if (!store_) return;
  for (int runId : store_->GetRunIds()) {
    const wxTreeItemId run =
        m_RunList->AppendItem(root, RunItemText(runId), kRunImage, kRunImage, new ItemData_RUN(runId));
    for (const auto& set : store_->GetByRun(runId)) {
      m_RunList->AppendItem(run, wxString(set->GetName()), result_set_image_, result_set_image_,
                            new ItemData_GRID(runId, set));
    }
  }
  FitRunList();
}

void CPNL_ResultsTreeCategorical::FitRunList() {
  // The widest label, a result set's one level in, with room for the
  // expander and the list's frame and scroll bar.
  const int indent = static_cast<int>(m_RunList->GetIndent());
  int widest = 0;
  wxTreeItemIdValue runCookie;
  const wxTreeItemId root = m_RunList->GetRootItem();
  if (!root.IsOk()) return;  // sized before the first rebuild
  for (wxTreeItemId run = m_RunList->GetFirstChild(root, runCookie); run.IsOk();
       run = m_RunList->GetNextChild(root, runCookie)) {
    widest = std::max(widest, m_RunList->GetTextExtent(m_RunList->GetItemText(run)).x);
    wxTreeItemIdValue setCookie;
    for (wxTreeItemId set = m_RunList->GetFirstChild(run, setCookie); set.IsOk();
         set = m_RunList->GetNextChild(run, setCookie))
      widest = std::max(widest, m_RunList->GetTextExtent(m_RunList->GetItemText(set)).x + indent);
  }
  const int needed = widest + indent + 2 * wxSystemSettings::GetMetric(wxSYS_VSCROLL_X);
  // Never narrower than the form made it, never more than a quarter of the
  // page: a longer name (a set is named by its file's path) scrolls in the
  // list, and its tooltip gives it whole, instead of squeezing the grids.
  const int least = ConvertDialogToPixels(wxSize(kRunListDialogWidth, -1)).x;
  const int most = std::max(least, GetClientSize().x / 4);
  const int width = std::clamp(needed, least, most);
  if (width == m_RunList->GetMinSize().x) return;
  m_RunList->SetMinSize(wxSize(width, m_RunList->GetMinSize().y));
  Layout();
}

void CPNL_ResultsTreeCategorical::OnGridMouseMove(wxGrid* grid, wxMouseEvent& event) {
  event.Skip();
  // The layer id cells show the file's name; the whole path is the tooltip.
  auto* table = dynamic_cast<wxGTable_ResultsetBASE*>(grid->GetTable());
  const wxPoint at = grid->CalcUnscrolledPosition(event.GetPosition());
  const int row = grid->YToRow(at.y);
  const int col = grid->XToCol(at.x);
  wxString tip;
  if (table != nullptr && row != wxNOT_FOUND && table->IsLayerIdColumn(col)) tip = table->GetFullValue(row, col);
  wxWindow* cells = grid->GetGridWindow();
  if (tip.empty()) {
    if (cells->GetToolTip() != nullptr) cells->UnsetToolTip();
  } else if (cells->GetToolTipText() != tip) {
    cells->SetToolTip(tip);
  }
}

void CPNL_ResultsTreeCategorical::ClearGrids() {
  for (wxGrid* grid : {m_GrdPatchResults, m_GrdClassResults, m_GrdLandResults}) {
    grid->SetTable(nullptr);
    grid->ClearGrid();
  }
}

namespace {

// Gives the grid the table and every row the height of one line of text.
// Every cell holds one line, so the first row's fitted height fits them all:
// fitting each row would format and measure every cell of the set, which
// for a map of a million patches freezes the program for minutes.
constexpr int kMeasuredRows = 100;

void ShowTable(wxGrid* grid, wxGTable_ResultsetBASE* table) {
  grid->SetTable(table, true, wxGrid::wxGridSelectCells);
  if (grid->GetNumberRows() == 0) return;
  grid->AutoSizeRow(0, true);
  const int height = grid->GetRowSize(0);
  grid->SetDefaultRowSize(height, true);
  grid->SetRowMinimalAcceptableHeight(height);
  // Each column as wide as its heading and its text in the first rows (a
  // number column holds numbers of one formatted width, a layer id column
  // one file name all the way down), not the fixed width that left room for
  // two columns; the row labels as wide as the largest row number.
  // Measuring the first rows only keeps this quick for a million patches.
  const int margin = 2 * grid->GetCharWidth();
  const wxFont labelFont = grid->GetLabelFont();
  const int measured = std::min(grid->GetNumberRows(), kMeasuredRows);
  for (int col = 0; col < grid->GetNumberCols(); ++col) {
    int width = 0;
    for (int row = 0; row < measured; ++row) width = std::max(width, grid->GetTextExtent(table->GetValue(row, col)).x);
    wxCoord labelWidth = 0, labelHeight = 0;
    grid->GetTextExtent(table->GetColLabelValue(col), &labelWidth, &labelHeight, nullptr, nullptr, &labelFont);
    grid->SetColSize(col, std::max(width, static_cast<int>(labelWidth)) + margin);
  }
  wxCoord rowLabelWidth = 0, rowLabelHeight = 0;
  grid->GetTextExtent(wxString::Format("%d", grid->GetNumberRows()), &rowLabelWidth, &rowLabelHeight, nullptr,
                      nullptr, &labelFont);
  grid->SetRowLabelSize(std::max(static_cast<int>(rowLabelWidth), grid->GetCharWidth() * 3) + margin);
}

}  // namespace

void CPNL_ResultsTreeCategorical::ShowResultset(std::shared_ptr<IResultsetSTD> set) {
  if (set) {
    wxBusyCursor busy;
    ShowTable(m_GrdPatchResults, new wxGTable_ResultsetPATCH(set));
    ShowTable(m_GrdClassResults, new wxGTable_ResultsetCLASS(set));
    ShowTable(m_GrdLandResults, new wxGTable_ResultsetLANDS(set));
  } else {
    ClearGrids();
  }
  Refresh();
  Update();
}

void CPNL_ResultsTreeCategorical::OnRunListSelChanged(wxTreeEvent& event) {
  const wxTreeItemId item = event.GetItem();
  if (!item.IsOk()) {
    event.Skip();
    return;
  }
  ItemData_BASE* data = DataOf(m_RunList, item);
  if (data == nullptr) return;
  if (data->GetType() == ItemData_BASE::TYPE_GRID) {
    ShowResultset(static_cast<ItemData_GRID*>(data)->GetResultset());
  } else {
    ShowResultset(nullptr);
  }
}

void CPNL_ResultsTreeCategorical::OnSaveSelectedRunClick(wxCommandEvent&) {}

void CPNL_ResultsTreeCategorical::OnDropSelectedRunClick(wxCommandEvent&) {}

void CPNL_ResultsTreeCategorical::OnDropAllClick(wxCommandEvent&) {
  if (!store_) return;
  const std::size_t unsaved = store_->GetUnsavedRunIds().size();
  if (unsaved > 0 && !ConfirmLoss(wxString::Format("The results of %zu run%s were never saved. Drop all runs?", unsaved,
                                                   unsaved == 1 ? "" : "s")))
    return;
  ClearGrids();
  store_->Clear();
  RebuildTree();
}

void CPNL_ResultsTreeCategorical::OnTreeLeftDown(wxMouseEvent& event) {
  int flags = 0;
  const wxTreeItemId item = m_RunList->HitTest(event.GetPosition(), flags);
  if (item.IsOk()) {
    auto* run = dynamic_cast<ItemData_RUN*>(DataOf(m_RunList, item));
    if ((flags & wxTREE_HITTEST_ONITEMICON) && run != nullptr) {
      run->SetChecked(!run->IsChecked());
      SetBothImages(m_RunList, item, run->IsChecked() ? kCheckedRunImage : kRunImage);
      wxLogMessage("Run '%s' (id=%d) checkbox is now %s", m_RunList->GetItemText(item), run->GetRunId(),
                   run->IsChecked() ? "checked" : "unchecked");
    }
    OnItemClicked(item);
  }
  event.Skip();
}

void CPNL_ResultsTreeCategorical::OnItemClicked(const wxTreeItemId& item) {
  if (!item.IsOk()) return;
  const wxString text = m_RunList->GetItemText(item);
  ItemData_BASE* data = DataOf(m_RunList, item);
  if (data == nullptr) {
    wxLogMessage("Clicked item '%s' has no attached ID (this should not happen)", text);
  } else if (data->GetType() == ItemData_BASE::TYPE_RUN) {
    wxLogMessage("Clicked: RUN id=%d, name='%s', checked=%s", data->GetRunId(), text,
                 static_cast<ItemData_RUN*>(data)->IsChecked() ? "yes" : "no");
  }
  // A click on a result set shows it in the grids, which says enough: a
  // line per click would bury the run's own messages.
}

void CPNL_ResultsTreeCategorical::OnItemMenu(wxTreeEvent& event) {
  const wxTreeItemId item = event.GetItem();
  if (!item.IsOk()) {
    event.Skip();
    return;
  }
  context_item_ = item;
  m_RunList->SelectItem(item);
  const wxPoint where = ScreenToClient(m_RunList->ClientToScreen(event.GetPoint()));
  // The menu opens once the tree has finished with its click: "Delete ..."
  // rebuilds the tree, which must not happen under the tree's own handling
  // of an item it is about to delete.
  CallAfter([this, item, where] { ShowItemMenu(item, where); });
}

void CPNL_ResultsTreeCategorical::ShowItemMenu(const wxTreeItemId& item, const wxPoint& where) {
  if (item != context_item_) return;  // the tree was rebuilt meanwhile
  ItemData_BASE* data = DataOf(m_RunList, item);
  if (data == nullptr) return;
  wxMenu menu;
  if (data->GetType() == ItemData_BASE::TYPE_RUN) {
    menu.Append(ID_MENU_RUN_SAVE, "Save ...", wxEmptyString);
    menu.Append(ID_MENU_RUN_DELETE, "Delete ...", wxEmptyString);
  } else {
    menu.Append(ID_MENU_GRID_VISUALIZE, "Visualize ...", wxEmptyString);
    // A set without a patch-ID grid (the sampled analyses keep none) has no
    // patch map to draw.
    const auto& set = static_cast<ItemData_GRID*>(data)->GetResultset();
    menu.Enable(ID_MENU_GRID_VISUALIZE, set && set->GetPatchIdInfo());
  }
  PopupMenu(&menu, where);
}

int CPNL_ResultsTreeCategorical::ContextRunId() const {
  ItemData_BASE* data = DataOf(m_RunList, context_item_);
  return data != nullptr && data->GetType() == ItemData_BASE::TYPE_RUN ? data->GetRunId() : -1;
}

void CPNL_ResultsTreeCategorical::OnMenu_RunSave(wxCommandEvent&) {
  const int runId = ContextRunId();
  if (runId < 0 || !store_) return;
  CDLG_SaveRun::SaveRun(this, store_, runId);
}

void CPNL_ResultsTreeCategorical::OnMenu_RunDelete(wxCommandEvent&) {
  const int runId = ContextRunId();
  if (runId < 0 || !store_) return;
  if (!store_->IsRunSaved(runId) &&
      !ConfirmLoss(wxString::Format("The results of %s were never saved. Delete them?", RunItemText(runId))))
    return;
  store_->RemoveRun(runId);
  RebuildTree();
}

bool CPNL_ResultsTreeCategorical::ConfirmLoss(const wxString& question) {
  // "No" is the default: Enter must not throw results away.
  wxMessageDialog ask(nullptr, question, "Message", wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION | wxCENTRE);
  return ask.ShowModal() == wxID_YES;
}

void CPNL_ResultsTreeCategorical::OnMenu_GridVisualize(wxCommandEvent&) {
  if (!context_item_.IsOk()) return;
  ItemData_BASE* data = DataOf(m_RunList, context_item_);
  if (data == nullptr || data->GetType() != ItemData_BASE::TYPE_GRID) {
    wxLogMessage("Action 3 on item: %s", m_RunList->GetItemText(context_item_));
    return;
  }
  // The frame is not modal and several may be open; each goes with this
  // panel at the latest, as a child window. A patch map that cannot be read
  // opens no window but an error box.
  CPLX_VisualizerFrame::Open(this, static_cast<ItemData_GRID*>(data)->GetResultset());
}

void CPNL_ResultsTreeCategorical::ClearHover() {
  hovered_item_ = wxTreeItemId();
  hovered_id_ = -1;
  m_RunList->SetToolTip(wxEmptyString);
  tooltip_timer_.Stop();
}

void CPNL_ResultsTreeCategorical::OnTreeMouseMove(wxMouseEvent& event) {
  int flags = 0;
  const wxTreeItemId item = m_RunList->HitTest(event.GetPosition(), flags);
  ItemData_BASE* data = (flags & wxTREE_HITTEST_ONITEMLABEL) ? DataOf(m_RunList, item) : nullptr;
  if (data != nullptr && data->GetType() == ItemData_BASE::TYPE_GRID) {
    if (item != hovered_item_ || data->GetRunId() != hovered_id_) {
      hovered_item_ = item;
      hovered_id_ = data->GetRunId();
      m_RunList->SetToolTip(wxEmptyString);
    }
    tooltip_timer_.Stop();
    tooltip_timer_.StartOnce(kTooltipDelayMs);
  } else {
    ClearHover();
  }
  event.Skip();
}

void CPNL_ResultsTreeCategorical::OnTreeMouseLeave(wxMouseEvent& event) {
  ClearHover();
  event.Skip();
}

void CPNL_ResultsTreeCategorical::OnTooltipTimer(wxTimerEvent&) {
  if (!hovered_item_.IsOk()) {
    wxLogMessage("Not setting tooltip: ???");
    return;
  }
  ItemData_BASE* data = DataOf(m_RunList, hovered_item_);
  if (data == nullptr || data->GetType() != ItemData_BASE::TYPE_GRID) return;
  m_RunList->SetToolTip(
      wxString::Format("File ID: %d\nName: %s", data->GetRunId(), m_RunList->GetItemText(hovered_item_)));
}

}  // namespace plx
