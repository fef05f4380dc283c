/*
 * Maps the metrics of a moving-window run to output grids, one per metric and class or one per
 * metric for the whole landscape, and works through them in passes so that only a limited number
 * of grids exists at once. Plan must come first: it lists the outputs, claims a folder, sizes the
 * passes and prepares the first grids. The caller then alternates NextPass, the sweep and EndPass
 * until NextPass returns false, and closes with FinishFolder or AbandonFolder. The half-open range
 * passFirst_ to passEnd_ picks the outputs of the current pass, and the methods that prepare, save
 * or collect grids work on that range.
 */
#include "analysis/engines/results/CResultsetMWA.h"

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <cwctype>
#include <filesystem>
#include <string>

#include "analysis/engines/results/CResultCursorMWA.h"
#include "core/IIO_Services.h"
#include "core/ILayer_FLT32.h"
#include "core/ILayer_INT32.h"
#include "core/ISession.h"
#include "core/PathText.h"
#include "core/PlxConstants.h"
#include "core/FilePath.h"
#include "core/Format.h"
#include "core/FreshOutputFolder.h"
#include "core/ILog.h"
#include "core/IProgressReporter.h"
#include "core/plx_exception.h"
#include "model/IClassDescriptor.h"
#include "model/ITable_ClassDescriptors.h"
#include "core/TextUtil.h"
#include "model/IMetrics.h"
#include "core/IModel_CAT.h"
#include "model/IParameter_Metric.h"
#include "model/IScenario.h"
#include "model/ParameterIds.h"

namespace fs = std::filesystem;

