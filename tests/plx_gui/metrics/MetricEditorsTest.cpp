// The editors of the parameters that metric pages show: the search radius
// (three aggregation pages), the threshold distance (class and landscape
// aggregation), the background / boundary edge share (class and landscape
// area and edge) and the maximum number of classes (diversity). Each is
// driven through its real dialog: caption, pre-filled text, accepted and
// refused entries with their messages, the hint it spreads and the labels
// that follow on the other pages.

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include "MetricTestSupport.h"
#include "model/CModel_CAT.h"
#include "core/IModel_CAT.h"
#include "model/PlxIds.h"
#include "plx_gui/CDLG_BackgroundProportion.h"
#include "plx_gui/CPLX_ViewCategorical.h"
#include "plx_gui/CPNL_ClassAggregation.h"
#include "files/CreateModel.h"

using namespace guitest;
using namespace metrictest;
using settingstest::Choose;
using settingstest::Click;
using settingstest::ValueDialog;
using settingstest::WhileShown;
namespace numeric = plx::numeric;

namespace {

const char kSearchError[] = "Wrong entry for Search radius: please try again";
const char kThresholdError[] = "Wrong entry for Threshold distance: please try again";
const char kClassesError[] = "Wrong entry for Maximum number of classes: please try again";
const char kNoClassCount[] =
    "Wrong entry for Maximum number of classes: please try again\n\nThe maximum number of classes "
    "(lMAX_CLASS_NUMBER) must be a whole number of 1 or more; it is 0.";

class MetricEditors : public MetricsTest {
 protected:
  wxString Label(const char* page, const char* name) const { return On<wxStaticText>(page, name)->GetLabel(); }
  // Answers the next change-value dialog with typed (OK) or Cancel.
  void Answer(const char* typed, bool ok = true) {
    answers.answers = {{"", "", typed, ok}};
    answers.next = 0;
    answers.boxes.clear();
  }
  const ValueDialog& Seen() const { return answers.answers.at(0); }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const auto& box : answers.boxes) {
      EXPECT_EQ("Message", box.title);
      texts.push_back(box.message.ToStdString());
    }
    return texts;
  }
};

TEST_F(MetricEditors, SearchRadiusFromAnyAggregationPageReachesAllThreeLabels) {
  const char* const pages[] = {"ID_CPNL_CLASS_AGGREGATION", "ID_CPNL_PATCH_AGGREGATION",
                               "ID_CPNL_LANDSCAPE_AGGREGATION"};
  double radius = 100;
  for (const char* page : pages) {
    SCOPED_TRACE(page);
    Model().PutNumeric(numeric::clTHRESHOLD_DISTANCE, 20);
    Reload();
    // Changed behind the labels' backs: hint 1 shows it on both threshold labels.
    Model().PutNumeric(numeric::clTHRESHOLD_DISTANCE, 30);
    Unmodify();
    radius += 50;
    Answer(std::to_string(static_cast<int>(radius)).c_str());
    Click(On<wxButton>(page, "ID_BTN_SEARCH_RADIUS_CHANGE"));
    ASSERT_EQ(1u, answers.next);
    EXPECT_EQ("Changing search radius", Seen().title);
    EXPECT_EQ(radius, Model().GetNumericValue(numeric::pclSEARCH_RADIUS, 0));
    EXPECT_TRUE(Modified());
    const wxString shown = wxString::Format("Search radius is %.2f.", radius);
    EXPECT_EQ(shown, Label("ID_CPNL_CLASS_AGGREGATION", "ID_LBL_SEARCH_RADIUS"));
    EXPECT_EQ(shown, Label("ID_CPNL_PATCH_AGGREGATION", "IDC_LBL_SEARCH_RADIUS"));
    EXPECT_EQ(shown, Label("ID_CPNL_LANDSCAPE_AGGREGATION", "ID_LBL_SEARCH_RADIUS"));
    EXPECT_EQ("Threshold distance is 30.00.", Label("ID_CPNL_CLASS_AGGREGATION", "IDC_STATIC"));
    EXPECT_EQ("Threshold distance is 30.00.", Label("ID_CPNL_LANDSCAPE_AGGREGATION", "IDC_STATIC"));
  }
}

