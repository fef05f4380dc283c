/*
 * Turns a page table into notebook pages and then relays model changes, reloads and write-backs to
 * their panels. SetModel stores the model before any page exists, Create makes the pages with it,
 * and later calls loop over the panels in table order.
 */
#include "plx_gui/CPLX_SettingsNotebook.h"

#include <wx/intl.h>

CPLX_SettingsNotebook::CPLX_SettingsNotebook(const std::vector<SettingsPage>& pages, long pageStyle,
                                             const char* name)
    : pages_(pages), page_style_(pageStyle), name_(name) {}

CPLX_SettingsNotebook::~CPLX_SettingsNotebook() {
  panels_.clear();
  model_.reset();
}

bool CPLX_SettingsNotebook::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                   long style) {
  wxNotebook::Create(parent, id, pos, size, style, "notebook");
  CreatePages();
  return true;
}

void CPLX_SettingsNotebook::CreatePages() {
  for (const SettingsPage& page : pages_) {
    const SettingsPage::Made made = page.make(this, page.id, page_style_, model_);
    AddPage(made.window, wxGetTranslation(page.label), false, -1);
    panels_.push_back(made.settings);
  }
  FinishPages();
  // Replaces the name "notebook" given at creation; a caller that wants another name must set it
  // after Create.
  SetName(name_);
}

void CPLX_SettingsNotebook::UpdateFromModel(plx::IUpdateableWND* root, std::int32_t hint) {
  for (plx::IUpdateableWND* panel : panels_) panel->UpdateFromModel(root, hint);
}

void CPLX_SettingsNotebook::WriteToModel() {
  for (plx::IUpdateableWND* panel : panels_) panel->WriteToModel();
}

void CPLX_SettingsNotebook::SetModel(std::shared_ptr<plx::IModel_CAT> model) {
  // Kept as well as forwarded: before Create there are no panels, and CreatePages takes the model
  // from here.
  model_ = model;
  for (plx::IUpdateableWND* panel : panels_) panel->SetModel(model);
}
