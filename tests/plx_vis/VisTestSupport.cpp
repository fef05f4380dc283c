/*
 * Shared fixtures for the viewer's tests. Test data goes to disk under a ScratchDir, whose File()
 * gives the path that WriteRaster then fills. ScriptedDialogs stands in for the person at the
 * screen by hooking into wxWidgets' modal dialogs for as long as it is in scope.
 */
#include "VisTestSupport.h"

#include <chrono>
#include <random>

#include <gdal_priv.h>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

namespace vistest {

ScratchDir::ScratchDir() {
  std::random_device rd;
  const auto base = std::filesystem::temp_directory_path();
  // create_directory returns true only when it made the folder itself, so a name already taken
  // leads to another draw and two runs never share one.
  for (;;) {
    m_path = base / ("plx_vis_test_" + std::to_string(rd()));
    std::error_code ec;
    if (std::filesystem::create_directory(m_path, ec)) break;
  }
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  std::filesystem::remove_all(m_path, ec);
}

wxString ScratchDir::File(const std::string& name) const {
  return wxString::FromUTF8((m_path / name).string());
}

void WriteRaster(const wxString& path, int width, int height, const std::vector<double>& values,
                 GDALDataType type, std::optional<double> no_data) {
  // An ASSERT here leaves only this function; the calling test records the failure but carries on.
  ASSERT_EQ(values.size(), static_cast<size_t>(width) * height);
  GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("GTiff");
  ASSERT_NE(driver, nullptr);
  GDALDataset* ds = driver->Create(path.utf8_str(), width, height, 1, type, nullptr);
  ASSERT_NE(ds, nullptr);
  GDALRasterBand* band = ds->GetRasterBand(1);
  if (no_data) band->SetNoDataValue(*no_data);
  // The buffer is declared as GDT_Float64 whatever the band type, and GDAL converts each value
  // while writing.
  const CPLErr err = band->RasterIO(GF_Write, 0, 0, width, height,
                                    const_cast<double*>(values.data()), width, height,
                                    GDT_Float64, 0, 0, nullptr);
  // Closing flushes the file to disk, and doing it before the check on err frees the dataset on
  // failure too.
  GDALClose(GDALDataset::ToHandle(ds));
  ASSERT_EQ(err, CE_None);
}

ScriptedDialogs::ScriptedDialogs(std::function<int(wxDialog*)> script)
    : m_script(std::move(script)) {
  Register();
}

ScriptedDialogs::~ScriptedDialogs() { Unregister(); }

int ScriptedDialogs::Enter(wxDialog* dialog) {
  ShownDialog shown;
  shown.title = dialog->GetTitle();
  if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
    shown.message = box->GetMessage();
    shown.style = box->GetMessageDialogStyle();
  }
  m_shown.push_back(shown);
  // Any result but wxID_NONE becomes ShowModal's return value at once; a script returning
  // wxID_NONE lets the dialog really open.
  return m_script ? m_script(dialog) : wxID_OK;
}

void ScriptedDialogs::Exit(wxDialog*) {}

}  // namespace vistest
