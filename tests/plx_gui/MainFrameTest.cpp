// The main frame as the user sees it: menus, toolbar, status bar, the start
// panel, the recent-file list across a restart and closing with a modified
// model. A screenshot of the frame is written beside the test program.

#include <dlfcn.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <gtest/gtest.h>
#include <wx/docview.h>
#include <wx/filehistory.h>
#include <wx/menu.h>
#include <wx/statbmp.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include "GuiTestSupport.h"
#include "model/CModel_CAT.h"
#include "plx_gui/CPLX_App.h"
#include "plx_gui/CPLX_DocCategorical.h"
#include "plx_gui/CPLX_MainFrame.h"
#include "plx_gui/PLX_Ids.h"
#include "support/Settle.h"

using namespace guitest;

namespace {

struct MenuEntry {
  int menu;
  int id;
  const char* label;
  const char* help;
};

// Labels of the File menu entries from its first recent-file entry on.
std::vector<wxString> RecentEntries(wxMenu* file) {
  std::vector<wxString> out;
  for (wxMenuItem* item : file->GetMenuItems())
    if (item->GetId() >= wxID_FILE1 && item->GetId() <= wxID_FILE9) out.push_back(item->GetItemLabelText());
  return out;
}

std::filesystem::path ConfigFile() { return HomeDir() / ".PATCHLENS"; }

// What GTK itself holds for a menu entry's widget (the GUI library keeps no
// copy): the accelerators attached to it and whether it draws its image.
// The toolkit is already loaded by the library; its functions are looked up.
struct GtkMenuItemProbe {
  struct List {
    void* data;
    List* next;
    List* prev;
  };
  using ListClosures = List* (*)(void*);
  using FreeList = void (*)(List*);
  using GetType = unsigned long (*)();
  using IsA = int (*)(void*, unsigned long);
  using GetAlwaysShow = int (*)(void*);
  using GetChild = void* (*)(void*);
  using GetProperty = void (*)(void*, const char*, ...);
  using Unref = void (*)(void*);
  using Signal = void (*)(void*);
  ListClosures list_closures = reinterpret_cast<ListClosures>(dlsym(RTLD_DEFAULT, "gtk_widget_list_accel_closures"));
  FreeList free_list = reinterpret_cast<FreeList>(dlsym(RTLD_DEFAULT, "g_list_free"));
  GetType image_item_type = reinterpret_cast<GetType>(dlsym(RTLD_DEFAULT, "gtk_image_menu_item_get_type"));
  IsA is_a = reinterpret_cast<IsA>(dlsym(RTLD_DEFAULT, "g_type_check_instance_is_a"));
  GetAlwaysShow always_show =
      reinterpret_cast<GetAlwaysShow>(dlsym(RTLD_DEFAULT, "gtk_image_menu_item_get_always_show_image"));
  GetChild child = reinterpret_cast<GetChild>(dlsym(RTLD_DEFAULT, "gtk_bin_get_child"));
  GetProperty get_property = reinterpret_cast<GetProperty>(dlsym(RTLD_DEFAULT, "g_object_get"));
  Unref unref_closure = reinterpret_cast<Unref>(dlsym(RTLD_DEFAULT, "g_closure_unref"));
  // What the pointer or the arrow keys do to an entry of an open menu.
  Signal select = reinterpret_cast<Signal>(dlsym(RTLD_DEFAULT, "gtk_menu_item_select"));
  Signal deselect = reinterpret_cast<Signal>(dlsym(RTLD_DEFAULT, "gtk_menu_item_deselect"));

  bool Loaded() const {
    return list_closures && free_list && image_item_type && is_a && always_show && child && get_property &&
           unref_closure && select && deselect;
  }
  size_t Accelerators(wxMenuItem* item) const {
    size_t count = 0;
    List* list = list_closures(item->GetMenuItem());
    for (List* node = list; node != nullptr; node = node->next) ++count;
    free_list(list);
    return count;
  }
  // Whether the entry's label is bound to an accelerator it would show
  // (a dropped one shows as "-/-").
  bool LabelShowsShortcut(wxMenuItem* item) const {
    void* label = child(item->GetMenuItem());
    void* closure = nullptr;
    get_property(label, "accel-closure", &closure, nullptr);
    if (closure == nullptr) return false;
    unref_closure(closure);
    return true;
  }
  bool ShowsImage(wxMenuItem* item) const {
    void* widget = item->GetMenuItem();
    return is_a(widget, image_item_type()) && always_show(widget);
  }
};

// Counts the presses of ctrl+key that GTK delivers to a top-level window.
// The count is taken ahead of every handler (a key snooper), since a menu
// shortcut may take the key before the GUI library sees it.
class ControlKeyCounter {
 public:
  ControlKeyCounter(wxWindow* window, int key) : window_(window), keyval_(static_cast<unsigned>(key)) {
    if (install_ && remove_ && get_type_ && get_keyval_ && get_state_ && get_window_ && get_toplevel_ &&
        widget_window_)
      id_ = install_(&ControlKeyCounter::Snoop, this);
  }
  ~ControlKeyCounter() {
    if (id_ != 0) remove_(id_);
  }
  ControlKeyCounter(const ControlKeyCounter&) = delete;
  ControlKeyCounter& operator=(const ControlKeyCounter&) = delete;

