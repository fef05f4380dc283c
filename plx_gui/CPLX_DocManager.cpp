/*
 * Routes a request for a file that is already open to its document, which comes to the front and
 * is asked to read it again; other requests go on to wxDocManager.
 */
#include "plx_gui/CPLX_DocManager.h"

#include "plx_gui/CPLX_DocCategorical.h"

bool CPLX_DocManager::ReopenIfOpen(const wxString& path) {
  auto* open = wxDynamicCast(FindDocumentByPath(path), CPLX_DocCategorical);
  if (open == nullptr) return false;
  open->Activate();
  open->ReopenFromFile();
  return true;
}

wxDocument* CPLX_DocManager::CreateDocument(const wxString& path, long flags) {
  if (!(flags & wxDOC_NEW) && !path.empty() && ReopenIfOpen(path)) return FindDocumentByPath(path);
  return wxDocManager::CreateDocument(path, flags);
}

wxDocTemplate* CPLX_DocManager::SelectDocumentPath(wxDocTemplate** templates, int noTemplates, wxString& path,
                                                   long flags, bool save) {
  wxDocTemplate* chosen = wxDocManager::SelectDocumentPath(templates, noTemplates, path, flags, save);
  // The null template keeps the library from creating a second document; path has just been filled
  // in by the dialog.
  if (chosen != nullptr && !save && ReopenIfOpen(path)) return nullptr;
  return chosen;
}
