#pragma once
// Layout of the cell level's only page, "Connectivity": the conductance and
// kernel metric check boxes, the three choices of where the source
// probabilities come from (a table, a grid, none) with the paths of the
// table and the grid, and the resistance table or grid, which the page
// builds but keeps hidden together with the traversability check box.
// Unlike the other metric pages it lets its command events go on to its
// parent and has no tooltip hook. Its handlers only skip the event; the
// panel that derives from it overrides them.

#include <wx/panel.h>

class wxButton;
class wxCheckBox;
class wxRadioButton;
class wxTextCtrl;

class CPNL_CellConnectednessBASE : public wxPanel {
  wxDECLARE_DYNAMIC_CLASS(CPNL_CellConnectednessBASE);
  wxDECLARE_EVENT_TABLE();

 public:
  static constexpr wxWindowID ID_RAD_PROBABILITY_NONE = 10000;
  static constexpr wxWindowID ID_CHECK_TRAVERSABILITY = 10001;
  static constexpr wxWindowID ID_CHECK_CONDUCTANCE = 10002;
  static constexpr wxWindowID ID_SCROLLEDWINDOW = 10003;
  static constexpr wxWindowID ID_CHECK_KERNEL_SIMILARITY_INDEX = 10004;
  static constexpr wxWindowID ID_CHECK_KERNEL_DIVERSITY_INDEX = 10005;
  static constexpr wxWindowID ID_RAD_RESISTANCE_TABLE = 10006;
  static constexpr wxWindowID ID_EDT_RESISTANCE_TABLE = 10007;
  static constexpr wxWindowID ID_BTN_RESISTANCE_TABLE = 10008;
  static constexpr wxWindowID ID_RAD_RESISTANCE_GRID = 10009;
  static constexpr wxWindowID ID_EDT_RESISTANCE_GRID = 10010;
  static constexpr wxWindowID ID_BTN_RESISTANCE_GRID = 10011;
  static constexpr wxWindowID ID_CHECK_KERNEL_EDGE_DENSITY_INDEX = 10012;
  static constexpr wxWindowID ID_CHECK_CONTRAST_WEIGHTED_EDGE_DENSITY_INDEX = 10013;
  static constexpr wxWindowID ID_BTN_INVERT_SELECTION = 10043;
  static constexpr wxWindowID ID_BTN_DESELECT_ALL = 10054;
  static constexpr wxWindowID ID_RAD_PROBABILITY_TABLE = 10074;
  static constexpr wxWindowID ID_EDT_PROBABILITY_TABLE = 10104;
  static constexpr wxWindowID ID_BTN_PROBABILITY_TABLE = 10108;
  static constexpr wxWindowID ID_RAD_PROBABILITY_GRID = 10110;
  static constexpr wxWindowID ID_EDT_PROBABILITY_GRID = 10137;
  static constexpr wxWindowID ID_BTN_PROBABILITY_GRID = 10140;
  static constexpr wxWindowID ID_BTN_SELECT_ALL = 10342;

  CPNL_CellConnectednessBASE();
  ~CPNL_CellConnectednessBASE() override;

  // Always true. Sets no extra style: the page's command events reach the
  // notebook when no handler consumes them.
  bool Create(wxWindow* parent, wxWindowID id = 10075, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
  void Init();
  void CreateControls();

  virtual void OnSelectAll(wxCommandEvent& event);
  virtual void OnDeselectAll(wxCommandEvent& event);
  virtual void OnInvertSelection(wxCommandEvent& event);
  // Bound to the metric check boxes and to the five radio buttons.
  virtual void OnMetricToggled(wxCommandEvent& event);
  // Text changes of the four path fields.
  virtual void OnPathTextChanged(wxCommandEvent& event);
  virtual void OnPickProbabilityTable(wxCommandEvent& event);
  virtual void OnPickProbabilityGrid(wxCommandEvent& event);
  virtual void OnPickResistanceTable(wxCommandEvent& event);
  virtual void OnPickResistanceGrid(wxCommandEvent& event);

  wxCheckBox* m_CheckConductance;
  wxRadioButton* m_RadProbabilityTable;
  wxTextCtrl* m_EdtProbabilityTable;
  wxButton* m_BtnProbabilityTable;
  wxRadioButton* m_RadProbabilityGrid;
  wxTextCtrl* m_EdtProbabilityGrid;
  wxButton* m_BtnProbabilityGrid;
  wxRadioButton* m_RadProbabilityNone;
  wxCheckBox* m_CheckTraversability;
  wxCheckBox* m_CheckKernelSimilarityIndex;
  wxCheckBox* m_CheckKernelDiversityIndex;
  wxCheckBox* m_CheckKernelEdgeDensityIndex;
  wxCheckBox* m_CheckContrastWeightedEdgeDensityIndex;
  wxRadioButton* m_RadResistanceTable;
  wxTextCtrl* m_EdtResistanceTable;
  wxButton* m_BtnResistanceTable;
  wxRadioButton* m_RadResistanceGrid;
  wxTextCtrl* m_EdtResistanceGrid;
  wxButton* m_BtnResistanceGrid;
};