  bool Installed() const { return id_ != 0; }
  int presses = 0;

 private:
  using Snooper = int (*)(void* grabWidget, void* event, void* data);
  using Install = unsigned (*)(Snooper, void*);
  using Remove = void (*)(unsigned);
  using GetType = int (*)(const void*);
  using GetUnsigned = int (*)(const void*, unsigned*);
  using GetWindow = void* (*)(const void*);
  using Toplevel = void* (*)(void*);
  static constexpr int kKeyPress = 8;            // GDK_KEY_PRESS
  static constexpr unsigned kControl = 1u << 2;  // GDK_CONTROL_MASK
  // Shift, control and alt count; caps lock, num lock and the pointer
  // buttons do not.
  static constexpr unsigned kModifiers = (1u << 0) | (1u << 2) | (1u << 3);

  static int Snoop(void*, void* event, void* data) {
    auto* self = static_cast<ControlKeyCounter*>(data);
    unsigned keyval = 0, state = 0;
    if (self->get_type_(event) == kKeyPress && self->get_keyval_(event, &keyval) &&
        self->get_state_(event, &state) && keyval == self->keyval_ && (state & kModifiers) == kControl &&
        self->window_ && self->get_window_(event) != nullptr &&
        self->get_toplevel_(self->get_window_(event)) == self->widget_window_(self->window_->GetHandle()))
      ++self->presses;
    return 0;  // the key goes on as if not seen
  }

  wxWeakRef<wxWindow> window_;
  unsigned keyval_;  // lower-case letters: their GDK key values are their codes
  unsigned id_ = 0;
  Install install_ = reinterpret_cast<Install>(dlsym(RTLD_DEFAULT, "gtk_key_snooper_install"));
  Remove remove_ = reinterpret_cast<Remove>(dlsym(RTLD_DEFAULT, "gtk_key_snooper_remove"));
  GetType get_type_ = reinterpret_cast<GetType>(dlsym(RTLD_DEFAULT, "gdk_event_get_event_type"));
  GetUnsigned get_keyval_ = reinterpret_cast<GetUnsigned>(dlsym(RTLD_DEFAULT, "gdk_event_get_keyval"));
  GetUnsigned get_state_ = reinterpret_cast<GetUnsigned>(dlsym(RTLD_DEFAULT, "gdk_event_get_state"));
  GetWindow get_window_ = reinterpret_cast<GetWindow>(dlsym(RTLD_DEFAULT, "gdk_event_get_window"));
  Toplevel get_toplevel_ = reinterpret_cast<Toplevel>(dlsym(RTLD_DEFAULT, "gdk_window_get_toplevel"));
  Toplevel widget_window_ = reinterpret_cast<Toplevel>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
};

// Presses ctrl+key on the real keyboard (the X server's test extension) with
// the pointer over the window, which then has the keyboard, and waits until
// the press has reached the window: only then can a test tell what the press
// did, and a late press cannot land in the next check. What the press set
// off (a window's deletion waits for idle time) then has its turn.
::testing::AssertionResult PressControlKey(wxWindow* window, int key) {
  ControlKeyCounter counter(window, key);
  if (!counter.Installed()) return ::testing::AssertionFailure() << "no GTK key snooper";
  window->Raise();
  wxUIActionSimulator keyboard;
  plxtest::MovePointer(keyboard, window->GetScreenRect().GetPosition() + wxPoint(window->GetSize().x / 2, window->GetSize().y / 2));
  keyboard.Char(key, wxMOD_CONTROL);
  // A generous limit, only so that a lost press fails instead of hanging.
  if (!PumpUntil([&] { return counter.presses > 0; }, 20000))
    return ::testing::AssertionFailure() << "ctrl+" << static_cast<char>(key) << " never reached the window";
  Settle();
  return ::testing::AssertionSuccess();
}

class MainFrame : public ShellTest {
 protected:
  // Starts the shell again as on a first start, without a recent-file list.
  static void StartWithoutConfiguration() {
    StopShell();
    std::filesystem::remove(ConfigFile());
    StartShell();
  }
};

}  // namespace

