/*
 * ExportMetricSurface drives the export: it asks RefusedSurfaceTarget whether the path may be
 * written, then lets WriteSurface load the patch IDs, look up a value for each cell and save the
 * raster. The check comes first because a save could otherwise replace a grid the analysis still
 * reads. Refusals, failed steps and standard exceptions all end as log lines and a false result.
 * No state is kept between calls; the session supplies the I/O services and the active model's
 * inputs.
 */
#include "analysis/engines/results/ExportMetricSurface.h"

#include <filesystem>
#include <map>
#include <memory>
#include <system_error>
#include <vector>

#include "analysis/engines/results/GridFiles.h"
#include "analysis/engines/results/IResultsetSTD.h"
#include "analysis/engines/results/PatchIdGrid.h"
#include "core/FilePath.h"
#include "core/Format.h"
#include "core/IActiveModel.h"
#include "core/IIO_Services.h"
#include "core/ILayer_FLT32.h"
#include "core/ILog.h"
#include "core/ISession.h"
#include "core/PlxConstants.h"
#include "core/TextUtil.h"
#include "model/IGrd_Batch.h"
#include "core/IModel_CAT.h"

namespace plx {

namespace {

namespace fs = std::filesystem;

// Every file of the grids the export must leave alone, paired with the
// phrase that names what the grid is to the user.
std::vector<std::pair<std::wstring, const wchar_t*>> ProtectedFiles(const IResultsetSTD& set) {
  std::vector<std::pair<std::wstring, const wchar_t*>> files;
  // Lists the side files of a grid as well as its main file, so a header or projection file is
  // protected like the data. An empty name is skipped, because ListGridFiles would hand it back as
  // a file.
  auto add = [&files](const std::wstring& grid, const wchar_t* what) {
    if (grid.empty()) return;
    for (const std::wstring& file : ListGridFiles(grid)) files.emplace_back(file, what);
  };
  if (auto info = set.GetPatchIdInfo()) add(info->GetNameExternal(), L"the patch ID grid the surface is made from");
  add(set.GetName(), L"an input of the analysis");
  // Each link from session to batch list may be null; the set's own grids are then still
  // protected.
  std::shared_ptr<ISession> session = GetSession();
  std::shared_ptr<IModel_CAT> model = session ? session->GetActiveModel().GetModel() : nullptr;
  std::shared_ptr<IGrd_Batch> batch = model ? model->GetBatch() : nullptr;
  if (batch) {
    // Batch indexes start at FirstIndex, which need not be 0: a first index of 1 with a count of 3
    // visits 1, 2 and 3.
    for (std::int32_t i = batch->FirstIndex(); i < batch->FirstIndex() + batch->Count(); ++i)
      if (auto input = batch->At(i)) add(input->GetNameExternal(), L"an input of the analysis");
  }
  return files;
}

// The files a save to `path` may write: the path, and the path with the
// format's extension when it lacks it.
std::vector<std::wstring> TargetCandidates(const IResultsetSTD& set, const std::wstring& path) {
  std::vector<std::wstring> candidates{path};
  auto info = set.GetPatchIdInfo();
  const std::wstring extension = info ? std::wstring(info->GetExtension()) : std::wstring();
  // With the extension ".tif", "out/ca" gives "out/ca" and "out/ca.tif", while "out/ca.tif" stays
  // the only candidate.
  if (!extension.empty() && !EndsWith(path, extension)) candidates.push_back(path + extension);
  return candidates;
}

// Compares the files on disk, not the spelling of their paths, so a relative path or a link to an
// input still matches. A target that does not exist yet matches nothing. File system errors land
// in the error code and count as no match.
bool SameFile(const std::wstring& a, const std::wstring& b) {
  std::error_code ec;
  const fs::path pa = plx_io::FsPath(a);
  const fs::path pb = plx_io::FsPath(b);
  return fs::exists(pa, ec) && fs::exists(pb, ec) && fs::equivalent(pa, pb, ec) && !ec;
}

bool WriteSurface(bool classLevel, const IResultsetSTD& set, int metricId, const std::wstring& path) {
  PatchIdGrid grid;
  if (!LoadPatchIdGrid(set, grid)) return false;
  const PatchIdTable<float> value(set.GetMetricValues(classLevel, metricId), METRIC_SURFACE_NO_VALUE,
                                  [](double v) { return static_cast<float>(v); });
  IIO_Services& io = GetSession()->GetIOServices();  // present: the grid was read through it
  std::shared_ptr<ILayer_FLT32> surface = io.CreateLayerFLT32Like(set.GetPatchIdInfo());
  // The end row and column are exclusive: first row 1 and end row 101 make 100 rows. The sizes
  // must agree because the loop below writes whole rows through a raw pointer and would run past a
  // narrower surface.
  if (!surface || surface->GetEndRow() - surface->GetFirstRow() != grid.rows ||
      surface->GetEndCol() - surface->GetFirstCol() != grid.cols) {
    LogError(L"The metric surface cannot be created in the size of the patch ID grid.");
    return false;
  }
  if (surface->GetInfo()) surface->GetInfo()->SetNoDataValue(METRIC_SURFACE_NO_VALUE);
  for (int i = 0; i < grid.rows; ++i) {
    // The factors are widened before multiplying, since 50000 rows of 50000 columns exceed a
    // 32-bit int. The ids lie row by row from 0, while the surface counts from its own first row
    // and column.
    const std::int32_t* ids = grid.ids.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(grid.cols);
    float* cells = surface->GetCellPtr(surface->GetFirstRow() + i, surface->GetFirstCol());
    for (int k = 0; k < grid.cols; ++k) cells[k] = value(ids[k]);
  }
  grid = PatchIdGrid();  // the ids are no longer needed while the file is written
  return io.SaveLayerFLT32(surface, path) == STATUS_OK;
}

}  // namespace

std::wstring RefusedSurfaceTarget(const IResultsetSTD& set, const std::wstring& path) {
  const std::vector<std::wstring> candidates = TargetCandidates(set, path);
  for (const auto& file : ProtectedFiles(set)) {
    for (const std::wstring& candidate : candidates)
      if (SameFile(candidate, file.first))
        return FormatText(L"A metric surface cannot be written over %s: %s", file.second, candidate);
  }
  return std::wstring();
}

bool ExportMetricSurface(bool classLevel, const IResultsetSTD& set, int metricId, const std::wstring& metricName,
                         const std::wstring& path) {
  bool written = false;
  // Only exceptions derived from std::exception become a logged failure; any other kind passes on
  // to the caller.
  try {
    const std::wstring refusal = path.empty() ? std::wstring(L"No file was named for the metric surface.")
                                              : RefusedSurfaceTarget(set, path);
    if (!refusal.empty()) {
      LogError(refusal);
    } else {
      written = WriteSurface(classLevel, set, metricId, path);
    }
  } catch (const std::exception& e) {  // no memory for the surface, a writer that throws
    LogError(WidenString(e.what()));
    written = false;
  }
  if (!written) {
    // Comes after the specific reason logged above, and adds which metric and path were affected.
    LogError(FormatText(L"The metric surface for %s was not exported to file: %s", metricName, path));
    return false;
  }
  Log(LOG_INFO, FormatText(L"Metric surface for %s exported to file: %s", metricName, path));
  return true;
}

}  // namespace plx
