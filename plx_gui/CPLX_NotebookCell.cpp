/*
 * Supplies the one-entry page table from which the base class builds the cell level's notebook.
 */
#include "plx_gui/CPLX_NotebookCell.h"

#include "plx_gui/CPNL_CellConnectedness.h"

// The base named here is wxNotebook because CPLX_SettingsNotebook declares no wx class
// information.
wxIMPLEMENT_CLASS(CPLX_NotebookCell, wxNotebook);

wxBEGIN_EVENT_TABLE(CPLX_NotebookCell, wxNotebook)
wxEND_EVENT_TABLE()

CPLX_NotebookCell::CPLX_NotebookCell() : CPLX_SettingsNotebook(Pages(), wxBORDER_SUNKEN, "ID_NOTE_CELL") {}

const std::vector<SettingsPage>& CPLX_NotebookCell::Pages() {
  static const std::vector<SettingsPage> pages = {
      PageOf<plx::CPNL_CellConnectedness>("Connectivity", 10075),
  };
  return pages;
}
