#pragma once
// The "Shape" page of the class and of the landscape level: the
// perimeter-area fractal dimension and the distribution statistics of the
// perimeter-area ratio, shape index, fractal dimension, related
// circumscribing circle and contiguity. The two levels' pages differ only
// in their window names.

#include "plx_gui/forms/MetricPageForm.h"
#include "plx_gui/forms/MetricPageParts.h"

class wxCheckBox;

class ShapeStatisticsForm : public MetricPageForm {
  wxDECLARE_ABSTRACT_CLASS(ShapeStatisticsForm);
  wxDECLARE_EVENT_TABLE();

 public:
  // Always true; the page keeps its controls' command events to itself.
  bool Create(wxWindow* parent, wxWindowID id = 10095, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
  void CreateControls();

  wxCheckBox* m_CheckPafrac = nullptr;
  StatisticChecks m_CheckPara{};
  StatisticChecks m_CheckShape{};
  StatisticChecks m_CheckFrac{};
  StatisticChecks m_CheckCircle{};
  StatisticChecks m_CheckContig{};

 protected:
  // What one level's page is: its window name.
  struct Page {
    const char* name;
  };
  explicit ShapeStatisticsForm(const Page& page) : page_(page) {}

 private:
  Page page_;
};
