// The "Input layers" page driven through its controls: the batch list (add
// through the input dataset dialog, edit, remove, remove all, export and
// import of a batch file), the details of the selected row, the enabled
// state of every button after each refresh, the four table pickers and the
// fixed edge depth, each checked in the model, in the files written and in
// the document's modified mark.

#include <dlfcn.h>

#include <fstream>

#include <cpl_conv.h>
#include <gdal.h>
#include <gtest/gtest.h>
#include <ogr_srs_api.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/filepicker.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "SettingsTestSupport.h"
#include "core/IIO_Services.h"
#include "core/ISession.h"
#include "core/IInputPallette.h"
#include "model/IGrd_Batch.h"
#include "core/IModel_CAT.h"
#include "plx_gui/CDLG_SelectInputLayer.h"
#include "plx_gui/CPLX_ViewCategorical.h"
#include "plx_gui/CPNL_InputsCategorical.h"
#include "model/PlxIds.h"

using namespace guitest;
using namespace settingstest;

namespace {

constexpr int kAscii = 0, kRaw8 = 1, kRaw16 = 2, kGeoTiff = 4;

class InputsPanel : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    list = Find<wxListCtrl>("ID_LIST_INPUTS");
  }
  // Puts layers straight into the batch and shows them, as an opened model would.
  void Layers(const std::vector<std::shared_ptr<plx::ILayer_INFO<int>>>& layers) {
    for (const auto& layer : layers) Model().GetBatch()->Add(layer);
    Inputs()->UpdateFromModel(nullptr, plx::UPDATE_HINT_ALL);
    Unmodify();
  }
  std::vector<std::wstring> BatchPaths() const {
    std::vector<std::wstring> paths;
    auto batch = Model().GetBatch();
    for (int i = 0; i < batch->Count(); ++i) paths.push_back(batch->At(i)->GetNameExternal());
    return paths;
  }
  std::vector<wxString> Rows() const {
    std::vector<wxString> rows;
    for (int i = 0; i < list->GetItemCount(); ++i) rows.push_back(list->GetItemText(i));
    return rows;
  }
  wxString Log() const { return View()->GetActivityLog()->GetValue(); }
  // Answers the next file dialog with path (OK) or cancels it (empty path).
  void AnswerFileDialog(const std::filesystem::path& path) {
    answers.other = [path](wxDialog* d) -> int {
      if (path.empty()) return wxID_CANCEL;
      return ChoosePath(d, path) ? wxID_OK : wxID_CANCEL;
    };
  }
  // The enabled state of the six batch buttons, in their order.
  std::vector<bool> Buttons() const {
    std::vector<bool> states;
    for (const char* name : {"ID_BTN_ADD_INPUT", "ID_BTN_EDIT_INPUT", "ID_BTN_REMOVE_INPUT",
                             "ID_BTN_REMOVE_ALL_INPUT", "ID_BTN_BATCH_SAVE", "ID_BTN_BATCH_LOAD"})
      states.push_back(Find<wxButton>(name)->IsEnabled());
    return states;
  }
  std::vector<wxString> Details() const {
    std::vector<wxString> values;
    for (const char* name : {"wxID_FILE_TYPE_NAME", "wxID_FILE_ROW_COUNT", "wxID_FILE_COL_COUNT",
                             "wxID_FILE_CELL_SIZE", "wxID_FILE_BACKGROUND_VALUE", "wxID_BAND_ID",
                             "wxID_NO_DATA_VALUE"})
      values.push_back(Find<wxStaticText>(name)->GetLabel());
    return values;
  }

  wxListCtrl* list = nullptr;
};

const std::vector<wxString> kNoDetails(7, "- - -");
// The six batch buttons (add, edit, remove, remove all, export, import)
// after a refresh of a list that holds layers: nothing is selected.
const std::vector<bool> kListedNoneSelected = {true, false, false, true, true, true};

TEST_F(InputsPanel, ButtonsAndDetailsFollowTheListAndItsSelection) {
  //                                        add   edit   remove all    export import
  EXPECT_EQ((std::vector<bool>{true, false, false, false, false, true}), Buttons());
  EXPECT_EQ(kNoDetails, Details());

  auto second = Layer(kRaw16, L"/maps/b.raw", 1200, 1600, 30);
  second->SetBand(1);
  second->SetNoDataValue(-1);
  second->SetBackgroundValue(0);
  Layers({Layer(kAscii, L"/maps/a.asc", 10, 12, 25.5), second});
  EXPECT_EQ((std::vector<wxString>{"/maps/a.asc", "/maps/b.raw"}), Rows());
  EXPECT_EQ((std::vector<bool>{true, false, false, true, true, true}), Buttons());
  EXPECT_EQ(kNoDetails, Details());

  SelectRow(list, 1);
  EXPECT_EQ((std::vector<bool>{true, true, true, true, true, true}), Buttons());
  EXPECT_EQ((std::vector<wxString>{"Raw 16-bit integer grid", "1200", "1600", "30.00", "0", "1", "-1"}), Details());
  SelectRow(list, 0);
  EXPECT_EQ((std::vector<wxString>{"Raw ASCII grid", "10", "12", "25.50", "999", "1", "9999"}), Details());

  // Any reload, whatever its hint, rebuilds the list without a selection.
  Inputs()->UpdateFromModel(nullptr, plx::UPDATE_HINT_SEARCH_RADIUS);
  EXPECT_EQ((std::vector<bool>{true, false, false, true, true, true}), Buttons());
  EXPECT_EQ(kNoDetails, Details());
  EXPECT_FALSE(Modified());
}

