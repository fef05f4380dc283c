/*
 * Analyses one window at a time with objects that are reused throughout. The scanner copies a
 * window and scans it into a landscape, the analyst computes metrics from that landscape, and the
 * cursor receives them. BeginRun has to place the cursor before Analyse is called, and EndRun
 * flushes what the run gathered.
 */
#include "analysis/engines/CWindowAnalyser.h"

#include "analysis/engines/metrics/CPLX_Analyst.h"
#include "analysis/scan/CClass.h"
#include "core/CStencil.h"
#include "core/ILayer_INT32.h"
#include "model/IClassDescriptor.h"

namespace plx {

CWindowAnalyser::CWindowAnalyser(std::shared_ptr<IModel_CAT> model, const RunSettings& settings,
                                 std::shared_ptr<ILayer_INT32> dataset, const CStencil& stencil, double borderPercent,
                                 const MovingWindowTargets& targets, bool classLevel, bool landscapeLevel)
    : model_(model),
      scanner_(model, settings, std::move(dataset), stencil, borderPercent),
      cursor_(targets),
      half_(stencil.rows / 2),
      classLevel_(classLevel),
      landscapeLevel_(landscapeLevel) {
  // The analyst works through raw pointers, so analyst_ is declared after scanner_ and cursor_ and
  // is destroyed before them.
  analyst_.reset(new CPLX_Analyst(L"", scanner_.GetWindowLayer().get(), &cursor_, model_.get(),
                                  scanner_.GetLandscape().get()));
  analyst_->HoldSelection();
}

// Defined here because unique_ptr needs the complete CPLX_Analyst to delete it.
CWindowAnalyser::~CWindowAnalyser() = default;

// With a 5-row stencil half_ is 2, so a run starting at (10, 20) has its first centre at (12, 22).
void CWindowAnalyser::BeginRun(std::int32_t top, std::int32_t left, std::int32_t count) {
  cursor_.BeginRun(top + half_, left + half_, count);
}

void CWindowAnalyser::EndRun() { cursor_.Flush(); }

void CWindowAnalyser::Analyse(std::int32_t top, std::int32_t left) {
  // A rejected window returns before the cursor moves, so nothing is written for it.
  if (!scanner_.CopyWindow(top, left)) return;
  cursor_.SetColumn(left + half_);
  if (!scanner_.Scan()) return;
  // The classes the analyst writes: enabled, with patches in the window.
  if (classLevel_) {
    for (const auto& cls : scanner_.Landscape().classes)
      if (cls->hasPatches && cls->descriptor && cls->descriptor->IsEnabled()) analyst_->WriteClassMetrics(cls, 0, 0);
  }
  if (landscapeLevel_) analyst_->WriteLandscapeMetrics(0);
}

}  // namespace plx
