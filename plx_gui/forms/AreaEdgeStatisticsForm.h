#pragma once
// The "Area - Edge" page of the class and of the landscape level: total
// area, (percentage of landscape,) largest patch index, total edge and edge
// density, the row that shows (and whose "..." button changes) how much of
// the background / boundary interface counts as edge, and the distribution
// statistics of patch area and radius of gyration, with a note on the
// latter. The two levels' forms derive from it and keep their own event
// tables: only the class level has a percentage of landscape.

#include "plx_gui/forms/MetricPageForm.h"
#include "plx_gui/forms/MetricPageParts.h"

class wxButton;
class wxCheckBox;
class wxStaticText;

class AreaEdgeStatisticsForm : public MetricPageForm {
  wxDECLARE_ABSTRACT_CLASS(AreaEdgeStatisticsForm);

 public:
  // Always true; the page keeps its controls' command events to itself.
  bool Create(wxWindow* parent, wxWindowID id = 10031, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
  void CreateControls();

  virtual void OnChangeBackgroundEdge(wxCommandEvent& event);

  wxCheckBox* m_TotalArea = nullptr;
  wxCheckBox* m_CheckLpi = nullptr;
  wxCheckBox* m_CheckEdge = nullptr;
  wxCheckBox* m_CheckEd = nullptr;
  wxStaticText* m_BackgroundEdgeLabel = nullptr;
  wxButton* m_BtnBkBgEdgeChange = nullptr;
  StatisticChecks m_CheckPa{};
  StatisticChecks m_CheckGyrate{};

 protected:
  // What one level's page is: its window name, the initial size of its
  // scrolled window in dialog units, the spacer between the two boxes of
  // its metric row, and where its percentage of landscape check box goes
  // (null for a page without one).
  struct Page {
    const char* name;
    wxSize scrolledSize;
    wxSize spacer;
    wxCheckBox** pland;
  };
  explicit AreaEdgeStatisticsForm(const Page& page) : page_(page) {}

 private:
  Page page_;
};
