#pragma once
// The document manager of plx_gui. The GUI library's own, asked to open the
// model file that is already open (File > Open, the recent-file list, a path
// on the command line), only brings that document to the front, even when
// it holds changes the file does not: nothing the user can see happens. This
// one hands the request to the open document instead, which reads its file
// again, after asking whether to drop the changes (see
// CPLX_DocCategorical::ReopenFromFile).

#include <wx/docview.h>

class CPLX_DocManager : public wxDocManager {
 public:
  using wxDocManager::wxDocManager;

  // A path naming the open document's file: the document is read again
  // from it and returned. Otherwise the library's own creation.
  wxDocument* CreateDocument(const wxString& path, long flags = 0) override;
  // The library's file dialog of File > Open; a file that is already open is
  // read again there and then, and no template is returned (nothing more is
  // created).
  wxDocTemplate* SelectDocumentPath(wxDocTemplate** templates, int noTemplates, wxString& path, long flags,
                                    bool save = false) override;

 private:
  // Whether path names an open document's file; that document then reopens
  // its file.
  bool ReopenIfOpen(const wxString& path);
};
