#pragma once
// The "Contrast" page of the class and of the landscape level:
// contrast-weighted edge density, total edge contrast index and the
// distribution statistics of the edge contrast index.

#include "plx_gui/forms/MetricPageForm.h"
#include "plx_gui/forms/MetricPageParts.h"

class wxCheckBox;

class ContrastStatisticsForm : public MetricPageForm {
  wxDECLARE_ABSTRACT_CLASS(ContrastStatisticsForm);
  wxDECLARE_EVENT_TABLE();

 public:
  // Always true; the page keeps its controls' command events to itself.
  bool Create(wxWindow* parent, wxWindowID id = 10310, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
  void CreateControls();

  wxCheckBox* m_CheckCwed = nullptr;
  wxCheckBox* m_CheckTeci = nullptr;
  StatisticChecks m_CheckEcon{};

 protected:
  // What one level's page is: its window name and the initial size of its
  // scrolled window in dialog units.
  struct Page {
    const char* name;
    wxSize scrolledSize;
  };
  explicit ContrastStatisticsForm(const Page& page) : page_(page) {}

 private:
  Page page_;
};
