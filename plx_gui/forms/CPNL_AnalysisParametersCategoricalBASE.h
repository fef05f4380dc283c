/*
 * Declares a wxPanel base class in which a control's numeric ID leads, through the event table, to
 * a virtual handler. A derived settings panel gives the page its behaviour by overriding those
 * handlers and by reading and changing the controls through the public pointers. Create takes the
 * parent and makes the window, so the pointers are of use only after the controls have been built.
 * The private functions split that building by page part, handing down a sizer that places what
 * each part adds. IDs, handlers and pointers are listed in the same page order, so a new control
 * is usually entered in all three lists.
 */
#pragma once
// Layout of the "Analysis parameters" page: inside one scrolled window, the
// groups "General options" (neighbourhood rule, automatic saving and its
// output path), "Patch-based analysis sampling strategy" (the seven patch
// strategies, each with its level boxes and parameter rows, under the
// headings "Exhaustive sampling" and "Partial sampling") and "Cell-based
// analysis parameters" (the cell-metrics strategy with its kernel, resistance
// and sampling-intensity settings). Each strategy radio button is a group of
// its own, so selecting one does not clear the others; the settings panel
// does. The form reads and writes no model data: its 56 handlers only skip
// the event, and the panel blocks command events from its parent. Every
// strategy's value rows (window shapes, sizes, counts, border shares) are
// built by SettingRows, so a strategy's part lists only which rows it has.

#include <wx/panel.h>

// The declaration is enough here because the private functions take it only by const reference.
// The full definition is needed wherever its members are used.
struct FormControls;
// These classes appear only as pointers or references, which keeps their headers out of every file
// that includes this one. Code that calls a control's methods has to include that control's own
// header.
class wxButton;
class wxCheckBox;
class wxChoice;
class wxFileDirPickerEvent;
class wxFilePickerCtrl;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;

// Handlers and control pointers are public, while the building functions are private. A derived
// class can therefore change what the page does, but not replace one part of its layout.
class CPNL_AnalysisParametersCategoricalBASE : public wxPanel {
  // Needs a default constructor and one matching wxIMPLEMENT_DYNAMIC_CLASS in a source file.
  // wxWidgets can then create the panel by class name.
  wxDECLARE_DYNAMIC_CLASS(CPNL_AnalysisParametersCategoricalBASE);
  // The table holds member function pointers, and a call through one still dispatches virtually,
  // so an override runs without a table entry of its own. If a derived class does add an entry for
  // the same ID, that entry is searched first and this table is reached only when the event is
  // skipped. The macro also leaves the access level changed, which is why an access label has to
  // follow it.
  wxDECLARE_EVENT_TABLE();