TEST_F(MetricEditors, SearchRadiusTakesNumbersAndRefusesTheRest) {
  // Each row: the stored radius, what is typed (or cancelled), the text the
  // dialog showed, the radius afterwards, the label, whether the document
  // changed, and the message box shown.
  const struct {
    double before;
    const char* typed;
    bool ok;
    const char* shown;
    double after;
    const char* label;
    bool modified;
    const char* box;
  } cases[] = {
      {-1, "", true, "", -1, "Search radius is unknown.", false, kSearchError},
      {-1, "150", true, "", 150, "Search radius is 150.00.", true, nullptr},
      {150, "150", true, "150.00", 150, "Search radius is 150.00.", false, nullptr},
      {150, "150.00", true, "150.00", 150, "Search radius is 150.00.", false, nullptr},
      // An untouched text keeps the stored value, extra decimals and all.
      {100.004, "100.00", true, "100.00", 100.004, "Search radius is 100.00.", false, nullptr},
      {100.004, "100.01", true, "100.00", 100.01, "Search radius is 100.01.", true, nullptr},
      {150, "1,5", true, "150.00", 150, "Search radius is 150.00.", false, kSearchError},
      {150, "-", true, "150.00", 150, "Search radius is 150.00.", false, kSearchError},
      {150, "", true, "150.00", 150, "Search radius is 150.00.", false, kSearchError},
      {150, "-1", true, "150.00", -1, "Search radius is unknown.", true, nullptr},
      {-1, "0", true, "", 0, "Search radius is 0.00.", true, nullptr},
      {150, "99", false, "150.00", 150, "Search radius is 150.00.", false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.before << " typed '" << c.typed << "'");
    Model().PutNumeric(numeric::pclSEARCH_RADIUS, c.before);
    Reload();
    Unmodify();
    Answer(c.typed, c.ok);
    Click(On<wxButton>("ID_CPNL_CLASS_AGGREGATION", "ID_BTN_SEARCH_RADIUS_CHANGE"));
    ASSERT_EQ(1u, answers.next);
    EXPECT_EQ(c.shown, Seen().shown);
    EXPECT_EQ(c.after, Model().GetNumericValue(numeric::pclSEARCH_RADIUS, 0));
    EXPECT_EQ(c.label, Label("ID_CPNL_CLASS_AGGREGATION", "ID_LBL_SEARCH_RADIUS"));
    EXPECT_EQ(c.modified, Modified());
    EXPECT_EQ(c.box ? std::vector<std::string>{c.box} : std::vector<std::string>{}, Boxes());
  }
}

