/*
 * Supplies the page table of the patch level, five panels, to the base class; these pages have no
 * border, unlike those of the other metrics notebooks.
 */
#include "plx_gui/CPLX_NotebookPatch.h"

#include "plx_gui/CPNL_PatchAggregation.h"
#include "plx_gui/CPNL_PatchAreaEdge.h"
#include "plx_gui/CPNL_PatchContrast.h"
#include "plx_gui/CPNL_PatchCoreArea.h"
#include "plx_gui/CPNL_PatchShape.h"

wxIMPLEMENT_CLASS(CPLX_NotebookPatch, wxNotebook);

wxBEGIN_EVENT_TABLE(CPLX_NotebookPatch, wxNotebook)
wxEND_EVENT_TABLE()

CPLX_NotebookPatch::CPLX_NotebookPatch() : CPLX_SettingsNotebook(Pages(), wxBORDER_NONE, "ID_NOTEBOOK_PATCH") {}

const std::vector<SettingsPage>& CPLX_NotebookPatch::Pages() {
  // Built on the first call and shared by later instances. The order here is the order of the tabs
  // and also of reloads and write-backs.
  static const std::vector<SettingsPage> pages = {
      PageOf<plx::CPNL_PatchAreaEdge>("Area - Edge", 10098),    PageOf<plx::CPNL_PatchShape>("Shape", 10235),
      PageOf<plx::CPNL_PatchCoreArea>("Core area", 10363),      PageOf<plx::CPNL_PatchContrast>("Contrast", 10449),
      PageOf<plx::CPNL_PatchAggregation>("Aggregation", 10409),
  };
  return pages;
}
