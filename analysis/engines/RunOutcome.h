#pragma once
// What became of the rasters of one run: how many were analysed and, for the
// rest, whether they failed, were cancelled, were left out for lack of
// memory, placed no sample or were never reached because the run halted;
// which analysed rasters drew fewer samples than asked for lack of memory;
// and which of the outputs the run was to leave could not be written. The engine keeps the
// count as its batch loop goes, the front end adds whether the result files
// were saved; the document and the headless runner turn it into the run's
// last log line, so a run that analysed or wrote nothing never says it
// completed.

#include <cstdint>
#include <string>

namespace plx {

struct RunOutcome {
  std::int32_t total = 0;        // the rasters of the batch list
  std::int32_t analysed = 0;     // analysed to the end
  std::int32_t failed = 0;       // refused, not loaded, or halted by an error
  std::int32_t cancelled = 0;    // stopped by the user, or not reached after a stop
  // Left out for lack of memory: refused before loading, its analysis out
  // of the run's memory, or its plan (the moving window's grids, the
  // kernels' work space) finding no room.
  std::int32_t outOfMemory = 0;
  std::int32_t notReached = 0;   // not reached after an error or lack of memory halted the run
  std::int32_t noSample = 0;     // gone through without a single sample placed (sampled types)
  // Set by the front end: lines of the batch file the list was read from that
  // never became rasters of the list (invalid, of no format, a file name
  // already listed).
  std::int32_t linesNotRead = 0;
  // Rasters counted analysed whose drawing of samples stopped for lack of
  // memory (the sets kept filled their share of it, or a sample found none):
  // fewer samples than asked. Of those rasters, the samples whose sets were
  // kept (a row each in the result files), and the samples asked for; the
  // samples drawn before the stop and passed over, counted apart by why: the
  // border rule refused them, or they held no landscape.
  std::int32_t samplesCut = 0;
  std::int64_t samplesDrawn = 0;
  std::int64_t samplesAsked = 0;
  std::int64_t samplesRefused = 0;
  std::int64_t samplesEmpty = 0;
  // A sampled raster stopped by the user amid its samples: the sets of the
  // samples analysed before the stop were kept (placed by the save's table
  // of the samples: the user's tiles or points, which have no ID grid of the
  // run's), or dropped, as the raster's sample or tile ID grid was not
  // written; or the stop came before any of its samples had a set, so
  // nothing of the raster was kept. Which one depends on the samples in
  // flight when the stop came; the end line never says sets were kept that
  // were not.
  bool stoppedSamplesKept = false;
  bool stoppedSamplesDropped = false;
  bool stoppedSamplesNone = false;

  // The grids the run was to write that could not be written, by kind:
  // kResultsPatchIdGrid is the whole-landscape set's own patch-ID grid in the
  // temporary folder, which the grid visualiser and a saved run's `.pid`
  // folder read; kSavedPatchIdGrid a grid the automatic save was to put into
  // the results' `.pid` folder ("Generate patch ID file"), lost with the
  // temporary grid or refused because another program replaced that grid.
  enum Grid {
    kMovingWindowGrid,
    kPatchIdGrid,
    kTileIdGrid,
    kSampleIdGrid,
    kResultsPatchIdGrid,
    kSavedPatchIdGrid,
    kGridKinds
  };
  std::int32_t gridsNotWritten[kGridKinds] = {};
  // Set by the front end: the run's result files were to be saved and were
  // not; `resultsKept` when the sets stay in the results tree all the same.
  bool resultsNotSaved = false;
  bool resultsKept = false;
  // The run ended on a stop request, also one seen only once every raster
  // was done: such a run never says it completed.
  bool stopped = false;
  // Set by the front end: the signal (SIGINT, SIGTERM, SIGHUP) that asked
  // for the stop, empty when the user's Cancel or nothing did.
  std::wstring stopSignal = {};
  // A stopped run that writes its grids into a folder of its own (moving
  // window, kernel metrics): how many of the grids it was to write it wrote,
  // and the folder that keeps them, left marked unfinished; no folder when
  // the stop came before one was made or left it empty (it is removed).
  struct StoppedGrids {
    std::int32_t written = 0;
    std::int32_t planned = 0;
    std::wstring folder;
  } stoppedGrids = {};
  // The metrics selected at a level the run computes that no analysis type
  // computes (the catalogue keeps their slots): asked for, never written.
  std::int32_t metricsNotComputed = 0;

  // Every raster of the batch list was analysed (and there was one at least).
  bool AllAnalysed() const { return total > 0 && analysed == total; }
  // Every raster analysed with every sample asked for, and every line of the
  // batch file read.
  bool WholeBatchAnalysed() const { return AllAnalysed() && linesNotRead == 0 && samplesCut == 0; }
  // Every output of the run that was to be written was written.
  bool AllWritten() const;
  // The rasters not yet counted under any outcome.
  std::int32_t Unaccounted() const;
};

// The duration of a run for its last line: " %dh :" with the hours when
// there are any, " %dm :" with the minutes when there are hours or minutes,
// and " %.2fs" with the rest of the seconds.
std::wstring FormatRunDuration(double seconds);

// The run's last log line: "Run completed in <duration>, please review the
// results." when every line of the batch file was read, every raster
// analysed (every sample asked for drawn) and every output written;
// otherwise a line that names how many were analysed, what became of the
// others and what was not written.
std::wstring RunEndMessage(const RunOutcome& outcome, const std::wstring& duration);
// The level of that line: information when the run completed, an error when
// no raster was analysed, a warning otherwise.
std::uint32_t RunEndLevel(const RunOutcome& outcome);

// The status a run ends with for the scripts that start it, when several
// outcomes meet the first of this order: 3 the run was stopped, or halted
// before the end of its batch list (`wentThrough` false); 6 no raster was
// analysed; 7 a raster or a batch line was left out (failed, cancelled, left
// out for lack of memory, placed no sample, drew fewer samples than asked,
// a line not read); 4 an output was not written (a grid, the result files,
// a selected metric that no analysis type computes); 0 nothing of these. A
// raster or line left out is never hidden behind an output not written; the
// end line (RunEndMessage) names every outcome whatever the status.
int RunEndStatus(const RunOutcome& outcome, bool wentThrough);

}  // namespace plx
