#include "analysis/engines/metrics/CPLX_Analyst.h"

#include <bitset>
#include <cmath>
#include <functional>
#include <vector>

#include "analysis/engines/results/IResultSink.h"
#include "analysis/engines/results/ResultBatch.h"
#include "analysis/scan/CClass.h"
#include "analysis/scan/CLandscape.h"
#include "analysis/scan/CPatch.h"
#include "analysis/scan/PatchDeviates.h"
#include "model/IClassDescriptor.h"
#include "model/ITable_ClassDescriptors.h"
#include "core/IModel_CAT.h"
#include "core/ILayer_INT32.h"
#include "core/IProgressReporter.h"
#include "core/OrderedBlocks.h"
#include "core/ParallelProgress.h"
#include "core/PlxConstants.h"
#include "core/plx_exception.h"
#include "model/MetricCatalogue.h"
#include "model/PlxIds.h"
#include "model/RunSettings.h"

namespace plx {

namespace {

// Metric ids run from 10001 to 10000 + the last catalogue slot.
constexpr int kMetricCount = METRIC_SLOT_COUNT - 1;

// Patches written into one batch: enough for a batch to cost far more than
// its hand-over, few enough that a stop request is seen soon.
constexpr std::size_t kPatchesPerBatch = 512;

}  // namespace

namespace metric {

void PutRealOrNone(IResultSink& sink, int scope, int record, int id, double value) {
  if (!std::isfinite(value))
    sink.PutNoValue(scope, record, id);
  else
    sink.PutReal(scope, record, id, value == 0 ? 0.0 : value);
}

double SortedMedian(const std::vector<double>& sorted) {
  const std::size_t k = sorted.size();
  if (k == 0) return 0;
  return k % 2 == 1 ? sorted[k / 2] : (sorted[k / 2 - 1] + sorted[k / 2]) / 2;
}

}  // namespace metric

CPLX_Analyst::CPLX_Analyst(const std::wstring& name, ILayer_INT32* layer, IResultSink* sink, IModel_CAT* model,
                           CLandscape* landscape)
    : name_(name), layer_(layer), sink_(sink), model_(model), landscape_(landscape) {}

std::shared_ptr<IPLX_Analyst> MakeAnalyst(const std::wstring& name, std::shared_ptr<ILayer_INT32> layer,
                                          std::shared_ptr<IResultSink> sink, std::shared_ptr<IModel_CAT> model,
                                          std::shared_ptr<CLandscape> landscape) {
  return std::make_shared<CPLX_Analyst>(name, layer.get(), sink.get(), model.get(), landscape.get());
}

bool CPLX_Analyst::IsSelected(int metricId) const {
  const auto index = static_cast<std::size_t>(metricId - kFirstMetricId);
  if (metricId >= kFirstMetricId && index < selection_.size()) return selection_[index];
  return model_->IsMetricSelected(metricId, 0);
}

void CPLX_Analyst::TakeSelection() {
  selection_.assign(static_cast<std::size_t>(kMetricCount), false);
  for (int i = 0; i < kMetricCount; ++i)
    selection_[static_cast<std::size_t>(i)] = model_->IsMetricSelected(kFirstMetricId + i, 0);
  if (!landscape_) throw plx_exception(L"Model error: ", L"the metric analyst has no landscape to analyse");
  const RunSettings& settings = landscape_->GetRunSettings();
  backgroundEdgeShare_ = settings.backgroundEdgeShare;
  maxClassNumber_ = settings.maxClassNumber;
}

void CPLX_Analyst::HoldSelection() {
  TakeSelection();
  selectionHeld_ = true;
}

int CPLX_Analyst::Analyse(bool patchLevel, bool classLevel, bool landscapeLevel) {
  // Unless it is held, the selection holds for this analysis only: the model
  // may change before the next one.
  struct Forget {
    std::vector<bool>& selection;
    bool held;
    ~Forget() {
      if (!held) selection.clear();
    }
  } forget{selection_, selectionHeld_};
  if (!selectionHeld_) TakeSelection();

  const int layerCode = sink_->AddString(name_);
  if (patchLevel) AnalysePatches(layerCode);
  if (classLevel) AnalyseClasses(layerCode);
  if (landscapeLevel) AnalyseLandscape(layerCode);
  return 1;
}

void CPLX_Analyst::Rebind(const std::wstring& name, std::shared_ptr<ILayer_INT32> layer,
                          std::shared_ptr<IResultSink> sink, std::shared_ptr<IModel_CAT> model,
                          std::shared_ptr<CLandscape> landscape) {
  if (&name != &name_) name_ = name;
  layer_ = layer.get();
  sink_ = sink.get();
  model_ = model.get();
  landscape_ = landscape.get();
}

bool CPLX_Analyst::IsEnabled(const CClass& cls) { return cls.descriptor && cls.descriptor->IsEnabled(); }

bool CPLX_Analyst::IsCodeEnabled(int classCode) const {
  const auto table = model_->GetClassDescriptors();
  if (!table) return false;
  const auto descriptor = table->At(classCode);
  return descriptor && descriptor->IsEnabled();
}

int CPLX_Analyst::RegisterClassName(int classCode) {
  std::wstring name;
  if (const auto table = model_->GetClassDescriptors())
    if (const auto descriptor = table->At(classCode)) name = descriptor->GetName();
  return sink_->AddString(name);
}

void CPLX_Analyst::ThrowIfStopRequested() const {
  const auto& progress = landscape_->progress;
  if (progress && progress->GetState() == PROGRESS_CANCEL_REQUESTED) throw user_interruption();
}

void CPLX_Analyst::ComputeDerivedValues() {
  // Each job fills one slot of the deviate blocks of its patches: jobs of
  // different attributes, or of different classes, share no slot.
  std::vector<std::function<void()>> jobs;
  for (const auto& cls : landscape_->classes) {
    if (!IsEnabled(*cls) || !cls->hasPatches) continue;
    CClass* c = cls.get();
    for (int base : kDerivedBase) {
      if (IsSelected(base)) jobs.emplace_back([c, base] { c->ComputeDeviates(base); });
      if (IsSelected(base + 1)) jobs.emplace_back([c, base] { c->ComputePercentiles(base + 1); });
    }
  }
  CLandscape* l = landscape_;
  for (int base : kDerivedBase) {
    if (IsSelected(base + 2)) jobs.emplace_back([l, base] { l->ComputeDeviates(base + 2); });
    if (IsSelected(base + 3)) jobs.emplace_back([l, base] { l->ComputePercentiles(base + 3); });
  }
  if (jobs.empty()) return;
  // The slots are made before the jobs start, so that no two jobs make the
  // slots of one patch at once: a column for each selected derived metric.
  std::bitset<DeviateBlock::kSlots> wanted;
  for (int base : kDerivedBase)
    for (int block = 0; block < 4; ++block) {
      if (!IsSelected(base + block)) continue;
      const DeviateTarget t = FindDeviateTarget(base + block);
      if (t.block >= 0 && t.slot >= 0 && t.Index() < DeviateBlock::kSlots) wanted.set(t.Index());
    }
  landscape_->MakeDeviateSlots(wanted);
  ForEachBlock(jobs.size(), 1, nullptr, [&](std::size_t first, std::size_t last) {
    for (std::size_t i = first; i < last; ++i) {
      ThrowIfStopRequested();
      jobs[i]();
    }
  });
}

void CPLX_Analyst::AnalysePatches(int layerCode) {
  // Derived values go into the patch records before any patch value is written.
  ComputeDerivedValues();
  for (const auto& cls : landscape_->classes) {
    if (!IsEnabled(*cls) || !cls->hasPatches) continue;
    const int nameCode = RegisterClassName(cls->classCode);
    const bool enabled = IsCodeEnabled(cls->classCode);
    if (!enabled) continue;
    const std::vector<CPatch*>& patches = cls->patches;
    ForEachBlockInOrder<ResultBatch>(
        patches.size(), BlockFor(patches.size(), kPatchesPerBatch),
        [&](ResultBatch& batch, std::size_t first, std::size_t last) {
          for (std::size_t i = first; i < last; ++i) WritePatchValues(batch, *patches[i], layerCode, nameCode);
          batch.Close();
        },
        [&](ResultBatch& batch) {
          ThrowIfStopRequested();
          sink_->PutBatch(batch);
          batch.Clear();
        });
  }
}

void CPLX_Analyst::AnalyseClasses(int layerCode) {
  // The names are registered in class order first, as the writers would
  // meet them; the classes are then written on the worker threads and their
  // values handed to the sink in class order.
  const auto& classes = landscape_->classes;
  std::vector<int> nameCodes;
  nameCodes.reserve(classes.size());
  for (const auto& cls : classes) nameCodes.push_back(RegisterClassName(cls->classCode));
  ForEachBlockInOrder<ResultBatch>(
      classes.size(), 1,
      [&](ResultBatch& batch, std::size_t first, std::size_t last) {
        for (std::size_t k = first; k < last; ++k) {
          CClass& cls = *classes[k];
          if (IsEnabled(cls) && cls.hasPatches) WriteClassValues(batch, cls, layerCode, nameCodes[k]);
        }
        batch.Close();
      },
      [&](ResultBatch& batch) {
        ThrowIfStopRequested();
        sink_->PutBatch(batch);
        batch.Clear();
      });
}

void CPLX_Analyst::AnalyseLandscape(int layerCode) { WriteLandscapeMetrics(layerCode); }

}  // namespace plx
