#include "plx_gui/CPLX_NotebookPatch.h"

wxIMPLEMENT_CLASS(CPLX_NotebookPatch, wxNotebook);

wxBEGIN_EVENT_TABLE(CPLX_NotebookPatch, wxNotebook)
wxEND_EVENT_TABLE()

CPLX_NotebookPatch::CPLX_NotebookPatch() : CPLX_SettingsNotebook(Pages(), wxBORDER_NONE, "ID_NOTEBOOK_PATCH") {}

const std::vector<SettingsPage>& CPLX_NotebookPatch::Pages() {
  static const std::vector<SettingsPage> pages = {};
  return pages;
}
