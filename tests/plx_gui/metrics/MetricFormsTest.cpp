// The seventeen metric pages as their notebooks create them, before any
// model is shown on them: every check box unchecked, the number of boxes
// and their window names, the static event tables, and a table of samples
// from every page (names, ids, labels, hidden and disabled controls, box
// titles, tooltips) with each irregular one the pages have kept.

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "MetricTestSupport.h"
#include "model/CModel_CAT.h"
#include "plx_gui/CPLX_NotebookCell.h"
#include "plx_gui/CPLX_NotebookClass.h"
#include "plx_gui/CPLX_NotebookLandscapeCategorical.h"
#include "plx_gui/CPLX_NotebookPatch.h"
#include "plx_gui/forms/CPNL_CellConnectednessBASE.h"
#include "plx_gui/forms/CPNL_ClassAggregationBASE.h"
#include "plx_gui/forms/CPNL_ClassAreaEdgeBASE.h"
#include "plx_gui/forms/CPNL_ClassContrastBASE.h"
#include "plx_gui/forms/CPNL_ClassCoreAreaBASE.h"
#include "plx_gui/forms/CPNL_ClassShapeBASE.h"
#include "plx_gui/forms/CPNL_LandscapeAggregationBASE.h"
#include "plx_gui/forms/CPNL_LandscapeAreaEdgeBASE.h"
#include "plx_gui/forms/CPNL_LandscapeContrastBASE.h"
#include "plx_gui/forms/CPNL_LandscapeCoreAreaBASE.h"
#include "plx_gui/forms/CPNL_LandscapeDiversityBASE.h"
#include "plx_gui/forms/CPNL_LandscapeShapeBASE.h"
#include "plx_gui/forms/CPNL_PatchAggregationBASE.h"
#include "plx_gui/forms/CPNL_PatchAreaEdgeBASE.h"
#include "plx_gui/forms/CPNL_PatchContrastBASE.h"
#include "plx_gui/forms/CPNL_PatchCoreAreaBASE.h"
#include "plx_gui/forms/CPNL_PatchShapeBASE.h"
#include "files/CreateModel.h"

using namespace guitest;
using namespace metrictest;
using settingstest::Find;

namespace {

// The four level notebooks made as the view makes them (model first, then
// the window), in a frame of their own, with no reload: the pages show what
// their creation gives them.
class MetricForms : public ShellTest {
 protected:
  // The base fixture is set up first and taken down last, so everything made here exists only
  // while the base set-up is in force.
  void SetUp() override {
    ShellTest::SetUp();
    // The frame has no parent, so no other window deletes it. TearDown has to destroy it, and the
    // notebooks and pages below it go with it.
    holder = new wxFrame(nullptr, wxID_ANY, "metric pages", wxDefaultPosition, wxSize(1200, 900));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    holder->SetSizer(sizer);
    model = plx::CreateModel(1);
    // The first string of each pair becomes the key in levels and has to equal the level text that
    // Pages() gives for its pages. The notebooks are only default constructed here: they have no
    // window and no owner until Create gives them a parent.
    const std::pair<const char*, CPLX_SettingsNotebook*> notebooks[] = {
        {"Cell metrics", new CPLX_NotebookCell()},
        {"Patch metrics", new CPLX_NotebookPatch()},
        {"Class metrics", new CPLX_NotebookClass()},
        {"Landscape metrics", new CPLX_NotebookLandscapeCategorical()}};
    for (const auto& [level, notebook] : notebooks) {
      notebook->SetModel(model);
      // From this call on the frame owns the notebook as its child window, which is why the
      // fixture keeps plain pointers and deletes none of them itself.
      notebook->Create(holder, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNB_TOP);
      // The equal proportion of 1 lets the four notebooks share the height of the frame, so none
      // of them is squeezed out by the one before it.
      sizer->Add(notebook, 1, wxEXPAND);
      levels[level] = notebook;
    }
    holder->Show();
    Settle();
  }
  void TearDown() override {
    // Destroying a frame does not delete it at once: wxWidgets queues it until pending events are
    // done. Settling comes before the base teardown so that the windows do not linger into it.
    holder->Destroy();
    Settle();
    ShellTest::TearDown();
  }
  // Looks the page up by its window name anywhere below the frame, without going through its
  // notebook. This lets the first test compare the result with the page found by tab position.
  wxWindow* PageOf(const PageList& page) { return Find<wxWindow>(page.name, holder); }