TEST_F(MetricEditors, ThresholdDistanceRefreshesTheThresholdLabelsOnly) {
  for (const char* page : {"ID_CPNL_CLASS_AGGREGATION", "ID_CPNL_LANDSCAPE_AGGREGATION"}) {
    SCOPED_TRACE(page);
    Model().PutNumeric(numeric::pclSEARCH_RADIUS, -1);
    Model().PutNumeric(numeric::clTHRESHOLD_DISTANCE, -1);
    Reload();
    Model().PutNumeric(numeric::pclSEARCH_RADIUS, 500);  // behind the labels' backs
    Unmodify();

    // An empty text is no distance, even the one the dialog opened with.
    Answer("");
    Click(On<wxButton>(page, "ID_BTN_THRESHOLD_CHANGE"));
    EXPECT_EQ("Changing threshold distance", Seen().title);
    EXPECT_EQ("", Seen().shown);
    EXPECT_EQ(std::vector<std::string>{kThresholdError}, Boxes());
    EXPECT_FALSE(Modified());

    Answer("75");
    Click(On<wxButton>(page, "ID_BTN_THRESHOLD_CHANGE"));
    EXPECT_EQ(75, Model().GetNumericValue(numeric::clTHRESHOLD_DISTANCE, 0));
    EXPECT_EQ("Threshold distance is 75.00.", Label("ID_CPNL_CLASS_AGGREGATION", "IDC_STATIC"));
    EXPECT_EQ("Threshold distance is 75.00.", Label("ID_CPNL_LANDSCAPE_AGGREGATION", "IDC_STATIC"));
    for (const auto& [p, name] : {std::pair{"ID_CPNL_CLASS_AGGREGATION", "ID_LBL_SEARCH_RADIUS"},
                                  {"ID_CPNL_PATCH_AGGREGATION", "IDC_LBL_SEARCH_RADIUS"},
                                  {"ID_CPNL_LANDSCAPE_AGGREGATION", "ID_LBL_SEARCH_RADIUS"}})
      EXPECT_EQ("Search radius is unknown.", Label(p, name)) << p;

    // Untouched, a stored value with more decimals than shown stays as it is.
    Model().PutNumeric(numeric::clTHRESHOLD_DISTANCE, 75.126);
    Unmodify();
    Answer("75.13");
    Click(On<wxButton>(page, "ID_BTN_THRESHOLD_CHANGE"));
    EXPECT_EQ("75.13", Seen().shown);
    EXPECT_EQ(75.126, Model().GetNumericValue(numeric::clTHRESHOLD_DISTANCE, 0));
    EXPECT_FALSE(Modified());

    Answer("abc");  // refused by the field: the dialog stays until cancelled
    Click(On<wxButton>(page, "ID_BTN_THRESHOLD_CHANGE"));
    EXPECT_EQ(75.126, Model().GetNumericValue(numeric::clTHRESHOLD_DISTANCE, 0));
  }
}

TEST_F(MetricEditors, BackgroundEdgeShareIsShownAndChangedOnBothAreaEdgePages) {
  const char* const pages[] = {"ID_CPNL_CLASS_AREA_EDGE", "ID_CPNL_LANDSCAPE_AREA_EDGE"};
  const auto labels = [&](const wxString& text) {
    for (const char* page : pages) {
      const std::vector<wxWindow*> named = AllNamed(Page(page), "wxID_STATIC");
      ASSERT_FALSE(named.empty());
      EXPECT_EQ(text, named.front()->GetLabel()) << page;
    }
  };
  const struct {
    int share;
    const char* label;
  } shown[] = {{0, "Do not count any background / boundary interface as edge."},
               {100, "Count all background / boundary interface as edge."},
               {37, "Count only 37% background / boundary interface as edge."},
               {1, "Count only 1% background / boundary interface as edge."},
               {99, "Count only 99% background / boundary interface as edge."},
               {150, "Count only 150% background / boundary interface as edge."}};
  for (const auto& s : shown) {
    SCOPED_TRACE(s.share);
    Model().PutNumericInt(numeric::clBGND_PART_EDGE_VAL, s.share);
    Reload();
    labels(s.label);
  }

  // The dialog opens on the stored share and its choice is written on OK.
  struct Seen {
    wxString title;
    bool none = false, all = false, part = false;
    int spin = -1;
  };
  const auto answer = [&](Seen* seen, wxRadioButton* CDLG_BackgroundProportionBASE::*choice, bool ok) {
    answers.other = [seen, choice, ok](wxDialog* d) {
      auto* dialog = dynamic_cast<plx::CDLG_BackgroundProportion*>(d);
      EXPECT_NE(nullptr, dialog);
      return WhileShown(d, [dialog, seen, choice, ok] {
        seen->title = dialog->GetTitle();
        seen->none = dialog->m_RadBgndNoEdge->GetValue();
        seen->all = dialog->m_RadBgndAllEdge->GetValue();
        seen->part = dialog->m_RadBgndPartEdge->GetValue();
        seen->spin = dialog->m_SpinBgndPartEdgeVal->GetValue();
        if (choice != nullptr) Choose(dialog->*choice);
        Click(dialog->FindWindow(ok ? wxID_OK : wxID_CANCEL));
      });
    };
  };
  for (const char* page : pages) {
    SCOPED_TRACE(page);
    Model().PutNumericInt(numeric::clBGND_PART_EDGE_VAL, 37);
    Model().SetMetricSelected(10106, true);  // cTE: the check boxes keep their states
    Reload();
    Unmodify();
    Seen seen;
    answer(&seen, &CDLG_BackgroundProportionBASE::m_RadBgndAllEdge, true);
    Click(On<wxButton>(page, "ID_BTN_BK_BG_EDGE_CHANGE"));
    EXPECT_EQ("Background / boundary edge proportion", seen.title);
    EXPECT_TRUE(seen.part);
    EXPECT_EQ(37, seen.spin);
    EXPECT_EQ(100, Model().GetNumericIntValue(numeric::clBGND_PART_EDGE_VAL, 0));
    labels("Count all background / boundary interface as edge.");
    EXPECT_TRUE(On<wxCheckBox>("ID_CPNL_CLASS_AREA_EDGE", "IDC_CHECK_EDGE")->GetValue());
    EXPECT_TRUE(Modified());

    // OK on the same share writes it again: nothing changes, yet every page
    // that shows it is refreshed (the analysis page reloads as well).
    Model().PutOption(plx::option::AUTO_SAVE_RESULTS, true);
    Unmodify();
    answer(&seen, nullptr, true);
    Click(On<wxButton>(page, "ID_BTN_BK_BG_EDGE_CHANGE"));
    EXPECT_TRUE(seen.all);
    EXPECT_EQ(100, Model().GetNumericIntValue(numeric::clBGND_PART_EDGE_VAL, 0));
    EXPECT_FALSE(Modified());
    EXPECT_TRUE(settingstest::Find<wxCheckBox>("ID_CHK_SAVE_AUTOMATIC")->GetValue());
    Model().PutOption(plx::option::AUTO_SAVE_RESULTS, false);

    // Cancelled, nothing is written and no label is refreshed.
    Model().PutNumericInt(numeric::clBGND_PART_EDGE_VAL, 0);
    answer(&seen, &CDLG_BackgroundProportionBASE::m_RadBgndPartEdge, false);
    Click(On<wxButton>(page, "ID_BTN_BK_BG_EDGE_CHANGE"));
    EXPECT_TRUE(seen.none);
    EXPECT_EQ(0, Model().GetNumericIntValue(numeric::clBGND_PART_EDGE_VAL, 0));
    labels("Count all background / boundary interface as edge.");
    Model().SetMetricSelected(10106, false);
  }
}

