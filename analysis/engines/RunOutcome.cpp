#include "analysis/engines/RunOutcome.h"

#include <cmath>
#include <utility>
#include <vector>

#include "core/Format.h"
#include "core/PlxConstants.h"

namespace plx {

bool RunOutcome::AllWritten() const {
  for (std::int32_t count : gridsNotWritten)
    if (count != 0) return false;
  return !resultsNotSaved && metricsNotComputed == 0;
}

std::int32_t RunOutcome::Unaccounted() const {
  const std::int32_t rest = total - analysed - failed - cancelled - outOfMemory - notReached - noSample;
  return rest > 0 ? rest : 0;
}

namespace {

// "2 failed, 1 cancelled": the outcomes of the rasters not analysed.
std::wstring OtherOutcomes(const RunOutcome& o) {
  const std::vector<std::pair<std::int32_t, const wchar_t*>> parts = {
      {o.failed, L"%d failed"},
      {o.cancelled, L"%d cancelled"},
      {o.outOfMemory, L"%d left out for lack of memory"},
      {o.noSample, L"%d placed no sample"},
      {o.notReached, L"%d not reached after the run halted"},
      {o.Unaccounted(), L"%d not analysed"},
  };
  std::wstring text;
  for (const auto& [count, pattern] : parts) {
    if (count == 0) continue;
    if (!text.empty()) text += L", ";
    text += FormatText(pattern, count);
  }
  return text;
}

// The kinds of grid in the order of RunOutcome::Grid, one and several.
const wchar_t* const kGridNames[RunOutcome::kGridKinds][2] = {
    {L"moving-window grid", L"moving-window grids"},
    {L"patch ID grid", L"patch ID grids"},
    {L"tile ID grid", L"tile ID grids"},
    {L"sample ID grid", L"sample ID grids"},
    {L"patch ID grid for the results view", L"patch ID grids for the results view"},
    {L"patch ID grid for the .pid folder of the saved results",
     L"patch ID grids for the .pid folder of the saved results"},
};

// "; 2 batch lines were not read; the drawing of samples stopped for lack of
// memory in 1 raster (85727 of 1000000000 samples drawn, or "(40443 of
// 666000 samples saved; 12948 more drawn and passed over: 12000 beyond the
// border allowance, 948 without a landscape)"); 2 moving-window
// grids were not written; the results were not saved": what the run was to
// read, draw and write and did not, or nothing.
std::wstring NotReadOrWritten(const RunOutcome& o) {
  std::wstring text;
  if (o.linesNotRead == 1) text += L"; 1 batch line was not read";
  if (o.linesNotRead > 1) text += FormatText(L"; %d batch lines were not read", o.linesNotRead);
  if (o.samplesCut > 0) {
    text += o.samplesCut == 1
                ? std::wstring(L"; the drawing of samples stopped for lack of memory in 1 raster")
                : FormatText(L"; the drawing of samples stopped for lack of memory in %d rasters", o.samplesCut);
    const std::int64_t passed = o.samplesRefused + o.samplesEmpty;
    if (passed == 0) {
      text += FormatText(L" (%d of %d samples drawn)", o.samplesDrawn, o.samplesAsked);
    } else {
      // The count is the rows saved; what was drawn and passed over comes apart.
      std::wstring why;
      if (o.samplesRefused > 0) why += FormatText(L"%d beyond the border allowance", o.samplesRefused);
      if (o.samplesEmpty > 0)
        why += FormatText(why.empty() ? L"%d without a landscape" : L", %d without a landscape", o.samplesEmpty);
      text += FormatText(L" (%d of %d samples saved; %d more drawn and passed over: %s)", o.samplesDrawn,
                         o.samplesAsked, passed, why);
    }
  }
  if (o.stopped && o.stoppedSamplesDropped)
    text += L"; stopped amid its samples: the samples of the stopped raster were not kept, as its ID grid was "
            L"not written";
  if (o.stopped && o.stoppedSamplesNone)
    text += L"; stopped amid its samples: no sample of the stopped raster was finished before the stop, so none "
            L"of them was kept";
  if (o.stopped && o.stoppedSamplesKept)
    text += L"; stopped amid its samples: the samples of the stopped raster analysed before the stop were kept, "
            L"placed by the table of the samples";
  const RunOutcome::StoppedGrids& stopped = o.stoppedGrids;
  if (o.stopped && stopped.planned > 0) {
    text += FormatText(L"; stopped: %d of %d grids written", stopped.written, stopped.planned);
    if (!stopped.folder.empty()) text += FormatText(L", kept in the unfinished folder %s", stopped.folder);
  }
  for (int kind = 0; kind < RunOutcome::kGridKinds; ++kind) {
    const std::int32_t count = o.gridsNotWritten[kind];
    if (count == 1) text += FormatText(L"; 1 %s was not written", kGridNames[kind][0]);
    if (count > 1) text += FormatText(L"; %d %s were not written", count, kGridNames[kind][1]);
  }
  if (o.metricsNotComputed == 1) text += L"; 1 selected metric is computed by no analysis type";
  if (o.metricsNotComputed > 1)
    text += FormatText(L"; %d selected metrics are computed by no analysis type", o.metricsNotComputed);
  if (o.resultsNotSaved)
    text += o.resultsKept ? L"; the results were not saved (they stay in the results tree, unsaved)"
                          : L"; the results were not saved";
  return text;
}

// Every raster analysed, every output written and no stop seen.
bool Completed(const RunOutcome& o) { return o.WholeBatchAnalysed() && o.AllWritten() && !o.stopped; }

}  // namespace

std::wstring FormatRunDuration(double seconds) {
  const int hours = static_cast<int>(std::floor(seconds / 3600));
  const double rest = seconds - hours * 3600.0;
  const int minutes = static_cast<int>(std::floor(rest / 60));
  const double secs = rest - minutes * 60.0;
  std::wstring text;
  if (hours != 0) text += FormatText(L" %dh :", hours);
  if (hours != 0 || minutes != 0) text += FormatText(L" %dm :", minutes);
  return text + FormatText(L" %.2fs", secs);
}

std::wstring RunEndMessage(const RunOutcome& o, const std::wstring& duration) {
  if (Completed(o))
    return FormatText(L"Run completed in %s, please review the results.", duration);
  // A stop that came by a signal says which, so that whoever sent it (a
  // batch system, `timeout`) is seen to have ended the run.
  const std::wstring notWritten =
      (o.stopped && !o.stopSignal.empty() ? L"; stopped by " + o.stopSignal : L"") + NotReadOrWritten(o);
  if (o.total <= 0)
    return FormatText(L"Run ended in %s: the batch list held no raster, nothing was analysed%s.", duration,
                      notWritten);
  if (o.analysed == 0)
    return FormatText(L"Run ended in %s: no raster was analysed to the end (%d of %d: %s)%s.", duration, o.total,
                      o.total, OtherOutcomes(o), notWritten);
  if (o.AllAnalysed() && o.stopped)
    return FormatText(L"Run ended in %s: %d of %d rasters analysed, then stopped by %s%s.", duration, o.analysed,
                      o.total, o.stopSignal.empty() ? std::wstring(L"the user") : o.stopSignal, NotReadOrWritten(o));
  if (o.AllAnalysed())
    return FormatText(L"Run ended in %s: %d of %d rasters analysed%s.", duration, o.analysed, o.total, notWritten);
  return FormatText(L"Run ended in %s: %d of %d rasters analysed; %s%s.", duration, o.analysed, o.total,
                    OtherOutcomes(o), notWritten);
}

std::uint32_t RunEndLevel(const RunOutcome& o) {
  if (Completed(o)) return LOG_INFO;
  return o.analysed > 0 ? LOG_WARNING : LOG_ERROR;
}

int RunEndStatus(const RunOutcome& o, bool wentThrough) {
  if (!wentThrough || o.stopped) return 3;
  if (o.analysed == 0) return 6;
  if (!o.WholeBatchAnalysed()) return 7;
  return o.AllWritten() ? 0 : 4;
}

}  // namespace plx
