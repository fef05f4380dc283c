#pragma once
// The view of the categorical document. It fills the main frame while a
// document is open, shows everything logged meanwhile on its "Activity log"
// page and is the root of the tree of settings windows.

#include <cstdint>
#include <memory>
#include <vector>

#include <wx/docview.h>

#include "plx_gui/IUpdateableWND.h"

class CPLX_DocCategorical;
class CPLX_MainFrame;
class wxLog;
class wxLogTextCtrl;
class wxNotebook;
class wxSplitterWindow;
class wxTextCtrl;

class CPLX_ViewCategorical : public wxView, public plx::IUpdateableWND {
  wxDECLARE_DYNAMIC_CLASS(CPLX_ViewCategorical);
  wxDECLARE_EVENT_TABLE();

 public:
  CPLX_ViewCategorical();
  ~CPLX_ViewCategorical() override;

  void OnDraw(wxDC* dc) override;
  void OnUpdate(wxView* sender, wxObject* hint) override;
  bool OnCreate(wxDocument* doc, long flags) override;
  bool OnClose(bool deleteWindow) override;

  // IUpdateableWND: the view forwards to its children in order, handing
  // itself down as the root.
  void UpdateFromModel(plx::IUpdateableWND* root, std::int32_t hint) override;
  void WriteToModel() override;
  void SetModel(std::shared_ptr<plx::IModel_CAT> model) override;

  wxNotebook* CreateOutputsNotebook(wxWindow* parent);

  wxTextCtrl* GetActivityLog() const { return activity_log_; }

 private:
  void RetireLogTarget();

  CPLX_MainFrame* main_frame_ = nullptr;
  CPLX_DocCategorical* document_ = nullptr;
  wxLog* previous_target_ = nullptr;
  wxLogTextCtrl* log_target_ = nullptr;
  bool log_installed_ = false;
  wxSplitterWindow* outer_splitter_ = nullptr;
  wxSplitterWindow* inner_splitter_ = nullptr;
  wxNotebook* outputs_ = nullptr;
  wxTextCtrl* activity_log_ = nullptr;
  std::vector<plx::IUpdateableWND*> children_;
};