TEST_F(MainFrame, MenusCarryTheirLabelsHelpStringsAndImages) {
  wxMenuBar* bar = Frame()->GetMenuBar();
  ASSERT_NE(nullptr, bar);
  ASSERT_EQ(3u, bar->GetMenuCount());
  EXPECT_EQ("&File", bar->GetMenuLabel(0));
  EXPECT_EQ("&Analysis", bar->GetMenuLabel(1));
  EXPECT_EQ("&Help", bar->GetMenuLabel(2));
  using namespace plx_ids;
  const MenuEntry entries[] = {
      {0, wxID_NEW, "&New", "Creates a new Patchlens analysis"},
      {0, wxID_OPEN, "&Open", "Opens a Patchlens analysis"},
      {0, wxID_CLOSE, "&Close", "Close the current analysis"},
      {0, wxID_SAVE, "&Save", "Save the current analysis parameters"},
      {0, wxID_SAVEAS, "Save &As", "Save the currently open analysis under a different name"},
      {0, wxID_EXIT, "E&xit", "Exit Patchlens"},
      {1, ID_MENU_PATCH_METRICS, "Choose patch metrics", ""},
      {1, ID_MENU_CLASS_METRICS, "Choose class metrics", ""},
      {1, ID_MENU_LANDSCAPE_METRICS, "Choose landscape metrics", ""},
      {1, ID_MENU_RUN, "&Run", "Run analysis with the current parameters"},
      {1, ID_MENU_VIEW_RESULTS, "View results", "View results"},
      {2, ID_MENU_WEB_SITE, "&Patchlens Web Site", "Shows the Patchlens website in your favorite browser"},
      {2, wxID_HELP_CONTENTS, "Online &documentation", "Shows the help online contents"},
      {2, wxID_ABOUT, "&About", "Shows version and copyright information"},
  };
  const GtkMenuItemProbe gtk;
  for (const MenuEntry& e : entries) {
    wxMenuItem* item = bar->GetMenu(e.menu)->FindChildItem(e.id);
    ASSERT_NE(nullptr, item) << e.label;
    EXPECT_EQ(e.label, item->GetItemLabel()) << e.id;
    EXPECT_EQ(e.help, item->GetHelp()) << e.label;
    EXPECT_EQ(wxITEM_NORMAL, item->GetKind()) << e.label;
    EXPECT_TRUE(item->GetBitmap().IsOk()) << e.label;
    EXPECT_EQ(nullptr, std::unique_ptr<wxAcceleratorEntry>(item->GetAccel())) << e.label;  // the caller owns it
    // GTK adds its own shortcuts to the stock commands and hides images
    // unless told to show them: what counts is the toolkit's widget.
    ASSERT_TRUE(gtk.Loaded());
    EXPECT_EQ(0u, gtk.Accelerators(item)) << e.label;
    EXPECT_FALSE(gtk.LabelShowsShortcut(item)) << e.label;
    EXPECT_TRUE(gtk.ShowsImage(item)) << e.label;
  }
  // Entries and separators in order.
  auto kinds = [](wxMenu* menu) {
    std::vector<int> ids;
    for (wxMenuItem* item : menu->GetMenuItems()) ids.push_back(item->IsSeparator() ? 0 : item->GetId());
    return ids;
  };
  const std::vector<int> analysis = {ID_MENU_PATCH_METRICS, ID_MENU_CLASS_METRICS, ID_MENU_LANDSCAPE_METRICS, 0,
                                     ID_MENU_RUN, 0, ID_MENU_VIEW_RESULTS};
  EXPECT_EQ(analysis, kinds(bar->GetMenu(1)));
  const std::vector<int> help = {ID_MENU_WEB_SITE, wxID_HELP_CONTENTS, 0, wxID_ABOUT};
  EXPECT_EQ(help, kinds(bar->GetMenu(2)));
  std::vector<int> file = kinds(bar->GetMenu(0));
  file.resize(std::min<size_t>(file.size(), 8));
  const std::vector<int> file_head = {wxID_NEW, 0, wxID_OPEN, wxID_CLOSE, 0, wxID_SAVE, wxID_SAVEAS, 0};
  EXPECT_EQ(file_head, file);
}

