// The input dataset dialog: the data types of the session's palette, the
// fields and their enabled states per driver, the file chosen through the
// driver's own file dialog, what OK hands back, and the values each data
// type keeps for the next dialog. Shown for real and driven by its events.

#include <fstream>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include "SettingsTestSupport.h"
#include "core/CLayer_INFO.h"
#include "core/IIO_Services.h"
#include "core/ISession.h"
#include "core/IInputPallette.h"
#include "plx_gui/CDLG_SelectInputLayer.h"

using namespace guitest;
using namespace settingstest;

namespace {

constexpr int kAscii = 0, kRaw8 = 1, kRaw16 = 2, kGeoTiff = 4, kImagine = 7;

std::shared_ptr<plx_io::IInputPallette_INT32> Palette() {
  return plx::GetSession()->GetIOServices().GetInputPalletteINT32();
}

// What the dialog's fields show.
struct Fields {
  wxString path, rows, cols, cell, background, nodata;
  std::vector<wxString> bands;
  int band = -2;
  static Fields Of(plx::CDLG_SelectInputLayer& d) {
    Fields f;
    f.path = d.m_TxtDatasetName->GetValue();
    f.rows = d.m_TxtRowCount->GetValue();
    f.cols = d.m_Textctrl2->GetValue();
    f.cell = d.m_Textctrl1->GetValue();
    f.background = d.m_Textctrl3->GetValue();
    f.nodata = d.m_Textctrl->GetValue();
    for (const wxString& item : d.m_Choice->GetStrings()) f.bands.push_back(item);
    f.band = d.m_Choice->GetSelection();
    return f;
  }
};

class InputDatasetDialog : public SettingsTest {
 protected:
  // Shows the dialog for info and runs actions while it is up; returns what
  // ShowModal returned.
  int Show(plx::CDLG_SelectInputLayer& dialog, std::function<void(plx::CDLG_SelectInputLayer&)> actions) {
    Dialogs().handler = [&](wxDialog* d) -> int {
      if (d == &dialog) return WhileShown(d, [&] { actions(dialog); });
      if (auto* files = dynamic_cast<wxFileDialog*>(d)) return ChoosePath(files, file_) ? wxID_OK : wxID_CANCEL;
      if (dynamic_cast<wxMessageDialogBase*>(d) != nullptr) boxes_.push_back(Dialogs().seen.back().message);
      return wxID_OK;
    };
    return dialog.ShowModal();
  }
  static void Ok(plx::CDLG_SelectInputLayer& d) { Click(d.m_Ok); }

