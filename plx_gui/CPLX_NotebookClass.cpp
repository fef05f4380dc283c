/*
 * Supplies the page table of the class level, five panels with sunken borders; the base class does
 * all the building and forwarding.
 */
#include "plx_gui/CPLX_NotebookClass.h"

#include "plx_gui/CPNL_ClassAggregation.h"
#include "plx_gui/CPNL_ClassAreaEdge.h"
#include "plx_gui/CPNL_ClassContrast.h"
#include "plx_gui/CPNL_ClassCoreArea.h"
#include "plx_gui/CPNL_ClassShape.h"

wxIMPLEMENT_CLASS(CPLX_NotebookClass, wxNotebook);

wxBEGIN_EVENT_TABLE(CPLX_NotebookClass, wxNotebook)
wxEND_EVENT_TABLE()

CPLX_NotebookClass::CPLX_NotebookClass() : CPLX_SettingsNotebook(Pages(), wxBORDER_SUNKEN, "ID_NOTE") {}

const std::vector<SettingsPage>& CPLX_NotebookClass::Pages() {
  // Must be static: the base class keeps a reference to this vector, not a copy, and reads it
  // later, when Create makes the pages.
  static const std::vector<SettingsPage> pages = {
      PageOf<plx::CPNL_ClassAreaEdge>("Area - Edge", 10031),    PageOf<plx::CPNL_ClassShape>("Shape", 10095),
      PageOf<plx::CPNL_ClassCoreArea>("Core area", 10193),      PageOf<plx::CPNL_ClassContrast>("Contrast", 10310),
      PageOf<plx::CPNL_ClassAggregation>("Aggregation", 10257),
  };
  return pages;
}
