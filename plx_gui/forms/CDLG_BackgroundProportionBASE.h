#pragma once
// Layout of the background / boundary edge proportion editor: three radio
// buttons of one group (none, all, a percentage) with the percentage's spin
// control beside the third, and OK / Cancel. Nothing is transferred: the
// behaviour class reads and sets the controls.

#include <wx/dialog.h>

class wxRadioButton;
class wxSpinCtrl;

class CDLG_BackgroundProportionBASE : public wxDialog {
  wxDECLARE_DYNAMIC_CLASS(CDLG_BackgroundProportionBASE);
  wxDECLARE_EVENT_TABLE();

 public:
  static constexpr int ID_SPIN_BGND_PART_EDGE_VAL = 10078;
  static constexpr int ID_RAD_BGND_NO_EDGE = 10096;
  static constexpr int ID_RAD_BGND_ALL_EDGE = 10099;
  static constexpr int ID_RAD_BGND_PART_EDGE = 10105;

  CDLG_BackgroundProportionBASE();
  CDLG_BackgroundProportionBASE(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                                const wxSize& size, long style);
  ~CDLG_BackgroundProportionBASE() override;

  bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
              long style);
  void Init();
  void CreateControls();

  // Shared by the three radio buttons.
  virtual void OnRadBgndEdgeSelected(wxCommandEvent& event);

  wxRadioButton* m_RadBgndNoEdge;
  wxRadioButton* m_RadBgndAllEdge;
  wxRadioButton* m_RadBgndPartEdge;
  wxSpinCtrl* m_SpinBgndPartEdgeVal;
};