TEST_F(MetricEditors, MaximumNumberOfClassesTakesWholeNumbersAndRefreshesItsPage) {
  const struct {
    int before;
    const char* typed;
    bool ok;
    const char* shown;
    int after;
    bool modified;
    const char* box;
  } cases[] = {
      {-1, "12", true, "", 12, true, nullptr},           {12, "12", true, "12", 12, false, nullptr},
      {12, "15", true, "12", 15, true, nullptr},         {15, "+16", true, "15", 16, true, nullptr},
      {16, "1.5", true, "16", 16, false, kClassesError}, {16, "1e3", true, "16", 16, false, kClassesError},
      {16, "", true, "16", 16, false, kClassesError},    {16, "99999999999", true, "16", 16, false, kClassesError},
      {-1, "", true, "", -1, false, kClassesError},      {16, "-3", true, "16", -3, true, nullptr},
      {16, "40", false, "16", 16, false, nullptr},       {0, "7", true, "0", 7, true, nullptr},
      // No class at all is no count of classes: the setting's rule refuses it.
      {7, "0", true, "7", 7, false, kNoClassCount},
  };
  const char* page = "ID_CPNL_LANDSCAPE_DIVERSITY";
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.before << " typed '" << c.typed << "'");
    Model().PutNumericInt(numeric::lMAX_CLASS_NUMBER, c.before);
    Reload();
    // Selected behind the pages' backs: a change reloads this page alone.
    Model().SetMetricSelected(10365, true);  // lPR on this page
    Model().SetMetricSelected(10369, false);
    Model().SetMetricSelected(10356, true);  // lCONTAG on the aggregation page
    Unmodify();
    Answer(c.typed, c.ok);
    Click(On<wxButton>(page, "ID_BTN_MAX_CLASS_NUMBER_CHANGE"));
    ASSERT_EQ(1u, answers.next);
    EXPECT_EQ("Changing maximum number of classes", Seen().title);
    EXPECT_EQ(c.shown, Seen().shown);
    EXPECT_EQ(c.after, Model().GetNumericIntValue(numeric::lMAX_CLASS_NUMBER, 0));
    EXPECT_EQ(c.modified, Modified());
    EXPECT_EQ(c.box ? std::vector<std::string>{c.box} : std::vector<std::string>{}, Boxes());
    const wxString label = c.after < 0 ? wxString("The maximum number of classes is unknown.")
                                       : wxString::Format("The maximum number of classes is %d.", c.after);
    EXPECT_EQ(label, Label(page, "IDC_STATIC_NCLASSES"));
    EXPECT_EQ(c.modified, On<wxCheckBox>(page, "IDC_CHECK_PRICH")->GetValue());
    EXPECT_FALSE(On<wxCheckBox>("ID_CPNL_LANDSCAPE_AGGREGATION", "IDC_CHECK_CONTAG")->GetValue());
    Model().SetMetricSelected(10365, false);
    Model().SetMetricSelected(10356, false);
  }
}

