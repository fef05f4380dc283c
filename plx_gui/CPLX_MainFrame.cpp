/*
 * Builds the main window around the document manager: menus, toolbar, status bar and a start panel
 * with the logo, and keeps the recent-file list across sessions. The constructor loads that list
 * before the menus are made, so that the File menu can be filled from it; ReleaseDocManager saves
 * it and cuts the link to the manager. Apart from the metric entries, menu and tool images are
 * looked up by name in one table. Once the menus are attached, each entry's GTK widget is adjusted
 * through functions found at run time.
 */
#include "plx_gui/CPLX_MainFrame.h"

#include <dlfcn.h>

#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/filehistory.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include "plx_gui/CDLG_About.h"
#include "plx_gui/PLX_Ids.h"

#include "plx_gui/images/classmetrics_n16.xpm"
#include "plx_gui/images/close_n16.xpm"
#include "plx_gui/images/document_n16.xpm"
#include "plx_gui/images/document_n24.xpm"
#include "plx_gui/images/go_d24.xpm"
#include "plx_gui/images/go_n16.xpm"
#include "plx_gui/images/go_n24.xpm"
#include "plx_gui/images/helpbook_n16.xpm"
#include "plx_gui/images/info_n16.xpm"
#include "plx_gui/images/internet_n16.xpm"
#include "plx_gui/images/landscapemetrics_n16.xpm"
#include "plx_gui/images/logo32.xpm"
#include "plx_gui/images/open_d24.xpm"
#include "plx_gui/images/open_n16.xpm"
#include "plx_gui/images/open_n24.xpm"
#include "plx_gui/images/patchmetrics_n16.xpm"
#include "plx_gui/images/reports_n16.xpm"
#include "plx_gui/images/save_d24.xpm"
#include "plx_gui/images/save_n16.xpm"
#include "plx_gui/images/save_n24.xpm"
#include "plx_gui/images/saveas_d24.xpm"
#include "plx_gui/images/saveas_n16.xpm"
#include "plx_gui/images/saveas_n24.xpm"
#include "plx_gui/images/turnoff_n16.xpm"

using namespace plx_ids;

wxIMPLEMENT_CLASS(CPLX_MainFrame, wxDocParentFrame);

// Searched before the table of wxDocParentFrame, so OnOpenRecentFile is the handler reached for
// wxID_FILE1 to wxID_FILE9. Run, View results and the metric choices have no entry here.
wxBEGIN_EVENT_TABLE(CPLX_MainFrame, wxDocParentFrame)
  EVT_MENU_RANGE(wxID_FILE1, wxID_FILE9, CPLX_MainFrame::OnOpenRecentFile)
  EVT_MENU(ID_MENU_WEB_SITE, CPLX_MainFrame::OnWebSite)
  EVT_MENU(wxID_HELP_CONTENTS, CPLX_MainFrame::OnOnlineDocumentation)
  EVT_MENU(wxID_ABOUT, CPLX_MainFrame::OnAbout)
wxEND_EVENT_TABLE()

