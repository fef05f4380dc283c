#pragma once
// A notebook of settings panels, built from a page table. The five settings
// notebooks of the view (options, cell, patch, class and landscape metrics)
// differ only in their table, the border style of their pages and their
// window name. Each is a composite of the settings tree: it hands its model
// to every page and passes reloads and write-backs on to them in page order.

#include <cstdint>
#include <memory>
#include <vector>

#include <wx/notebook.h>

#include "plx_gui/IUpdateableWND.h"

namespace plx {
class IModel_CAT;
}

// One page: its label (translated when shown), window id and the function
// that makes its settings panel: construct it, hand it the model, then create
// its window on the notebook with the id and the notebook's page style.
struct SettingsPage {
  struct Made {
    wxWindow* window;
    plx::IUpdateableWND* settings;
  };
  const char* label;
  wxWindowID id;
  Made (*make)(wxWindow* parent, wxWindowID id, long style, const std::shared_ptr<plx::IModel_CAT>& model);
};

// The page of a settings panel class whose form creates it with
// Create(parent, id, position, size, style).
template <class Panel>
SettingsPage PageOf(const char* label, wxWindowID id) {
  return {label, id,
          [](wxWindow* parent, wxWindowID pageId, long style,
             const std::shared_ptr<plx::IModel_CAT>& model) -> SettingsPage::Made {
            auto* panel = new Panel();
            panel->SetModel(model);
            panel->Create(parent, pageId, wxDefaultPosition, wxDefaultSize, style);
            return {panel, panel};
          }};
}

class CPLX_SettingsNotebook : public wxNotebook, public plx::IUpdateableWND {
 public:
  ~CPLX_SettingsNotebook() override;

  // Creates the notebook window (window name "notebook") and its pages, then
  // names itself. Always true. Call SetModel first: the pages are made with
  // the model the notebook holds.
  bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);

  void UpdateFromModel(plx::IUpdateableWND* root, std::int32_t hint) override;
  void WriteToModel() override;
  void SetModel(std::shared_ptr<plx::IModel_CAT> model) override;

  const std::vector<plx::IUpdateableWND*>& GetPanels() const { return panels_; }

 protected:
  CPLX_SettingsNotebook(const std::vector<SettingsPage>& pages, long pageStyle, const char* name);
  // Called after the last page, before the notebook names itself.
  virtual void FinishPages() {}

 private:
  void CreatePages();

  const std::vector<SettingsPage>& pages_;
  const long page_style_;
  const char* const name_;
  std::shared_ptr<plx::IModel_CAT> model_;
  std::vector<plx::IUpdateableWND*> panels_;  // not owned: the pages are child windows
};
