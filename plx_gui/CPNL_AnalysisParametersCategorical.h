#pragma once
// The "Analysis parameters" page: the general options (neighbourhood rule,
// automatic saving and the base path of the result files), the analysis
// type through the eight sampling-strategy radio buttons, the levels of each
// strategy, and the sampling parameters: the numeric rows edited in the
// change-value dialog, the kernel shapes, the point, tile and resistance
// sources and the cell-based kernel settings. Every change goes into the
// model at once; WriteToModel has nothing left to write. Any reload rebuilds
// the whole page from the model and keeps no root.

#include <cstdint>
#include <memory>

#include "plx_gui/IUpdateableWND.h"
#include "plx_gui/forms/CPNL_AnalysisParametersCategoricalBASE.h"

namespace plx {

class IModel_CAT;

class CPNL_AnalysisParametersCategorical : public CPNL_AnalysisParametersCategoricalBASE, public IUpdateableWND {
 public:
  CPNL_AnalysisParametersCategorical() = default;
  ~CPNL_AnalysisParametersCategorical() override;

  // General options, strategies and levels.
  void OnRadCellRuleSelected(wxCommandEvent& event) override;
  void OnChkSaveAutomaticClick(wxCommandEvent& event) override;
  void OnFilepickerctrlChanged(wxFileDirPickerEvent& event) override;
  void OnRadSamplingNoneSelected(wxCommandEvent& event) override;
  void OnChkCellMetricsNstdClick(wxCommandEvent& event) override;
  void OnRadSamplingExhaustiveUserProvidedTilesSelected(wxCommandEvent& event) override;
  void OnRadSamplingExhaustiveUniformSelected(wxCommandEvent& event) override;
  void OnRadSamplingExhaustiveMovingWindowSelected(wxCommandEvent& event) override;
  void OnRadSamplingPartialUserProvidedPointsSelected(wxCommandEvent& event) override;
  void OnRadPartialSamplingRandomPointsWithoutOverlapSelected(wxCommandEvent& event) override;
  void OnRadPartialSamplingRandomPointsWithOverlapSelected(wxCommandEvent& event) override;
  void OnChkCellMetricsUniformPointsSelected(wxCommandEvent& event) override;

  // The numeric rows.
  void OnBtnXuniSideLengthClick(wxCommandEvent& event) override;
  void OnBtnXuniMaxBorderClick(wxCommandEvent& event) override;
  void OnBtnKsRoundXmwaClick(wxCommandEvent& event) override;
  void OnBtnKsSquareXmwaClick(wxCommandEvent& event) override;
  void OnBtnHexagonRadiusChangeClick(wxCommandEvent& event) override;
  void OnBtnXmwaMaxBorderClick(wxCommandEvent& event) override;
  void OnBtnKsRoundPuppClick(wxCommandEvent& event) override;
  void OnBtnKsSquarePuppClick(wxCommandEvent& event) override;
  void OnBtnHexagonRadiusChangePuppClick(wxCommandEvent& event) override;
  void OnBtnMaxBorderPuppClick(wxCommandEvent& event) override;
  void OnBtnKsRoundRnovClick(wxCommandEvent& event) override;
  void OnBtnKsSquareRnovClick(wxCommandEvent& event) override;
  void OnBtnSampleCountRnovClick(wxCommandEvent& event) override;
  void OnBtnRnovMaxBorderClick(wxCommandEvent& event) override;
  void OnBtnKsRoundRwovClick(wxCommandEvent& event) override;
  void OnBtnKsSquareRwovClick(wxCommandEvent& event) override;
  void OnBtnSampleCountRwovClick(wxCommandEvent& event) override;
  void OnBtnRwovMaxBorderClick(wxCommandEvent& event) override;
  void OnBtnUniformSampleBandwidthClick(wxCommandEvent& event) override;
  void OnBtnUniformSamplingIntensityPercentClick(wxCommandEvent& event) override;
  void OnBtnUniformSamplingIntensityCountClick(wxCommandEvent& event) override;

  // Kernel shapes, sampling intensity, kernel choices.
  void OnRadKsRoundXmwaSelected(wxCommandEvent& event) override;
  void OnRadKsSquareXmwaSelected(wxCommandEvent& event) override;
  void OnRadKsHexagonXmwaSelected(wxCommandEvent& event) override;
  void OnRadKsRoundPuppSelected(wxCommandEvent& event) override;
  void OnRadKsSquarePuppSelected(wxCommandEvent& event) override;
  void OnRadKsHexagonPuppSelected(wxCommandEvent& event) override;
  void OnRadKsRoundRnovSelected(wxCommandEvent& event) override;
  void OnRadKsSquareRnovSelected(wxCommandEvent& event) override;
  void OnRadKsRoundRwovSelected(wxCommandEvent& event) override;
  void OnRadKsSquareRwovSelected(wxCommandEvent& event) override;
  void OnRadUniformSamplingIntensityPercentSelected(wxCommandEvent& event) override;
  void OnRadUniformSamplingIntensityCountSelected(wxCommandEvent& event) override;
  void OnDropUniformPointsKernelShapeSelected(wxCommandEvent& event) override;
  void OnDropUniformPointsKernelTypeSelected(wxCommandEvent& event) override;

  // Sources of points, tiles and resistance.
  void OnRadUseGridPuppSelected(wxCommandEvent& event) override;
  void OnRadUsePointsTablePuppSelected(wxCommandEvent& event) override;
  void OnRadResistanceTableSelected(wxCommandEvent& event) override;
  void OnRadResistanceGridSelected(wxCommandEvent& event) override;
  void OnBtnChangeGridXuptClick(wxCommandEvent& event) override;
  void OnBtnChangeGridPuppClick(wxCommandEvent& event) override;
  void OnBtnChangeTablePuppClick(wxCommandEvent& event) override;
  void OnBtnResistanceTableClick(wxCommandEvent& event) override;
  void OnBtnResistanceGridClick(wxCommandEvent& event) override;

  void UpdateFromModel(IUpdateableWND* root, std::int32_t hint) override;
  void WriteToModel() override;
  void SetModel(std::shared_ptr<IModel_CAT> model) override;

  // Edits numeric parameter id in the change-value dialog and, when the user
  // entered another number, writes it and shows the stored value in label
  // with labelFormat.
  void EditNumericParameter(std::int32_t id, const wxString& title, const wxString& labelFormat, wxWindow* label,
                            const wxString& errorText);

  // The read-only source fields: the shown part of the text parameter, the
  // whole text as the tooltip.
  void ShowTileGridSource();
  void ShowPointGridSource();
  void ShowPointTableSource();
  void ShowResistanceTableSource();
  void ShowResistanceGridSource();

 private:
  // Shows the strategy of the analysis type checked and no other.
  void ShowStrategy(std::int32_t analysisType);
  // Tells, in the output path's tooltip, the full base path the results are
  // saved under (ResolveOutputBase).
  void ShowResolvedBase();
  void SelectStrategy(std::int32_t analysisType);
  void WriteLevels();
  void SelectShape(std::int32_t selector, std::int32_t code, wxRadioButton* radio);
  void SelectIntensity(std::int32_t type, wxRadioButton* radio);
  void ChooseResistance(bool table);
  // Both return whether the user chose a source, which is then stored.
  bool ChooseGrid(std::int32_t textId);
  bool ChooseTable(std::int32_t textId, const wxString& title);
  // Stores whether the points come from the grid and checks radio when so.
  void SetPointSource(bool grid, wxRadioButton* radio);

  std::shared_ptr<IModel_CAT> model_;
};

}  // namespace plx
