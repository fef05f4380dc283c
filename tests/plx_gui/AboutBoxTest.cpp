// The About box: its layout class on its own and the behaviour class opened
// from Help > About, shown for real and read while it is on screen.

#include <gtest/gtest.h>
#include <wx/hyperlink.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include "GuiTestSupport.h"
#include "core/IPLX_Version.h"
#include "plx_gui/CDLG_About.h"
#include "plx_gui/CPLX_MainFrame.h"
#include "plx_gui/PLX_Ids.h"
#include "plx_gui/forms/CDLG_AboutBASE.h"

using namespace guitest;

namespace {

class AboutBox : public ShellTest {};

// Holds copies of what was read, because the dialog has been closed by the time the test compares
// them.
struct Shown {
  wxString title, name, version, copyright;
  bool copyright_fits = false;
  bool centred = false;
  bool shot = false;
};

// Opens Help > About and reads the dialog once it is on screen.
Shown OpenAbout(bool screenshot) {
  Shown shown;
  // The handler is called before the dialog is on screen, so it only posts the reading for later.
  // The posted call takes dialog by value, since the handler's parameter is gone when it runs;
  // shown and screenshot live in OpenAbout, which is still waiting in SendMenu.
  Dialogs().handler = [&](wxDialog* dialog) {
    dialog->CallAfter([&, dialog] {
      Settle();
      shown.title = dialog->GetTitle();
      shown.name = dialog->GetName();
      auto* version = dynamic_cast<wxStaticText*>(wxWindow::FindWindowByName("wxID_VERSION", dialog));
      auto* copyright = dynamic_cast<wxStaticText*>(wxWindow::FindWindowByName("wxID_COPYRIGHT", dialog));
      // A control that is not found leaves its text empty, so the caller's comparison fails
      // instead of the test crashing.
      if (version != nullptr) shown.version = version->GetLabel();
      if (copyright != nullptr) {
        shown.copyright = copyright->GetLabel();
        // The label must be at least as wide as its text needs and end inside the dialog. GetRight
        // is the last pixel covered: a label at x 10 and 100 wide ends at 109, which fits a client
        // width of 110.
        shown.copyright_fits = copyright->GetSize().x >= copyright->GetBestSize().x &&
                               copyright->GetRect().GetRight() < dialog->GetClientSize().x;
      }
      const wxPoint centre = dialog->GetScreenRect().GetPosition() + dialog->GetSize() / 2;
      const wxRect parent = Frame()->GetScreenRect();
      const wxPoint frame_centre = parent.GetPosition() + parent.GetSize() / 2;
      // Compares the two centres in screen coordinates, allowing 2 pixels sideways and 40 up or
      // down.
      shown.centred = std::abs(centre.x - frame_centre.x) <= 2 && std::abs(centre.y - frame_centre.y) <= 40;
      if (screenshot) shown.shot = TakeScreenshot("plx_gui_about.png");
      // Ends the modal loop; without it SendMenu would not return.
      dialog->EndModal(wxID_CANCEL);
    });
    // Gives no button as the answer, so the dialog really opens and the posted call closes it.
    return static_cast<int>(wxID_NONE);
  };
  SendMenu(wxID_ABOUT);
  // The handler refers to locals of this function, so it must be removed before they go out of
  // scope.
  Dialogs().handler = nullptr;
  return shown;
}

}  // namespace

TEST_F(AboutBox, LayoutClassMadeByNameHasNoControlsUntilCreate) {
  // Goes through the wxWidgets class registry, which returns null for a name that is not
  // registered, and runs only the default constructor.
  wxObject* object = wxCreateDynamicObject("CDLG_AboutBASE");
  ASSERT_NE(nullptr, object);
  auto* form = dynamic_cast<CDLG_AboutBASE*>(object);
  ASSERT_NE(nullptr, form);
  // The constructor has to null these pointers, since the controls do not exist before Create.
  EXPECT_EQ(nullptr, form->m_Version);
  EXPECT_EQ(nullptr, form->m_Copyright);
  EXPECT_TRUE(form->GetChildren().empty());

  // Created on its own, it shows the placeholders at its sizer's minimum size.
  form->Create(Frame(), CDLG_AboutBASE::ID_CDLG_ABOUTBASE, "About", wxDefaultPosition, wxSize(900, 700),
               wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX);
  ASSERT_NE(nullptr, form->m_Version);
  EXPECT_EQ("Version and build numbers", form->m_Version->GetLabel());
  EXPECT_EQ("Copyright notice", form->m_Copyright->GetLabel());
  EXPECT_EQ("ID_CDLG_ABOUTBASE", form->GetName());
  // Ties the members to the window names, which OpenAbout relies on to find the same controls.
  EXPECT_EQ(form->m_Version, wxWindow::FindWindowByName("wxID_VERSION", form));
  EXPECT_EQ(form->m_Copyright, wxWindow::FindWindowByName("wxID_COPYRIGHT", form));
  EXPECT_EQ(CDLG_AboutBASE::ID_VERSION, form->m_Version->GetId());
  EXPECT_EQ(CDLG_AboutBASE::ID_COPYRIGHT, form->m_Copyright->GetId());
  // This style keeps command events raised in the dialog from travelling on to its parent frame.
  EXPECT_TRUE(form->HasExtraStyle(wxWS_EX_BLOCK_EVENTS));
  EXPECT_EQ(form->GetSizer()->GetMinSize(), form->GetClientSize());
  auto* link = dynamic_cast<wxHyperlinkCtrl*>(wxWindow::FindWindowByName("ID_HYPERLINKCTRL", form));
  ASSERT_NE(nullptr, link);
  EXPECT_EQ(wxString(plx::WEB_SITE_URL), link->GetURL());
  EXPECT_EQ(wxString(plx::WEB_SITE_URL), link->GetToolTipText());
  // The rule spans the dialog less its borders.
  wxStaticLine* rule = nullptr;
  // The line is found by its type; if there were several, the last one would be measured.
  for (wxWindow* child : form->GetChildren())
    if (auto* line = dynamic_cast<wxStaticLine*>(child)) rule = line;
  ASSERT_NE(nullptr, rule);
  EXPECT_EQ(form->GetClientSize().x - 10, rule->GetSize().x);
  form->Destroy();
}

TEST_F(AboutBox, HelpAboutShowsTheBannerAndCopyrightEveryTime) {
  auto version = plx::GetVersionInfo();
  // The second round shows that the box opens again after it was closed; only the first takes a
  // screenshot.
  for (int round = 0; round < 2; ++round) {
    Shown shown = OpenAbout(round == 0);
    EXPECT_EQ("About Patchlens", shown.title);
    EXPECT_EQ("ID_CDLG_ABOUTBASE", shown.name);
    // Spelled out in full rather than built from the version service, so a new version or build
    // date must be changed here and in the last check.
    EXPECT_EQ("Patchlens v6.0.934 [x64] [built on 2026-09-03]", shown.version);
    EXPECT_EQ(wxString(version->GetCopyright()), shown.copyright);
    EXPECT_TRUE(shown.copyright_fits);
    EXPECT_TRUE(shown.centred);
    if (round == 0) {
      EXPECT_TRUE(shown.shot);
    }
  }
  // With a document open it works the same.
  SendMenu(wxID_NEW);
  EXPECT_EQ("Patchlens v6.0.934 [x64] [built on 2026-09-03]", OpenAbout(false).version);
}
