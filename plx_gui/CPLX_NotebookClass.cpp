#include "plx_gui/CPLX_NotebookClass.h"

wxIMPLEMENT_CLASS(CPLX_NotebookClass, wxNotebook);

wxBEGIN_EVENT_TABLE(CPLX_NotebookClass, wxNotebook)
wxEND_EVENT_TABLE()

CPLX_NotebookClass::CPLX_NotebookClass() : CPLX_SettingsNotebook(Pages(), wxBORDER_SUNKEN, "ID_NOTE") {}

const std::vector<SettingsPage>& CPLX_NotebookClass::Pages() {
  static const std::vector<SettingsPage> pages = {};
  return pages;
}
