#include "analysis/engines/CEngine_NSTD.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "analysis/engines/metrics/ClassLabels.h"
#include "analysis/engines/results/GridFiles.h"
#include "analysis/engines/metrics/IPLX_Analyst.h"
#include "analysis/engines/results/IResultsetSTD.h"
#include "analysis/scan/CLandscape.h"
#include "analysis/scan/CScanner.h"
#include "analysis/scan/IAdjMatrix.h"
#include "core/CLayer_PIDMEM.h"
#include "core/FilePath.h"
#include "core/Format.h"
#include "core/IIO_Services.h"
#include "core/ILayer_INT32.h"
#include "core/ILog.h"
#include "core/IProgressReporter.h"
#include "core/ISession.h"
#include "core/PlxConstants.h"
#include "core/RunMemoryBudget.h"
#include "core/SaveLayerCatching.h"
#include "core/RunTempFolder.h"
#include "core/ScopedNoData.h"
#include "core/TextUtil.h"
#include "core/ThreadStopReporter.h"
#include "core/io/CIODrv_Raw.h"
#include "core/plx_exception.h"
#include "core/IModel_CAT.h"
#include "model/PlxIds.h"

namespace plx {

namespace {

namespace fs = std::filesystem;

IIO_Services& IOServices() {
  std::shared_ptr<ISession> session = GetSession();
  if (!session) throw plx_exception(L"Model error: ", L"no session to write the patch-ID grid through");
  return session->GetIOServices();
}

const std::wstring kTempGridPrefix = L"~pid_tmp";
const wchar_t kTempGridPattern[] = L"~pid_tmp%dv";

void LogReason(const std::wstring& reason) {
  if (!reason.empty()) Log(LOG_INFO, reason);
}

// The cells outside every patch keep the negated background the grid starts
// with (the negation wraps as in the grid): the written band declares it as
// its nodata value.
int SavePatchIdGrid(IIO_Services& io, const std::shared_ptr<ILayer_INT32>& pidLayer, const std::wstring& path,
                    std::wstring& reason) {
  const std::shared_ptr<ILayer_INFO<int>> info = pidLayer->GetInfo();
  const ScopedNoData<int> fill(*info,
                               static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(info->GetBackgroundValue())));
  return SaveLayerCatching(io, pidLayer, path, reason);
}

// A raw 8- or 16-bit map may have more patches, or a higher background, than
// its width holds: its patch-ID grids are then written wider, and say so.
void FitPatchIdGridWidth(ILayer_INT32& pidLayer, const std::wstring& input) {
  const plx_io::RawWidening widening = plx_io::WidenRawGridToHold(pidLayer);
  if (!widening.Widened()) return;
  Log(LOG_WARNING, FormatText(L"The patch ID grid of %s holds values from %d to %d, more than a raw %d-bit grid "
                              L"holds: it is written as a raw %d-bit grid.",
                              input, widening.least, widening.most, widening.before, widening.after));
}

}  // namespace

CEngine_NSTD::CEngine_NSTD(std::shared_ptr<IModel_CAT> m, std::int32_t* counter)
    : CEngine_BASE(std::move(m), counter, kType) {
  progress = CreateProgressReporter(false);
}

std::wstring CEngine_NSTD::MakePatchIdPath(const std::wstring& source, std::int32_t rule) {
  const std::wstring suffix = FormatText(L"_id%d", rule);
  const std::size_t nameStart = source.find_last_of(L"/\\:");
  const std::wstring name = nameStart == std::wstring::npos ? source : source.substr(nameStart + 1);
  const std::size_t dot = source.rfind(L'.');
  const bool hasExtension = name != L"." && name != L".." && name.find(L'.') != std::wstring::npos;
  if (!hasExtension) return source + suffix;
  return source.substr(0, dot) + suffix + source.substr(dot);
}

std::uint64_t CEngine_NSTD::LeastDatasetBytes(const ILayer_INFO<int>& info) const { return 4 * GridBytes(info); }

