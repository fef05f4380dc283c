#pragma once
// Describes one input raster: the user picks its data type (one of the
// registered raster drivers), chooses its file through that driver's file
// dialog and completes what the driver does not read from the file (rows,
// columns, cell size, band, no-data and background values).
//
// The data types and what was typed for each live in the session's integer
// input palette, which outlives the dialog: a data type shows its values
// again the next time. The caller passes the description to edit (or none)
// and, only after OK, takes m_layerInfo: a description of its own, with the
// file path, the band and the band count; the description passed in is left
// as it was. OK without a data type ends like Cancel with m_layerInfo empty.

#include <cstdint>
#include <memory>

#include "core/ILayer_INFO.h"
#include "plx_gui/forms/CDLG_SelectInputLayerBASE.h"

namespace plx_io {
class IInputPallette_INT32;
}

namespace plx {

class ISession;

class CDLG_SelectInputLayer : public CDLG_SelectInputLayerBASE {
 public:
  CDLG_SelectInputLayer(wxWindow* parent, std::shared_ptr<ILayer_INFO<int>> layerInfo);
  ~CDLG_SelectInputLayer() override;

  void OnInitDialog(wxInitDialogEvent& event) override;
  void OnListctrlDataTypeSelected(wxListEvent& event) override;
  void OnBtnSelectDatasetClick(wxCommandEvent& event) override;
  void OnOkClick(wxCommandEvent& event) override;

  // Fills the fields from data type number's description; -1 shows the
  // placeholders of a new dataset.
  void ShowLayerInfo(std::int32_t number);
  // Writes the fields into data type number's description. A field that
  // does not convert, and a band choice without a selection, leave the
  // description's value as it was.
  void StoreLayerInfo(std::int32_t number);
  // Enables the fields the selected driver does not read itself, the band
  // choice where it offers one, and OK once the data type has a file.
  void UpdateControlStates();

  std::shared_ptr<ILayer_INFO<int>> m_layerInfo;

 private:
  std::shared_ptr<ISession> session_;
  std::shared_ptr<plx_io::IInputPallette_INT32> palette_;
};

}  // namespace plx