// The menus carry mnemonics only: the shortcuts GTK gives its stock
// commands (ctrl+N, O, W, S, Q) must do nothing when pressed for real.
TEST_F(MainFrame, ToolkitShortcutsOfTheFileCommandsDoNothing) {
  // The same key press reaches a menu shortcut where one exists, so the
  // checks below can fail.
  {
    auto* probe = new wxFrame(nullptr, wxID_ANY, "probe", wxPoint(100, 100), wxSize(300, 200));
    auto* bar = new wxMenuBar;
    auto* menu = new wxMenu;
    menu->Append(wxID_HIGHEST + 1, "&Probe\tCtrl+N");
    bar->Append(menu, "&Probe");
    probe->SetMenuBar(bar);
    int fired = 0;
    probe->Bind(wxEVT_MENU, [&](wxCommandEvent&) { ++fired; }, wxID_HIGHEST + 1);
    probe->Show();
    Settle();
    EXPECT_TRUE(PressControlKey(probe, 'n'));
    EXPECT_EQ(1, fired);
    probe->Destroy();
    Settle();
  }
  wxWeakRef<CPLX_MainFrame> frame(Frame());
  // Without a document: New would open one, Open would show its file
  // dialog (an unexpected dialog fails the test), Exit would close the frame.
  for (int key : {'n', 'o', 'q'}) {
    ASSERT_TRUE(PressControlKey(Frame(), key));
    ASSERT_TRUE(frame) << static_cast<char>(key);
    EXPECT_EQ(nullptr, CurrentDoc()) << static_cast<char>(key);
  }
  // With a modified, never saved document: Save would ask for a file name,
  // Close would ask whether to save.
  SendMenu(wxID_NEW);
  CPLX_DocCategorical* doc = CurrentDoc();
  ASSERT_NE(nullptr, doc);
  doc->GetModel()->SetName(L"changed");
  ASSERT_TRUE(doc->IsModified());
  for (int key : {'s', 'w'}) {
    ASSERT_TRUE(PressControlKey(Frame(), key));
    EXPECT_EQ(doc, CurrentDoc()) << static_cast<char>(key);
  }
  EXPECT_TRUE(Dialogs().seen.empty());
  EXPECT_TRUE(frame);
}

TEST_F(MainFrame, ToolbarStatusBarAndTitleAreAsCreated) {
  EXPECT_EQ(plx_ids::ID_MAINFRAME, Frame()->GetId());
  EXPECT_EQ("frame", Frame()->GetName());
  wxToolBar* tools = Frame()->GetToolBar();
  ASSERT_NE(nullptr, tools);
  EXPECT_EQ("ID_TOOLBAR_MAIN", tools->GetName());
  EXPECT_EQ(plx_ids::ID_TOOLBAR_MAIN, tools->GetId());
  EXPECT_TRUE(tools->HasFlag(wxTB_TEXT));
  EXPECT_TRUE(tools->HasFlag(wxTB_FLAT));
  struct Tool {
    int id;
    const char* label;
    const char* short_help;
    const char* long_help;
    bool disabled_image;
  } expected[] = {
      {wxID_NEW, "New", "New file", "Create a new file", false},
      {wxID_OPEN, "Open", "Open file", "Open an existing file", true},
      {wxID_SAVE, "Save", "Save file", "Save the current file", true},
      {wxID_SAVEAS, "Save as", "Save file as", "Save current file under a new name", true},
      {plx_ids::ID_MENU_RUN, "Run", "Run analysis", "Run the currently loaded analysis", true},
  };
  ASSERT_EQ(5u, tools->GetToolsCount());
  for (size_t i = 0; i < 5; ++i) {
    const wxToolBarToolBase* tool = tools->GetToolByPos(static_cast<int>(i));
    ASSERT_NE(nullptr, tool);
    EXPECT_EQ(expected[i].id, tool->GetId());
    EXPECT_EQ(expected[i].label, tool->GetLabel());
    EXPECT_EQ(expected[i].short_help, tool->GetShortHelp());
    EXPECT_EQ(expected[i].long_help, tool->GetLongHelp());
    EXPECT_EQ(wxSize(24, 24), tool->GetNormalBitmap().GetSize()) << tool->GetLabel();
    EXPECT_EQ(expected[i].disabled_image, tool->GetDisabledBitmap().IsOk()) << tool->GetLabel();
  }
  wxStatusBar* status = Frame()->GetStatusBar();
  ASSERT_NE(nullptr, status);
  EXPECT_EQ("ID_STATUSBAR_MAIN", status->GetName());
  EXPECT_EQ(plx_ids::ID_STATUSBAR_MAIN, status->GetId());
  EXPECT_EQ(2, status->GetFieldsCount());
  EXPECT_TRUE(status->HasFlag(wxST_SIZEGRIP));
  EXPECT_TRUE(status->HasFlag(wxNO_BORDER));
  // Two fields of equal width that share the bar (less its borders and grip).
  wxRect field0, field1;
  ASSERT_TRUE(status->GetFieldRect(0, field0));
  ASSERT_TRUE(status->GetFieldRect(1, field1));
  EXPECT_NEAR(field0.width, field1.width, 1);
  EXPECT_GT(field0.width, status->GetClientSize().x / 3);

  // Highlighting a menu entry (through the toolkit, as the pointer does)
  // shows its help text in field 0; field 1 stays empty.
  const GtkMenuItemProbe gtk;
  ASSERT_TRUE(gtk.Loaded());
  const std::pair<int, const char*> highlighted[] = {
      {wxID_NEW, "Creates a new Patchlens analysis"},
      {plx_ids::ID_MENU_RUN, "Run analysis with the current parameters"},
      {plx_ids::ID_MENU_WEB_SITE, "Shows the Patchlens website in your favorite browser"},
  };
  for (const auto& [id, help] : highlighted) {
    status->SetStatusText("", 0);
    wxMenuItem* item = Frame()->GetMenuBar()->FindItem(id);
    ASSERT_NE(nullptr, item) << help;
    gtk.select(item->GetMenuItem());
    Settle();
    EXPECT_EQ(help, status->GetStatusText(0));
    EXPECT_EQ("", status->GetStatusText(1)) << help;
    gtk.deselect(item->GetMenuItem());
    Settle();
  }

  // The application's style: the library's default frame style without
  // clip-children, plus maximised; and the frame is maximised.
  for (long flag : {wxCAPTION, wxSYSTEM_MENU, wxMINIMIZE_BOX, wxMAXIMIZE_BOX, wxCLOSE_BOX, wxRESIZE_BORDER, wxMAXIMIZE})
    EXPECT_TRUE(Frame()->HasFlag(flag)) << flag;
  EXPECT_FALSE(Frame()->HasFlag(wxCLIP_CHILDREN));
  EXPECT_TRUE(Frame()->IsMaximized());

  // Without a document only New and Open work; Save, Save As and Close wait for one.
  EXPECT_TRUE(IsCommandEnabled(wxID_NEW));
  EXPECT_TRUE(IsCommandEnabled(wxID_OPEN));
  EXPECT_FALSE(IsCommandEnabled(wxID_SAVE));
  EXPECT_FALSE(IsCommandEnabled(wxID_SAVEAS));
  EXPECT_FALSE(IsCommandEnabled(wxID_CLOSE));
}