TEST_F(InputsPanel, AddTakesTheDescriptionTheDialogHandsBack) {
  // What the dialog holds for the data type when it opens (set here as the
  // user's typing and picking would set it).
  auto preset = plx::GetSession()->GetIOServices().GetInputPalletteINT32()->GetItem(kRaw8);
  preset->description->SetNameExternal(L"/maps/preset.raw");
  preset->description->SetRowCount(40);
  preset->description->SetColCount(50);
  preset->description->SetCellSize(10);
  answers.other = [](wxDialog* d) {
    auto* dialog = dynamic_cast<plx::CDLG_SelectInputLayer*>(d);
    EXPECT_NE(nullptr, dialog);
    return WhileShown(d, [dialog] {
      SelectRow(dialog->m_ListctrlDataType, kRaw8);
      Click(dialog->m_Ok);
    });
  };
  Click(Find<wxButton>("ID_BTN_ADD_INPUT"));
  EXPECT_EQ(std::vector<std::wstring>{L"/maps/preset.raw"}, BatchPaths());
  EXPECT_EQ(40, Model().GetBatch()->At(0)->GetRowCount());
  EXPECT_EQ(std::vector<wxString>{"/maps/preset.raw"}, Rows());
  EXPECT_EQ(kListedNoneSelected, Buttons());
  EXPECT_TRUE(Modified());

  // Cancel adds nothing; a file name already listed is refused with its reason.
  Unmodify();
  answers.other = [](wxDialog* d) { return WhileShown(d, [d] { Click(d->FindWindow(wxID_CANCEL)); }); };
  Click(Find<wxButton>("ID_BTN_ADD_INPUT"));
  // The dialog starts each data type afresh: its size is typed again (one of
  // no cells is never handed back).
  preset->description->SetNameExternal(L"/elsewhere/preset.raw");
  preset->description->SetRowCount(40);
  preset->description->SetColCount(50);
  preset->description->SetCellSize(10);
  answers.other = [](wxDialog* d) {
    auto* dialog = static_cast<plx::CDLG_SelectInputLayer*>(d);
    return WhileShown(d, [dialog] {
      SelectRow(dialog->m_ListctrlDataType, kRaw8);
      Click(dialog->m_Ok);
    });
  };
  Click(Find<wxButton>("ID_BTN_ADD_INPUT"));
  EXPECT_EQ(std::vector<std::wstring>{L"/maps/preset.raw"}, BatchPaths());
  EXPECT_FALSE(Modified());
  EXPECT_TRUE(Log().Contains(
      "A file with this name already exists in the input batch: preset.raw rename the file and try again."));
}

TEST_F(InputsPanel, EditReplacesTheSelectedEntryUnlessItsNameIsTaken) {
  Layers({Layer(kAscii, L"/maps/a.asc", 10, 12, 30), Layer(kAscii, L"/maps/b.asc", 10, 12, 30)});
  auto first = Model().GetBatch()->At(0);
  auto edit = [&](const wxString& path, const wxString& rows) {
    answers.other = [path, rows](wxDialog* d) {
      auto* dialog = static_cast<plx::CDLG_SelectInputLayer*>(d);
      return WhileShown(d, [=] {
        EXPECT_EQ("/maps/a.asc", dialog->m_TxtDatasetName->GetValue());
        dialog->m_TxtDatasetName->SetValue(path);
        dialog->m_TxtRowCount->SetValue(rows);
        Click(dialog->m_Ok);
      });
    };
    SelectRow(list, 0);
    Click(Find<wxButton>("ID_BTN_EDIT_INPUT"));
  };

  edit("/maps/a.asc", "99");
  EXPECT_EQ(99, Model().GetBatch()->At(0)->GetRowCount());
  EXPECT_EQ(10, first->GetRowCount());  // the entry was replaced, not changed in place
  EXPECT_TRUE(Modified());
  EXPECT_EQ(kNoDetails, Details());  // the list was rebuilt
  EXPECT_EQ(kListedNoneSelected, Buttons());

  // Another folder's b.asc is the same file name as the second entry's.
  Unmodify();
  edit("/other/b.asc", "5");
  EXPECT_EQ((std::vector<std::wstring>{L"/maps/a.asc", L"/maps/b.asc"}), BatchPaths());
  EXPECT_EQ(99, Model().GetBatch()->At(0)->GetRowCount());
  EXPECT_FALSE(Modified());
  EXPECT_TRUE(Log().Contains("A file with this name already exists in the input batch: b.asc rename the file and try "
                             "again."));
}

