// The two small value editors: the background / boundary edge proportion
// dialog and the one-value change dialog, with their captions, controls and
// results, shown for real.

#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "SettingsTestSupport.h"
#include "model/SettingDeclaration.h"
#include "plx_gui/CDLG_BackgroundProportion.h"
#include "plx_gui/CDLG_ChangeValue.h"
#include "model/PlxIds.h"
#include "plx_gui/NumericEditor.h"
#include "support/ChildProgram.h"
#include "support/WindowManager.h"

using namespace guitest;
using namespace settingstest;

namespace {

class ValueDialogs : public SettingsTest {};

constexpr long kStyle = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL;

TEST_F(ValueDialogs, BackgroundProportionHasItsCaptionControlsAndStartState) {
  plx::CDLG_BackgroundProportion dialog(Frame());
  EXPECT_EQ("Background / boundary edge proportion", dialog.GetTitle());
  EXPECT_EQ("ID_TDLG_BACKGROUNDPROPORTION", dialog.GetName());
  EXPECT_EQ(10256, dialog.GetId());
  EXPECT_EQ(kStyle, dialog.GetWindowStyleFlag() & kStyle);
  // Sized by its sizer, not by the 400 by 300 asked for.
  EXPECT_EQ(dialog.GetSizer()->GetMinSize(), dialog.GetClientSize());
  const struct {
    const char* name;
    const char* label;
  } radios[] = {{"ID_RAD_BGND_NO_EDGE", "Do not count any as edge"},
                {"ID_RAD_BGND_ALL_EDGE", "Count all as edge"},
                {"ID_RAD_BGND_PART_EDGE", "Specify the proportion to treat as edge"}};
  for (const auto& r : radios) {
    auto* radio = Find<wxRadioButton>(r.name, &dialog);
    ASSERT_NE(nullptr, radio) << r.name;
    EXPECT_EQ(r.label, radio->GetLabel());
  }
  // Untouched, the form shows "none" and 0.
  EXPECT_TRUE(dialog.m_RadBgndNoEdge->GetValue());
  EXPECT_EQ(0, dialog.m_SpinBgndPartEdgeVal->GetValue());
  EXPECT_EQ(0, dialog.m_SpinBgndPartEdgeVal->GetMin());
  EXPECT_EQ(100, dialog.m_SpinBgndPartEdgeVal->GetMax());
  // The range is the setting's declared rule, which the check and the run
  // judge by.
  EXPECT_EQ(plx::kEdgeShareRule.low, dialog.m_SpinBgndPartEdgeVal->GetMin());
  EXPECT_EQ(plx::kEdgeShareRule.high, dialog.m_SpinBgndPartEdgeVal->GetMax());
  EXPECT_EQ("&OK", Find<wxButton>("wxID_OK", &dialog)->GetLabel());
  EXPECT_EQ("&Cancel", Find<wxButton>("wxID_CANCEL", &dialog)->GetLabel());
}

TEST_F(ValueDialogs, BackgroundProportionSetsAndReadsTheShare) {
  plx::CDLG_BackgroundProportion dialog(Frame());
  const struct {
    int value;
    wxRadioButton* CDLG_BackgroundProportionBASE::*selected;
    bool spinEnabled;
  } cases[] = {{0, &CDLG_BackgroundProportionBASE::m_RadBgndNoEdge, false},
               {100, &CDLG_BackgroundProportionBASE::m_RadBgndAllEdge, false},
               {37, &CDLG_BackgroundProportionBASE::m_RadBgndPartEdge, true},
               {1, &CDLG_BackgroundProportionBASE::m_RadBgndPartEdge, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    dialog.SetProportion(c.value);
    EXPECT_TRUE((dialog.*c.selected)->GetValue());
    EXPECT_EQ(c.value, dialog.m_SpinBgndPartEdgeVal->GetValue());
    EXPECT_EQ(c.spinEnabled, dialog.m_SpinBgndPartEdgeVal->IsEnabled());
    EXPECT_EQ(c.value, dialog.GetProportion());
  }
  // "All" counts 100 whatever the spin control still shows.
  dialog.SetProportion(37);
  Choose(dialog.m_RadBgndAllEdge);
  EXPECT_FALSE(dialog.m_SpinBgndPartEdgeVal->IsEnabled());
  EXPECT_EQ(37, dialog.m_SpinBgndPartEdgeVal->GetValue());
  EXPECT_EQ(100, dialog.GetProportion());
  Choose(dialog.m_RadBgndNoEdge);
  EXPECT_EQ(0, dialog.GetProportion());
  Choose(dialog.m_RadBgndPartEdge);
  EXPECT_TRUE(dialog.m_SpinBgndPartEdgeVal->IsEnabled());
  // Typed texts are held to 0..100.
  for (const auto& [typed, read] : std::vector<std::pair<const char*, int>>{{"250", 100}, {"-5", 0}, {"64", 64}, {"abc", 0}}) {
    dialog.m_SpinBgndPartEdgeVal->SetValue(typed);
    EXPECT_EQ(read, dialog.GetProportion()) << typed;
    EXPECT_TRUE(plx::Accepts(plx::kEdgeShareRule, dialog.GetProportion())) << typed;
  }
}

TEST_F(ValueDialogs, BackgroundProportionCancelReturnsCancel) {
  plx::CDLG_BackgroundProportion dialog(Frame());
  Dialogs().handler = [](wxDialog* d) {
    return WhileShown(d, [d] {
      TakeScreenshot("plx_gui_background_proportion.png");
      Choose(static_cast<plx::CDLG_BackgroundProportion*>(d)->m_RadBgndAllEdge);
      Click(wxWindow::FindWindowById(wxID_CANCEL, d));
    });
  };
  EXPECT_EQ(wxID_CANCEL, dialog.ShowModal());
}

TEST_F(ValueDialogs, ChangeValueCarriesTextInAndOut) {
  plx::CDLG_ChangeValue dialog(Frame());
  EXPECT_EQ("Change value ", dialog.GetTitle());
  EXPECT_EQ("ID_TDLG_CHANGEVALUE", dialog.GetName());
  EXPECT_EQ(10253, dialog.GetId());
  EXPECT_EQ(kStyle, dialog.GetWindowStyleFlag() & kStyle);
  EXPECT_EQ(dialog.GetSizer()->GetMinSize(), dialog.GetClientSize());
  ASSERT_EQ(dialog.m_Textctrl5, Find<wxTextCtrl>("ID_TEXTCTRL5", &dialog));
  wxStaticBox* box = nullptr;
  for (wxWindow* child : dialog.GetChildren())
    if (auto* b = dynamic_cast<wxStaticBox*>(child)) box = b;
  ASSERT_NE(nullptr, box);
  EXPECT_EQ("New value:", box->GetLabel());

  // OK hands back the typed text as it is; Cancel keeps the old one.
  const struct {
    const char* typed;
    int button;
    const char* after;
  } cases[] = {{"12.5", wxID_OK, "12.5"}, {"", wxID_OK, ""}, {"-", wxID_OK, "-"}, {"99", wxID_CANCEL, "7.25"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    dialog.m_value = "7.25";
    wxString shown;
    Dialogs().handler = [&](wxDialog* d) {
      return WhileShown(d, [&, d] {
        shown = dialog.m_Textctrl5->GetValue();
        dialog.m_Textctrl5->SetValue(c.typed);
        Click(wxWindow::FindWindowById(c.button, d));
      });
    };
    EXPECT_EQ(c.button, dialog.ShowModal());
    EXPECT_EQ("7.25", shown);
    EXPECT_EQ(c.after, dialog.m_value);
  }
}

// Enter confirms either dialog, as OK does, wherever the focus is: in the
// value field, on the spin control, on a radio button.
// Keys go where a desktop sends them: under a window manager, in an entry of
// its own (see the tests' CMakeLists).
class ValueDialogsOnScreen : public ValueDialogs {};

TEST_F(ValueDialogsOnScreen, EnterConfirmsTheDialog) {
  plxtest::WindowManager windowManager;
  // The text goes in as the field's own value (what is typed is not the
  // point here); Enter is a real key press on the focused control.
  auto pressEnterOn = [](wxDialog* d, wxWindow* focus, const char* typed, const char* shot) {
    return WhileShown(d, [d, focus, typed, shot] {
      d->Raise();
      PumpUntil([d] { return d->IsActive(); }, 2000);
      focus->SetFocus();
      PumpUntil([focus] { return wxWindow::FindFocus() == focus || focus->IsDescendant(wxWindow::FindFocus()); },
                2000);
      if (typed != nullptr) {
        if (auto* field = dynamic_cast<wxTextCtrl*>(focus)) field->ChangeValue(typed);
      }
      Settle();
      if (shot != nullptr) {
        EXPECT_TRUE(TakeScreenshot(shot));
      }
      wxUIActionSimulator().Char(WXK_RETURN);
      PumpUntil([d] { return !d->IsModal(); }, 3000);
    });
  };
  {
    plx::CDLG_ChangeValue dialog(Frame());
    EXPECT_EQ(Find<wxButton>("wxID_OK", &dialog), dialog.GetDefaultItem());
    dialog.m_value = "";
    Dialogs().handler = [&](wxDialog* d) {
      return pressEnterOn(d, dialog.m_Textctrl5, "42.5", "plx_gui_change_value_enter.png");
    };
    EXPECT_EQ(wxID_OK, dialog.ShowModal());
    EXPECT_EQ("42.5", dialog.m_value);
  }
  const struct {
    int start;
    bool onSpin;  // else on the selected radio button
  } cases[] = {{37, true}, {100, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    plx::CDLG_BackgroundProportion dialog(Frame());
    EXPECT_EQ(Find<wxButton>("wxID_OK", &dialog), dialog.GetDefaultItem());
    dialog.SetProportion(c.start);
    wxWindow* focus = c.onSpin ? static_cast<wxWindow*>(dialog.m_SpinBgndPartEdgeVal)
                               : static_cast<wxWindow*>(dialog.m_RadBgndAllEdge);
    Dialogs().handler = [&](wxDialog* d) {
      return pressEnterOn(d, focus, nullptr, c.onSpin ? "plx_gui_background_proportion_enter.png" : nullptr);
    };
    EXPECT_EQ(wxID_OK, dialog.ShowModal());
    EXPECT_EQ(c.start, dialog.GetProportion());
  }
}

// A number its setting's declared rule refuses is refused as it is entered:
// the box shown for real says the editor's own error and, under it, why,
// naming the setting as the page does; nothing comes back as entered.
TEST_F(ValueDialogsOnScreen, ANumberTheSettingsRuleRefusesIsRefusedInABoxThatSaysWhy) {
  plxtest::WindowManager windowManager;
  wxString message;
  bool shot = false;
  Dialogs().handler = [&](wxDialog* d) -> int {
    if (auto* value = dynamic_cast<plx::CDLG_ChangeValue*>(d)) {
      value->m_value = "-10";
      return wxID_OK;
    }
    if (auto* box = dynamic_cast<wxMessageDialogBase*>(d)) {
      message = box->GetMessage();
      wxTheApp->CallAfter([&] {
        Settle();
        shot = TakeScreenshot("plx_gui_value_refused_by_rule.png");
        wxUIActionSimulator().Char(WXK_ESCAPE);
      });
      return wxID_NONE;
    }
    ADD_FAILURE() << "unexpected dialog";
    return wxID_CANCEL;
  };
  const plx::EditedNumber edit = plx::EditNumberInDialog(Frame(), "Changing circle radius", "100.00",
                                                        "Wrong entry for circle radius: please try again",
                                                        plx::ParseTypedNumber, plx::numeric::KERNEL_CIRCLE_RADIUS_XMWA);
  EXPECT_EQ(plx::NumberEdit::Refused, edit.outcome);
  EXPECT_EQ("Wrong entry for circle radius: please try again\n\nThe round radius of Moving window "
            "(KERNEL_CIRCLE_RADIUS_XMWA) must be a number of 1 or more; it is -10.",
            message);
  EXPECT_TRUE(shot);
}

// The window manager's frame of the window titled so, as the X server has
// it: the window's width and the height of its title bar. Zeros when there
// is none.
struct TitleBar {
  int width = 0;
  int height = 0;
};
TitleBar FrameOf(const std::string& title) {
  const plxtest::ShownWindow shown = plxtest::WindowShownAs(title);
  if (shown.top == 0) return {};
  return {shown.width + shown.left + shown.right, shown.top};
}

// The title bar shows each editor's whole title: the window is at least as
// wide as the title in bold type (title bars mostly use it) and the window
// manager's icon and three buttons, each as wide as the title bar is high.
TEST_F(ValueDialogsOnScreen, TheWholeTitleShowsInTheTitleBar) {
  plxtest::WindowManager windowManager;
  if (!windowManager.IsRunning()) GTEST_SKIP() << "no window manager draws a title bar here";
  const char* const titles[] = {"Changing square side size", "Changing acceptable background percent",
                                "Changing percentage of landscape", "Changing bandwidth"};
  for (const char* title : titles) {
    SCOPED_TRACE(title);
    TitleBar bar;
    int titleWidth = 0;
    Dialogs().handler = [&](wxDialog* d) {
      return WhileShown(d, [&, d] {
        PumpUntil([&] { return (bar = FrameOf(title)).height > 0; }, 5000);  // framed by the manager
        wxFont bold = d->GetFont();
        bold.MakeBold();
        d->GetTextExtent(d->GetTitle(), &titleWidth, nullptr, nullptr, nullptr, &bold);
        if (std::string(title) == titles[0]) {
          EXPECT_TRUE(TakeScreenshot("plx_gui_change_value_title.png"));
        }
        d->EndModal(wxID_CANCEL);
      });
    };
    EXPECT_EQ(plx::NumberEdit::Cancelled, plx::EditNumberInDialog(Frame(), title, "1.00", "no").outcome);
    ASSERT_GT(bar.height, 0) << "no frame of the window manager found";
    EXPECT_GE(bar.width, titleWidth + 4 * bar.height);
  }
  // The other editor's title is as long.
  plx::CDLG_BackgroundProportion proportion(Frame());
  TitleBar bar;
  Dialogs().handler = [&](wxDialog* d) {
    return WhileShown(d, [&, d] {
      PumpUntil([&] { return (bar = FrameOf(d->GetTitle().ToStdString())).height > 0; }, 5000);
      d->EndModal(wxID_CANCEL);
    });
  };
  proportion.ShowModal();
  wxFont bold = proportion.GetFont();
  bold.MakeBold();
  int titleWidth = 0;
  proportion.GetTextExtent(proportion.GetTitle(), &titleWidth, nullptr, nullptr, nullptr, &bold);
  ASSERT_GT(bar.height, 0);
  EXPECT_GE(bar.width, titleWidth + 4 * bar.height);
}

TEST_F(ValueDialogs, ChangeValueRefusesATextThatIsNoNumber) {
  plx::CDLG_ChangeValue dialog(Frame());
  dialog.m_value = "1";
  std::vector<SeenDialog> boxes;
  bool stayed = false;
  Dialogs().handler = [&](wxDialog* d) {
    if (d != &dialog) {
      boxes.push_back(Dialogs().seen.back());
      return static_cast<int>(wxID_OK);
    }
    return WhileShown(d, [&, d] {
      dialog.m_Textctrl5->SetValue("12a");  // pasted: the filter stops only keys
      Click(wxWindow::FindWindowById(wxID_OK, d));
      stayed = dialog.IsModal();
    });
  };
  EXPECT_EQ(wxID_CANCEL, dialog.ShowModal());
  EXPECT_TRUE(stayed);
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ("Validation conflict", boxes[0].title);
  EXPECT_EQ("1", dialog.m_value);
}

TEST(TypedNumbers, AreReadInTheCLocaleWholeAndInRange) {
  const struct {
    const char* text;
    bool ok;
    double value;
  } cases[] = {{"12.345", true, 12.345}, {"  -5", true, -5.0},  {"+3e2", true, 300.0}, {"", false, 0},
               {"-", false, 0},          {"1,5", false, 0},     {"2.5 ", false, 0},    {"1e999", false, 0},
               {"1e-999", false, 0},     {".", false, 0}};
  for (const auto& c : cases) {
    double value = -1;
    EXPECT_EQ(c.ok, plx::ParseTypedNumber(c.text, value)) << c.text;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(c.value, value) << c.text;
    }
  }
}

}  // namespace