TEST_F(MainFrame, ImagesAreFoundByTheirExactNames) {
  const std::pair<const char*, int> images[] = {
      {"Document - N16.xpm", 16}, {"Open - N16.xpm", 16},   {"Close - N16.xpm", 16},
      {"Save - N16.xpm", 16},     {"Save as - N16.xpm", 16}, {"Turn off - N16.xpm", 16},
      {"Go - N16.xpm", 16},       {"Reports - N16.xpm", 16}, {"Internet access - N16.xpm", 16},
      {"Help book - N16.xpm", 16}, {"Info - N16.xpm", 16},   {"Document - N24.xpm", 24},
      {"Open - N24.xpm", 24},     {"Open - D24.xpm", 24},    {"Save - N24.xpm", 24},
      {"Save - D24.xpm", 24},     {"Save as - N24.xpm", 24}, {"Save as - D24.xpm", 24},
      {"Go - N24.xpm", 24},       {"Go - D24.xpm", 24},
  };
  for (const auto& [name, size] : images) {
    wxBitmap bitmap = CPLX_MainFrame::GetBitmapResource(name);
    ASSERT_TRUE(bitmap.IsOk()) << name;
    EXPECT_EQ(wxSize(size, size), bitmap.GetSize()) << name;
  }
  EXPECT_FALSE(CPLX_MainFrame::GetBitmapResource("open - N16.xpm").IsOk());
  EXPECT_FALSE(CPLX_MainFrame::GetBitmapResource("Open - N16").IsOk());
}

TEST_F(MainFrame, CloseAndNewSwapTheLogoAndTheViewWindows) {
  SendMenu(wxID_NEW);
  ASSERT_NE(nullptr, CurrentDoc());
  EXPECT_NE(nullptr, wxWindow::FindWindowByName("ID_TEXTCTRL_LOGGER", Frame()));
  EXPECT_TRUE(IsCommandEnabled(wxID_CLOSE));
  EXPECT_TRUE(IsCommandEnabled(wxID_SAVEAS));
  EXPECT_TRUE(TakeScreenshot("plx_gui_frame_document.png"));

  SendMenu(wxID_CLOSE);
  Settle();
  EXPECT_EQ(nullptr, CurrentDoc());
  EXPECT_EQ(nullptr, wxWindow::FindWindowByName("ID_TEXTCTRL_LOGGER", Frame()));
  auto* logo = dynamic_cast<wxStaticBitmap*>(Frame()->GetCentralWindow());
  ASSERT_NE(nullptr, logo);
  // Lower right corner: 20 pixels from the right edge, at the bottom.
  const wxSize client = Frame()->GetClientSize();
  EXPECT_EQ(client.x - 20 - 32, logo->GetPosition().x);
  EXPECT_EQ(client.y - 32, logo->GetPosition().y);
  EXPECT_TRUE(TakeScreenshot("plx_gui_frame_start.png"));

  // Analysis commands without a document reach nothing and do nothing.
  SendMenu(plx_ids::ID_MENU_RUN);
  SendMenu(plx_ids::ID_MENU_PATCH_METRICS);
  EXPECT_EQ(nullptr, CurrentDoc());
  EXPECT_TRUE(Dialogs().seen.empty());

  SendMenu(wxID_NEW);
  EXPECT_NE(nullptr, CurrentDoc());
  EXPECT_NE(nullptr, wxWindow::FindWindowByName("ID_TEXTCTRL_LOGGER", Frame()));
}

