// Screenshots of both option pages with a model of three layers, as a user
// sees them on a desktop-sized frame: the input layers with the second
// layer selected, and the analysis parameters from the top and scrolled to
// the bottom. The pictures are written beside the test program; the test
// checks that no label is cut off.

#include <functional>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/stattext.h>

#include "SettingsTestSupport.h"
#include "model/IGrd_Batch.h"
#include "core/IModel_CAT.h"
#include "plx_gui/CPLX_NotebookOptionsCategorical.h"
#include "plx_gui/CPLX_ViewCategorical.h"
#include "plx_gui/CPNL_AnalysisParametersCategorical.h"
#include "plx_gui/CPNL_InputsCategorical.h"
#include "model/PlxIds.h"

using namespace guitest;
using namespace settingstest;

namespace {

class Screenshots : public SettingsTest {
 protected:
  void ThreeLayers() {
    auto batch = Model().GetBatch();
    batch->Add(Layer(0, L"/data/landcover/valley_1990.asc", 1200, 1600, 30));
    batch->Add(Layer(2, L"/data/landcover/valley_2000.raw", 1200, 1600, 30));
    batch->Add(Layer(3, L"/data/landcover/valley_2010_reclassified.raw", 2400, 3200, 15));
    Model().PutString(plx::text::pclTABLE_PATH_CLASS_DESCRIPTORS, L"/data/tables/classes.kcd");
    Model().PutString(plx::text::pclTABLE_PATH_EDGE_CONTRAST, L"/data/tables/contrast.ksq");
    Model().PutNumeric(plx::numeric::pclEDGE_DEPTH_FIXED_VAL, 60);
    Model().PutOption(plx::option::pclEDGE_DEPTH_FIXED_USE, true);
    Model().PutOption(plx::option::DO_NSTD_PATCH_LEVEL_STATS, true);
    Model().PutOption(plx::option::DO_NSTD_CLASS_LEVEL_STATS, true);
    Model().PutString(plx::text::OUTPUT_FOLDER_PATH, L"/data/results/valley");
    View()->OnUpdate(nullptr, nullptr);
    Settle();
  }
};

TEST_F(Screenshots, BothOptionPagesWithThreeLayers) {
  ThreeLayers();
  SelectRow(Find<wxListCtrl>("ID_LIST_INPUTS"), 1);
  Settle();
  EXPECT_EQ(std::vector<wxString>{}, CutOffLabels(Inputs()));
  EXPECT_TRUE(TakeScreenshot("plx_gui_inputs_page.png"));

  View()->GetOptionsNotebook()->SetSelection(1);
  Settle();
  EXPECT_EQ(std::vector<wxString>{}, CutOffLabels(Parameters()));
  EXPECT_TRUE(TakeScreenshot("plx_gui_parameters_page_top.png"));
  auto* scrolled = Find<wxScrolledWindow>("ID_SCROLLEDWINDOW", Parameters());
  scrolled->Scroll(0, scrolled->GetVirtualSize().y);
  Settle();
  EXPECT_TRUE(TakeScreenshot("plx_gui_parameters_page_bottom.png"));
}

}  // namespace
