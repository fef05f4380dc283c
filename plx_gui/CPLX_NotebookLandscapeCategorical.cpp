#include "plx_gui/CPLX_NotebookLandscapeCategorical.h"

wxIMPLEMENT_CLASS(CPLX_NotebookLandscapeCategorical, wxNotebook);

wxBEGIN_EVENT_TABLE(CPLX_NotebookLandscapeCategorical, wxNotebook)
wxEND_EVENT_TABLE()

CPLX_NotebookLandscapeCategorical::CPLX_NotebookLandscapeCategorical() : CPLX_SettingsNotebook(Pages(), wxBORDER_SUNKEN, "ID_NOTE_LANDSCAPE_CATEGORICAL") {}

const std::vector<SettingsPage>& CPLX_NotebookLandscapeCategorical::Pages() {
  static const std::vector<SettingsPage> pages = {};
  return pages;
}