TEST_F(MainFrame, CancelledSavePromptKeepsFrameOpenAndWritesNoList) {
  std::filesystem::remove(ConfigFile());
  SendMenu(wxID_NEW);
  CPLX_DocCategorical* doc = CurrentDoc();
  ASSERT_NE(nullptr, doc);
  doc->GetModel()->SetName(L"changed");
  wxWeakRef<CPLX_MainFrame> frame(Frame());
  Dialogs().handler = [](wxDialog*) { return static_cast<int>(wxID_CANCEL); };
  SendMenu(wxID_EXIT);
  Settle();
  ASSERT_TRUE(frame);
  EXPECT_EQ(1u, Dialogs().seen.size());
  EXPECT_EQ(doc, CurrentDoc());
  EXPECT_TRUE(doc->IsModified());
  EXPECT_FALSE(std::filesystem::exists(ConfigFile()));
}

TEST_F(MainFrame, RecentFileListKeepsNineAcrossARestart) {
  // First start without a configuration: nothing below Exit.
  StartWithoutConfiguration();
  EXPECT_EQ("Patchlens 6.0.934[x64]", Frame()->GetTitle());
  EXPECT_TRUE(App().GetDocManager()->GetFileHistory()->GetCount() == 0);
  wxMenu* file = Frame()->GetMenuBar()->GetMenu(0);
  ASSERT_FALSE(file->GetMenuItems().empty());
  EXPECT_EQ(wxID_EXIT, file->GetMenuItems().back()->GetId());

  const auto dir = FreshDir("recent");
  std::vector<std::filesystem::path> files;
  for (int i = 1; i <= 10; ++i) {
    files.push_back(dir / ("model" + std::to_string(i) + ".kca"));
    WriteModelFile(files.back());
  }
  for (const auto& f : files) {
    App().GetDocManager()->CreateDocument(wxString(f.string()), wxDOC_SILENT);
    Settle();
    ASSERT_NE(nullptr, CurrentDoc());
  }
  wxFileHistory* history = App().GetDocManager()->GetFileHistory();
  ASSERT_EQ(9u, history->GetCount());
  for (size_t i = 0; i < 9; ++i) EXPECT_EQ(wxString(files[9 - i].string()), history->GetHistoryFile(i));
  const std::vector<wxString> before = RecentEntries(file);
  ASSERT_EQ(9u, before.size());

  RestartShell();
  // The configuration file holds the nine paths, most recent first.
  const std::string config = ReadFile(ConfigFile());
  EXPECT_NE(std::string::npos, config.find("[FileHistory]"));
  for (int n = 1; n <= 9; ++n) {
    const std::string line = "file" + std::to_string(n) + "=" + files[10 - n].string();
    EXPECT_NE(std::string::npos, config.find(line)) << line;
  }
  EXPECT_EQ(std::string::npos, config.find(files[0].string()));

  history = App().GetDocManager()->GetFileHistory();
  ASSERT_EQ(9u, history->GetCount());
  for (size_t i = 0; i < 9; ++i) EXPECT_EQ(wxString(files[9 - i].string()), history->GetHistoryFile(i));
  // The File menu lists the same nine in the same order.
  file = Frame()->GetMenuBar()->GetMenu(0);
  const std::vector<wxString> after = RecentEntries(file);
  ASSERT_EQ(9u, after.size());
  for (size_t i = 0; i < 9; ++i) {
    const wxString expected = wxString::Format("%d ", static_cast<int>(i + 1));
    EXPECT_TRUE(after[i].StartsWith(expected)) << after[i];
    EXPECT_TRUE(after[i].EndsWith(wxString(files[9 - i].filename().string()))) << after[i];
  }

  // A recent-file entry opens its model.
  SendMenu(wxID_FILE1 + 2);
  ASSERT_NE(nullptr, CurrentDoc());
  EXPECT_EQ(wxString(files[7].string()), CurrentDoc()->GetFilename());
}