  std::filesystem::path file_;
  std::vector<wxString> boxes_;
};

TEST_F(InputDatasetDialog, NewDatasetOpensWithPlaceholdersAndNoDataType) {
  plx::CDLG_SelectInputLayer dialog(nullptr, nullptr);
  EXPECT_EQ("Select input dataset", dialog.GetTitle());
  EXPECT_EQ("ID_TDLG_SELECTINPUTDATASET", dialog.GetName());
  EXPECT_EQ(10472, dialog.GetId());
  Fields seen;
  bool okEnabled = true, allEnabled = false;
  long highlighted = 0;
  wxString box, library, typeName, gdalLibrary, gdalName;
  int rows = 0;
  std::vector<wxString> columns;
  Show(dialog, [&](plx::CDLG_SelectInputLayer& d) {
    seen = Fields::Of(d);
    okEnabled = d.m_Ok->IsEnabled();
    allEnabled = d.m_TxtRowCount->IsEnabled() && d.m_Textctrl2->IsEnabled() && d.m_Textctrl1->IsEnabled() &&
                 d.m_Textctrl3->IsEnabled() && d.m_Textctrl->IsEnabled();
    highlighted = d.m_ListctrlDataType->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    box = d.m_DatasetSelectionBox->GetLabel();
    rows = d.m_ListctrlDataType->GetItemCount();
    for (int c = 0; c < d.m_ListctrlDataType->GetColumnCount(); ++c) {
      wxListItem item;
      item.SetMask(wxLIST_MASK_TEXT);
      d.m_ListctrlDataType->GetColumn(c, item);
      columns.push_back(item.GetText());
    }
    library = d.m_ListctrlDataType->GetItemText(kAscii, 0);
    typeName = d.m_ListctrlDataType->GetItemText(kAscii, 1);
    gdalLibrary = d.m_ListctrlDataType->GetItemText(kGeoTiff, 0);
    gdalName = d.m_ListctrlDataType->GetItemText(kGeoTiff, 1);
    Click(wxWindow::FindWindowById(wxID_CANCEL, &d));
  });
  EXPECT_EQ((std::vector<wxString>{"Library", "Data type"}), columns);
  EXPECT_EQ(Palette()->Count(), rows);
  EXPECT_EQ("built-in", library);
  EXPECT_EQ("Raw ASCII grid", typeName);
  EXPECT_EQ("GDAL", gdalLibrary);
  EXPECT_EQ(wxString(Palette()->GetItem(kGeoTiff)->driver->GetName()), gdalName);
  EXPECT_EQ("Select a file", seen.path);
  EXPECT_EQ("-1", seen.rows);
  EXPECT_EQ("-1", seen.cols);
  EXPECT_EQ("-1.000", seen.cell);
  EXPECT_EQ("-1", seen.background);
  EXPECT_EQ("-1", seen.nodata);
  EXPECT_EQ(std::vector<wxString>{"0"}, seen.bands);
  EXPECT_EQ(wxNOT_FOUND, seen.band);
  EXPECT_TRUE(allEnabled);
  EXPECT_FALSE(okEnabled);
  EXPECT_EQ(-1, highlighted);
  EXPECT_EQ("Dataset selection", box);
  EXPECT_EQ(-1, Palette()->GetSelected());
}

TEST_F(InputDatasetDialog, BuiltInTypeTakesTypedValuesAndTheChosenFile) {
  file_ = FreshDir("dataset") / "valley.asc";
  std::ofstream(file_) << "1 2 3 4\n5 6 7 8\n9 1 2 3\n";
  plx::CDLG_SelectInputLayer dialog(nullptr, nullptr);
  bool okBefore = true, okAfter = false, bandEnabled = true;
  wxString box;
  const int result = Show(dialog, [&](plx::CDLG_SelectInputLayer& d) {
    SelectRow(d.m_ListctrlDataType, kAscii);
    box = d.m_DatasetSelectionBox->GetLabel();
    bandEnabled = d.m_Choice->IsEnabled();
    d.m_TxtRowCount->SetValue("3");
    d.m_Textctrl2->SetValue("4");
    d.m_Textctrl1->SetValue("25.5");
    d.m_Textctrl3->SetValue("0");
    d.m_Textctrl->SetValue("-9999");
    okBefore = d.m_Ok->IsEnabled();
    Click(wxWindow::FindWindowByName("ID_BTN_SELECT_DATASET", &d));
    okAfter = d.m_Ok->IsEnabled();
    TakeScreenshot("plx_gui_input_dataset.png");
    Ok(d);
  });
  EXPECT_EQ("Input a dataset of type Raw ASCII grid [ built-in ]", box);
  EXPECT_FALSE(bandEnabled);
  EXPECT_FALSE(okBefore);
  EXPECT_TRUE(okAfter);
  EXPECT_EQ(std::vector<wxString>{}, boxes_);
  ASSERT_EQ(wxID_OK, result);
  ASSERT_NE(nullptr, dialog.m_layerInfo);
  const auto& info = *dialog.m_layerInfo;
  EXPECT_EQ(file_.wstring(), info.GetNameExternal());
  EXPECT_EQ(Palette()->GetItem(kAscii)->driver->GetGUID(), info.GetDriverId());
  EXPECT_EQ(3, info.GetRowCount());
  EXPECT_EQ(4, info.GetColCount());
  EXPECT_EQ(25.5, info.GetCellSize());
  EXPECT_EQ(0, info.GetBackgroundValue());
  EXPECT_EQ(-9999, info.GetNoDataValue());
  // A description of its own, not the palette's working copy.
  EXPECT_NE(Palette()->GetItem(kAscii)->description, dialog.m_layerInfo);
}

TEST_F(InputDatasetDialog, FieldsFollowWhatTheDriverReadsItself) {
  plx::CDLG_SelectInputLayer dialog(nullptr, nullptr);
  struct States {
    bool rows, cols, cell, background, nodata, band;
  };
  std::vector<States> states;
  Show(dialog, [&](plx::CDLG_SelectInputLayer& d) {
    for (int type : {kGeoTiff, kRaw16}) {
      SelectRow(d.m_ListctrlDataType, type);
      states.push_back({d.m_TxtRowCount->IsEnabled(), d.m_Textctrl2->IsEnabled(), d.m_Textctrl1->IsEnabled(),
                        d.m_Textctrl3->IsEnabled(), d.m_Textctrl->IsEnabled(), d.m_Choice->IsEnabled()});
    }
  });
  ASSERT_EQ(2u, states.size());
  // GDAL reads all but the background, and offers the dataset's bands.
  EXPECT_FALSE(states[0].rows || states[0].cols || states[0].cell || states[0].nodata);
  EXPECT_TRUE(states[0].background && states[0].band);
  // A raw grid needs everything typed and has one band.
  EXPECT_TRUE(states[1].rows && states[1].cols && states[1].cell && states[1].background && states[1].nodata);
  EXPECT_FALSE(states[1].band);
}

TEST_F(InputDatasetDialog, EditedDatasetKeepsItsBandsAndTheCallersDescriptionStays) {
  auto tiff = Palette()->GetItem(kGeoTiff)->driver->NewLayerInfoINT32();
  tiff->SetNameExternal(L"/data/stack.tif");
  tiff->SetBandCount(3);
  const struct {
    int band;
    bool clearChoice;
    int shownItem;
    int after;
  } cases[] = {{2, false, 1, 2}, {3, false, 2, 3}, {2, true, 1, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "band " << c.band << (c.clearChoice ? ", no band selected" : ""));
    tiff->SetBand(c.band);
    plx::CDLG_SelectInputLayer dialog(nullptr, tiff);
    Fields seen;
    ASSERT_EQ(wxID_OK, Show(dialog, [&](plx::CDLG_SelectInputLayer& d) {
                seen = Fields::Of(d);
                if (c.clearChoice) d.m_Choice->SetSelection(wxNOT_FOUND);
                Ok(d);
              }));
    EXPECT_EQ((std::vector<wxString>{"1", "2", "3"}), seen.bands);
    EXPECT_EQ(c.shownItem, seen.band);
    EXPECT_EQ("/data/stack.tif", seen.path);
    ASSERT_NE(nullptr, dialog.m_layerInfo);
    EXPECT_NE(tiff, dialog.m_layerInfo);
    // Neither band 0 nor a single band comes back.
    EXPECT_EQ(c.after, dialog.m_layerInfo->GetBand());
    EXPECT_EQ(3, dialog.m_layerInfo->GetBandCount());
    EXPECT_STREQ(L"/data/stack.tif", dialog.m_layerInfo->GetNameExternal());
    EXPECT_EQ(c.band, tiff->GetBand());
    EXPECT_EQ(3, tiff->GetBandCount());
  }
}

TEST_F(InputDatasetDialog, TextThatIsNoWholeNumberLeavesTheValue) {
  auto raw = Palette()->GetItem(kRaw8)->driver->NewLayerInfoINT32();
  raw->SetNameExternal(L"/data/a.raw");
  raw->SetRowCount(10);
  raw->SetColCount(12);
  raw->SetCellSize(30);
  plx::CDLG_SelectInputLayer dialog(nullptr, raw);
  ASSERT_EQ(wxID_OK, Show(dialog, [&](plx::CDLG_SelectInputLayer& d) {
              d.m_TxtRowCount->SetValue("1x");  // pasted
              d.m_Textctrl2->SetValue("3.5");
              d.m_Textctrl1->SetValue("abc");
              Ok(d);
            }));
  EXPECT_EQ(10, dialog.m_layerInfo->GetRowCount());
  EXPECT_EQ(12, dialog.m_layerInfo->GetColCount());
  EXPECT_EQ(30.0, dialog.m_layerInfo->GetCellSize());
}

// While the dialog is up, each data type keeps what was typed for it; the
// next dialog starts every data type afresh, so no value typed for one layer
// is met again, unseen, by the next.
TEST_F(InputDatasetDialog, WhatWasTypedStaysWithItsDataTypeUntilTheDialogCloses) {
  {
    plx::CDLG_SelectInputLayer dialog(nullptr, nullptr);
    wxString back;
    Show(dialog, [&](plx::CDLG_SelectInputLayer& d) {
      SelectRow(d.m_ListctrlDataType, kRaw8);
      d.m_TxtRowCount->SetValue("77");
      d.m_Textctrl3->SetValue("0");
      SelectRow(d.m_ListctrlDataType, kRaw16);
      SelectRow(d.m_ListctrlDataType, kRaw8);
      back = d.m_TxtRowCount->GetValue();
      Click(wxWindow::FindWindowById(wxID_CANCEL, &d));
    });
    EXPECT_EQ("77", back);
  }
  plx::CDLG_SelectInputLayer next(nullptr, nullptr);
  Fields again;
  Show(next, [&](plx::CDLG_SelectInputLayer& d) {
    SelectRow(d.m_ListctrlDataType, kRaw8);
    again = Fields::Of(d);
  });
  EXPECT_EQ("-1", again.rows);
  EXPECT_EQ("99", again.background);  // the 8-bit grid's own default
  EXPECT_EQ("127", again.nodata);
}

TEST_F(InputDatasetDialog, OkWithoutDataTypeEndsLikeCancel) {
  // A description of no registered driver opens like a new dataset.
  auto unknown = plx::CreateLayerInfoINT32(L"no-such-driver", L"nothing");
  unknown->SetNameExternal(L"/data/x.zzz");
  plx::CDLG_SelectInputLayer dialog(nullptr, unknown);
  wxString path;
  const int result = Show(dialog, [&](plx::CDLG_SelectInputLayer& d) {
    path = d.m_TxtDatasetName->GetValue();
    Ok(d);
  });
  EXPECT_EQ("Select a file", path);
  EXPECT_EQ(wxID_CANCEL, result);
  EXPECT_EQ(nullptr, dialog.m_layerInfo);
}

// The nodata value is the file's own, never the one of a file picked before:
// a GeoTIFF that declares none shows the driver's default in a field the user
// may change, one that declares a value shows it in a field that stays
// greyed; the background starts at the driver's default in every new dialog.
// Files picked in both orders, in one dialog and in dialogs one after the
// other (as "Add layer..." twice), with what OK hands back.
TEST_F(InputDatasetDialog, EachFileShowsItsOwnNodataAndNothingCarriesOver) {
  const auto dir = FreshDir("nodata");
  const std::filesystem::path tagged = dir / "tagged.tif", untagged = dir / "untagged.tif";
  WriteGeoTiff(tagged, 0);  // a land-cover map whose sea, class 0, is nodata
  WriteGeoTiff(untagged, std::nullopt);
  struct Pick {
    std::filesystem::path file;
    wxString background;  // typed after the pick, or empty
    wxString nodata;      // typed after the pick where the field is open, or empty
  };
  struct Shown {
    wxString nodata;
    bool nodataOpen;
    wxString background;
  };
  struct Case {
    const char* name;
    std::vector<std::vector<Pick>> dialogs;  // the files each dialog picks in turn
    std::vector<Shown> shown;                // the fields right after each pick
    std::vector<std::pair<int, int>> result;  // nodata and background OK hands back, per dialog
  };
  const Case cases[] = {
      {"tagged, then untagged in a new dialog",
       {{{tagged, "1", ""}}, {{untagged, "", ""}}},
       {{"0", false, "999"}, {"9999", true, "999"}},
       {{0, 1}, {9999, 999}}},
      {"untagged, then tagged in a new dialog",
       {{{untagged, "7", "255"}}, {{tagged, "", ""}}},
       {{"9999", true, "999"}, {"0", false, "999"}},
       {{255, 7}, {0, 999}}},
      {"tagged, then untagged in one dialog",
       {{{tagged, "5", ""}, {untagged, "", ""}}},
       {{"0", false, "999"}, {"9999", true, "5"}},
       {{9999, 5}}},
      {"untagged, then tagged in one dialog",
       {{{untagged, "", "255"}, {tagged, "", ""}}},
       {{"9999", true, "999"}, {"0", false, "999"}},
       {{0, 999}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Shown> shown;
    std::vector<std::pair<int, int>> result;
    for (const std::vector<Pick>& picks : c.dialogs) {
      plx::CDLG_SelectInputLayer dialog(nullptr, nullptr);
      const int answer = Show(dialog, [&](plx::CDLG_SelectInputLayer& d) {
        SelectRow(d.m_ListctrlDataType, kGeoTiff);
        for (const Pick& pick : picks) {
          file_ = pick.file;
          Click(wxWindow::FindWindowByName("ID_BTN_SELECT_DATASET", &d));
          shown.push_back({d.m_Textctrl->GetValue(), d.m_Textctrl->IsEnabled(), d.m_Textctrl3->GetValue()});
          if (!pick.background.empty()) d.m_Textctrl3->SetValue(pick.background);
          if (!pick.nodata.empty()) d.m_Textctrl->SetValue(pick.nodata);
        }
        if (&c == &cases[0])
          TakeScreenshot(&picks == &c.dialogs[0] ? "plx_gui_input_dataset_tagged.png"
                                                 : "plx_gui_input_dataset_untagged.png");
        Ok(d);
      });
      ASSERT_EQ(wxID_OK, answer);
      ASSERT_NE(nullptr, dialog.m_layerInfo);
      EXPECT_STREQ(picks.back().file.c_str(), wxString(dialog.m_layerInfo->GetNameExternal()).utf8_str());
      result.emplace_back(dialog.m_layerInfo->GetNoDataValue(), dialog.m_layerInfo->GetBackgroundValue());
    }
    ASSERT_EQ(c.shown.size(), shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "pick " << i);
      EXPECT_EQ(c.shown[i].nodata, shown[i].nodata);
      EXPECT_EQ(c.shown[i].nodataOpen, shown[i].nodataOpen);
      EXPECT_EQ(c.shown[i].background, shown[i].background);
    }
    EXPECT_EQ(c.result, result);
  }
  EXPECT_EQ(std::vector<wxString>{}, boxes_);
}

// OK on a layer a run would refuse shows why and keeps the dialog open, so
// it is never added: a GeoTIFF picked as a raw grid (whatever size is typed),
// a background equal to the nodata value (0 for both, a natural entry).
// Mended, the same layer is handed back.
TEST_F(InputDatasetDialog, OkRefusesALayerARunWouldRefuse) {
  const auto dir = FreshDir("refused");
  const std::filesystem::path tif = dir / "map.tif", grid = dir / "valley.asc";
  WriteGeoTiff(tif, std::nullopt);
  std::ofstream(grid) << "1 2 3 4\n5 6 7 8\n9 1 2 3\n";
  const std::string tifBytes = std::to_string(std::filesystem::file_size(tif));
  const wxString bgRule = " is its nodata value 0 (a value and its negation are one to a layer): every background "
                          "cell would be taken for nodata. Give the layer a background value other than its nodata "
                          "value.";
  struct Case {
    const char* name;
    int type;
    std::filesystem::path file;
    wxString rows, cols, background, nodata;  // typed after the pick
    wxString box;                             // the box OK shows
    wxString mendedBackground;                // typed before the second OK, or empty
  };
  const Case cases[] = {
      {"a GeoTIFF as a raw grid, no size typed", kRaw16, tif, "", "", "", "",
       "This layer cannot be analysed:\nInvalid number of rows: -1\nInvalid number of columns: -1\nInvalid cell "
       "size: -1.000",
       ""},
      {"a GeoTIFF as a raw grid of 3 x 4", kRaw16, tif, "3", "4", "", "",
       "This layer cannot be analysed:\nThe raw 16-bit grid " + tif.string() + " holds " + tifBytes +
           " bytes, but 3 rows by 4 columns of 2-byte cells take 24 bytes: enter the rows, columns and data type the "
           "file was written with.",
       ""},
      {"background equal to nodata", kAscii, grid, "3", "4", "0", "0",
       "This layer cannot be analysed:\nThe background value 0 of " + grid.string() + bgRule, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes_.clear();
    file_ = c.file;
    plx::CDLG_SelectInputLayer dialog(nullptr, nullptr);
    bool openAfterOk = false;
    const int answer = Show(dialog, [&](plx::CDLG_SelectInputLayer& d) {
      SelectRow(d.m_ListctrlDataType, c.type);
      Click(wxWindow::FindWindowByName("ID_BTN_SELECT_DATASET", &d));
      for (const auto& [field, text] : {std::pair{d.m_TxtRowCount, c.rows}, std::pair{d.m_Textctrl2, c.cols},
                                        std::pair{d.m_Textctrl3, c.background}, std::pair{d.m_Textctrl, c.nodata}})
        if (!text.empty()) field->SetValue(text);
      if (c.type != kAscii) d.m_Textctrl1->SetValue(c.rows.empty() ? "-1" : "10");
      else d.m_Textctrl1->SetValue("10");
      boxes_.clear();  // what the pick said
      Ok(d);
      openAfterOk = d.IsModal();
      if (!c.mendedBackground.empty()) {
        d.m_Textctrl3->SetValue(c.mendedBackground);
        Ok(d);
      }
    });
    EXPECT_TRUE(openAfterOk);
    ASSERT_FALSE(boxes_.empty());
    EXPECT_EQ(c.box, boxes_.front());
    if (c.mendedBackground.empty()) {
      EXPECT_EQ(wxID_CANCEL, answer);
      EXPECT_EQ(nullptr, dialog.m_layerInfo);
    } else {
      EXPECT_EQ(1u, boxes_.size());
      ASSERT_EQ(wxID_OK, answer);
      ASSERT_NE(nullptr, dialog.m_layerInfo);
      EXPECT_EQ(1, dialog.m_layerInfo->GetBackgroundValue());
    }
  }
}

// Each band has its own nodata value: choosing band 2 of an Imagine file
// (which keeps one per band) whose bands declare 5 and 7 shows 7, and OK
// hands band 2 back with it.
TEST_F(InputDatasetDialog, ChoosingABandShowsItsOwnNodata) {
  file_ = FreshDir("bands") / "stack.img";
  WriteClassMap(file_, "HFA", {5, 7});
  plx::CDLG_SelectInputLayer dialog(nullptr, nullptr);
  wxString first, second;
  ASSERT_EQ(wxID_OK, Show(dialog, [&](plx::CDLG_SelectInputLayer& d) {
              SelectRow(d.m_ListctrlDataType, kImagine);
              Click(wxWindow::FindWindowByName("ID_BTN_SELECT_DATASET", &d));
              first = d.m_Textctrl->GetValue();
              Select(d.m_Choice, 1);
              second = d.m_Textctrl->GetValue();
              Ok(d);
            }));
  EXPECT_EQ("5", first);
  EXPECT_EQ("7", second);
  ASSERT_NE(nullptr, dialog.m_layerInfo);
  EXPECT_EQ(2, dialog.m_layerInfo->GetBand());
  EXPECT_EQ(7, dialog.m_layerInfo->GetNoDataValue());
}

// Browsing for a text grid before its size is typed: the log that explains
// the refusal may be hidden, so the box itself says what to enter first.
TEST_F(InputDatasetDialog, ATextGridPickedBeforeItsSizeSaysWhatToEnterFirst) {
  file_ = FreshDir("unsized") / "valley.asc";
  std::ofstream(file_) << "1 2 3 4\n";
  plx::CDLG_SelectInputLayer dialog(nullptr, nullptr);
  Show(dialog, [&](plx::CDLG_SelectInputLayer& d) {
    SelectRow(d.m_ListctrlDataType, kAscii);
    Click(wxWindow::FindWindowByName("ID_BTN_SELECT_DATASET", &d));
    Click(wxWindow::FindWindowById(wxID_CANCEL, &d));
  });
  ASSERT_EQ(1u, boxes_.size());
  EXPECT_EQ("Layer attributes are not valid, see log window for more info. \nInvalid number of rows: -1\nInvalid "
            "number of columns: -1\nInvalid cell size: -1.000\nA text grid has no header: enter its row count, column "
            "count and cell size first, then pick its file again.",
            boxes_[0]);
}

}  // namespace