namespace {

struct NamedImage {
  const char* name;
  const char* const* xpm;
};

// The names are the keys GetBitmapResource compares, so a change here must be made at the calls
// too. N16 images go into the menus, N24 images on the tools, and D24 images are the tools'
// disabled state.
const NamedImage kImages[] = {
    {"Document - N16.xpm", document_n16_xpm},
    {"Open - N16.xpm", open_n16_xpm},
    {"Close - N16.xpm", close_n16_xpm},
    {"Save - N16.xpm", save_n16_xpm},
    {"Save as - N16.xpm", saveas_n16_xpm},
    {"Turn off - N16.xpm", turnoff_n16_xpm},
    {"Go - N16.xpm", go_n16_xpm},
    {"Reports - N16.xpm", reports_n16_xpm},
    {"Internet access - N16.xpm", internet_n16_xpm},
    {"Help book - N16.xpm", helpbook_n16_xpm},
    {"Info - N16.xpm", info_n16_xpm},
    {"Document - N24.xpm", document_n24_xpm},
    {"Open - N24.xpm", open_n24_xpm},
    {"Open - D24.xpm", open_d24_xpm},
    {"Save - N24.xpm", save_n24_xpm},
    {"Save - D24.xpm", save_d24_xpm},
    {"Save as - N24.xpm", saveas_n24_xpm},
    {"Save as - D24.xpm", saveas_d24_xpm},
    {"Go - N24.xpm", go_n24_xpm},
    {"Go - D24.xpm", go_d24_xpm},
};

// Returns an item that is not yet in the menu: the caller must append it, which hands it to the
// menu. The image is set before that, because GTK builds the entry's widget on appending. A null
// bitmap, as an unknown image name gives, leaves the entry with text only.
wxMenuItem* MakeItem(wxMenu* menu, int id, const char* label, const char* help, const wxBitmap& image) {
  auto* item = new wxMenuItem(menu, id, wxGetTranslation(label), wxGetTranslation(help), wxITEM_NORMAL);
  if (image.IsOk()) item->SetBitmap(image);
  return item;
}

// GTK, which the GUI library is built on, gives the stock commands (New,
// Open, Close, Save, Exit ...) the toolkit's usual keyboard shortcuts and, in
// GTK 3, draws no menu image unless an entry asks for it. The menus here
// carry mnemonics only and show their images, so each entry's widget is put
// right through the toolkit itself. Its functions are looked up at run time:
// the library has loaded it already, and its headers are not needed for so
// little.
class GtkMenuEntries {
 public:
  // A function that is not found stays null. Each method tests the pointers it needs and does
  // nothing when one is absent, so the menus then keep the toolkit's own behaviour.
  GtkMenuEntries()
      : list_closures_(Find<ListClosures>("gtk_widget_list_accel_closures")),
        free_list_(Find<FreeList>("g_list_free")),
        group_of_(Find<GroupOf>("gtk_accel_group_from_accel_closure")),
        disconnect_(Find<Disconnect>("gtk_accel_group_disconnect")),
        emit_(Find<Emit>("g_signal_emit_by_name")),
        image_item_type_(Find<GetType>("gtk_image_menu_item_get_type")),
        is_a_(Find<IsA>("g_type_check_instance_is_a")),
        set_always_show_(Find<SetAlwaysShow>("gtk_image_menu_item_set_always_show_image")) {}

  // Takes every accelerator off the entry's widget.
  void DropShortcuts(wxMenuItem* item) const {
    // Null until the item has been appended to a menu, so this must run after that.
    void* widget = item->GetMenuItem();
    if (widget == nullptr || !list_closures_ || !free_list_ || !group_of_ || !disconnect_ || !emit_) return;
    List* closures = list_closures_(widget);
    bool dropped = false;
    for (List* node = closures; node != nullptr; node = node->next) {
      // The disconnect call stands to the left of the || so that it runs for every closure; with
      // the operands swapped, the first success would leave the later shortcuts in place.
      if (void* group = group_of_(node->data)) dropped = disconnect_(group, node->data) != 0 || dropped;
    }
    // Frees the list nodes only; the closures they point to are not the caller's to free.
    free_list_(closures);
    // The entry's label still holds the shortcut it showed and would show
    // "-/-" in its place; told that the accelerators changed, it shows none.
    if (dropped) emit_(widget, "accel-closures-changed");
  }

  // Makes an entry that has an image show it whatever the desktop's setting.
  void ShowImage(wxMenuItem* item) const {
    void* widget = item->GetMenuItem();
    if (widget == nullptr || !image_item_type_ || !is_a_ || !set_always_show_) return;
    // An entry without an image is a plain menu item, and the setter accepts only the image kind,
    // hence the type check first.
    if (is_a_(widget, image_item_type_())) set_always_show_(widget, 1);
  }

 private:
  // Laid out like GLib's own struct, since the nodes read through it are made by GLib. The order
  // of the fields matters, and prev has to stay although nothing here reads it.
  struct List {  // GList
    void* data;
    List* next;
    List* prev;
  };
  using ListClosures = List* (*)(void*);
  using FreeList = void (*)(List*);
  using GroupOf = void* (*)(void*);
  using Disconnect = int (*)(void*, void*);
  using Emit = void (*)(void*, const char*, ...);
  using GetType = unsigned long (*)();
  using IsA = int (*)(void*, unsigned long);
  using SetAlwaysShow = void (*)(void*, int);

  // Searches the libraries already loaded into the process and gives null for an unknown name.
  // Nothing checks that F fits the function found, so each alias above must match the C signature
  // exactly.
  template <typename F>
  static F Find(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
  }

  ListClosures list_closures_;
  FreeList free_list_;
  GroupOf group_of_;
  Disconnect disconnect_;
  // Variadic like the GLib function, so that the call follows the right calling convention; the
  // one signal sent here takes no further arguments.
  Emit emit_;
  GetType image_item_type_;
  IsA is_a_;
  SetAlwaysShow set_always_show_;
};

// Takes the GUI library's log while a configuration file is read, so that
// nothing its reading logs reaches the user, and tells whether the reading
// met a line it could not make sense of.
class ReadProblems : public wxLog {
 public:
  // Becomes the log target for as long as the object lives and puts the earlier one back at the
  // end, so it belongs in a scope no wider than the reading.
  ReadProblems() : previous_(wxLog::SetActiveTarget(this)) {}
  ~ReadProblems() override { wxLog::SetActiveTarget(previous_); }
  ReadProblems(const ReadProblems&) = delete;
  ReadProblems& operator=(const ReadProblems&) = delete;
  bool Any() const { return count_ > 0; }

