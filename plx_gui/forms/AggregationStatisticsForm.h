#pragma once
// The "Aggregation" page of the class and of the landscape level: a box of
// isolation metrics (the distribution statistics of nearest neighbour
// distance, proximity and similarity, the search radius the last two need
// beside them, and the connectance index with its threshold distance),
// under it the "Subdivision" box and a box of aggregation metrics. The two
// levels lay out their isolation box and their last box each in its own
// way, in their own creation order, and keep their own event tables; the
// rest of the page, its shared controls and its handlers are here.

#include "plx_gui/forms/MetricPageForm.h"
#include "plx_gui/forms/MetricPageParts.h"

class wxButton;
class wxCheckBox;
class wxStaticText;

class AggregationStatisticsForm : public MetricPageForm {
  wxDECLARE_ABSTRACT_CLASS(AggregationStatisticsForm);

 public:
  // Always true; the page keeps its controls' command events to itself.
  bool Create(wxWindow* parent, wxWindowID id = 10257, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
  void CreateControls();

  virtual void OnChangeSearchRadius(wxCommandEvent& event);
  virtual void OnChangeThresholdDistance(wxCommandEvent& event);

  StatisticChecks m_CheckNne{};  // the nearest neighbour distance row
  StatisticChecks m_CheckProx{};
  StatisticChecks m_CheckSimi{};
  wxStaticText* m_LblSearchRadius = nullptr;
  wxButton* m_BtnSearchRadiusChange = nullptr;
  wxCheckBox* m_CheckConnect = nullptr;
  wxStaticText* m_ThresholdLabel = nullptr;
  wxButton* m_BtnThresholdChange = nullptr;
  wxCheckBox* m_CheckNp = nullptr;
  wxCheckBox* m_CheckPd = nullptr;
  wxCheckBox* m_CheckDivision = nullptr;
  wxCheckBox* m_CheckSplit = nullptr;
  wxCheckBox* m_CheckMesh = nullptr;
  wxCheckBox* m_ChkIji = nullptr;
  wxCheckBox* m_CheckPladj = nullptr;
  wxCheckBox* m_CheckAi = nullptr;
  wxCheckBox* m_CheckLsi = nullptr;
  wxCheckBox* m_CheckCohesion = nullptr;

 protected:
  // What one level's page is: its window name and the initial size of its
  // scrolled window in dialog units.
  struct Page {
    const char* name;
    wxSize scrolledSize;
  };
  explicit AggregationStatisticsForm(const Page& page) : page_(page) {}

  // The box of isolation metrics, at the top of the main column.
  virtual void AddIsolationBox(const MetricPageFrame& frame) = 0;
  // The box of aggregation metrics, beside the "Subdivision" box in boxes.
  virtual void AddAggregationBox(const FormControls& controls, wxSizer* boxes) = 0;

 private:
  Page page_;
};