 public:
  // General options.
  static constexpr int ID_SCROLLEDWINDOW = 10344;
  // Each ID in this class has its own number, because event tables and FindWindow know a control
  // by the number alone; a repeated one would send two controls to the same entry. Check a new
  // number against the whole list, not just its group. The values lie above wxID_HIGHEST (5999),
  // clear of the stock wxWidgets IDs.
  static constexpr int ID_GENERAL_OPTIONS_BOX = 10347;
  static constexpr int ID_RAD_4_CELL_RULE = 10348;
  static constexpr int ID_RAD_8_CELL_RULE = 10349;
  static constexpr int ID_CHK_SAVE_AUTOMATIC = 10350;
  static constexpr int ID_FILEPICKERCTRL = 10351;
  // No sampling.
  static constexpr int ID_RAD_SAMPLING_NONE = 10353;
  static constexpr int ID_CHK_CELL_METRICS_NSTD = 10369;
  static constexpr int ID_CHK_PATCH_METRICS_NSTD = 10382;
  static constexpr int ID_CHEK_CLASS_METRICS_NSTD = 10392;
  static constexpr int ID_CHK_LANDSCAPE_METRICS_NSTD = 10405;
  static constexpr int ID_CHK_GENERATE_PATCH_ID_FILE = 10406;
  // User provided tiles.
  static constexpr int ID_RAD_SAMPLING_EXHAUSTIVE_USER_PROVIDED_TILES = 10407;
  static constexpr int ID_CHK_CELL_METRICS_XUPT = 10408;
  static constexpr int ID_CHK_PATCH_METRICS_XUPT = 10410;
  static constexpr int ID_CHEK_CLASS_METRICS_XUPT = 10411;
  static constexpr int ID_CHK_LANDSCAPE_METRICS_XUPT = 10419;
  static constexpr int ID_LBL_XUPT_GRID_PATH = 10515;
  // This button has an ID but no pointer field, and the same goes for the border-share buttons. To
  // disable or relabel one, look it up with FindWindow and its ID once the controls exist.
  static constexpr int ID_BTN_CHANGE_GRID_XUPT = 10544;
  // Uniform tiles.
  static constexpr int ID_RAD_SAMPLING_EXHAUSTIVE_UNIFORM = 10429;
  static constexpr int ID_CHK_CELL_METRICS_XUNI = 10430;
  static constexpr int ID_CHK_PATCH_METRICS_XUNI = 10432;
  static constexpr int ID_CHEK_CLASS_METRICS_XUNI = 10436;
  static constexpr int ID_CHK_LANDSCAPE_METRICS_XUNI = 10439;
  static constexpr int ID_LBL_XUNI_SIDE_LENGTH = 10452;
  static constexpr int ID_BTN_XUNI_SIDE_LENGTH = 10454;
  static constexpr int ID_LBL_XUNI_MAX_BORDER = 10466;
  static constexpr int ID_BTN_XUNI_MAX_BORDER = 10467;
  static constexpr int ID_TXT_XUNI_OUTPUT_TILE_NAME = 10475;
  // Moving window.
  static constexpr int ID_RAD_SAMPLING_EXHAUSTIVE_MOVING_WINDOW = 10476;
  // The moving window offers class and landscape levels only. Code that walks the strategies must
  // expect two level boxes here and four in each of the other patch strategies.
  static constexpr int ID_CHEK_CLASS_METRICS_XMWA = 10477;
  static constexpr int ID_CHK_LANDSCAPE_METRICS_XMWA = 10480;
  static constexpr int ID_RAD_KS_ROUND_XMWA = 10484;
  static constexpr int ID_BTN_KS_ROUND_XMWA = 10485;
  static constexpr int ID_RAD_KS_SQUARE_XMWA = 10486;
  static constexpr int ID_BTN_KS_SQUARE_XMWA = 10489;
  static constexpr int ID_RAD_KS_HEXAGON_XMWA = 10490;
  // Carries no strategy suffix but belongs to the moving window; the user-provided points have
  // their own button, 10511.
  static constexpr int ID_BTN_HEXAGON_RADIUS_CHANGE = 10491;
  static constexpr int ID_LBL_XMWA_MAX_BORDER = 10492;
  static constexpr int ID_BTN_XMWA_MAX_BORDER = 10500;
  // User provided points.
  static constexpr int ID_RAD_SAMPLING_PARTIAL_USER_PROVIDED_POINTS = 10501;
  static constexpr int ID_CHK_CELL_METRICS_PUPP = 10502;
  static constexpr int ID_CHK_PATCH_METRICS_PUPP = 10503;
  static constexpr int ID_CHEK_CLASS_METRICS_PUPP = 10504;
  static constexpr int ID_CHK_LANDSCAPE_METRICS_PUPP = 10505;
  static constexpr int ID_RAD_KS_ROUND_PUPP = 10506;
  static constexpr int ID_BTN_KS_ROUND_PUPP = 10507;
  static constexpr int ID_RAD_KS_SQUARE_PUPP = 10508;
  static constexpr int ID_BTN_KS_SQUARE_PUPP = 10509;
  static constexpr int ID_RAD_KS_HEXAGON_PUPP = 10510;
  static constexpr int ID_BTN_HEXAGON_RADIUS_CHANGE_PUPP = 10511;
  static constexpr int ID_LBL_MAX_BORDER_PUPP = 10512;
  static constexpr int ID_BTN_MAX_BORDER_PUPP = 10513;
  static constexpr int ID_RAD_USE_GRID_PUPP = 10542;
  static constexpr int ID_LBL_PUPP_GRID_PATH = 10545;
  // The number lies far from its neighbours, so a range of IDs cannot stand for a strategy. A test
  // for 10501 to 10514 would miss this button as well as 10542, 10543, 10545 and 10546.
  static constexpr int ID_BTN_CHANGE_GRID_PUPP = 10420;
  static constexpr int ID_RAD_USE_POINTS_TABLE_PUPP = 10543;
  static constexpr int ID_LBL_PUPP_TABLE_PATH = 10546;
  static constexpr int ID_BTN_CHANGE_TABLE_PUPP = 10514;
  // Random points without overlap.
  static constexpr int ID_RAD_PARTIAL_SAMPLING_RANDOM_POINTS_WITHOUT_OVERLAP = 10516;
  static constexpr int ID_CHK_CELL_METRICS_RNOV = 10517;
  static constexpr int ID_CHK_PATCH_METRICS_RNOV = 10518;
  static constexpr int ID_CHEK_CLASS_METRICS_RNOV = 10519;
  static constexpr int ID_CHK_LANDSCAPE_METRICS_RNOV = 10520;
  // Both random-point strategies offer round and square windows but no hexagon, unlike the moving
  // window and the user-provided points.
  static constexpr int ID_RAD_KS_ROUND_RNOV = 10521;
  static constexpr int ID_BTN_KS_ROUND_RNOV = 10522;
  static constexpr int ID_RAD_KS_SQUARE_RNOV = 10523;
  static constexpr int ID_BTN_KS_SQUARE_RNOV = 10524;
  static constexpr int ID_LBL_SAMPLE_COUNT_RNOV = 10525;
  static constexpr int ID_BTN_SAMPLE_COUNT_RNOV = 10526;
  static constexpr int ID_LBL_RNOV_MAX_BORDER = 10527;
  static constexpr int ID_BTN_RNOV_MAX_BORDER = 10528;
  // Random points with overlap.
  static constexpr int ID_RAD_PARTIAL_SAMPLING_RANDOM_POINTS_WITH_OVERLAP = 10529;
  // Each ID in this group is its counterpart without overlap plus 13: the sample count label is
  // 10525 there and 10538 here. Code that relies on this offset breaks as soon as one group is
  // renumbered alone.
  static constexpr int ID_CHK_CELL_METRICS_RWOV = 10530;
  static constexpr int ID_CHK_PATCH_METRICS_RWOV = 10531;
  static constexpr int ID_CHEK_CLASS_METRICS_RWOV = 10532;
  static constexpr int ID_CHK_LANDSCAPE_METRICS_RWOV = 10533;
  static constexpr int ID_RAD_KS_ROUND_RWOV = 10534;
  static constexpr int ID_BTN_KS_ROUND_RWOV = 10535;
  static constexpr int ID_RAD_KS_SQUARE_RWOV = 10536;
  static constexpr int ID_BTN_KS_SQUARE_RWOV = 10537;
  static constexpr int ID_LBL_SAMPLE_COUNT_RWOV = 10538;
  static constexpr int ID_BTN_SAMPLE_COUNT_RWOV = 10539;
  static constexpr int ID_LBL_RWOV_MAX_BORDER = 10540;
  static constexpr int ID_BTN_RWOV_MAX_BORDER = 10541;
  // Cell-based analysis parameters.
  static constexpr int ID_UNIFORM_POINTS_BANDWIDTH = 10557;
  // The control behind this ID is a radio button, in spite of the CHK in the name, so it sends
  // radio button events and not check box events. A user's click can select it but not clear it;
  // clearing it takes a SetValue(false) call.
  static constexpr int ID_CHK_CELL_METRICS_UNIFORM_POINTS = 10805;
  static constexpr int ID_BTN_UNIFORM_SAMPLE_BANDWIDTH = 10806;
  static constexpr int ID_DROP_UNIFORM_POINTS_KERNEL_SHAPE = 10807;
  static constexpr int ID_DROP_UNIFORM_POINTS_KERNEL_TYPE = 10808;
  static constexpr int ID_RAD_RESISTANCE_TABLE = 10809;
  static constexpr int ID_EDT_RESISTANCE_TABLE = 10810;
  static constexpr int ID_BTN_RESISTANCE_TABLE = 10811;
  static constexpr int ID_RAD_RESISTANCE_GRID = 10812;
  static constexpr int ID_EDT_RESISTANCE_GRID = 10813;
  static constexpr int ID_BTN_RESISTANCE_GRID = 10814;
  static constexpr int ID_RAD_UNIFORM_SAMPLING_INTENSITY_PERCENT = 10815;
  static constexpr int ID_BTN_UNIFORM_SAMPLING_INTENSITY_PERCENT = 10816;
  static constexpr int ID_RAD_UNIFORM_SAMPLING_INTENSITY_COUNT = 10817;
  static constexpr int ID_BTN_UNIFORM_SAMPLING_INTENSITY_COUNT = 10818;