 protected:
  // Lower levels are more severe: errors and warnings count, while messages and debug output do
  // not. No record is passed on to the previous target.
  void DoLogRecord(wxLogLevel level, const wxString&, const wxLogRecordInfo&) override {
    if (level <= wxLOG_Warning) ++count_;
  }

 private:
  wxLog* previous_;
  int count_ = 0;
};

}  // namespace

CPLX_MainFrame::CPLX_MainFrame(wxDocManager* manager, wxFrame* parent, wxWindowID id, const wxString& title,
                               const wxPoint& pos, const wxSize& size, long style)
    : wxDocParentFrame(manager, parent, id, title, pos, size, style, wxFrameNameStr) {
  LoadFileHistory();
  CreateMenuBar();
  CreateMainToolBar();
  CreateStatusBar(2, wxST_SIZEGRIP | wxNO_BORDER, ID_STATUSBAR_MAIN, "ID_STATUSBAR_MAIN");
  ShowStartPanel();
  Maximize();
  Centre(wxBOTH);
}

CPLX_MainFrame::~CPLX_MainFrame() { ReleaseDocManager(); }

// Saving comes first because it needs the manager, and clearing m_docManager comes last. A second
// call, such as the destructor's after an explicit one, then finds no manager and changes nothing,
// so the list is not written twice.
void CPLX_MainFrame::ReleaseDocManager() {
  SaveFileHistory();
  // The history outlives this frame (the document manager owns it); it must
  // not keep a pointer to the File menu that goes with the frame.
  if (wxDocManager* manager = GetDocumentManager()) {
    if (file_menu_ != nullptr && manager->GetFileHistory() != nullptr) manager->FileHistoryRemoveMenu(file_menu_);
  }
  m_docManager = nullptr;
}

// Gives the caller a configuration object of its own, read afresh on every call. The files are
// parsed inside the wxFileConfig constructor, so problems has to be in place before it. damaged
// may be null; it is meaningful only while logging is enabled, since ReadProblems counts log
// records.
std::unique_ptr<wxConfigBase> CPLX_MainFrame::OpenSettings(bool* damaged) {
  ReadProblems problems;
  auto config = std::make_unique<wxFileConfig>("PATCHLENS", "PLX4", wxEmptyString, wxEmptyString,
                                               wxCONFIG_USE_LOCAL_FILE | wxCONFIG_USE_GLOBAL_FILE);
  // The values are file paths, kept as written: a folder named "$HOME" or
  // "${x}" must not be read back as an environment variable.
  config->SetExpandEnvVars(false);
  if (damaged != nullptr) *damaged = problems.Any();
  return config;
}

void CPLX_MainFrame::LoadFileHistory() {
  wxDocManager* manager = GetDocumentManager();
  if (manager == nullptr || manager->GetFileHistory() == nullptr) return;
  // Switches logging off, so ReadProblems counts nothing during this call; that does no harm, as
  // the damaged flag is not asked for here.
  wxLogNull quiet;
  auto config = OpenSettings();
  config->SetPath("FileHistory");
  manager->FileHistoryLoad(*config);
  config->SetPath("/");
}

void CPLX_MainFrame::SaveFileHistory() {
  wxDocManager* manager = GetDocumentManager();
  if (manager == nullptr || manager->GetFileHistory() == nullptr) return;
  bool damaged = false;
  // Opened before the wxLogNull below: with logging already off, no unreadable line would be
  // counted and damaged would stay false.
  auto config = OpenSettings(&damaged);
  // The frame may be gone already: a failure here has no window to be shown
  // in, and a box without one would keep the ending program waiting.
  wxLogNull quiet;
  // The configuration keeps the lines it could not read and would write
  // them back, beside a second group of the same name. What could be read
  // is in the list already, so the store is started afresh.
  if (damaged) config->DeleteAll();
  config->SetPath("FileHistory");
  manager->FileHistorySave(*config);
  config->SetPath("/");
  // Writes the file while quiet is still in force. As the later local, quiet is destroyed before
  // config, so a write left to config's destructor would happen with logging on again.
  config->Flush();
}