TEST_F(InputsPanel, RemoveAndRemoveAllChangeTheListAndMarkTheDocument) {
  Layers({Layer(kAscii, L"/maps/a.asc", 10, 12, 30), Layer(kAscii, L"/maps/b.asc", 10, 12, 30),
          Layer(kAscii, L"/maps/c.asc", 10, 12, 30)});
  SelectRow(list, 1);
  Click(Find<wxButton>("ID_BTN_REMOVE_INPUT"));
  EXPECT_EQ((std::vector<std::wstring>{L"/maps/a.asc", L"/maps/c.asc"}), BatchPaths());
  EXPECT_EQ((std::vector<wxString>{"/maps/a.asc", "/maps/c.asc"}), Rows());
  EXPECT_EQ(kListedNoneSelected, Buttons());
  EXPECT_TRUE(Modified());
  // Without a selection "Remove layer" does nothing.
  Unmodify();
  Click(Find<wxButton>("ID_BTN_REMOVE_INPUT"));
  EXPECT_EQ(2u, BatchPaths().size());
  EXPECT_FALSE(Modified());

  // Emptying the list (its question answered with "Remove all") is a change
  // the save prompt must know of.
  Click(Find<wxButton>("ID_BTN_REMOVE_ALL_INPUT"));
  EXPECT_TRUE(BatchPaths().empty());
  EXPECT_TRUE(Rows().empty());
  EXPECT_TRUE(Modified());
  EXPECT_EQ((std::vector<bool>{true, false, false, false, false, true}), Buttons());
  // An empty list has nothing to ask about.
  Unmodify();
  answers.boxes.clear();
  Click(Find<wxButton>("ID_BTN_REMOVE_ALL_INPUT"));
  EXPECT_FALSE(Modified());
  EXPECT_TRUE(answers.boxes.empty());
}