  // Takes no parent, so no window exists yet after construction; Create has to follow before the
  // panel is shown or its controls are used.
  CPNL_AnalysisParametersCategoricalBASE();
  ~CPNL_AnalysisParametersCategoricalBASE() override;

  // Always true. Blocks the page's command events from its parent.
  bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);
  // Neither this nor CreateControls is virtual. A function of the same name in a derived class
  // merely hides it, and calls made in the base class still come here.
  void Init();
  // The panel's window must already exist, since child controls need a created parent. Run it once
  // per panel: a second run would add a second set of controls.
  void CreateControls();

  // One handler serves both neighbourhood buttons, 10348 and 10349, so an override has to ask the
  // event for its ID to know which rule was chosen.
  virtual void OnRadCellRuleSelected(wxCommandEvent& event);
  virtual void OnChkSaveAutomaticClick(wxCommandEvent& event);
  // The picker sends its own event type, which carries the new path (GetPath). It derives from
  // wxCommandEvent, so it is also kept from the parent.
  virtual void OnFilepickerctrlChanged(wxFileDirPickerEvent& event);
  virtual void OnRadSamplingNoneSelected(wxCommandEvent& event);
  // Every level check box and "Generate patch ID file": tell them by the id.
  virtual void OnChkCellMetricsNstdClick(wxCommandEvent& event);
  // An override of a strategy handler has to clear the other strategies' radio buttons. SetValue
  // on a radio button sends no event, so doing this does not set off their handlers in turn.
  virtual void OnRadSamplingExhaustiveUserProvidedTilesSelected(wxCommandEvent& event);
  virtual void OnBtnChangeGridXuptClick(wxCommandEvent& event);
  virtual void OnRadSamplingExhaustiveUniformSelected(wxCommandEvent& event);
  virtual void OnBtnXuniSideLengthClick(wxCommandEvent& event);
  virtual void OnBtnXuniMaxBorderClick(wxCommandEvent& event);
  virtual void OnRadSamplingExhaustiveMovingWindowSelected(wxCommandEvent& event);
  virtual void OnRadKsRoundXmwaSelected(wxCommandEvent& event);
  virtual void OnBtnKsRoundXmwaClick(wxCommandEvent& event);
  virtual void OnRadKsSquareXmwaSelected(wxCommandEvent& event);
  virtual void OnBtnKsSquareXmwaClick(wxCommandEvent& event);
  virtual void OnRadKsHexagonXmwaSelected(wxCommandEvent& event);
  virtual void OnBtnHexagonRadiusChangeClick(wxCommandEvent& event);
  virtual void OnBtnXmwaMaxBorderClick(wxCommandEvent& event);
  virtual void OnRadSamplingPartialUserProvidedPointsSelected(wxCommandEvent& event);
  virtual void OnRadKsRoundPuppSelected(wxCommandEvent& event);
  virtual void OnBtnKsRoundPuppClick(wxCommandEvent& event);
  virtual void OnRadKsSquarePuppSelected(wxCommandEvent& event);
  virtual void OnBtnKsSquarePuppClick(wxCommandEvent& event);
  virtual void OnRadKsHexagonPuppSelected(wxCommandEvent& event);
  virtual void OnBtnHexagonRadiusChangePuppClick(wxCommandEvent& event);
  virtual void OnBtnMaxBorderPuppClick(wxCommandEvent& event);
  virtual void OnRadUseGridPuppSelected(wxCommandEvent& event);
  virtual void OnBtnChangeGridPuppClick(wxCommandEvent& event);
  virtual void OnRadUsePointsTablePuppSelected(wxCommandEvent& event);
  virtual void OnBtnChangeTablePuppClick(wxCommandEvent& event);
  virtual void OnRadPartialSamplingRandomPointsWithoutOverlapSelected(wxCommandEvent& event);
  virtual void OnRadKsRoundRnovSelected(wxCommandEvent& event);
  virtual void OnBtnKsRoundRnovClick(wxCommandEvent& event);
  virtual void OnRadKsSquareRnovSelected(wxCommandEvent& event);
  virtual void OnBtnKsSquareRnovClick(wxCommandEvent& event);
  virtual void OnBtnSampleCountRnovClick(wxCommandEvent& event);
  virtual void OnBtnRnovMaxBorderClick(wxCommandEvent& event);
  virtual void OnRadPartialSamplingRandomPointsWithOverlapSelected(wxCommandEvent& event);
  virtual void OnRadKsRoundRwovSelected(wxCommandEvent& event);
  virtual void OnBtnKsRoundRwovClick(wxCommandEvent& event);
  virtual void OnRadKsSquareRwovSelected(wxCommandEvent& event);
  virtual void OnBtnKsSquareRwovClick(wxCommandEvent& event);
  virtual void OnBtnSampleCountRwovClick(wxCommandEvent& event);
  virtual void OnBtnRwovMaxBorderClick(wxCommandEvent& event);
  virtual void OnChkCellMetricsUniformPointsSelected(wxCommandEvent& event);
  virtual void OnBtnUniformSampleBandwidthClick(wxCommandEvent& event);
  // The event carries the chosen entry's index, counted from 0, and its text. Code that relies on
  // the index depends on the order in which the entries were added.
  virtual void OnDropUniformPointsKernelShapeSelected(wxCommandEvent& event);
  virtual void OnDropUniformPointsKernelTypeSelected(wxCommandEvent& event);
  virtual void OnRadResistanceTableSelected(wxCommandEvent& event);
  virtual void OnBtnResistanceTableClick(wxCommandEvent& event);
  virtual void OnRadResistanceGridSelected(wxCommandEvent& event);
  virtual void OnBtnResistanceGridClick(wxCommandEvent& event);
  virtual void OnRadUniformSamplingIntensityPercentSelected(wxCommandEvent& event);
  virtual void OnBtnUniformSamplingIntensityPercentClick(wxCommandEvent& event);
  virtual void OnRadUniformSamplingIntensityCountSelected(wxCommandEvent& event);
  virtual void OnBtnUniformSamplingIntensityCountClick(wxCommandEvent& event);

  // General options and exhaustive sampling.
  wxRadioButton* m_Rad4CellRule;
  // The control pointers do not own anything: wxWidgets destroys child windows together with their
  // parent, so deleting one here as well would destroy it twice.
  wxRadioButton* m_Rad8CellRule;
  wxCheckBox* m_ChkSaveAutomatic;
  wxFilePickerCtrl* m_Filepickerctrl;
  wxRadioButton* m_RadSamplingNone;
  wxCheckBox* m_ChkCellMetricsNstd;
  wxCheckBox* m_ChkPatchMetricsNstd;
  wxCheckBox* m_ChekClassMetricsNstd;
  wxCheckBox* m_ChkLandscapeMetricsNstd;
  wxCheckBox* m_ChkGeneratePatchIdFile;
  wxRadioButton* m_RadSamplingExhaustiveUserProvidedTiles;
  wxCheckBox* m_ChkCellMetricsXupt;
  wxCheckBox* m_ChkPatchMetricsXupt;
  wxCheckBox* m_ChekClassMetricsXupt;
  wxCheckBox* m_ChkLandscapeMetricsXupt;
  // A text control in spite of the Lbl prefix, so its path is read with GetValue, not GetLabel.
  // ChangeValue sets it without sending a text event, while SetValue sends one.
  wxTextCtrl* m_LblXuptGridPath;
  wxRadioButton* m_RadSamplingExhaustiveUniform;
  wxCheckBox* m_ChkCellMetricsXuni;
  wxCheckBox* m_ChkPatchMetricsXuni;
  wxCheckBox* m_ChekClassMetricsXuni;
  wxCheckBox* m_ChkLandscapeMetricsXuni;
  // Static text, which the user cannot type into; a new value comes in through the button 10454
  // and its click handler.
  wxStaticText* m_LblXuniSideLength;
  wxStaticText* m_LblXuniMaxBorder;
  // No handler is declared for typing in this box, so its content has to be read at the time it is
  // needed.
  wxTextCtrl* m_TxtXuniOutputTileName;
  wxRadioButton* m_RadSamplingExhaustiveMovingWindow;
  wxCheckBox* m_ChekClassMetricsXmwa;
  wxCheckBox* m_ChkLandscapeMetricsXmwa;
  wxRadioButton* m_RadKsRoundXmwa;
  wxButton* m_BtnKsRoundXmwa;
  wxRadioButton* m_RadKsSquareXmwa;
  wxButton* m_BtnKsSquareXmwa;
  wxRadioButton* m_RadKsHexagonXmwa;
  wxButton* m_BtnHexagonRadiusChange;
  wxStaticText* m_LblXmwaMaxBorder;
  // Partial sampling.
  wxRadioButton* m_RadSamplingPartialUserProvidedPoints;
  wxCheckBox* m_ChkCellMetricsPupp;
  wxCheckBox* m_ChkPatchMetricsPupp;
  wxCheckBox* m_ChekClassMetricsPupp;
  wxCheckBox* m_ChkLandscapeMetricsPupp;
  wxRadioButton* m_RadKsRoundPupp;
  wxButton* m_BtnKsRoundPupp;
  wxRadioButton* m_RadKsSquarePupp;
  wxButton* m_BtnKsSquarePupp;
  wxRadioButton* m_RadKsHexagonPupp;
  wxButton* m_BtnHexagonRadiusChangePupp;
  wxStaticText* m_LblMaxBorderPupp;
  wxRadioButton* m_RadUseGridPupp;
  // Also a text control, as is the table path below, while the border share above is static text;
  // the two kinds are read by different calls.
  wxTextCtrl* m_LblPuppGridPath;
  wxRadioButton* m_RadUsePointsTablePupp;
  wxTextCtrl* m_LblPuppTablePath;
  wxRadioButton* m_RadPartialSamplingRandomPointsWithoutOverlap;
  wxCheckBox* m_ChkCellMetricsRnov;
  wxCheckBox* m_ChkPatchMetricsRnov;
  wxCheckBox* m_ChekClassMetricsRnov;
  wxCheckBox* m_ChkLandscapeMetricsRnov;
  wxRadioButton* m_RadKsRoundRnov;
  wxButton* m_BtnKsRoundRnov;
  wxRadioButton* m_RadKsSquareRnov;
  wxButton* m_BtnKsSquareRnov;
  wxStaticText* m_LblSampleCountRnov;
  wxButton* m_BtnSampleCountRnov;
  // The sample count has a pointer to its button, but the border share has only this text; its
  // button is reached through ID 10528.
  wxStaticText* m_LblRnovMaxBorder;
  wxRadioButton* m_RadPartialSamplingRandomPointsWithOverlap;
  wxCheckBox* m_ChkCellMetricsRwov;
  wxCheckBox* m_ChkPatchMetricsRwov;
  wxCheckBox* m_ChekClassMetricsRwov;
  wxCheckBox* m_ChkLandscapeMetricsRwov;
  wxRadioButton* m_RadKsRoundRwov;
  wxButton* m_BtnKsRoundRwov;
  wxRadioButton* m_RadKsSquareRwov;
  wxButton* m_BtnKsSquareRwov;
  wxStaticText* m_LblSampleCountRwov;
  wxButton* m_BtnSampleCountRwov;
  wxStaticText* m_LblRwovMaxBorder;
  // Cell-based analysis parameters.
  wxRadioButton* m_ChkCellMetricsUniformPoints;
  wxStaticText* m_UniformPointsBandwidth;
  wxChoice* m_DropUniformPointsKernelShape;
  wxChoice* m_DropUniformPointsKernelType;
  wxRadioButton* m_RadResistanceTable;
  // Typing here has no handler in this class; only the radio button and the browse button beside
  // it do. The same holds for the resistance grid path.
  wxTextCtrl* m_EdtResistanceTable;
  wxButton* m_BtnResistanceTable;
  wxRadioButton* m_RadResistanceGrid;
  wxTextCtrl* m_EdtResistanceGrid;
  wxButton* m_BtnResistanceGrid;
  // The two intensity choices have pointers for their radio buttons only. The buttons that go with
  // them are found by ID, 10816 for percent and 10818 for count.
  wxRadioButton* m_RadUniformSamplingIntensityPercent;
  wxRadioButton* m_RadUniformSamplingIntensityCount;

 private:
  // Takes both a window and a sizer because they do different jobs: a control's parent must be a
  // window, while the sizer only positions it. The order of creation matters too, as it sets the
  // tab order and decides which radio buttons fall into one group.
  void CreateGeneralOptions(wxWindow* scrolled, wxSizer* page);
  void CreateExhaustiveSampling(wxWindow* scrolled, wxSizer* strategies);
  // The two random-point strategies have no member function of their own, unlike the user-provided
  // points.
  void CreatePartialSampling(wxWindow* scrolled, wxSizer* strategies);
  // The strategy functions take the shared FormControls and the sizer to which they add their
  // part, so the order in which they are called is the order on the page.
  void CreateNoSampling(const FormControls& c, wxSizer* strategies);
  void CreateUserTiles(const FormControls& c, wxSizer* strategies);
  void CreateUniformTiles(const FormControls& c, wxSizer* strategies);
  void CreateMovingWindow(const FormControls& c, wxSizer* strategies);
  void CreateUserPoints(const FormControls& c, wxSizer* strategies);
  // Not a strategy of its own: it takes an inner box sizer instead of the strategies sizer, for
  // the choice between a points grid and a points table.
  void CreatePointSources(const FormControls& c, wxSizer* box);
  // Receives the page sizer, as the general options do, so this part stands beside the patch
  // strategies and not among them.
  void CreateCellBased(wxWindow* scrolled, wxSizer* page);
};