void CPLX_MainFrame::CreateMenuBar() {
  auto* bar = new wxMenuBar;
  file_menu_ = new wxMenu;
  auto* analysis_menu = new wxMenu;
  auto* help_menu = new wxMenu;

  file_menu_->Append(MakeItem(file_menu_, wxID_NEW, "&New", "Creates a new Patchlens analysis",
                              GetBitmapResource("Document - N16.xpm")));
  file_menu_->AppendSeparator();
  file_menu_->Append(MakeItem(file_menu_, wxID_OPEN, "&Open", "Opens a Patchlens analysis",
                              GetBitmapResource("Open - N16.xpm")));
  file_menu_->Append(MakeItem(file_menu_, wxID_CLOSE, "&Close", "Close the current analysis",
                              GetBitmapResource("Close - N16.xpm")));
  file_menu_->AppendSeparator();
  file_menu_->Append(MakeItem(file_menu_, wxID_SAVE, "&Save", "Save the current analysis parameters",
                              GetBitmapResource("Save - N16.xpm")));
  file_menu_->Append(MakeItem(file_menu_, wxID_SAVEAS, "Save &As",
                              "Save the currently open analysis under a different name",
                              GetBitmapResource("Save as - N16.xpm")));
  file_menu_->AppendSeparator();
  file_menu_->Append(MakeItem(file_menu_, wxID_EXIT, "E&xit", "Exit Patchlens", GetBitmapResource("Turn off - N16.xpm")));
  if (wxDocManager* manager = GetDocumentManager()) {
    if (manager->GetFileHistory() != nullptr) {
      // From here on the history knows this menu and adds its entries to it, which is why
      // ReleaseDocManager has to take the menu out again.
      manager->FileHistoryUseMenu(file_menu_);
      manager->FileHistoryAddFilesToMenu(file_menu_);
    }
  }

  analysis_menu->Append(MakeItem(analysis_menu, ID_MENU_PATCH_METRICS, "Choose patch metrics", "",
                                  wxBitmap(patchmetrics_n16_xpm)));
  analysis_menu->Append(MakeItem(analysis_menu, ID_MENU_CLASS_METRICS, "Choose class metrics", "",
                                  wxBitmap(classmetrics_n16_xpm)));
  analysis_menu->Append(MakeItem(analysis_menu, ID_MENU_LANDSCAPE_METRICS, "Choose landscape metrics", "",
                                  wxBitmap(landscapemetrics_n16_xpm)));
  analysis_menu->AppendSeparator();
  analysis_menu->Append(MakeItem(analysis_menu, ID_MENU_RUN, "&Run", "Run analysis with the current parameters",
                                  GetBitmapResource("Go - N16.xpm")));
  analysis_menu->AppendSeparator();
  analysis_menu->Append(
      MakeItem(analysis_menu, ID_MENU_VIEW_RESULTS, "View results", "View results", GetBitmapResource("Reports - N16.xpm")));

  help_menu->Append(MakeItem(help_menu, ID_MENU_WEB_SITE, "&Patchlens Web Site",
                              "Shows the Patchlens website in your favorite browser",
                              GetBitmapResource("Internet access - N16.xpm")));
  help_menu->Append(MakeItem(help_menu, wxID_HELP_CONTENTS, "Online &documentation", "Shows the help online contents",
                              GetBitmapResource("Help book - N16.xpm")));
  help_menu->AppendSeparator();
  help_menu->Append(MakeItem(help_menu, wxID_ABOUT, "&About", "Shows version and copyright information",
                              GetBitmapResource("Info - N16.xpm")));

  bar->Append(file_menu_, wxGetTranslation("&File"));
  bar->Append(analysis_menu, wxGetTranslation("&Analysis"));
  bar->Append(help_menu, wxGetTranslation("&Help"));
  SetMenuBar(bar);

  // Runs after all entries have been appended, because only then do they have widgets. Recent
  // files already in the File menu are covered as well; separators have neither shortcut nor image
  // and are passed over.
  const GtkMenuEntries gtk;
  for (wxMenu* menu : {file_menu_, analysis_menu, help_menu}) {
    for (wxMenuItem* item : menu->GetMenuItems()) {
      if (item->IsSeparator()) continue;
      gtk.DropShortcuts(item);
      gtk.ShowImage(item);
    }
  }
}