  wxFrame* holder = nullptr;
  // Being a member, the model lives until the fixture object is destroyed, which is after TearDown
  // has disposed of the notebooks that were given it.
  std::shared_ptr<plx::IModel_CAT> model;
  // Keyed by level text. Indexing with a text that SetUp did not store would add a null notebook,
  // so a new level needs an entry in SetUp before Pages() may use it.
  std::map<std::string, CPLX_SettingsNotebook*> levels;
};

// Takes its argument by value, so the caller's list keeps its order. Duplicates are kept, so two
// sorted lists are equal only if each name occurs equally often in both.
std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

// Goes through Pages() once and checks two things together: that each page stands at its expected
// tab, and that its check boxes match the count and the bindings listed for it. The sums after the
// loop catch pages or boxes that the list does not know.
TEST_F(MetricForms, EveryPageStandsInItsNotebookWithItsBoxesAllUnchecked) {
  std::size_t total = 0;
  // Pages seen so far in each level. It serves as the running tab index inside the loop and as the
  // expected page count after it.
  std::map<std::string, int> tabs;
  for (const PageList& p : Pages()) {
    SCOPED_TRACE(p.name);
    CPLX_SettingsNotebook* notebook = levels[p.level];
    wxWindow* page = PageOf(p);
    ASSERT_NE(nullptr, page);
    // Tab order, title and id of the page.
    const int tab = tabs[p.level]++;
    // Has to stop the test on failure, because the calls below pass this index to the notebook,
    // which needs it in range.
    ASSERT_LT(static_cast<std::size_t>(tab), notebook->GetPageCount());
    // Ties the two lookups together: the window found by name must be the very one at this tab.
    EXPECT_EQ(page, notebook->GetPage(tab));
    EXPECT_EQ(p.title, notebook->GetPageText(tab));
    // -1 is what wxWidgets reports for a tab without an image.
    EXPECT_EQ(-1, notebook->GetPageImage(tab));
    EXPECT_EQ(p.id, page->GetId());
    // The two border checks go together: a patch page has no border and is not sunken, while pages
    // of the other levels are sunken.
    EXPECT_EQ(std::string(p.level) == "Patch metrics", page->HasFlag(wxBORDER_NONE));
    EXPECT_EQ(std::string(p.level) != "Patch metrics", page->HasFlag(wxBORDER_SUNKEN));
    // Only the cell page lets its command events go on to the notebook.
    EXPECT_EQ(std::string(p.level) != "Cell metrics", page->HasExtraStyle(wxWS_EX_BLOCK_EVENTS));

    const std::vector<wxCheckBox*> boxes = CheckBoxes(page);
    // The number in the list is compared with the real boxes and with the bindings. Both must
    // agree with it, so a box added to a page needs a new binding and a new count.
    EXPECT_EQ(p.boxes, boxes.size());
    EXPECT_EQ(p.boxes, p.bindings.size());
    total += boxes.size();
    std::vector<std::string> names;
    for (wxCheckBox* box : boxes) {
      // The value is checked without a reload from the model, so this is the state that creating
      // the page leaves. The name is printed because the trace gives only the page.
      EXPECT_FALSE(box->GetValue()) << box->GetName();
      names.push_back(box->GetName().ToStdString());
    }
    // Every check box is one of the page's bound boxes, each there once.
    std::vector<std::string> bound;
    for (const Bound& b : p.bindings) bound.push_back(b.box);
    // Creation order and binding order may differ, so both sides are sorted first. A box bound
    // twice, or two boxes sharing a name that is bound once, makes the lists differ.
    EXPECT_EQ(Sorted(bound), Sorted(names));
  }
  // The event tables expected further down add up to 75 check boxes on the patch pages, 109 on the
  // class pages and 116 on the landscape pages. The other 6 are on the cell page: the five check
  // box entries of its table and the hidden traversability box, id 10001, which has no entry
  // there.
  EXPECT_EQ(306u, total);
  // Finds a page that stands in a notebook but is missing from Pages(), which the loop above
  // cannot notice because it visits listed pages only.
  for (const auto& [level, count] : tabs) EXPECT_EQ(static_cast<std::size_t>(count), levels[level]->GetPageCount());
  // These fixed numbers do not depend on Pages(), so dropping a page from both the list and the
  // notebook still fails for these two levels.
  EXPECT_EQ(1u, levels["Cell metrics"]->GetPageCount());
  EXPECT_EQ(6u, levels["Landscape metrics"]->GetPageCount());
}

// Reads the labels that report a setting while no model has been shown, so the texts are the ones
// written at creation: mostly "unknown", and for the two area and edge pages the sentence for no
// edge counted.
TEST_F(MetricForms, ParameterLabelsShowTheirFirstTexts) {
  const struct {
    const char* page;
    const char* name;
    // The same text may have different ids on different pages: the search radius label is 10259 on
    // the class and landscape pages but 10412 on the patch page.
    int id;
    const char* label;
  } labels[] = {
      {"ID_CPNL_CLASS_AREA_EDGE", "wxID_STATIC", wxID_STATIC,
       "Do not count any background / boundary interface as edge."},
      {"ID_CPNL_LANDSCAPE_AREA_EDGE", "wxID_STATIC", wxID_STATIC,
       "Do not count any background / boundary interface as edge."},
      {"ID_CPNL_CLASS_AGGREGATION", "ID_LBL_SEARCH_RADIUS", 10259, "Search radius is unknown."},
      {"ID_CPNL_CLASS_AGGREGATION", "IDC_STATIC", 10352, "Threshold distance is unknown."},
      {"ID_CPNL_PATCH_AGGREGATION", "IDC_LBL_SEARCH_RADIUS", 10412, "Search radius is unknown."},
      {"ID_CPNL_LANDSCAPE_AGGREGATION", "ID_LBL_SEARCH_RADIUS", 10259, "Search radius is unknown."},
      {"ID_CPNL_LANDSCAPE_AGGREGATION", "IDC_STATIC", 10352, "Threshold distance is unknown."},
      {"ID_CPNL_LANDSCAPE_DIVERSITY", "IDC_STATIC_NCLASSES", 10228, "The maximum number of classes is unknown."},
  };
  for (const auto& l : labels) {
    SCOPED_TRACE(testing::Message() << l.page << " " << l.name);
    // The background label is the first of the page's two "wxID_STATIC" texts.
    const std::vector<wxWindow*> named = AllNamed(Find<wxWindow>(l.page, holder), l.name);
    // An empty list has no front, so this must end the test before the next line reads it.
    ASSERT_FALSE(named.empty());
    auto* text = dynamic_cast<wxStaticText*>(named.front());
    // The cast gives null if the first window of that name is something other than a static text,
    // such as a line, so the type is checked along with the name.
    ASSERT_NE(nullptr, text);
    EXPECT_EQ(l.id, text->GetId());
    EXPECT_EQ(l.label, text->GetLabel());
  }
}

// A control of a page: window name (the first of that name on the page),
// id, label, whether it shows and whether it is enabled.
struct Sample {
  const char* page;
  // Compared exactly, so a leading blank as in " IDC_CHECK_CIRCLE" or a space as in "Total Area"
  // is part of the name and must not be tidied away.
  const char* name;
  // Not a key: 10000 is a radio button on the cell page and a check box on the class contrast
  // page. That is why rows find their control by page and name and only then compare the id.
  int id;
  const char* label;
  // The two defaults let a row for an ordinary control end after its label. A row that gives only
  // false here describes a hidden control that is still enabled.
  bool shown = true;
  bool enabled = true;
};

// Each row is looked up in two steps, page first and control second, since many names and ids
// occur on several pages.
TEST_F(MetricForms, SamplesOfEveryPageCarryTheirNamesIdsAndLabels) {
  const Sample samples[] = {
      // Cell: the radio groups, the hidden traversability box and resistance controls.
      {"ID_CPNL_CELL_CONNECTEDNESS", "ID_SCROLLEDWINDOW", 10003, ""},
      {"ID_CPNL_CELL_CONNECTEDNESS", "ID_BTN_SELECT_ALL", 10342, "Select all"},
      {"ID_CPNL_CELL_CONNECTEDNESS", "ID_CHECK_CONDUCTANCE", 10002, "Conductance"},
      {"ID_CPNL_CELL_CONNECTEDNESS", "ID_RAD_PROBABILITY_TABLE", 10074, "Use source probability table"},
      {"ID_CPNL_CELL_CONNECTEDNESS", "ID_EDT_PROBABILITY_TABLE", 10104, ""},
      {"ID_CPNL_CELL_CONNECTEDNESS", "ID_BTN_PROBABILITY_TABLE", 10108, "..."},
      {"ID_CPNL_CELL_CONNECTEDNESS", "ID_RAD_PROBABILITY_GRID", 10110, "Use source probability grid"},
      {"ID_CPNL_CELL_CONNECTEDNESS", "ID_EDT_PROBABILITY_GRID", 10137, ""},
      {"ID_CPNL_CELL_CONNECTEDNESS", "ID_BTN_PROBABILITY_GRID", 10140, "..."},
      {"ID_CPNL_CELL_CONNECTEDNESS", "ID_RAD_PROBABILITY_NONE", 10000,
       "No source probabilities (all cells use prob = 1)"},
      {"ID_CPNL_CELL_CONNECTEDNESS", "ID_CHECK_TRAVERSABILITY", 10001, "Traversability", false, true},
      {"ID_CPNL_CELL_CONNECTEDNESS", "ID_CHECK_KERNEL_SIMILARITY_INDEX", 10004, "Kernel similarity index"},
      {"ID_CPNL_CELL_CONNECTEDNESS", "ID_CHECK_CONTRAST_WEIGHTED_EDGE_DENSITY_INDEX", 10013,
       "Kernel contrast-weighted edge density index"},
      {"ID_CPNL_CELL_CONNECTEDNESS", "ID_RAD_RESISTANCE_TABLE", 10006, "Resistance table", false, true},
      {"ID_CPNL_CELL_CONNECTEDNESS", "ID_EDT_RESISTANCE_GRID", 10010, "", false, true},
      {"ID_CPNL_CELL_CONNECTEDNESS", "ID_BTN_RESISTANCE_GRID", 10011, "...", false, true},
      // Patch pages: odd spacing, the leading blank, the contrast page's names.
      {"ID_CPNL_PATCH_AREA_EDGE", "ID_SCROLLEDWINDOW3", 10006, ""},
      {"ID_CPNL_PATCH_AREA_EDGE", "ID_BTN_DESELECT_ALL", 10054, "De-select all"},
      {"ID_CPNL_PATCH_AREA_EDGE", "IDC_CHECK_AREA", 10100, "Patch Area  (AREA)"},
      {"ID_CPNL_PATCH_AREA_EDGE", "IDC_CHECK_AREA_LPS", 10172, ""},
      {"ID_CPNL_PATCH_AREA_EDGE", "IDC_STATIC_CPS", 10232, "Percentile\n (CPS)"},
      {"ID_CPNL_PATCH_AREA_EDGE", "IDC_STATIC_CSD", 10231, "Standard\nDeviation\n(CSD)"},
      {"ID_CPNL_PATCH_SHAPE", "ID_SCROLLEDWINDOW4", 10007, ""},
      {"ID_CPNL_PATCH_SHAPE", " IDC_CHECK_CIRCLE", 10241, "Related Circumscribing Circle  (CIRCLE)"},
      {"ID_CPNL_PATCH_SHAPE", "IDC_CHECK_CIRCLE_CSD", 10264, ""},
      {"ID_CPNL_PATCH_SHAPE", "IDC_CHECK_CONTIG_LPS", 10315, ""},
      {"ID_CPNL_PATCH_SHAPE", "IDC_STATIC_CPS", 10245, "Percentile \n(CPS)"},
      {"ID_CPNL_PATCH_CORE_AREA", "IDC_CHECK_NCORE", 10366, "Number of Core Areas  (NCORE)"},
      {"ID_CPNL_PATCH_CORE_AREA", "IDC_STATIC_LPS", 10384, "Percentile\n(LPS)"},
      {"ID_CPNL_PATCH_CONTRAST", "ID_SCROLLEDWINDOW6", 10092, ""},
      {"ID_CPNL_PATCH_CONTRAST", "IDC_CHECK_EDGE", 10451, "Edge Contrast Index  (ECON)"},
      {"ID_CPNL_PATCH_CONTRAST", "IDC_CHECK_EDGECSD", 10453, ""},
      {"ID_CPNL_PATCH_CONTRAST", "IDC_CHECK_EDGELPS", 10464, ""},
      {"ID_CPNL_PATCH_AGGREGATION", "ID_SCROLLEDWINDOW7", 10478, ""},
      {"ID_CPNL_PATCH_AGGREGATION", " IDC_CHECK_ENN", 10431, "Euclidean Nearest-Neighbor Distance (ENN)"},
      {"ID_CPNL_PATCH_AGGREGATION", "IDC_CHECK_ENN_LSD", 10437, ""},
      {"ID_CPNL_PATCH_AGGREGATION", "IDC_CHECK_SIMI", 10414, "Similarity Index  (SIMI)"},
      {"ID_CPNL_PATCH_AGGREGATION", "IDC_STATIC_CPS", 10416, "Class Percentile\n (CPS)"},
      {"ID_CPNL_PATCH_AGGREGATION", "IDC_STATIC_LPS", 10418, "Landscape Percentile \n(LPS)"},
      {"ID_CPNL_PATCH_AGGREGATION", "ID_BTN_SEARCH_RADIUS_CHANGE", 10255, "..."},
      {"ID_CPNL_PATCH_AGGREGATION", "wxID_STATIC", wxID_STATIC, ""},
      // Class pages.
      {"ID_CPNL_CLASS_AREA_EDGE", "ID_SCROLLEDWINDOW", 10034, ""},
      {"ID_CPNL_CLASS_AREA_EDGE", "ID_BTN_INVERT_SELECTION", 10136, "Invert selection"},
      {"ID_CPNL_CLASS_AREA_EDGE", "Total Area", 10037, "Total Area  (CA/TA)"},
      {"ID_CPNL_CLASS_AREA_EDGE", "IDC_CHECK_PLAND", 10038, "Percentage of Landscape  (PLAND)"},
      {"ID_CPNL_CLASS_AREA_EDGE", "ID_BTN_BK_BG_EDGE_CHANGE", 10255, "..."},
      {"ID_CPNL_CLASS_AREA_EDGE", "ID_STATIC_PATCH", 10107, "Patch Area (AREA_?)"},
      {"ID_CPNL_CLASS_AREA_EDGE", "IDC_STATIC_AMN", 10117, "Area-Weighted\nMean (AM)"},
      {"ID_CPNL_CLASS_AREA_EDGE", "IDC_CHECK_GYRATE_AMN", 10119, ""},
      {"ID_CPNL_CLASS_AREA_EDGE", " IDC_STATIC_NOTE", 10133,
       "Radius of Gyration Area-Weighted Mean (GYRATE_AM) is equivalent to Correlation Length (CL) as used in the "
       "literature."},
      {"ID_CPNL_CLASS_SHAPE", "ID_SCROLLEDWINDOW15", 10487, ""},
      {"ID_CPNL_CLASS_SHAPE", " IDC_CHECK_PAFRAC", 10097, "Perimeter-Area Fractal Dimension  (PAFRAC)"},
      {"ID_CPNL_CLASS_SHAPE", " IDC_STATIC_CIRCLE", 10179, "Related Circumscribing Circle  (CIRCLE_?)"},
      {"ID_CPNL_CLASS_SHAPE", "IDC_STATIC_FRAC", 10153, "Fractal Dimension Index (FRAC_?)"},
      {"ID_CPNL_CLASS_SHAPE", "IDC_CHECK_PARA_AM", 10155, ""},
      {"ID_CPNL_CLASS_SHAPE", "IDC_CHECK_CONTIG_CV", 10192, ""},
      {"ID_CPNL_CLASS_CORE_AREA", " IDC_CHECK_CPLAND", 10196, "Core Area Percent of Landscape  (CPLAND)"},
      {"ID_CPNL_CLASS_CORE_AREA", "IDC_CHECK_DCORE_RA", 10215, ""},
      {"ID_CPNL_CLASS_CORE_AREA", "IDC_STATIC_CV", 10205, "Coefficient of\nVariation (CV)"},
      {"ID_CPNL_CLASS_CORE_AREA", " IDC_STATIC_NOTE", 10252,
       "Core Area Index Area-Weighted Mean (CAI_AM) is the same as Total Core Area Index (TCAI) as reported in "
       "Patchlens2.0."},
      {"ID_CPNL_CLASS_CONTRAST", "ID_SCROLLEDWINDOW11", 10483, ""},
      {"ID_CPNL_CLASS_CONTRAST", "ID_CHECK_TECI", 10000, "Total Edge Contrast Index  (TECI)"},
      {"ID_CPNL_CLASS_CONTRAST", "ID_STATICTEXT", 10001, "\n"},
      {"ID_CPNL_CLASS_CONTRAST", "wxID_STATIC", wxID_STATIC, "Edge Contrast Index (ECON_?)"},
      {"ID_CPNL_CLASS_CONTRAST", "IDC_STATIC_AM", 10325, "Area-Weighted\nMean (AM)"},
      {"ID_CPNL_CLASS_AGGREGATION", "ID_SCROLLEDWINDOW10", 10482, ""},
      {"ID_CPNL_CLASS_AGGREGATION", " IDC_STATIC_ENN", 10307, "Euclidean Nearest Neighbor Distance  (ENN_?)"},
      {"ID_CPNL_CLASS_AGGREGATION", "IDC_CHECK_NNE_MN", 10292, ""},
      {"ID_CPNL_CLASS_AGGREGATION", "IDC_STATIC_AMN", 10275, "Area-Weighted\nMean (AM)"},
      {"ID_CPNL_CLASS_AGGREGATION", "ID_CHECK_CONNECT", 10000, "Connectance Index  (CONNECT)"},
      {"ID_CPNL_CLASS_AGGREGATION", "ID_CHK_IJI", 10000, "Interspersion & Juxtaposition Index (IJI)"},
      {"ID_CPNL_CLASS_AGGREGATION", " IDC_CHECK_PLADJ", 10334, "Proportion of Like Adjacencies  (PLADJ)"},
      {"ID_CPNL_CLASS_AGGREGATION", "IDC_CHECK_AI", 10343, "Aggregation Index (AI)"},
      {"ID_CPNL_CLASS_AGGREGATION", "IDC_CHECK_CLUMPY", 10333, "Clumpiness (CLUMPY)"},
      {"ID_CPNL_CLASS_AGGREGATION", "IDC_CHECK_NLSI", 10041, "Normalized LSI (NLSI)"},
      {"ID_CPNL_CLASS_AGGREGATION", "ID_BTN_THRESHOLD_CHANGE", 10256, "..."},
      // Landscape pages.
      {"ID_CPNL_LANDSCAPE_AREA_EDGE", "Total Area", 10037, "Total Area  (CA/TA)"},
      {"ID_CPNL_LANDSCAPE_AREA_EDGE", "IDC_CHECK_ED", 10070, "Edge Density  (ED)"},
      {"ID_CPNL_LANDSCAPE_AREA_EDGE", "IDC_STATIC_GYRATE", 10109, "Radius of Gyration (GYRATE_?)"},
      {"ID_CPNL_LANDSCAPE_SHAPE", "IDC_STATIC_PARA", 10151, "Perimeter - Area Ratio  (PARA_?)"},
      {"ID_CPNL_LANDSCAPE_CORE_AREA", "ID_SCROLLEDWINDOW9", 10481, ""},
      {"ID_CPNL_LANDSCAPE_CORE_AREA", " IDC_CHECK_CPLAND", 10196, "Core Area Percent of Landscape  (CPLAND)", false,
       false},
      {"ID_CPNL_LANDSCAPE_CORE_AREA", "IDC_CHECK_TCA", 10195, "Total Core Area  (TCA)"},
      {"ID_CPNL_LANDSCAPE_CONTRAST", "IDC_CHECK_CWED", 10312, "Contrast-Weighted Edge Density  (CWED)"},
      {"ID_CPNL_LANDSCAPE_AGGREGATION", "IDC_CHECK_CONTAG", 10333, "Contagion  (CONTAG)"},
      {"ID_CPNL_LANDSCAPE_AGGREGATION", "ID_CHK_IJI", 10000, "Interspersion & Juxtaposition Index (IJI)"},
      {"ID_CPNL_LANDSCAPE_AGGREGATION", "IDC_STATIC_SIMI", 10305, "Similarity Index  (SIMI_?)"},
      {"ID_CPNL_LANDSCAPE_AGGREGATION", "IDC_CHECK_MESH", 10357, "Effective Mesh Size  (MESH)"},
      {"ID_CPNL_LANDSCAPE_DIVERSITY", "ID_SCROLLEDWINDOW16", 10488, ""},
      {"ID_CPNL_LANDSCAPE_DIVERSITY", "IDC_CHECK_SHANDIV", 10229, "Shannon's Diversity Index   (SHDI)"},
      {"ID_CPNL_LANDSCAPE_DIVERSITY", " IDC_CHECK_MSIMPDIV", 10240, "Modified Simpson's Diversity Index  (MSIDI)"},
      {"ID_CPNL_LANDSCAPE_DIVERSITY", " IDC_CHECK_MSIMPEV", 10302, "Modifed Simpson's Evenness Index  (MSIEI)"},
      {"ID_CPNL_LANDSCAPE_DIVERSITY", "ID_BTN_MAX_CLASS_NUMBER_CHANGE", 10255, "..."},
  };
  // The ASSERT checks in this loop leave the whole test, not just the row, so one missing control
  // hides the results of the rows after it. The EXPECT checks let the remaining rows run.
  for (const Sample& s : samples) {
    SCOPED_TRACE(testing::Message() << s.page << " '" << s.name << "'");
    wxWindow* page = Find<wxWindow>(s.page, holder);
    ASSERT_NE(nullptr, page);
    const std::vector<wxWindow*> named = AllNamed(page, s.name);
    ASSERT_FALSE(named.empty());
    // Where a page has several windows of one name, a row can describe only the first of them. The
    // others need a check of their own, as in the test of repeated names below.
    wxWindow* control = named.front();
    EXPECT_EQ(s.id, control->GetId());
    // The label as written, spacing and all; a "&" shows as itself.
    auto* labelled = dynamic_cast<wxControl*>(control);
    // A scrolled window is not a wxControl, so the cast gives null and the row must have an empty
    // label. GetLabelText drops mnemonic marks, which is how "Interspersion & Juxtaposition Index
    // (IJI)" can be written with a single "&" in the table.
    EXPECT_EQ(s.label, labelled != nullptr ? labelled->GetLabelText() : wxString());
    // IsShown reports the window's own flag and ignores hidden parents, whereas IsEnabled also
    // takes the parents into account. So a row with false, true means that the control itself is
    // hidden while neither it nor a parent is disabled.
    EXPECT_EQ(s.shown, control->IsShown());
    EXPECT_EQ(s.enabled, control->IsEnabled());
  }
}

// Fixes the places where an id or a name alone does not identify a control, so that code which
// looks controls up on these pages has to use something more.
TEST_F(MetricForms, RepeatedIdsAndNamesStayWhereThePagesHaveThem) {
  // Within a page: 10000 for connectance and interspersion, 5105 for the
  // two lines (aggregation) or two texts (area and edge) named "wxID_STATIC".
  for (const char* page : {"ID_CPNL_CLASS_AGGREGATION", "ID_CPNL_LANDSCAPE_AGGREGATION"}) {
    SCOPED_TRACE(page);
    wxWindow* p = Find<wxWindow>(page, holder);
    int tenThousand = 0;
    // The comparison adds 1 for a match and 0 otherwise. The two expected matches are
    // ID_CHECK_CONNECT and ID_CHK_IJI, which can be told apart by name only.
    for (wxCheckBox* box : CheckBoxes(p)) tenThousand += box->GetId() == 10000;
    EXPECT_EQ(2, tenThousand);
    const std::vector<wxWindow*> lines = AllNamed(p, "wxID_STATIC");
    // The exact count matters: a third window of this name, or one of another kind, would change
    // what a lookup by name or by id finds.
    ASSERT_EQ(2u, lines.size());
    for (wxWindow* line : lines) {
      EXPECT_NE(nullptr, dynamic_cast<wxStaticLine*>(line));
      EXPECT_EQ(wxID_STATIC, line->GetId());
    }
  }
  for (const char* page : {"ID_CPNL_CLASS_AREA_EDGE", "ID_CPNL_LANDSCAPE_AREA_EDGE"}) {
    SCOPED_TRACE(page);
    const std::vector<wxWindow*> texts = AllNamed(Find<wxWindow>(page, holder), "wxID_STATIC");
    ASSERT_EQ(2u, texts.size());
    // Order is part of the rule. The test of first texts takes the front window of this name as
    // the background label, so the text holding just a line break has to stay second.
    EXPECT_EQ("Do not count any background / boundary interface as edge.", texts[0]->GetLabel());
    EXPECT_EQ("\n", texts[1]->GetLabel());
  }
  // The landscape area and edge page has no percentage of landscape.
  wxWindow* landscape = Find<wxWindow>("ID_CPNL_LANDSCAPE_AREA_EDGE", holder);
  // The class page has this box under id 10038. Name and id are checked separately, because a box
  // that was merely renamed or renumbered would slip past one of the two.
  EXPECT_TRUE(AllNamed(landscape, "IDC_CHECK_PLAND").empty());
  EXPECT_EQ(nullptr, landscape->FindWindow(10038));
  // The selection buttons share their ids across pages, 10134 to 10136 on
  // the two area and edge pages.
  EXPECT_EQ(10342, AllNamed(Find<wxWindow>("ID_CPNL_CLASS_SHAPE", holder), "ID_BTN_SELECT_ALL")[0]->GetId());
  // The class shape page has 10342 for the same button name, so code shared between pages cannot
  // rely on one id for "Select all".
  EXPECT_EQ(10134, AllNamed(landscape, "ID_BTN_SELECT_ALL")[0]->GetId());
}

// Compares the static box titles of thirteen pages. The patch core area page and the landscape
// area and edge, core area and contrast pages have no row, so nothing is checked for them here.
TEST_F(MetricForms, BoxesCarryTheirTitles) {
  const struct {
    const char* page;
    // An empty string stands for a box that exists but has no title. It must stay in the list,
    // since the number of boxes is compared too.
    std::vector<std::string> titles;  // in creation order
  } pages[] = {
      {"ID_CPNL_CELL_CONNECTEDNESS", {"", "", "Resistance"}},
      {"ID_CPNL_PATCH_AREA_EDGE", {"Class-Level Deviations", "Landscape-Level Deviations"}},
      {"ID_CPNL_PATCH_SHAPE", {"Class Level Deviations", "Landscape Level Deviations"}},
      {"ID_CPNL_PATCH_CONTRAST", {"Class Level Deviations", "Landscape Level Deviations"}},
      {"ID_CPNL_PATCH_AGGREGATION", {"Isolation", ""}},
      {"ID_CPNL_CLASS_AREA_EDGE", {"", "", "Distribution Statistics", "NOTE"}},
      {"ID_CPNL_CLASS_SHAPE", {"Distribution Statistics"}},
      {"ID_CPNL_CLASS_CORE_AREA", {"", "Distribution statistics", "NOTE:"}},
      {"ID_CPNL_CLASS_CONTRAST", {"Distribution statistics"}},
      {"ID_CPNL_CLASS_AGGREGATION", {"Isolation", "", "Subdivision", "Aggregation"}},
      {"ID_CPNL_LANDSCAPE_SHAPE", {"Distribution Statistics"}},
      {"ID_CPNL_LANDSCAPE_AGGREGATION", {"Distribution Statistics", "", "Subdivision", "Contagion / Interspersion"}},
      {"ID_CPNL_LANDSCAPE_DIVERSITY", {""}},
  };
  for (const auto& p : pages) {
    SCOPED_TRACE(p.page);
    std::vector<std::string> titles;
    // Children are listed in the order they were created, which gives the titles their order. The
    // search goes exactly two levels down: a box placed directly on the page, or one level deeper,
    // would not be collected.
    for (wxWindow* child : Find<wxWindow>(p.page, holder)->GetChildren()) {
      for (wxWindow* grandchild : child->GetChildren())
        if (auto* box = dynamic_cast<wxStaticBox*>(grandchild)) titles.push_back(box->GetLabel().ToStdString());
    }
    // The whole lists are compared, so a missing box, an extra one, a changed title or a swapped
    // order fails. Spelling counts: "Distribution Statistics" and "Distribution statistics" are
    // different titles here.
    EXPECT_EQ(p.titles, titles);
  }
  // Boxes with ids of their own.
  EXPECT_NE(nullptr, dynamic_cast<wxStaticBox*>(Find<wxWindow>("ID_CPNL_PATCH_SHAPE", holder)->FindWindow(10243)));
  // FindWindow gives null for an unknown id and the cast gives null for a window of another type,
  // so one check covers both.
  EXPECT_NE(nullptr, dynamic_cast<wxStaticBox*>(Find<wxWindow>("ID_CPNL_CLASS_SHAPE", holder)->FindWindow(10142)));
  EXPECT_NE(nullptr,
            dynamic_cast<wxStaticBox*>(Find<wxWindow>("ID_CPNL_LANDSCAPE_AGGREGATION", holder)->FindWindow(10261)));
}

// Covers the state of the cell page that labels and ids do not show: which radio button is set in
// each group, which fields can be typed in, and which controls are hidden.
TEST_F(MetricForms, CellPageStartsWithTheProbabilityTableChosenAndResistanceHidden) {
  wxWindow* page = Find<wxWindow>("ID_CPNL_CELL_CONNECTEDNESS", holder);
  EXPECT_TRUE(Find<wxRadioButton>("ID_RAD_PROBABILITY_TABLE", page)->GetValue());
  EXPECT_FALSE(Find<wxRadioButton>("ID_RAD_PROBABILITY_GRID", page)->GetValue());
  EXPECT_FALSE(Find<wxRadioButton>("ID_RAD_PROBABILITY_NONE", page)->GetValue());
  // The hidden group has its own selection, independent of the probability group, so two radio
  // buttons of the page are set at once.
  EXPECT_TRUE(Find<wxRadioButton>("ID_RAD_RESISTANCE_TABLE", page)->GetValue());
  // Expects a single name although the resistance radio button is set as well, so the helper's
  // result must not be read as every set radio button of the page.
  EXPECT_EQ(std::vector<wxString>{"ID_RAD_PROBABILITY_TABLE"}, settingstest::CheckedRadios(page));
  for (const char* field : {"ID_EDT_PROBABILITY_TABLE", "ID_EDT_PROBABILITY_GRID"}) {
    auto* text = Find<wxTextCtrl>(field, page);
    EXPECT_EQ("", text->GetValue());
    // A user cannot type into these fields, though code can still change their text.
    EXPECT_FALSE(text->IsEditable());
  }
  // The resistance box and every control in it are hidden; its box is
  // disabled as well.
  for (const char* name : {"ID_RAD_RESISTANCE_TABLE", "ID_EDT_RESISTANCE_TABLE", "ID_BTN_RESISTANCE_TABLE",
                           "ID_RAD_RESISTANCE_GRID", "ID_EDT_RESISTANCE_GRID", "ID_BTN_RESISTANCE_GRID"})
    EXPECT_FALSE(Find<wxWindow>(name, page)->IsShown()) << name;
  // A click on a radio button of the page's form alone changes its group only.
  Find<wxRadioButton>("ID_RAD_PROBABILITY_GRID", page)->SetValue(true);
  // Setting a radio button from code clears the others of its group but sends no command event, so
  // this result comes from the grouping of the controls and not from a handler.
  EXPECT_FALSE(Find<wxRadioButton>("ID_RAD_PROBABILITY_TABLE", page)->GetValue());
  // Would fail if the resistance buttons did not start a group of their own, because choosing the
  // grid would then clear this one too.
  EXPECT_TRUE(Find<wxRadioButton>("ID_RAD_RESISTANCE_TABLE", page)->GetValue());
}

// Works in two passes: a table with the exact text for selected boxes, then a check on each box of
// each page that a tooltip is there or is absent.
TEST_F(MetricForms, PatchPagesGiveTheirBoxesTooltipsAndNoOtherPageDoes) {
  const struct {
    const char* page;
    const char* box;
    const char* tip;
  } tips[] = {
      {"ID_CPNL_PATCH_AREA_EDGE", "IDC_CHECK_AREA", "Patch area"},
      {"ID_CPNL_PATCH_AREA_EDGE", "IDC_CHECK_AREA_CPS", "Patch area, Class-level percentile"},
      {"ID_CPNL_PATCH_AREA_EDGE", "IDC_CHECK_PERIM_LSD", "Perimeter, Landscape-level standard deviation"},
      {"ID_CPNL_PATCH_AREA_EDGE", "IDC_CHECK_GYRATE", "Radius of gyration"},
      {"ID_CPNL_PATCH_SHAPE", "IDC_CHECK_PARA", "Perimeter/Area ratio"},
      {"ID_CPNL_PATCH_SHAPE", " IDC_CHECK_CIRCLE", "Circumscribing circle"},
      {"ID_CPNL_PATCH_SHAPE", "IDC_CHECK_FRAC_LPS", "Fractal dimension index, Landscape-level percentile"},
      {"ID_CPNL_PATCH_SHAPE", "IDC_CHECK_CONTIG_CSD", "Contiguity index, Class-level standard deviation"},
      {"ID_CPNL_PATCH_CORE_AREA", "IDC_CHECK_NCORE", "Number of core areas"},
      {"ID_CPNL_PATCH_CORE_AREA", "IDC_CHECK_CAI_LPS", "Core area index, Landscape-level percentile"},
      {"ID_CPNL_PATCH_CONTRAST", "IDC_CHECK_EDGE", "Edge contrast index"},
      {"ID_CPNL_PATCH_CONTRAST", "IDC_CHECK_EDGECSD", "Edge contrast index, Class-level standard deviation"},
      {"ID_CPNL_PATCH_CONTRAST", "IDC_CHECK_EDGELPS", "Edge contrast index, Landscape-level percentile"},
  };
  for (const auto& t : tips) {
    SCOPED_TRACE(testing::Message() << t.page << " " << t.box);
    auto* box = Find<wxCheckBox>(t.box, Find<wxWindow>(t.page, holder));
    ASSERT_NE(nullptr, box);
    // Checked before the text is read, so a box with no tooltip is reported as such and not as an
    // empty text that differs.
    ASSERT_NE(nullptr, box->GetToolTip());
    EXPECT_EQ(t.tip, box->GetToolTipText());
  }
  for (const PageList& p : Pages()) {
    // The patch aggregation page is the one patch page without tooltips and is recognised by its
    // tab title. The level has to be part of the condition, so that pages of other levels are
    // never expected to have any.
    const bool withTips = std::string(p.level) == "Patch metrics" && std::string(p.title) != "Aggregation";
    // Works in both directions: a tooltip that is missing on a page with tips fails, and so does
    // one that appears on a page without them.
    for (wxCheckBox* box : CheckBoxes(PageOf(p)))
      EXPECT_EQ(withTips, box->GetToolTip() != nullptr) << p.name << " " << box->GetName();
  }
}

// The forms are built in two steps. The default constructor, which is also what creation by name
// uses, must leave the panel empty, and the controls come with the later Create call.
TEST_F(MetricForms, MadeByNameTheFormsHoldNoControls) {
  for (const char* name :
       {"CPNL_CellConnectednessBASE", "CPNL_PatchAreaEdgeBASE", "CPNL_PatchShapeBASE", "CPNL_PatchCoreAreaBASE",
        "CPNL_PatchContrastBASE", "CPNL_PatchAggregationBASE", "CPNL_ClassAreaEdgeBASE", "CPNL_ClassShapeBASE",
        "CPNL_ClassCoreAreaBASE", "CPNL_ClassContrastBASE", "CPNL_ClassAggregationBASE", "CPNL_LandscapeAreaEdgeBASE",
        "CPNL_LandscapeShapeBASE", "CPNL_LandscapeCoreAreaBASE", "CPNL_LandscapeContrastBASE",
        "CPNL_LandscapeAggregationBASE", "CPNL_LandscapeDiversityBASE"}) {
    SCOPED_TRACE(name);
    // The class is looked up by its text at run time, so a misspelled or unregistered name
    // compiles and shows up only as null. The object has no parent window to delete it, hence the
    // unique_ptr.
    std::unique_ptr<wxObject> object(wxCreateDynamicObject(name));
    ASSERT_NE(nullptr, object);
    auto* panel = dynamic_cast<wxPanel*>(object.get());
    ASSERT_NE(nullptr, panel);
    EXPECT_TRUE(panel->GetChildren().empty());
  }
  CPNL_PatchAreaEdgeBASE patch;
  // The constructor has to set the control pointers itself. Until the form is created there is no
  // control, and null is the only value that lets code tell this.
  EXPECT_EQ(nullptr, patch.m_CheckArea);
  CPNL_LandscapeAggregationBASE landscape;
  EXPECT_EQ(nullptr, landscape.m_LblSearchRadius);
}

// The static event tables, entry by entry (b button, c check box, r radio
// button, t text).
TEST_F(MetricForms, EventTablesBindEveryControlOfThePage) {
  // The three selection buttons come first in every table of this test, in this order. Only their
  // ids differ between pages, so they are parameters.
  const auto buttons = [](int select, int deselect, int invert) {
    return std::vector<std::pair<int, char>>{{select, 'b'}, {deselect, 'b'}, {invert, 'b'}};
  };
  // Appends a few entries written in place, such as a single {10255, 'b'}. The head is a copy, so
  // a shared list like patchButtons can be passed again and again without growing.
  const auto with = [](std::vector<std::pair<int, char>> head, std::initializer_list<std::pair<int, char>> tail) {
    head.insert(head.end(), tail);
    return head;
  };
  // Marks each id as a check box and keeps the order given, which matters because most tables
  // below are compared entry by entry.
  const auto checks = [](std::initializer_list<int> ids) {
    std::vector<std::pair<int, char>> entries;
    for (int id : ids) entries.push_back({id, 'c'});
    return entries;
  };
  const auto table = [](const std::vector<std::pair<int, char>>& entries) { return Expected(entries); };
  // Does the same as the helper for short tails, but for a list that is already a vector, so that
  // blocks can be nested from the inside out in table order.
  const auto concat = [](std::vector<std::pair<int, char>> a, const std::vector<std::pair<int, char>>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // Used by class and landscape pages as well, despite the name. The two area and edge pages are
  // the exception, with 10134 to 10136.
  const auto patchButtons = buttons(10342, 10054, 10043);

  // The order is fixed here. The hidden resistance controls, 10006 to 10011, are bound like
  // visible ones, whereas the traversability box 10001 has no entry. Entries are read from the
  // form's class, so this test does not touch the windows made in SetUp.
  EXPECT_EQ(
      Expected({{10342, 'b'}, {10054, 'b'}, {10043, 'b'}, {10002, 'c'}, {10074, 'r'}, {10104, 't'}, {10108, 'b'},
                {10110, 'r'}, {10137, 't'}, {10140, 'b'}, {10000, 'r'}, {10004, 'c'}, {10005, 'c'}, {10012, 'c'},
                {10013, 'c'}, {10006, 'r'}, {10007, 't'}, {10008, 'b'}, {10009, 'r'}, {10010, 't'}, {10011, 'b'}}),
      EventTableOf<CPNL_CellConnectednessBASE>::Entries());

  // The four patch deviation pages: the three buttons, then one check box
  // entry per check box of the page, in no particular order.
  const struct {
    const char* page;
    std::vector<TableEntry> entries;
    // Written in an order that is easy to read and not that of the table, since both sides are
    // sorted before they are compared.
    std::vector<int> boxes;
  } patch[] = {
      {"area-edge",
       EventTableOf<CPNL_PatchAreaEdgeBASE>::Entries(),
       {10100, 10101, 10102, 10114, 10115, 10141, 10172, 10116, 10123, 10173, 10174, 10138, 10139, 10175, 10176}},
      {"shape",
       EventTableOf<CPNL_PatchShapeBASE>::Entries(),
       {10237, 10238, 10239, 10241, 10242, 10246, 10247, 10271, 10273, 10248, 10249, 10298, 10299,
        10250, 10251, 10300, 10301, 10264, 10265, 10308, 10309, 10266, 10267, 10313, 10315}},
      {"core area",
       EventTableOf<CPNL_PatchCoreAreaBASE>::Entries(),
       {10365, 10366, 10367, 10373, 10374, 10386, 10387, 10375, 10376, 10388, 10389, 10377, 10378, 10390, 10391}},
      {"contrast", EventTableOf<CPNL_PatchContrastBASE>::Entries(), {10451, 10453, 10462, 10463, 10464}},
  };
  for (const auto& p : patch) {
    SCOPED_TRACE(p.page);
    // Must stop the test on failure, because the lines below step three entries past the
    // beginning. For the contrast page the size is 3 + 5 = 8, for the shape page 3 + 25 = 28.
    ASSERT_EQ(3 + p.boxes.size(), p.entries.size());
    // The buttons are compared in order and with their event types, unlike the check boxes after
    // them.
    EXPECT_EQ(table(patchButtons), std::vector<TableEntry>(p.entries.begin(), p.entries.begin() + 3));
    std::vector<int> bound;
    for (auto e = p.entries.begin() + 3; e != p.entries.end(); ++e) {
      // The type is checked entry by entry here because only the ids go into the list compared at
      // the end.
      EXPECT_EQ(wxEVT_CHECKBOX, e->type) << e->id;
      bound.push_back(e->id);
    }
    // The row is const, so a copy is sorted.
    std::vector<int> boxes = p.boxes;
    std::sort(bound.begin(), bound.end());
    std::sort(boxes.begin(), boxes.end());
    // Together with the size check this finds an id that is bound twice in place of another: the
    // size still fits, but the sorted lists differ.
    EXPECT_EQ(boxes, bound);
  }

  // Fixed order again, 3 + 15 + 1 = 19 entries, with the search radius button after the check
  // boxes.
  EXPECT_EQ(table(with(concat(patchButtons, checks({10431, 10433, 10434, 10437, 10438, 10413, 10421, 10422, 10425,
                                                    10426, 10414, 10423, 10424, 10427, 10428})),
                       {{10255, 'b'}})),
            EventTableOf<CPNL_PatchAggregationBASE>::Entries());

  // Twelve check boxes that the class and the landscape page bind with the same ids and in the
  // same order, kept once so that the two expectations cannot drift apart.
  const auto areaEdgeGrid =
      checks({10112, 10113, 10118, 10119, 10121, 10122, 10125, 10126, 10128, 10129, 10131, 10132});
  // 3 + 5 + 1 + 12 = 21 entries. The landscape table after it has 20, as it lacks 10038, the
  // percentage of landscape.
  EXPECT_EQ(table(concat(
                with(concat(buttons(10134, 10135, 10136), checks({10037, 10038, 10040, 10057, 10070})), {{10255, 'b'}}),
                areaEdgeGrid)),
            EventTableOf<CPNL_ClassAreaEdgeBASE>::Entries());
  EXPECT_EQ(
      table(concat(with(concat(buttons(10134, 10135, 10136), checks({10037, 10040, 10057, 10070})), {{10255, 'b'}}),
                   areaEdgeGrid)),
      EventTableOf<CPNL_LandscapeAreaEdgeBASE>::Entries());

  // One expected table for both levels. After 10097 come six runs of five ids, one statistic at a
  // time: 10155, the first of the second run, is IDC_CHECK_PARA_AM, and 10192, the last of all, is
  // IDC_CHECK_CONTIG_CV.
  const auto shape =
      table(concat(patchButtons, checks({10097, 10154, 10160, 10166, 10180, 10187, 10155, 10161, 10167, 10181, 10188,
                                         10156, 10162, 10168, 10182, 10189, 10157, 10163, 10169, 10183, 10190, 10158,
                                         10164, 10170, 10184, 10191, 10159, 10165, 10171, 10185, 10192})));
  // 3 buttons + 1 + 30 check boxes. The count tests the expected list itself, so an id dropped
  // while editing it is noticed apart from any change in the forms.
  EXPECT_EQ(34u, shape.size());
  EXPECT_EQ(shape, EventTableOf<CPNL_ClassShapeBASE>::Entries());
  EXPECT_EQ(shape, EventTableOf<CPNL_LandscapeShapeBASE>::Entries());

  // Four single boxes, then six runs of three ids. The landscape page binds 10196 too, although
  // its box is hidden and disabled there.
  const auto core = table(
      concat(patchButtons, checks({10195, 10196, 10197, 10198, 10206, 10212, 10218, 10207, 10213, 10219, 10208,
                                   10214, 10220, 10209, 10215, 10221, 10210, 10216, 10222, 10211, 10217, 10223})));
  // 3 + 4 + 18 = 25.
  EXPECT_EQ(25u, core.size());
  EXPECT_EQ(core, EventTableOf<CPNL_ClassCoreAreaBASE>::Entries());
  EXPECT_EQ(core, EventTableOf<CPNL_LandscapeCoreAreaBASE>::Entries());

  // 10312 and 10000 are the two single metrics, followed by six statistics: 3 + 2 + 6 = 11
  // entries.
  const auto contrast = table(concat(patchButtons, checks({10312, 10000, 10316, 10317, 10318, 10319, 10320, 10321})));
  EXPECT_EQ(11u, contrast.size());
  EXPECT_EQ(contrast, EventTableOf<CPNL_ClassContrastBASE>::Entries());
  EXPECT_EQ(contrast, EventTableOf<CPNL_LandscapeContrastBASE>::Entries());

  // The nesting reads from the inside out: buttons, 12 boxes, the search radius button, 7 boxes,
  // the threshold button, 12 boxes, which makes 36. Id 10000 occurs twice, for connectance and for
  // interspersion, and both entries must keep their places.
  const auto classAggregation =
      table(concat(with(concat(with(concat(patchButtons, checks({10292, 10293, 10294, 10295, 10296, 10297, 10280, 10281,
                                                                 10282, 10283, 10284, 10285})),
                                    {{10255, 'b'}}),
                               checks({10286, 10287, 10288, 10289, 10290, 10291, 10000})),
                        {{10256, 'b'}}),
                   checks({10471, 10036, 10355, 10356, 10357, 10000, 10334, 10343, 10333, 10039, 10041, 10346})));
  EXPECT_EQ(36u, classAggregation.size());
  EXPECT_EQ(classAggregation, EventTableOf<CPNL_ClassAggregationBASE>::Entries());

  // Not the class table with an entry removed. The block 10292 to 10297 moves behind the search
  // radius button, 10041 is absent, and 10333, clumpiness on the class page but contagion here,
  // comes before the second 10000. This gives 3 + 12 + 1 + 7 + 1 + 11 = 35.
  const auto landscapeAggregation =
      table(concat(with(concat(with(concat(patchButtons, checks({10280, 10281, 10282, 10283, 10284, 10285, 10286, 10287,
                                                                 10288, 10289, 10290, 10291})),
                                    {{10255, 'b'}}),
                               checks({10292, 10293, 10294, 10295, 10296, 10297, 10000})),
                        {{10256, 'b'}}),
                   checks({10471, 10036, 10355, 10356, 10357, 10333, 10000, 10334, 10343, 10039, 10346})));
  EXPECT_EQ(35u, landscapeAggregation.size());
  EXPECT_EQ(landscapeAggregation, EventTableOf<CPNL_LandscapeAggregationBASE>::Entries());

  // Here 10255 is the button for the maximum number of classes, while on the aggregation pages the
  // same id changes the search radius. It stands between the first three check boxes and the last
  // six, 13 entries in all.
  EXPECT_EQ(table(concat(with(concat(patchButtons, checks({10177, 10178, 10199})), {{10255, 'b'}}),
                         checks({10229, 10230, 10240, 10262, 10263, 10302}))),
            EventTableOf<CPNL_LandscapeDiversityBASE>::Entries());
}

}  // namespace
