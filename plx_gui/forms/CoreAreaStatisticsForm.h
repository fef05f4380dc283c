#pragma once
// The "Core area" page of the class and of the landscape level: total
// core area, core area percentage of landscape, number and density of
// disjunct core areas, and the distribution statistics of core area,
// disjunct core area and core area index, with a note on the last.

#include "plx_gui/forms/MetricPageForm.h"
#include "plx_gui/forms/MetricPageParts.h"

class wxCheckBox;

class CoreAreaStatisticsForm : public MetricPageForm {
  wxDECLARE_ABSTRACT_CLASS(CoreAreaStatisticsForm);
  wxDECLARE_EVENT_TABLE();

 public:
  // Always true; the page keeps its controls' command events to itself.
  bool Create(wxWindow* parent, wxWindowID id = 10193, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
  void CreateControls();

  wxCheckBox* m_CheckTca = nullptr;
  wxCheckBox* m_CheckCpland = nullptr;
  wxCheckBox* m_CheckNdca = nullptr;
  wxCheckBox* m_CheckDcad = nullptr;
  StatisticChecks m_CheckCore{};
  StatisticChecks m_CheckDcore{};
  StatisticChecks m_CheckCai{};

 protected:
  // What one level's page is: its window name, the initial size of its
  // scrolled window in dialog units, and whether its core area percentage
  // is hidden (shown nowhere, but still bound and selectable).
  struct Page {
    const char* name;
    wxSize scrolledSize;
    bool cplandHidden;
  };
  explicit CoreAreaStatisticsForm(const Page& page) : page_(page) {}

 private:
  Page page_;
};