std::shared_ptr<ILayer_INT32> CEngine_NSTD::MakePatchIdLayer(const ILayer_INFO<int>& info) {
  std::shared_ptr<ILayer_INFO<int>> copy(info.CloneINT32());
  copy->SetReferencePath(info.GetNameExternal());
  copy->SetNameExternal(MakePatchIdPath(info.GetNameExternal(), settings.neighbourRule).c_str());
  return CreateLayerPIDMEM(copy);
}

void CEngine_NSTD::SavePatchIdFile(std::shared_ptr<ILayer_INT32> pidLayer) {
  // A run saved automatically keeps its patch-ID grids with its results, in
  // the save's "<base>.pid" folder: a second copy beside the input would
  // cost the user the disk twice.
  if (!model->IsOptionSet(option::GENERATE_PATCH_ID_FILE, 0) || model->IsOptionSet(option::AUTO_SAVE_RESULTS, 0))
    return;
  const std::wstring path = pidLayer->GetInfo()->GetNameExternal();
  std::wstring reason;
  const int status = SavePatchIdGrid(IOServices(), pidLayer, std::wstring(), reason);
  if (status == STATUS_OK) {
    Log(LOG_INFO, FormatText(L"Patch ID file saved as: %s", path));
  } else {
    Log(LOG_INFO, FormatText(L"Failed to save Patch ID file as: %s", path));
    LogReason(reason);
    CountNotWritten(RunOutcome::kPatchIdGrid);
  }
}

std::wstring CEngine_NSTD::NewTempGridPath(IIO_Services& io, const ILayer_INFO<int>& info) {
  // Throws when no temporary folder can be written; that ends the run.
  if (!temp_folder_) temp_folder_ = RunTempFolder::Make();
  const std::wstring folder = WidenString(temp_folder_->Path().u8string());
  const std::wstring driver = info.GetDriverId();
  auto extension = temp_extensions_.find(driver);
  if (extension == temp_extensions_.end()) {
    // The extension of the format, as the services name a grid of it: what
    // follows the number and its "v".
    const std::wstring named = io.MakeUniqueFileName(folder, kTempGridPattern, &info);
    const std::size_t name = named.rfind(L'/') + 1;
    const std::size_t mark = named.find(L'v', name + kTempGridPrefix.size());
    extension = temp_extensions_.emplace(driver, mark == std::wstring::npos ? L"" : named.substr(mark + 1)).first;
  }
  // The folder is the run's alone: a number it has not given is free.
  return FormatText(L"%s/%s%dv%s", folder, kTempGridPrefix, temp_folder_->NextNumber(), extension->second);
}

void CEngine_NSTD::RunEnded() { temp_folder_.reset(); }

bool CEngine_NSTD::SaveTempPatchIdFile(std::shared_ptr<ILayer_INT32> pidLayer, IResultsetSTD& set) {
  IIO_Services& io = IOServices();
  const std::wstring path = NewTempGridPath(io, *pidLayer->GetInfo());
  // Whatever files of the grid a save that failed or stopped left are a
  // broken grid of ours that no set will delete; nothing else in the run's
  // folder carries its name.
  const auto removeLeftovers = [&] {
    for (const std::wstring& file : ListFilesNamedAfterGrid(path)) plx_io::RemovePartialFile(file);
  };
  std::wstring reason;
  int status = STATUS_FAILED;
  try {
    // Nobody keeps the grid of a raster that a stop drops: its save stops too.
    const ThreadStopReporter::StoppableSaves stoppable;
    status = SavePatchIdGrid(io, pidLayer, path, reason);
  } catch (const user_interruption&) {
    removeLeftovers();
    throw;
  }
  if (status != STATUS_OK) {
    Log(LOG_INFO, FormatText(L"Failed to write temp pid file as: %s", path));
    LogReason(reason);
    removeLeftovers();
    return false;
  }
  // The files are recorded as the save left them, before anything else can
  // happen to them: the set reads, copies and removes only those.
  set.SetPatchIdFile(path, pidLayer);
  set.HoldPatchIdFile(temp_folder_);
  Log(LOG_INFO, FormatText(L"temp pid file saved as: %s", path));
  return true;
}

