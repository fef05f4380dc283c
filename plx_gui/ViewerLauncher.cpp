#include "plx_gui/ViewerLauncher.h"

#include <string>

#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include "core/Format.h"
#include "core/ILog.h"

namespace plx {

namespace {

wxString& ViewerFolder() {
  static wxString folder;
  return folder;
}

}  // namespace

void SetViewerFolder(const wxString& folder) { ViewerFolder() = folder; }

wxString ViewerProgramPath() {
  const wxString folder =
      ViewerFolder().empty() ? wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath() : ViewerFolder();
  return wxFileName(folder, "plx_vis").GetFullPath();
}

long StartViewer(const wxString& surfacePath) {
  const wxString program = ViewerProgramPath();
  // The child reports a program it cannot run only on its own error output,
  // where no user looks: the file is checked here.
  if (!wxFileName::IsFileExecutable(program)) {
    LogError(FormatText(L"The metric surface viewer cannot be started, no such program: %s", program.ToStdWstring()));
    return 0;
  }
  const std::wstring programText = program.ToStdWstring();
  const std::wstring surfaceText = surfacePath.ToStdWstring();
  const wchar_t* argv[] = {programText.c_str(), L"-f", surfaceText.c_str(), nullptr};
  const long pid = wxExecute(argv, wxEXEC_ASYNC);
  if (pid <= 0) {
    LogError(FormatText(L"The metric surface viewer cannot be started: %s", program.ToStdWstring()));
    return 0;
  }
  return pid;
}

}  // namespace plx
