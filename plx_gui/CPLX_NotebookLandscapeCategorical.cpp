/*
 * Supplies the page table of the landscape level, six panels with sunken borders, from which the
 * base class builds the notebook.
 */
#include "plx_gui/CPLX_NotebookLandscapeCategorical.h"

#include "plx_gui/CPNL_LandscapeAggregation.h"
#include "plx_gui/CPNL_LandscapeAreaEdge.h"
#include "plx_gui/CPNL_LandscapeContrast.h"
#include "plx_gui/CPNL_LandscapeCoreArea.h"
#include "plx_gui/CPNL_LandscapeDiversity.h"
#include "plx_gui/CPNL_LandscapeShape.h"

wxIMPLEMENT_CLASS(CPLX_NotebookLandscapeCategorical, wxNotebook);

wxBEGIN_EVENT_TABLE(CPLX_NotebookLandscapeCategorical, wxNotebook)
wxEND_EVENT_TABLE()

CPLX_NotebookLandscapeCategorical::CPLX_NotebookLandscapeCategorical()
    : CPLX_SettingsNotebook(Pages(), wxBORDER_SUNKEN, "ID_NOTE_LANDSCAPE_CATEGORICAL") {}

const std::vector<SettingsPage>& CPLX_NotebookLandscapeCategorical::Pages() {
  // The first five window ids are the same as in the class level's table, for instance 10031 for
  // "Area - Edge". An id search that starts above both notebooks can therefore find the other
  // one's page; start it at this notebook.
  static const std::vector<SettingsPage> pages = {
      PageOf<plx::CPNL_LandscapeAreaEdge>("Area - Edge", 10031),
      PageOf<plx::CPNL_LandscapeShape>("Shape", 10095),
      PageOf<plx::CPNL_LandscapeCoreArea>("Core area", 10193),
      PageOf<plx::CPNL_LandscapeContrast>("Contrast", 10310),
      PageOf<plx::CPNL_LandscapeAggregation>("Aggregation", 10257),
      PageOf<plx::CPNL_LandscapeDiversity>("Diversity", 10103),
  };
  return pages;
}