std::int32_t CEngine_NSTD::AnalyseDataset(std::shared_ptr<ILayer_INT32> layer) {
  std::shared_ptr<ILayer_INFO<int>> info = layer->GetInfo();
  RunMemoryCharge pidGrid(GridBytes(*info));
  std::shared_ptr<ILayer_INT32> pidLayer = MakePatchIdLayer(*info);

  // The scanner and the phases report to the engine's own reporter, so a stop
  // request interrupts them.
  std::shared_ptr<CScanner> scanner = MakeScanner(model, settings, progress);
  std::shared_ptr<CLandscape> landscape;
  scanner->Scan(landscape, layer, pidLayer);
  scanner.reset();  // its work arrays go before the phases start

  const std::wstring name = info->GetNameExternal();
  std::shared_ptr<IResultsetSTD> resultSet = MakeResultsetSTD(GetRunId(), name, settings.neighbourRule);

  // A stop requested once the scan was done drops the raster: none of its
  // grids is written.
  ThrowIfStopRequested(progress.get());
  FitPatchIdGridWidth(*pidLayer, name);
  SavePatchIdFile(pidLayer);
  // A grid not written leaves the set without a patch-ID grid.
  const bool tempWritten = SaveTempPatchIdFile(pidLayer, *resultSet);
  pidLayer.reset();  // the grid is on disk now; the set keeps its description only
  pidGrid.Release();

  if (!landscape) {
    Log(LOG_ERROR, L"This dataset does not contain a landscape, please review the file content.");
    return STATUS_FAILED;  // dropping the set removes its temporary file again
  }
  // The patches are counted: a set whose records cannot fit beside them is
  // stopped before the phases, not once the writers have got there.
  const bool patchLevel = IsPatchLevel();
  const auto patchValues =
      patchLevel ? static_cast<std::uint32_t>(std::max(0, model->CountSelectedMetrics(LEVEL_PATCH, true))) : 0u;
  RequireRunMemory(LeastPatchRecordsBytes(patchLevel ? landscape->patches.size() : 0, patchValues) +
                   (landscape->patches.size() + 1) * sizeof(std::int32_t));

  // The map's classes whatever levels are computed: the visualiser paints
  // and names the patches by them.
  resultSet->SetPatchClasses(landscape->ClassByPatchId());
  landscape->ProcessPatchLevel(layer);
  landscape->ProcessClassAndLandscapeLevels(layer);

  std::shared_ptr<IAdjMatrix> adjacency;
  landscape->MakeAdjacencyTable(adjacency, name, GetRunId());
  resultSet->SetAdjacency(adjacency);

  const bool classLevel = IsClassLevel();
  const bool landscapeLevel = IsLandscapeLevel();
  std::shared_ptr<IPLX_Analyst> analyst = MakeAnalyst(name, layer, resultSet, model, landscape);
  analyst->Analyse(patchLevel, classLevel, landscapeLevel);
  resultSet->SetClassLabels(MakeClassLabels(*resultSet, *layer, *model));

  // A set without its patch-ID grid shows no patch map and saves no `.pid`
  // grid: the run's end line says so, as for the other grids, naming the
  // automatic save's `.pid` grid too when the user asked for it.
  if (!tempWritten) {
    CountNotWritten(RunOutcome::kResultsPatchIdGrid);
    if (model->IsOptionSet(option::GENERATE_PATCH_ID_FILE, 0) && model->IsOptionSet(option::AUTO_SAVE_RESULTS, 0))
      CountNotWritten(RunOutcome::kSavedPatchIdGrid);
  }
  results.push_back(resultSet);
  return STATUS_OK;
}

}  // namespace plx