// The tools use the same ids as the menu entries, so one handler serves both. The bitmap size is
// set before any tool is added, and Realize must follow the last one for the tools to be laid out.
void CPLX_MainFrame::CreateMainToolBar() {
  wxToolBar* tools = CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT | wxTB_TEXT, ID_TOOLBAR_MAIN);
  tools->SetName("ID_TOOLBAR_MAIN");
  tools->SetToolBitmapSize(wxSize(24, 24));
  // No disabled image is given for New, unlike the other tools.
  tools->AddTool(wxID_NEW, "New", GetBitmapResource("Document - N24.xpm"), wxNullBitmap, wxITEM_NORMAL, "New file",
                 "Create a new file");
  tools->AddTool(wxID_OPEN, "Open", GetBitmapResource("Open - N24.xpm"), GetBitmapResource("Open - D24.xpm"),
                 wxITEM_NORMAL, "Open file", "Open an existing file");
  tools->AddTool(wxID_SAVE, "Save", GetBitmapResource("Save - N24.xpm"), GetBitmapResource("Save - D24.xpm"),
                 wxITEM_NORMAL, "Save file", "Save the current file");
  tools->AddTool(wxID_SAVEAS, "Save as", GetBitmapResource("Save as - N24.xpm"), GetBitmapResource("Save as - D24.xpm"),
                 wxITEM_NORMAL, "Save file as", "Save current file under a new name");
  tools->AddTool(ID_MENU_RUN, "Run", GetBitmapResource("Go - N24.xpm"), GetBitmapResource("Go - D24.xpm"), wxITEM_NORMAL,
                 "Run analysis", "Run the currently loaded analysis");
  tools->Realize();
}

// Looks for an exact match, case and spaces included. An unknown name gives wxNullBitmap rather
// than an error, so a misspelt name shows up only as a missing image.
wxBitmap CPLX_MainFrame::GetBitmapResource(const wxString& name) {
  for (const NamedImage& image : kImages) {
    if (name == image.name) return wxBitmap(image.xpm);
  }
  return wxNullBitmap;
}

// Puts the logo in the lower right corner, in place of the window shown before. That window is
// destroyed first, and SetSizer with true deletes the previous sizer, so repeated calls leave
// nothing behind.
void CPLX_MainFrame::ShowStartPanel() {
  if (central_ != nullptr) {
    central_->Destroy();
    central_ = nullptr;
  }
  auto* sizer = new wxBoxSizer(wxHORIZONTAL);
  SetSizer(sizer, true);
  // The only item with a proportion, so it takes all spare width and pushes the logo right. In a
  // client area 800 wide, the logo needs 32 and the last spacer 10 plus a border of 5 on each
  // side, 20 in all; this one gets 748 and the logo spans 748 to 780.
  sizer->Add(5, 5, 1, wxALIGN_CENTER | wxALL, 0);
  auto* logo = new wxStaticBitmap(this, wxID_STATIC, wxBitmap(logo32_xpm), wxDefaultPosition, wxSize(32, 32), 0,
                                  wxStaticBitmapNameStr);
  sizer->Add(logo, 0, wxALIGN_BOTTOM | wxALL, 0);
  sizer->Add(10, 5, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  central_ = logo;
  central_->Refresh(true);
  Layout();
}

// Destroys the window held until now, so callers must not use it afterwards. Passing the current
// window again keeps it, and null empties the centre.
void CPLX_MainFrame::SetCentralWindow(wxWindow* window) {
  if (central_ != nullptr && central_ != window) central_->Destroy();
  central_ = window;
  Layout();
}

void CPLX_MainFrame::OnOpenRecentFile(wxCommandEvent& event) {
  wxDocManager* manager = GetDocumentManager();
  wxFileHistory* history = manager != nullptr ? manager->GetFileHistory() : nullptr;
  if (history == nullptr) return;
  // The menu ids run in step with the history: wxID_FILE1 is index 0, wxID_FILE3 is index 2. The
  // check below matters because the id range can be longer than the list.
  const size_t index = static_cast<size_t>(event.GetId() - wxID_FILE1);
  if (index >= history->GetCount()) return;
  const wxString path = history->GetHistoryFile(index);
  // Without wxDOC_NEW among the flags, CPLX_DocManager can recognise a file that is already open
  // and have its document read it again instead of creating another; wxDOC_SILENT keeps the file
  // dialog away.
  if (!path.empty()) manager->CreateDocument(path, wxDOC_SILENT);
}

void CPLX_MainFrame::OnWebSite(wxCommandEvent&) { wxLaunchDefaultBrowser(plx::WEB_SITE_URL, 0); }

void CPLX_MainFrame::OnOnlineDocumentation(wxCommandEvent&) { wxLaunchDefaultBrowser(plx::DOCUMENTATION_URL, 0); }

void CPLX_MainFrame::OnAbout(wxCommandEvent&) {
  // ShowModal returns only after the dialog has been closed, so a local object lives long enough.
  plx::CDLG_About dialog(this);
  dialog.ShowModal();
}