// "Remove all layers" asks first, as an import into the list does: "Remove
// all" empties the list, "Cancel" (or closing the question) leaves it as it
// was and the document unmarked.
TEST_F(InputsPanel, RemoveAllAsksBeforeEmptyingTheList) {
  const std::vector<std::wstring> two = {L"/maps/a.asc", L"/maps/b.asc"};
  struct Case {
    int answer;
    std::vector<std::wstring> after;
    bool modified;
  };
  const Case cases[] = {
      {wxID_CANCEL, two, false},
      {wxID_OK, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    Model().GetBatch()->Clear();
    Layers({Layer(kAscii, two[0], 10, 12, 30), Layer(kAscii, two[1], 10, 12, 30)});
    answers.boxes.clear();
    std::vector<wxString> labels;
    answers.box = [&](wxDialog* d) {
      if (auto* ask = dynamic_cast<wxMessageDialog*>(d)) labels = {ask->GetOKLabel(), ask->GetCancelLabel()};
      return c.answer;
    };
    Click(Find<wxButton>("ID_BTN_REMOVE_ALL_INPUT"));
    ASSERT_EQ(1u, answers.boxes.size());
    EXPECT_EQ("Message", answers.boxes[0].title);
    EXPECT_EQ("The batch list holds 2 layers. Remove them all from the list?", answers.boxes[0].message);
    EXPECT_EQ((std::vector<wxString>{"Remove all", "Cancel"}), labels);
    EXPECT_EQ(c.after, BatchPaths());
    EXPECT_EQ(std::vector<wxString>(c.after.begin(), c.after.end()), Rows());
    EXPECT_EQ(c.modified, Modified());
    answers.box = nullptr;  // it refers to this case's locals
  }
}

// The question as the user sees it, answered through the toolkit's own
// "Cancel": the list stays. The picture is written beside the test program.
TEST_F(InputsPanel, RemoveAllQuestionAsTheUserSeesIt) {
  Layers({Layer(kAscii, L"/maps/a.asc", 10, 12, 30)});
  bool shot = false;
  answers.box = [&shot](wxDialog* d) {
    d->CallAfter([d, &shot] {
      Settle();
      shot = TakeScreenshot("plx_gui_remove_all_question.png");
      using Respond = void (*)(void*, int);
      static auto respond = reinterpret_cast<Respond>(dlsym(RTLD_DEFAULT, "gtk_dialog_response"));
      constexpr int kGtkResponseCancel = -6;
      ASSERT_NE(nullptr, respond);
      respond(d->GetHandle(), kGtkResponseCancel);
    });
    return static_cast<int>(wxID_NONE);
  };
  Click(Find<wxButton>("ID_BTN_REMOVE_ALL_INPUT"));
  answers.box = nullptr;
  ASSERT_EQ(1u, answers.boxes.size());
  EXPECT_EQ("The batch list holds 1 layer. Remove it from the list?", answers.boxes[0].message);
  EXPECT_TRUE(shot);
  EXPECT_EQ(std::vector<std::wstring>{L"/maps/a.asc"}, BatchPaths());
  EXPECT_FALSE(Modified());
}

TEST_F(InputsPanel, ExportWritesOneLinePerLayerAndImportReadsThemBack) {
  Layers({Layer(kAscii, L"/maps/a.asc", 10, 12, 30), Layer(kRaw8, L"/maps/b.raw", 20, 22, 12.5),
          Layer(kRaw16, L"/maps/c.raw", 5, 6, 1)});
  const auto dir = FreshDir("batch");
  const auto file = dir / "three.kbt";
  AnswerFileDialog(file);
  Click(Find<wxButton>("ID_BTN_BATCH_SAVE"));
  EXPECT_EQ(
      "/maps/a.asc, 30.0000, 999, 10, 12, 1, 9999, IDF_ASCII\n"
      "/maps/b.raw, 12.5000, 99, 20, 22, 1, 127, IDF_8BIT\n"  // the 8-bit grid's own defaults
      "/maps/c.raw, 1.0000, 999, 5, 6, 1, 9999, IDF_16BIT\n",
      ReadFile(file));
  EXPECT_EQ(3u, Rows().size());  // the list is not touched
  EXPECT_FALSE(Modified());

  // Importing replaces the whole list (when asked to) and marks the document.
  std::ofstream(dir / "two.kbt") << "# two layers\n/new/x.asc, 30, 999, 4, 4, 1, 9999, IDF_ASCII\n\n"
                                    "/new/y.asc, 30, 999, 4, 4, 1, 9999, IDF_ASCII\n";
  answers.box = [](wxDialog*) { return wxID_YES; };
  AnswerFileDialog(dir / "two.kbt");
  Click(Find<wxButton>("ID_BTN_BATCH_LOAD"));
  EXPECT_EQ((std::vector<std::wstring>{L"/new/x.asc", L"/new/y.asc"}), BatchPaths());
  EXPECT_EQ((std::vector<wxString>{"/new/x.asc", "/new/y.asc"}), Rows());
  EXPECT_EQ(kListedNoneSelected, Buttons());
  EXPECT_TRUE(Modified());

  Unmodify();
  AnswerFileDialog(file);
  Click(Find<wxButton>("ID_BTN_BATCH_LOAD"));
  EXPECT_EQ((std::vector<std::wstring>{L"/maps/a.asc", L"/maps/b.raw", L"/maps/c.raw"}), BatchPaths());
  EXPECT_EQ(12.5, Model().GetBatch()->At(1)->GetCellSize());
  EXPECT_TRUE(Modified());

  // A cancelled dialog changes nothing.
  Unmodify();
  AnswerFileDialog({});
  Click(Find<wxButton>("ID_BTN_BATCH_LOAD"));
  Click(Find<wxButton>("ID_BTN_BATCH_SAVE"));
  EXPECT_EQ(3u, BatchPaths().size());
  EXPECT_FALSE(Modified());
}

// Layers added through the dialog keep their own nodata values through an
// export and an import: a GeoTIFF whose band declares one writes "x" (the
// file's value), one that declares none writes the value the user typed.
TEST_F(InputsPanel, ExportKeepsTheNodataValueTheUserTyped) {
  const auto dir = FreshDir("nodata");
  const auto tagged = dir / "tagged.tif", untagged = dir / "untagged.tif", file = dir / "layers.kbt";
  WriteGeoTiff(tagged, 0);
  WriteGeoTiff(untagged, std::nullopt);
  auto add = [&](const std::filesystem::path& tif, const wxString& nodata) {
    answers.other = [tif, nodata](wxDialog* d) -> int {
      if (auto* dialog = dynamic_cast<plx::CDLG_SelectInputLayer*>(d))
        return WhileShown(d, [dialog, nodata] {
          SelectRow(dialog->m_ListctrlDataType, 4);
          Click(wxWindow::FindWindowByName("ID_BTN_SELECT_DATASET", dialog));
          if (!nodata.empty()) dialog->m_Textctrl->SetValue(nodata);
          Click(dialog->m_Ok);
        });
      return ChoosePath(d, tif) ? wxID_OK : wxID_CANCEL;
    };
    Click(Find<wxButton>("ID_BTN_ADD_INPUT"));
  };
  add(tagged, "");
  add(untagged, "255");
  ASSERT_EQ(2, Model().GetBatch()->Count());
  SelectRow(list, 1);
  EXPECT_EQ("255", Details()[6]);
  SelectRow(list, 0);
  EXPECT_EQ("0", Details()[6]);

  AnswerFileDialog(file);
  Click(Find<wxButton>("ID_BTN_BATCH_SAVE"));
  EXPECT_EQ(tagged.string() + ", x, 999, x, x, 1, x, IDF_GeoTIFF\n" + untagged.string() +
                ", x, 999, x, x, 1, 255, IDF_GeoTIFF\n",
            ReadFile(file));
  Click(Find<wxButton>("ID_BTN_REMOVE_ALL_INPUT"));
  AnswerFileDialog(file);
  Click(Find<wxButton>("ID_BTN_BATCH_LOAD"));
  ASSERT_EQ(2, Model().GetBatch()->Count());
  EXPECT_EQ(0, Model().GetBatch()->At(0)->GetNoDataValue());
  EXPECT_EQ(255, Model().GetBatch()->At(1)->GetNoDataValue());
}

// Importing into a list that holds layers asks first: "Replace" puts the
// file's layers in place of the list, "Append" adds them after it (a layer
// listed already is refused, as Add refuses it), "Cancel" changes nothing.
// Into an empty list the file's layers come without a question.
TEST_F(InputsPanel, ImportIntoAListWithLayersAsksToReplaceOrAppend) {
  const auto file = FreshDir("ask") / "three.kbt";
  std::ofstream(file) << "/new/x.asc, 30, 999, 4, 4, 1, 9999, IDF_ASCII\n/new/y.asc, 30, 999, 4, 4, 1, 9999, IDF_ASCII\n"
                         "/maps/b.raw, 12.5, 99, 20, 22, 1, 127, IDF_8BIT\n";
  struct Case {
    int answer;
    std::vector<std::wstring> after;
    bool modified;
  };
  const Case cases[] = {
      {wxID_YES, {L"/new/x.asc", L"/new/y.asc", L"/maps/b.raw"}, true},
      {wxID_NO, {L"/maps/a.asc", L"/maps/b.raw", L"/new/x.asc", L"/new/y.asc"}, true},
      {wxID_CANCEL, {L"/maps/a.asc", L"/maps/b.raw"}, false},
  };
  for (const Case& c : cases) {
    Model().GetBatch()->Clear();
    Layers({Layer(kAscii, L"/maps/a.asc", 10, 12, 30), Layer(kRaw8, L"/maps/b.raw", 20, 22, 12.5)});
    answers.boxes.clear();
    std::vector<wxString> labels;
    answers.box = [&](wxDialog* d) {
      if (auto* ask = dynamic_cast<wxMessageDialog*>(d))
        labels = {ask->GetYesLabel(), ask->GetNoLabel(), ask->GetCancelLabel()};
      return c.answer;
    };
    AnswerFileDialog(file);
    Click(Find<wxButton>("ID_BTN_BATCH_LOAD"));
    SCOPED_TRACE(c.answer);
    ASSERT_EQ(1u, answers.boxes.size());
    EXPECT_EQ("Message", answers.boxes[0].title);
    EXPECT_EQ("The batch list holds 2 layers. Replace them with the 3 layers of " + file.string() +
                  ", or append those to the list?",
              answers.boxes[0].message);
    EXPECT_EQ((std::vector<wxString>{"Replace", "Append", "Cancel"}), labels);
    EXPECT_EQ(c.after, BatchPaths());
    EXPECT_EQ(std::vector<wxString>(c.after.begin(), c.after.end()), Rows());
    EXPECT_EQ(c.modified, Modified());
  }

  // "Remove all layers" asks too: answered with "Remove all".
  answers.box = nullptr;
  Click(Find<wxButton>("ID_BTN_REMOVE_ALL_INPUT"));
  answers.boxes.clear();
  AnswerFileDialog(file);
  Click(Find<wxButton>("ID_BTN_BATCH_LOAD"));
  EXPECT_TRUE(answers.boxes.empty());
  EXPECT_EQ((std::vector<std::wstring>{L"/new/x.asc", L"/new/y.asc", L"/maps/b.raw"}), BatchPaths());
}

namespace {

// Gives the GeoTIFF a geographic coordinate system (degrees), or cells that
// are not north-up.
void MakeGeographic(const std::filesystem::path& path) {
  OGRSpatialReferenceH srs = OSRNewSpatialReference(nullptr);
  ASSERT_EQ(OGRERR_NONE, OSRImportFromEPSG(srs, 4326));
  char* wkt = nullptr;
  OSRExportToWkt(srs, &wkt);
  GDALDatasetH ds = GDALOpen(path.c_str(), GA_Update);
  ASSERT_NE(nullptr, ds);
  EXPECT_EQ(CE_None, GDALSetProjection(ds, wkt));
  GDALClose(ds);
  CPLFree(wkt);
  OSRDestroySpatialReference(srs);
}

void MakeRotated(const std::filesystem::path& path) {
  GDALDatasetH ds = GDALOpen(path.c_str(), GA_Update);
  ASSERT_NE(nullptr, ds);
  double gt[6] = {500000.0, 10.0, 2.0, 4000000.0, 2.0, -10.0};
  EXPECT_EQ(CE_None, GDALSetGeoTransform(ds, gt));
  GDALClose(ds);
}

}  // namespace

// A layer a run would refuse is marked in the list (the warning picture, its
// text in red) and, when selected, says why under the list; a layer a run
// reads is listed plainly and says nothing. The reasons are the ones the add
// dialog gives.
TEST_F(InputsPanel, LayersARunWouldRefuseAreMarkedWithTheReason) {
  const auto dir = FreshDir("refused");
  const auto good = dir / "good.tif", degrees = dir / "degrees.tif", rotated = dir / "rotated.tif",
             grid = dir / "grid.asc";
  for (const auto& tif : {good, degrees, rotated}) WriteGeoTiff(tif, std::nullopt);
  MakeGeographic(degrees);
  MakeRotated(rotated);
  std::ofstream(grid) << "1 2 3\n4 5 6\n";
  struct Case {
    std::shared_ptr<plx::ILayer_INFO<int>> layer;
    const char* reason;  // a part of the reason shown; none: not refused
  };
  const Case cases[] = {
      {Layer(kGeoTiff, good.wstring(), 3, 4, 10), nullptr},
      {Layer(kGeoTiff, degrees.wstring(), 3, 4, 10), "its cells are measured in degrees, not metres"},
      {Layer(kGeoTiff, rotated.wstring(), 3, 4, 10), "is rotated or sheared"},
      {Layer(kGeoTiff, (dir / "gone.tif").wstring(), 3, 4, 10), "File does not exist: "},
      {Layer(kAscii, grid.wstring(), 2, 3, 30), nullptr},
      {Layer(kAscii, (dir / "rows.asc").wstring(), 0, 3, 30), "Invalid number of rows: 0"},
  };
  std::ofstream(dir / "rows.asc") << "1 2 3\n";
  std::vector<std::shared_ptr<plx::ILayer_INFO<int>>> layers;
  for (const Case& c : cases) layers.push_back(c.layer);
  Layers(layers);
  auto* reason = Find<wxTextCtrl>("ID_TXT_LAYER_REFUSAL");
  for (long row = 0; row < static_cast<long>(std::size(cases)); ++row) {
    const Case& c = cases[row];
    SCOPED_TRACE(wxString(c.layer->GetNameExternal()).utf8_string());
    wxListItem item;
    item.SetId(row);
    item.SetMask(wxLIST_MASK_IMAGE);
    ASSERT_TRUE(list->GetItem(item));
    EXPECT_EQ(c.reason ? 0 : -1, item.GetImage());
    EXPECT_EQ(c.reason != nullptr, list->GetItemTextColour(row) == reason->GetForegroundColour());
    SelectRow(list, row);
    EXPECT_EQ(c.reason != nullptr, reason->IsShown());
    if (c.reason == nullptr) continue;
    const wxString shown = reason->GetValue();
    EXPECT_TRUE(shown.StartsWith("This layer cannot be analysed:\n")) << shown;
    EXPECT_TRUE(shown.Contains(c.reason)) << shown;
    // Within the page's width: nothing to scroll sideways for.
    auto* page = reason->GetParent();
    EXPECT_LE(page->ScreenToClient(reason->GetScreenRect().GetTopRight()).x, page->GetClientSize().x);
  }
  SelectRow(list, 0);
  EXPECT_FALSE(reason->IsShown());
}

TEST_F(InputsPanel, ImportOfAFileWithoutAValidLineKeepsTheList) {
  Layers({Layer(kAscii, L"/maps/a.asc", 10, 12, 30)});
  const auto file = FreshDir("bad") / "nothing.kbt";
  std::ofstream(file) << "not, a, line\n/x.asc, 30, 999, 4, 4, 1, 9999, IDF_UNKNOWN\n";
  AnswerFileDialog(file);
  Click(Find<wxButton>("ID_BTN_BATCH_LOAD"));
  EXPECT_EQ(std::vector<std::wstring>{L"/maps/a.asc"}, BatchPaths());
  EXPECT_EQ(std::vector<wxString>{"/maps/a.asc"}, Rows());
  EXPECT_FALSE(Modified());
  EXPECT_TRUE(Log().Contains("Unsupported input grid type in line: /x.asc, 30, 999, 4, 4, 1, 9999, IDF_UNKNOWN"));
  EXPECT_TRUE(Log().Contains("No input layer could be read from the batch file " + file.string() +
                             "; the batch list is left as it was."));
}

TEST_F(InputsPanel, ExportWithoutAFileNameWritesNothing) {
  Layers({Layer(kAscii, L"/maps/a.asc", 10, 12, 30)});
  // OK on a save dialog left without a name.
  answers.other = [](wxDialog*) { return static_cast<int>(wxID_OK); };
  Click(Find<wxButton>("ID_BTN_BATCH_SAVE"));
  EXPECT_TRUE(Log().Contains("Empty batch file name. Select a name and try saving again."));
  ASSERT_FALSE(Dialogs().seen.empty());
  EXPECT_EQ("Pick a target batch file", Dialogs().seen.back().title);
  EXPECT_TRUE(Dialogs().seen.back().style & wxFD_OVERWRITE_PROMPT);
}

// A table of each kind the pickers take, in a fresh folder: a class
// descriptor table, and a square table of weights from 0 to 1, which every
// square table's rule takes (edge depths, contrasts, similarities).
std::wstring TableOfKind(const std::filesystem::path& dir, const char* picker) {
  const bool descriptors = std::string(picker) == "ID_PICK_FILE_CLASS_DESCRIPTORS";
  const std::filesystem::path path = dir / (wxString(picker).Lower().ToStdString() + (descriptors ? ".kcd" : ".ksq"));
  std::ofstream(path) << (descriptors ? "ID, Name, Enabled, IsBackground\r\n1, Field, true, false\r\n"
                                      : "KSQ_TABLE\r\nCLASS_LIST_NUMERIC(1, 2)\r\n0, 0.5\r\n0.5, 0\r\n");
  return path.wstring();
}

TEST_F(InputsPanel, TablePickersStoreTheirPathAndXEmptiesIt) {
  const auto dir = FreshDir("tables");
  const struct {
    const char* picker;
    const char* clear;
    std::int32_t text;
  } tables[] = {
      {"ID_PICK_FILE_CLASS_DESCRIPTORS", "ID_BTN_CLEAR_CLASS_DESCRIPTORS_TABLE",
       plx::text::pclTABLE_PATH_CLASS_DESCRIPTORS},
      {"ID_PICK_FILE_EDGE_DEPTH", "ID_BTN_CLEAR_EDGE_DEPTH_TABLE", plx::text::pclTABLE_PATH_EDGE_DEPTH},
      {"ID_PICK_FILE_EDGE_CONTRAST", "ID_BTN_CLEAR_EDGE_CONTRAST_TABLE", plx::text::pclTABLE_PATH_EDGE_CONTRAST},
      {"ID_PICK_FILE_SIMILARITY", "ID_BTN_CLEAR_SIMILARITY_TABLE", plx::text::pclTABLE_PATH_SIMILARITY},
  };
  for (const auto& t : tables) {
    SCOPED_TRACE(t.picker);
    auto* picker = Find<wxFilePickerCtrl>(t.picker);
    ASSERT_NE(nullptr, picker);
    const std::wstring path = TableOfKind(dir, t.picker);
    Unmodify();
    Pick(picker, path);
    EXPECT_EQ(path, Model().GetStringValue(t.text, 0));
    EXPECT_EQ(path, picker->GetPath());
    EXPECT_TRUE(Modified());
    Unmodify();
    Click(Find<wxButton>(t.clear));
    EXPECT_EQ(L"", Model().GetStringValue(t.text, 0));
    EXPECT_EQ("", picker->GetPath());
    EXPECT_TRUE(Modified());
  }
}

// Each table's Browse button opens a file dialog titled with the table it
// asks for and offering that table's files; cancelled, it leaves the table
// as it was.
TEST_F(InputsPanel, EachTablePickerTitlesItsFileDialog) {
  const auto dir = FreshDir("titled");
  const struct {
    const char* picker;
    const char* title;
    const char* pattern;
    std::int32_t text;
  } tables[] = {
      {"ID_PICK_FILE_CLASS_DESCRIPTORS", "Pick a class descriptors table", "*.kcd",
       plx::text::pclTABLE_PATH_CLASS_DESCRIPTORS},
      {"ID_PICK_FILE_EDGE_DEPTH", "Pick an edge depth table", "*.ksq", plx::text::pclTABLE_PATH_EDGE_DEPTH},
      {"ID_PICK_FILE_EDGE_CONTRAST", "Pick an edge contrast table", "*.ksq", plx::text::pclTABLE_PATH_EDGE_CONTRAST},
      {"ID_PICK_FILE_SIMILARITY", "Pick a similarity table", "*.ksq", plx::text::pclTABLE_PATH_SIMILARITY},
  };
  for (const auto& t : tables) {
    SCOPED_TRACE(t.picker);
    auto* picker = Find<wxFilePickerCtrl>(t.picker);
    ASSERT_NE(nullptr, picker);
    const std::wstring kept = TableOfKind(dir, t.picker);
    Pick(picker, kept);
    Unmodify();
    wxString wildcard;
    int shown = 0;
    answers.other = [&](wxDialog* d) -> int {
      ++shown;
      if (auto* files = dynamic_cast<wxFileDialog*>(d)) wildcard = files->GetWildcard();
      return wxID_CANCEL;
    };
    auto* browse = dynamic_cast<wxButton*>(picker->GetPickerCtrl());
    ASSERT_NE(nullptr, browse);
    Click(browse);
    ASSERT_EQ(1, shown);
    EXPECT_EQ(wxString(t.title), Dialogs().seen.back().title);
    EXPECT_EQ("wxFileDialog", Dialogs().seen.back().className);
    EXPECT_NE(wxNOT_FOUND, wildcard.Find(t.pattern)) << wildcard;
    EXPECT_EQ(kept, Model().GetStringValue(t.text, 0));
    EXPECT_FALSE(Modified());
  }
}

TEST_F(InputsPanel, FixedDepthSwitchesTheEdgeDepthTableOffAndEditsItsValue) {
  auto* use = Find<wxCheckBox>("ID_CHK_USE_FIXED_DEPTH_VALUE");
  auto* value = Find<wxTextCtrl>("ID_TXT_FIXED_DEPTH_VALUE");
  auto* change = Find<wxButton>("ID_BTN_FIXED_EDGE_DEPTH_CHANGE");
  auto* picker = Find<wxFilePickerCtrl>("ID_PICK_FILE_EDGE_DEPTH");
  EXPECT_FALSE(use->GetValue());
  EXPECT_EQ("Not set", value->GetValue());
  EXPECT_FALSE(value->IsEnabled());
  EXPECT_FALSE(change->IsEnabled());
  EXPECT_TRUE(picker->IsEnabled());

  Toggle(use);
  EXPECT_TRUE(Model().IsOptionSet(plx::option::pclEDGE_DEPTH_FIXED_USE, 0));
  EXPECT_TRUE(value->IsEnabled());
  EXPECT_TRUE(change->IsEnabled());
  EXPECT_FALSE(picker->IsEnabled());
  EXPECT_TRUE(Modified());

  // Each row: what the value was, what the dialog showed, what was typed,
  // what is stored afterwards, what the field shows, whether the document
  // changed and which message box appeared.
  const struct {
    double before;
    const char* shown;
    const char* typed;
    double after;
    const char* field;
    bool modified;
    const char* box;
  } edits[] = {
      {-1, "", "30", 30, "30.00", true, nullptr},
      {30, "30.00", "30", 30, "30.00", false, nullptr},             // the same number writes nothing
      {30.004, "30.00", "30.00", 30.004, "30.00", false, nullptr},  // untouched text keeps the exact value
      {30, "30.00", "", 30, "30.00", false, "Wrong entry for fixed Edge Depth value: please try again"},
      {30, "30.00", "-", 30, "30.00", false, "Wrong entry for fixed Edge Depth value: please try again"},
      // A depth is 0 or more, as the setting's rule says.
      {30, "30.00", "-2", 30, "30.00", false,
       "Wrong entry for fixed Edge Depth value: please try again\n\nThe fixed edge depth (pclEDGE_DEPTH_FIXED_VAL) "
       "must be a number of 0 or more; it is -2."},
      {30, "30.00", "0", 0, "0.00", true, nullptr},
      {-2, "", "", -2, "Not set", false, nullptr},  // an untouched empty text is no entry
  };
  for (const auto& e : edits) {
    SCOPED_TRACE(testing::Message() << e.before << " typed '" << e.typed << "'");
    Model().PutNumeric(plx::numeric::pclEDGE_DEPTH_FIXED_VAL, e.before);
    Inputs()->UpdateControlStates();
    Unmodify();
    answers.answers = {{"", "", e.typed, true}};
    answers.next = 0;
    answers.boxes.clear();
    Click(change);
    ASSERT_EQ(1u, answers.next);
    EXPECT_EQ("Change value ", answers.answers[0].title);
    EXPECT_EQ(e.shown, answers.answers[0].shown);
    EXPECT_EQ(e.after, Model().GetNumericValue(plx::numeric::pclEDGE_DEPTH_FIXED_VAL, 0));
    EXPECT_EQ(e.field, value->GetValue());
    EXPECT_EQ(e.modified, Modified());
    if (e.box != nullptr) {
      ASSERT_EQ(1u, answers.boxes.size());
      EXPECT_EQ(e.box, answers.boxes[0].message);
      EXPECT_EQ("Message", answers.boxes[0].title);
    } else {
      EXPECT_TRUE(answers.boxes.empty());
    }
  }

  Toggle(use);
  EXPECT_FALSE(Model().IsOptionSet(plx::option::pclEDGE_DEPTH_FIXED_USE, 0));
  EXPECT_TRUE(picker->IsEnabled());
  EXPECT_FALSE(change->IsEnabled());
}

// A table file the setting's declaration refuses (another kind, values
// outside the rule of what they mean) is not taken: a message box says why,
// naming the setting, the file and the line, and the table chosen before
// stays in the model and in the picker.
TEST_F(InputsPanel, ATableTheSettingRefusesIsNotTaken) {
  const auto dir = FreshDir("refusedtables");
  const auto write = [&dir](const char* name, const char* text) {
    std::ofstream(dir / name) << text;
    return (dir / name).wstring();
  };
  const std::wstring percent =
      write("percent.ksq", "KSQ_TABLE\r\nCLASS_LIST_NUMERIC(1, 2)\r\n0, 50\r\n50, 0\r\n");
  const std::wstring linear = write("linear.kln", "KLN_TABLE\r\nCLASS_LIST_NUMERIC(1, 2)\r\n0.5, 0.25\r\n");
  const std::wstring negative = write("negative.ksq", "KSQ_TABLE\r\nCLASS_LIST_NUMERIC(1, 2)\r\n0, -30\r\n-30, 0\r\n");
  const struct {
    const char* picker;
    std::int32_t text;
    std::wstring file;
    std::wstring box;
  } cases[] = {
      {"ID_PICK_FILE_EDGE_CONTRAST", plx::text::pclTABLE_PATH_EDGE_CONTRAST, percent,
       L"The edge contrast table (pclTABLE_PATH_EDGE_CONTRAST) holds 50 on line 3 of " + percent +
           L": each of its values must be a number from 0 to 1."},
      {"ID_PICK_FILE_EDGE_CONTRAST", plx::text::pclTABLE_PATH_EDGE_CONTRAST, linear,
       L"The edge contrast table (pclTABLE_PATH_EDGE_CONTRAST) must name a square class table (KSQ_TABLE, *.ksq); " +
           linear + L" is not one: its first line that is no comment does not begin with KSQ_TABLE."},
      {"ID_PICK_FILE_SIMILARITY", plx::text::pclTABLE_PATH_SIMILARITY, percent,
       L"The similarity table (pclTABLE_PATH_SIMILARITY) holds 50 on line 3 of " + percent +
           L": each of its values must be a number from 0 to 1."},
      {"ID_PICK_FILE_EDGE_DEPTH", plx::text::pclTABLE_PATH_EDGE_DEPTH, negative,
       L"The edge depth table (pclTABLE_PATH_EDGE_DEPTH) holds -30 on line 3 of " + negative +
           L": each of its values must be a number of 0 or more."},
      {"ID_PICK_FILE_CLASS_DESCRIPTORS", plx::text::pclTABLE_PATH_CLASS_DESCRIPTORS, percent,
       L"The class descriptors table (pclTABLE_PATH_CLASS_DESCRIPTORS) must name a class descriptor table (header ID, "
       L"Name, Enabled, IsBackground; *.kcd); " +
           percent + L" is not one: its first line that is no comment is not ID, Name, Enabled, IsBackground."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picker);
    auto* picker = Find<wxFilePickerCtrl>(c.picker);
    ASSERT_NE(nullptr, picker);
    const std::wstring kept = TableOfKind(dir, c.picker);
    Pick(picker, kept);
    ASSERT_EQ(kept, Model().GetStringValue(c.text, 0));
    Unmodify();
    answers.boxes.clear();
    Pick(picker, c.file);
    ASSERT_EQ(1u, answers.boxes.size());
    EXPECT_EQ(c.box, answers.boxes[0].message.ToStdWstring());
    EXPECT_EQ("Message", answers.boxes[0].title);
    EXPECT_EQ(kept, Model().GetStringValue(c.text, 0));
    EXPECT_EQ(kept, picker->GetPath().ToStdWstring());
    EXPECT_FALSE(Modified());
  }
}

}  // namespace