// Folder names may hold characters that configuration files treat
// specially: a dollar sign (an environment variable to expand), a per-cent
// sign, a hash, an equals sign, blanks at the ends, letters beyond ASCII.
// Every remembered path comes back exactly as it was, and still opens.
TEST_F(MainFrame, RecentFilePathsComeBackExactlyAfterARestart) {
  StartWithoutConfiguration();
  const auto dir = FreshDir("odd names");
  const std::vector<std::string> names = {"$HOME", "${HOME}x", "100%", "#tag", "a=b", " lead", "\xc3\xa9t\xc3\xa9"};
  std::vector<std::filesystem::path> files;
  // Narrow (UTF-8) paths throughout: the tests may run in the C locale.
  auto wx_path = [](const std::filesystem::path& p) { return wxString::FromUTF8(p.string()); };
  for (const std::string& name : names) {
    std::filesystem::create_directories(dir / name);
    files.push_back(dir / name / "site.kca");
    WriteModelFile(dir / "written.kca");
    std::filesystem::rename(dir / "written.kca", files.back());
    App().GetDocManager()->CreateDocument(wx_path(files.back()), wxDOC_SILENT);
    Settle();
    ASSERT_NE(nullptr, CurrentDoc()) << name;
  }
  CloseAllDocuments();
  RestartShell();
  wxFileHistory* history = App().GetDocManager()->GetFileHistory();
  ASSERT_EQ(files.size(), history->GetCount());
  for (size_t i = 0; i < files.size(); ++i)
    EXPECT_EQ(files[files.size() - 1 - i].string(), history->GetHistoryFile(i).utf8_string());
  SendMenu(wxID_FILE1);
  ASSERT_NE(nullptr, CurrentDoc());
  EXPECT_EQ(wx_path(files.back()), CurrentDoc()->GetFilename());
  EXPECT_TRUE(Dialogs().seen.empty());
}

TEST_F(MainFrame, TwoStartsWithoutOpeningWriteTheListBackUnchanged) {
  StartWithoutConfiguration();
  const auto dir = FreshDir("unchanged");
  WriteModelFile(dir / "one.kca");
  WriteModelFile(dir / "two.kca");
  App().GetDocManager()->CreateDocument(wxString((dir / "one.kca").string()), wxDOC_SILENT);
  App().GetDocManager()->CreateDocument(wxString((dir / "two.kca").string()), wxDOC_SILENT);
  RestartShell();
  const std::string first = ReadFile(ConfigFile());
  RestartShell();
  EXPECT_EQ(first, ReadFile(ConfigFile()));
  EXPECT_NE(std::string::npos, first.find("file1=" + (dir / "two.kca").string()));
  EXPECT_NE(std::string::npos, first.find("file2=" + (dir / "one.kca").string()));
  EXPECT_NE(std::string::npos, first.find("file3=\n"));
  EXPECT_NE(std::string::npos, first.find("file9=\n"));
}

// A damaged recent-file store is read as far as it can be, quietly: no
// message reaches the log (the library would show a box for each, the last
// one with the frame already gone), the program ends normally and writes
// the store back clean, with the one group and the list it holds now.
TEST_F(MainFrame, DamagedRecentFileStoreIsReadQuietlyAndWrittenBackClean) {
  const auto dir = FreshDir("damaged");
  const auto old_model = dir / "old.kca";
  const auto new_model = dir / "new.kca";
  WriteModelFile(old_model);
  WriteModelFile(new_model);
  struct Case {
    std::string text;
    std::vector<std::string> readable;  // the list the damaged store still gives
  } cases[] = {
      // The group's closing bracket is missing: the path below belongs to no group.
      {"[FileHistory\nfile1=" + old_model.string() + "\n", {}},
      // A line without "=" after a good entry.
      {"[FileHistory]\nfile1=" + old_model.string() + "\nfile2\n", {old_model.string()}},
  };
  auto quiet = [] {
    return WxLog().Texts(wxLOG_Error).empty() && WxLog().Texts(wxLOG_Warning).empty() && Dialogs().seen.empty();
  };
  auto history = [] {
    std::vector<std::string> paths;
    wxFileHistory* files = App().GetDocManager()->GetFileHistory();
    for (size_t i = 0; i < files->GetCount(); ++i) paths.push_back(files->GetHistoryFile(i).utf8_string());
    return paths;
  };
  for (const Case& c : cases) {
    StopShell();
    {
      std::ofstream out(ConfigFile(), std::ios::binary);
      out << c.text;
    }
    WxLog().entries.clear();
    StartShell();
    EXPECT_EQ(c.readable, history()) << c.text;
    App().GetDocManager()->CreateDocument(wxString(new_model.string()), wxDOC_SILENT);
    ASSERT_NE(nullptr, CurrentDoc());

    wxWeakRef<CPLX_MainFrame> frame(Frame());
    StopShell();
    EXPECT_FALSE(frame) << c.text;
    EXPECT_TRUE(quiet()) << c.text;

    // Every line is a group header or a name=value pair; one FileHistory
    // group, the new model first, then what the damaged store gave.
    std::vector<std::string> expected = {new_model.string()};
    expected.insert(expected.end(), c.readable.begin(), c.readable.end());
    std::istringstream lines(ReadFile(ConfigFile()));
    int groups = 0;
    std::vector<std::string> saved;
    for (std::string line; std::getline(lines, line);) {
      if (line.empty()) continue;
      const bool header = line.front() == '[' && line.back() == ']';
      EXPECT_TRUE(header || line.find('=') != std::string::npos) << line;
      if (line == "[FileHistory]") ++groups;
      const size_t equals = line.find('=');
      if (line.rfind("file", 0) == 0 && equals != std::string::npos && equals + 1 < line.size())
        saved.push_back(line.substr(equals + 1));
    }
    EXPECT_EQ(1, groups) << c.text;
    EXPECT_EQ(expected, saved) << c.text;

    StartShell();
    EXPECT_EQ(expected, history()) << c.text;
    EXPECT_TRUE(quiet()) << c.text;
  }
}

