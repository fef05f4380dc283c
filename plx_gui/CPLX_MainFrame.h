#pragma once
// The one top-level window of plx_gui: menus, toolbar, status bar, the list of
// recently used model files and the central window (the start panel's logo
// while no document is open, the view's windows while one is).

#include <memory>

#include <wx/bitmap.h>
#include <wx/docview.h>

class wxConfigBase;
class wxMenu;

class CPLX_MainFrame : public wxDocParentFrame {
  wxDECLARE_CLASS(CPLX_MainFrame);
  wxDECLARE_EVENT_TABLE();

 public:
  CPLX_MainFrame(wxDocManager* manager, wxFrame* parent, wxWindowID id, const wxString& title,
                 const wxPoint& pos, const wxSize& size, long style);
  // Saves the recent-file list.
  ~CPLX_MainFrame() override;

  // Makes a child that the caller created with this frame as parent the
  // central window, destroying the previous one. The caller's sizer places it.
  void SetCentralWindow(wxWindow* window);
  // Destroys the central window and shows the logo at the lower right.
  void ShowStartPanel();
  wxWindow* GetCentralWindow() const { return central_; }

  // The text of the Activity log outlives the view that shows it: a view
  // that closes leaves its text here, and the next one (File > New or Open)
  // starts with it, so replacing the document loses no line of the log.
  void KeepActivityLog(const wxString& text) { kept_log_ = text; }
  // The text kept, handed over once: afterwards none is kept.
  wxString TakeActivityLog() {
    wxString text;
    text.swap(kept_log_);
    return text;
  }

  // The compiled-in image of that exact name; an invalid bitmap otherwise.
  static wxBitmap GetBitmapResource(const wxString& name);

  // The configuration that keeps the recent-file list: application
  // "PATCHLENS", vendor "PLX4", a file in the user's home folder. Reading it
  // reports nothing; damaged, when given, tells whether the file held lines
  // that could not be read (what could be read is there all the same).
  static std::unique_ptr<wxConfigBase> OpenSettings(bool* damaged = nullptr);

  // For an exit that comes while this frame still exists (the frame is
  // destroyed after the document manager then): saves the recent-file list
  // now and forgets the manager, so nothing reaches it once it is deleted.
  void ReleaseDocManager();

  void LoadFileHistory();
  void CreateMenuBar();
  void CreateMainToolBar();

  void OnOpenRecentFile(wxCommandEvent& event);
  virtual void OnWebSite(wxCommandEvent& event);
  virtual void OnOnlineDocumentation(wxCommandEvent& event);
  virtual void OnAbout(wxCommandEvent& event);

 private:
  void SaveFileHistory();

  wxWindow* central_ = nullptr;
  wxString kept_log_;
  // Kept to take it away from the recent-file list when the frame goes.
  wxMenu* file_menu_ = nullptr;
};
