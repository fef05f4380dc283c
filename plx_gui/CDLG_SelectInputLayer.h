#pragma once
// Describes one input raster: the user picks its data type (one of the
// registered raster drivers), chooses its file through that driver's file
// dialog and completes what the driver does not read from the file (rows,
// columns, cell size, band, no-data and background values).
//
// The data types and what was typed for each live in the session's integer
// input palette while the dialog is shown: switching data types keeps what
// was typed for each. Every file picked is described afresh, with the values
// the user entered and what the file itself declares; a value the file does
// not declare (the nodata value of a GDAL file without one) is the user's to
// enter. Nothing carries over to the next dialog: once shown, every data type
// goes back to its driver's defaults, so no value of one layer (a nodata or
// background value) is met again, unseen, by the next. The caller passes the
// description to edit (or none) and, only after OK, takes m_layerInfo: a
// description of its own, with the file path, the band and the band count;
// the description passed in is left as it was. OK without a data type ends
// like Cancel with m_layerInfo empty. OK on a layer a run would refuse (a
// size of no cells, a background its nodata value swallows, a file its data
// type cannot read) shows why and keeps the dialog open. Choosing another
// band shows that band's own nodata value.

#include <cstdint>
#include <memory>

#include "core/ILayer_INFO.h"
#include "core/MessageList.h"
#include "plx_gui/forms/CDLG_SelectInputLayerBASE.h"

namespace plx_io {
class IInputPallette_INT32;
struct InputPallette_ItemINT32;
}

namespace plx {

class ISession;

class CDLG_SelectInputLayer : public CDLG_SelectInputLayerBASE {
 public:
  CDLG_SelectInputLayer(wxWindow* parent, std::shared_ptr<ILayer_INFO<int>> layerInfo);
  ~CDLG_SelectInputLayer() override;

  // Shows the dialog, then forgets every data type's entered values.
  int ShowModal() override;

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
  // Enables the fields the selected driver does not read itself (the nodata
  // field also for a file that declares no nodata value), the band choice
  // where it offers one, and OK once the data type has a file.
  void UpdateControlStates();

  std::shared_ptr<ILayer_INFO<int>> m_layerInfo;

 private:
  // Every data type back to its driver's defaults, none selected.
  void ForgetEnteredValues();
  // Why a run would refuse the data type's layer; empty when it would not.
  MessageList Refusals(const plx_io::InputPallette_ItemINT32& item) const;
  void OnBandChosen(wxCommandEvent& event);

  std::shared_ptr<ISession> session_;
  std::shared_ptr<plx_io::IInputPallette_INT32> palette_;
  // The nodata value shown is the file's (or will be, once one is picked).
  bool noDataFromFile_ = false;
};

}  // namespace plx