TEST_F(MetricEditors, ALongerLabelPushesItsButtonAside) {
  // Longer texts than the pages start with: each label still shows whole and
  // its "..." button stands beside it, not over it.
  Model().PutNumeric(numeric::pclSEARCH_RADIUS, 1234567890.25);
  Model().PutNumeric(numeric::clTHRESHOLD_DISTANCE, 987654321.5);
  Model().PutNumericInt(numeric::lMAX_CLASS_NUMBER, 2000000000);
  Reload();
  const struct {
    const char* page;
    const char* label;
    const char* button;
  } rows[] = {{"ID_CPNL_CLASS_AGGREGATION", "ID_LBL_SEARCH_RADIUS", "ID_BTN_SEARCH_RADIUS_CHANGE"},
              {"ID_CPNL_CLASS_AGGREGATION", "IDC_STATIC", "ID_BTN_THRESHOLD_CHANGE"},
              {"ID_CPNL_PATCH_AGGREGATION", "IDC_LBL_SEARCH_RADIUS", "ID_BTN_SEARCH_RADIUS_CHANGE"},
              {"ID_CPNL_LANDSCAPE_DIVERSITY", "IDC_STATIC_NCLASSES", "ID_BTN_MAX_CLASS_NUMBER_CHANGE"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.page << " " << r.label);
    auto* label = On<wxStaticText>(r.page, r.label);
    EXPECT_GE(label->GetSize().x, label->GetBestSize().x);
    EXPECT_LE(label->GetRect().GetRight(), On<wxButton>(r.page, r.button)->GetRect().GetLeft());
  }
  EXPECT_EQ("Search radius is 1234567890.25.", Label("ID_CPNL_PATCH_AGGREGATION", "IDC_LBL_SEARCH_RADIUS"));
}

TEST_F(MetricEditors, APageNeverReloadedWritesItsEditsAndLeavesTheLabelsAlone) {
  // A page that no reload has reached knows no root to spread a change to.
  auto model = plx::CreateModel(1);
  auto* holder = new wxFrame(nullptr, wxID_ANY, "aggregation", wxDefaultPosition, wxSize(900, 600));
  auto* page = new plx::CPNL_ClassAggregation();
  page->SetModel(model);
  page->Create(holder, 10257, wxDefaultPosition, wxDefaultSize, wxBORDER_SUNKEN);
  holder->Show();
  Settle();
  Answer("150");
  Click(page->m_BtnSearchRadiusChange);
  EXPECT_EQ(150, model->GetNumericValue(numeric::pclSEARCH_RADIUS, 0));
  EXPECT_EQ("Search radius is unknown.", page->m_LblSearchRadius->GetLabel());
  page->UpdateFromModel(nullptr, plx::UPDATE_HINT_ALL);
  EXPECT_EQ("Search radius is 150.00.", page->m_LblSearchRadius->GetLabel());
  holder->Destroy();
  Settle();
}

}  // namespace