namespace plx {

namespace {

constexpr std::int32_t kLastFolderNumber = 9999;

IIO_Services& IOServices() {
  std::shared_ptr<ISession> session = GetSession();
  if (!session) throw plx_exception(L"Model error: ", L"no session to create the output grids through");
  return session->GetIOServices();
}

std::wstring Lowered(std::wstring text) {
  for (wchar_t& ch : text) ch = static_cast<wchar_t>(std::towlower(static_cast<std::wint_t>(ch)));
  return text;
}

}  // namespace

CResultsetMWA::CResultsetMWA(std::shared_ptr<IModel_CAT> model) : model_(std::move(model)) {}

// Defined here because the header only forward-declares FreshOutputFolder, and destroying its
// unique_ptr needs the complete type.
CResultsetMWA::~CResultsetMWA() = default;

std::shared_ptr<IResultsetMWA> MakeResultsetMWA(std::shared_ptr<IModel_CAT> model) {
  return std::make_shared<CResultsetMWA>(std::move(model));
}

// The id is first brought to a catalogue index, the key that AddOutput files outputs under.
// Lookups use find, since operator[] would add empty entries for unmapped metrics. SetCell must
// have set the target cell before, and the value is narrowed to the grid's 32-bit float.
void CResultsetMWA::PutReal(int scope, int, int metricId, double value) {
  const std::int32_t index = IndexOfIdOrIndex(metricId, METRIC_ID_BASE);
  const auto metric = outputIndex_.find(index);
  if (metric == outputIndex_.end()) return;
  const auto output = metric->second.find(scope);
  if (output == metric->second.end()) return;
  output->second->SetValue(currentRow_, currentCol_, static_cast<float>(value));
}

// For an input "maps/Land.tif" the names tried are "maps/land.tif_mw1", "maps/land.tif_mw2" and so
// on; false means that every number up to the last is taken.
bool CResultsetMWA::PrepareFolder(const std::wstring& inputPath) {
  // The number alone is formatted: the input path is no format text (a
  // percent sign in it is a plain character). The folder beside the input
  // keeps its case; only the name added here is lowered.
  const std::size_t nameStart = FileNameStart(inputPath);
  const std::wstring parent = inputPath.substr(0, nameStart);  // with its separator
  const std::wstring stem = Lowered(inputPath.substr(nameStart) + L"_mw");
  // An input given without a folder has an empty parent, so the current folder is named explicitly
  // here.
  FreshOutputFolder::RemoveUnfinished(plx_io::FsPath(parent.empty() ? L"." : parent),
                                      plx_io::FsPath(stem).string());
  for (std::int32_t n = 1; n <= kLastFolderNumber; ++n) {
    const std::wstring candidate = parent + stem + std::to_wstring(n);
    const fs::path path = plx_io::FsPath(candidate);
    // Any entry takes the name, a link that leads nowhere too. The folder's
    // creation is the claim: when another run made it first, the next number
    // is tried.
    if (fs::exists(fs::symlink_status(path))) continue;
    std::error_code ec;
    fresh_folder_ = FreshOutputFolder::Make(path, ec);
    if (fresh_folder_) {
      folder_ = candidate;
      return true;
    }
    if (ec == std::errc::file_exists) continue;
    // Any other error ends the search at once: the following numbers lie under the same parent and
    // would most likely fail alike.
    throw fs::filesystem_error("cannot create the output folder", path, ec);
  }
  return false;
}

bool CResultsetMWA::FinishFolder() {
  // Cleared so that a value found afterwards stems from Finish and not from an earlier call; with
  // no folder open it stays 0, which selects the "closed already" text below.
  errno = 0;
  const bool finished = fresh_folder_ && fresh_folder_->Finish();
  // Read before the reset, whose clean-up could change errno.
  const std::error_code error(errno, std::generic_category());
  fresh_folder_.reset();
  if (!finished)
    LogError(FormatText(L"The moving window output files could not be put on disk: %s: %s", folder_,
                        WidenString(error ? error.message() : std::string("the folder was closed already"))));
  return finished;
}

// The index serves lookups by metric and class, the vector keeps the pass order. The pointer is
// copied into the index first because the last line moves it away.
void CResultsetMWA::AddOutput(std::shared_ptr<IOutputMWA> output, std::int32_t key) {
  outputIndex_[output->GetMetricId()][key] = output;
  outputs_.push_back(std::move(output));
}

// Outputs are listed metric by metric, and within a class metric class by class. With three
// enabled foreground classes, two class metrics and one landscape metric give 2 * 3 + 1 = 7
// outputs.
void CResultsetMWA::ListOutputs(bool classLevel, bool landscapeLevel) {
  std::shared_ptr<ITable_ClassDescriptors> descriptors = model_->GetClassDescriptors();
  std::shared_ptr<IMetrics> metrics = model_->GetCurrentScenario()->GetMetrics();
  for (std::int32_t id = metrics->FirstId(); id < metrics->EndId(); ++id) {
    std::shared_ptr<IParameter_Metric> entry = metrics->GetMetric(id);
    if (!entry || !entry->IsSelectedByUser() || !entry->IsMeasure()) continue;
    const std::int32_t index = entry->GetIndex();
    const std::wstring acronym = entry->GetAcronym();
    if (entry->GetLevel() == LEVEL_CLASS && classLevel) {
      for (std::int32_t i = descriptors ? descriptors->FirstIndex() : 0; descriptors && i < descriptors->EndIndex();
           ++i) {
        std::shared_ptr<IClassDescriptor> d = descriptors->At(i);
        if (d && d->IsEnabled() && !d->IsBackground()) AddOutput(MakeOutputMWA(d, index, acronym), d->GetIndex());
      }
      hasClassOutputs_ = true;
    } else if (entry->GetLevel() == LEVEL_LANDSCAPE && landscapeLevel) {
      AddOutput(MakeOutputMWA(nullptr, index, acronym), -1);
      hasLandscapeOutputs_ = true;
    }
  }
}

void CResultsetMWA::Plan(std::shared_ptr<ILayer_INT32> dataset, const MovingWindowSizes& sizes, bool classLevel,
                         bool landscapeLevel) {
  ListOutputs(classLevel, landscapeLevel);
  const std::int32_t count = static_cast<std::int32_t>(outputs_.size());
  // Without anything to map, no folder is made.
  if (count == 0) throw plx_exception(kNoMovingWindowOutputs, L"");
  std::shared_ptr<ILayer_INFO<int>> info = dataset->GetInfo();
  if (!PrepareFolder(info->GetNameExternal()))
    throw plx_exception(L"Filesystem error: ",
                        L"no free name for the output folder beside " + std::wstring(info->GetNameExternal()));
  // Must be at least 1, as the pass count below divides by it.
  perPass_ = PlanMovingWindowMemory(sizes, count);
  passEnd_ = std::min(count, passFirst_ + perPass_);
  passNumber_ = 0;
  // Rounded up: 10 outputs at 4 per pass give 10 / 4 = 2 full passes and one more for the
  // remaining 2, so 3.
  passCount_ = count / perPass_ + (count % perPass_ != 0 ? 1 : 0);
  IIO_Services& io = IOServices();
  // Making and filling the grids of a large map takes seconds: the run shows
  // them made one by one, and a stop ends the planning between two.
  const std::int32_t grids = passEnd_ - passFirst_;
  if (progress_) {
    progress_->SetText(FormatText(L"Preparing %d output grids of the moving window.", grids).c_str());
    progress_->SetRange(0, grids);
    progress_->SetPos(0);
  }
  // Only the first pass gets new grids; NextPass hands these on to the later ones.
  for (std::int32_t i = passFirst_; i < passEnd_; ++i) {
    outputs_[static_cast<std::size_t>(i)]->Prepare(io.CreateLayerFLT32Like(*info), folder_);
    if (progress_) progress_->SetPos(i + 1 - passFirst_);
  }
}

// With 10 outputs at 4 per pass, successive calls select 0 to 4, 4 to 8 and 8 to 10 (end
// excluded), then an empty range and false. The first call does not advance, because Plan has
// already prepared that pass. No later pass is larger than the one before, so the grids handed on
// always suffice.
bool CResultsetMWA::NextPass() {
  const std::int32_t count = static_cast<std::int32_t>(outputs_.size());
  const std::int32_t f = passFirst_, e = passEnd_;
  if (firstPass_) {
    passEnd_ = std::min(count, passFirst_ + perPass_);
  } else {
    passFirst_ = std::min(count, f + perPass_);
    passEnd_ = std::min(count, passFirst_ + perPass_);
    if (passFirst_ < passEnd_) {
      // The grids travel to the next pass's outputs, refilled there; the
      // grids without a successor are released.
      for (std::int32_t i = f; i < e; ++i) {
        // Each grid is refilled: a stop is looked for between two.
        ThrowIfStopRequested(progress_.get());
        // The old output loses its grid here, so EndPass must have saved it before.
        std::shared_ptr<ILayer_FLT32> grid = outputs_[static_cast<std::size_t>(i)]->TakeLayer();
        const std::int32_t j = passFirst_ + (i - f);
        if (j < passEnd_) outputs_[static_cast<std::size_t>(j)]->Prepare(std::move(grid), folder_);
      }
    }
  }
  firstPass_ = false;
  const bool more = passFirst_ < passEnd_;
  // Not raised by the call that finds no more outputs, so the number stays at the last pass.
  if (more) ++passNumber_;
  return more;
}

// Runs after the sweep of a pass and before the next NextPass, which takes the grids away. A stop
// request throws between two saves and leaves the remaining grids unsaved.
void CResultsetMWA::EndPass() {
  for (std::int32_t i = passFirst_; i < passEnd_; ++i) {
    ThrowIfStopRequested(progress_.get());
    outputs_[static_cast<std::size_t>(i)]->Save();
  }
}

// Returns the folder's path when Abandon reports true, otherwise an empty text, as when no folder
// is open. The handle is dropped either way, so a later FinishFolder returns false.
std::wstring CResultsetMWA::AbandonFolder() {
  const bool kept = fresh_folder_ && fresh_folder_->Abandon();
  fresh_folder_.reset();
  return kept ? folder_ : std::wstring();
}

// The targets hold pointers into the grids of this pass, so they must be collected again after
// each NextPass.
void CResultsetMWA::CollectTargets(MovingWindowTargets& targets) const {
  bool first = true;
  for (std::int32_t i = passFirst_; i < passEnd_; ++i) {
    const IOutputMWA& output = *outputs_[static_cast<std::size_t>(i)];
    ILayer_FLT32* grid = output.GetAttachedLayer();
    if (!grid) continue;
    // The first attached grid sets the row width for all; the grids are created alike from one
    // layer's info, so they share it.
    if (first) targets.Reset(grid->GetTotalCols());
    first = false;
    const std::int32_t key = output.GetClass() ? output.GetClass()->GetIndex() : -1;
    targets.Add(output.GetMetricId(), key, grid->GetCellPtr(0, 0));
  }
  // Without an attached grid the table is still reset, so no targets of an earlier pass remain.
  if (first) targets.Reset(0);
  targets.Finish();
}

}  // namespace plx
