#pragma once
// Helpers of the viewer's tests: scratch folders, GeoTIFF fixtures written
// through GDAL, waits for the windows and scripted modal dialogs.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gdal.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/string.h>

#include "support/Settle.h"

namespace vistest {

// A fresh folder, removed with everything in it at the end of the scope.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& Path() const { return m_path; }
  // Full path of name inside the folder, as the viewer takes paths.
  wxString File(const std::string& name) const;

 private:
  std::filesystem::path m_path;
};

// Writes a one-band GeoTIFF of width x height cells, row by row from the top,
// in the given band type, with an optional nodata value. Fails the test when
// GDAL refuses.
void WriteRaster(const wxString& path, int width, int height, const std::vector<double>& values,
                 GDALDataType type = GDT_Float32, std::optional<double> no_data = std::nullopt);

// Waits for the windows by conditions (see support/Settle.h).
using plxtest::PumpUntil;
using plxtest::Settle;

// One modal dialog the code under test tried to show.
struct ShownDialog {
  wxString title;
  wxString message;  // message boxes only
  long style = 0;    // message boxes only
};

// Intercepts every modal dialog while it lives: records it and lets the
// script decide the result (default: wxID_OK) without showing anything.
class ScriptedDialogs : public wxModalDialogHook {
 public:
  explicit ScriptedDialogs(std::function<int(wxDialog*)> script = {});
  ~ScriptedDialogs() override;
  const std::vector<ShownDialog>& Shown() const { return m_shown; }

 protected:
  int Enter(wxDialog* dialog) override;
  void Exit(wxDialog* dialog) override;

 private:
  std::function<int(wxDialog*)> m_script;
  std::vector<ShownDialog> m_shown;
};

}  // namespace vistest
