/*
 * Lays out the page common to both levels: selection buttons, isolation box, then the subdivision
 * and aggregation boxes in a wrapping row. Create hands CreateControls to the shared page routine
 * as a callback. CreateControls calls two pure virtual functions for the parts that differ, so
 * Create must not be called from this class's constructor.
 */
#include "plx_gui/forms/AggregationStatisticsForm.h"

#include <wx/scrolwin.h>
#include <wx/wrapsizer.h>

#include "plx_gui/forms/AggregationPages.h"

wxIMPLEMENT_ABSTRACT_CLASS(AggregationStatisticsForm, MetricPageForm);

bool AggregationStatisticsForm::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                       long style) {
  return CreateMetricPage(this, parent, id, pos, size, style, true, page_.name, [this] { CreateControls(); });
}

void AggregationStatisticsForm::CreateControls() {
  using namespace aggregation_ids;
  const MetricPageFrame frame =
      BeginMetricPage(this, page_.name,
                      {ID_SCROLLEDWINDOW10, "ID_SCROLLEDWINDOW10",
                       DialogUnits(this, page_.scrolledSize.x, page_.scrolledSize.y), wxEXPAND, wxHSCROLL | wxVSCROLL});
  AddSelectionButtons(frame);
  AddIsolationBox(frame);

  // Side by side where the pane is wide enough, one under the other where
  // it is not: never wider than the pane.
  auto* boxes = new wxWrapSizer(wxHORIZONTAL);
  Place(frame.column, boxes, 0, wxALL | wxEXPAND);
  AddSubdivisionBox(frame.controls, boxes, {m_CheckNp, m_CheckPd, m_CheckDivision, m_CheckSplit, m_CheckMesh});
  AddAggregationBox(frame.controls, boxes);
  // Comes last, because it takes the scrollable extent from the finished contents.
  frame.scrolled->FitInside();
}

// Skipping lets the event go on to further handlers when a derived class does not override this.
void AggregationStatisticsForm::OnChangeSearchRadius(wxCommandEvent& event) { event.Skip(); }
void AggregationStatisticsForm::OnChangeThresholdDistance(wxCommandEvent& event) { event.Skip(); }