TEST_F(MainFrame, ExitHandlerBeforeTheFrameIsGoneSavesTheListAndLeavesNoDanglingManager) {
  // The library may run the exit handler while the frame still exists (the
  // frame is then destroyed afterwards, with the document manager gone).
  StartWithoutConfiguration();
  const auto dir = FreshDir("late_frame");
  WriteModelFile(dir / "late.kca");
  App().GetDocManager()->CreateDocument(wxString((dir / "late.kca").string()), wxDOC_SILENT);
  ASSERT_NE(nullptr, CurrentDoc());
  wxWeakRef<CPLX_MainFrame> frame(Frame());
  App().ReleaseShell();
  ASSERT_TRUE(frame);
  EXPECT_EQ(nullptr, frame->GetDocumentManager());
  EXPECT_NE(nullptr, dynamic_cast<wxStaticBitmap*>(frame->GetCentralWindow()));
  EXPECT_NE(std::string::npos, ReadFile(ConfigFile()).find("file1=" + (dir / "late.kca").string()));
  // Commands and the frame's own end reach no deleted manager.
  wxCommandEvent command(wxEVT_MENU, wxID_NEW);
  frame->ProcessWindowEvent(command);
  frame->Destroy();
  EXPECT_TRUE(PumpUntil([&] { return !frame; }));
  StartShell();
  EXPECT_EQ(1u, App().GetDocManager()->GetFileHistory()->GetCount());
}

TEST_F(MainFrame, HelpWebCommandsOpenTheirPagesInTheDefaultBrowser) {
  // A stand-in browser: the library falls back to xdg-open from PATH when the
  // toolkit knows no handler, which empty data folders make sure of.
  const auto bin = FreshDir("browser");
  const auto calls = bin / "calls.txt";
  {
    std::ofstream script(bin / "xdg-open");
    script << "#!/bin/sh\necho \"$1\" >> '" << calls.string() << "'\n";
  }
  std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
  // The environment is put back afterwards: the toolkit finds its icons
  // through the data folders.
  struct Env {
    const char* name;
    bool had;
    wxString value;
  } saved[] = {{"PATH", false, {}}, {"XDG_DATA_DIRS", false, {}}, {"XDG_DATA_HOME", false, {}}};
  for (Env& e : saved) e.had = wxGetEnv(e.name, &e.value);
  auto restore = [&] {
    for (const Env& e : saved) e.had ? wxSetEnv(e.name, e.value) : wxUnsetEnv(e.name);
  };
  wxSetEnv("PATH", wxString(bin.string()) + ":" + saved[0].value);
  wxSetEnv("XDG_DATA_DIRS", wxString(bin.string()));
  wxSetEnv("XDG_DATA_HOME", wxString(bin.string()));

  auto lines = [&] {
    std::vector<std::string> out;
    std::ifstream in(calls);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  };
  SendMenu(plx_ids::ID_MENU_WEB_SITE);
  EXPECT_TRUE(PumpUntil([&] { return lines().size() == 1; }));
  SendMenu(wxID_NEW);
  EXPECT_NE(nullptr, CurrentDoc());
  SendMenu(wxID_HELP_CONTENTS);
  EXPECT_TRUE(PumpUntil([&] { return lines().size() == 2; }));
  restore();

  const std::vector<std::string> expected = {wxString(plx::WEB_SITE_URL).utf8_string(),
                                             wxString(plx::DOCUMENTATION_URL).utf8_string()};
  EXPECT_EQ(expected, lines());
  EXPECT_TRUE(Dialogs().seen.empty());
}
