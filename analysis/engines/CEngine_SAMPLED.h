#pragma once
// What the five sampled engines share: the samples of a dataset are drawn one
// after the other on one thread (the random draw and the border rule depend
// on the order), analysed on all the run's worker threads at once (each with
// a scanner of its own), and their result sets appended in the order they
// were drawn, so a run's output is the same to the byte whatever the number
// of threads.
//
// The result sets kept are held in memory until the run ends: once they fill
// their share of it (ResultSetBudget), the drawing stops with a message and
// the sets kept so far stand. A draw, an analysis or a set that finds no
// memory all the same (the run's budget used up, an allocation or a worker
// thread's start failed) ends the drawing as well, not the raster: the sets
// of the samples drawn before it stand, and the raster is left out for memory
// only when it kept none.
//
// A stop request takes effect at the next sample any thread starts (its
// progress text), between two draws and once the samples in progress have
// ended. The result sets of a stopped dataset's samples stay only where the
// save's table of the samples places them on their own (the user's tiles or
// points); a dataset that writes a sample or tile ID grid after its samples
// drops them, as that grid is not written (SampleDataset).

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "analysis/engines/CEngine_BASE.h"
#include "core/plx_exception.h"

namespace plx {

class ILayerPartitioner_INT32;
struct SamplePlace;

class CEngine_SAMPLED : public CEngine_BASE {
 public:
  using CEngine_BASE::CEngine_BASE;

  // For the tests of stopping, which need a stop known to come after a set
  // was kept: `hook` is called, on one thread at a time, each time a
  // dataset's samples keep a result set, with the number they kept so far;
  // empty: none. Returns the hook it replaces. Not for use while a run runs.
  static std::function<void(std::int32_t kept)> SetSetKeptHook(std::function<void(std::int32_t kept)> hook);

 protected:
  // One drawn sample: its layer (null: refused by the partitioner, not
  // analysed) and the progress text set while it is analysed.
  struct Draw {
    std::shared_ptr<ILayer_INT32> layer;
    std::wstring text;
    // Where it lies on the map: its set carries it into the save's table of
    // the samples.
    std::shared_ptr<const SamplePlace> place;
  };
  struct SampleCounts {
    std::int32_t analysed = 0;  // samples analysed, with or without a landscape
    std::int32_t empty = 0;     // of those, samples without a landscape
    // The draws kept, in draw order: those analysed and those the
    // partitioner refused, up to the end of the drawing.
    std::int32_t kept = 0;
  };

  // Calls `draw` until it returns false, analyses every drawn layer and
  // appends each result set to `results` in draw order; `planned` samples are
  // expected (the count the progress texts name). Throws what a draw or an
  // analysis throws (user_interruption after a stop request) once the samples
  // in progress have ended. When the sets kept would fill their share of the
  // memory, the drawing stops and the sets that fit stand (ResultSetBudget);
  // when a draw, an analysis or the keeping of a set finds no memory, the
  // drawing stops there (level 2: "Not enough memory to analyse more samples:
  // <reason>. ...") and the sets of the samples drawn before it stand, or,
  // without one, the failure is thrown on (the raster is then left out for
  // memory). A dataset with a set kept is then counted as one whose samples
  // were cut, with the sets kept of the `planned` (a row each in the result
  // files) and, apart, the draws passed over: refused by the partitioner,
  // or without a landscape.
  SampleCounts AnalyseSamples(std::int64_t planned, const std::function<bool(Draw&)>& draw);
  // Runs `sample`, the analysis of one dataset's samples (AnalyseSamples and
  // what follows it, the ID grid included), and gives what it returns. A
  // stop request meanwhile (user_interruption) is thrown on, after the sets
  // the dataset appended are dropped when `idGrid` (the dataset writes a
  // sample or tile ID grid, which was not written) or kept otherwise (placed
  // by the save's table of the samples); the run's outcome counts which.
  template <typename Sample>
  auto SampleDataset(bool idGrid, Sample&& sample) -> decltype(sample()) {
    const std::size_t before = results.size();
    try {
      return sample();
    } catch (const user_interruption&) {
      EndStoppedDataset(idGrid, before);
      throw;
    }
  }

  // A draw of the partitioner's next partition, false after the last: its
  // layer (null when refused) and the text formatted with its id and `count`.
  static bool DrawNext(ILayerPartitioner_INT32& partitioner, const wchar_t* text, std::int32_t count, Draw& d);

  // What a dataset's samples came to: STATUS_OK when one of them at least
  // was analysed with a landscape (its set kept), kNoSamplePlaced when none
  // was, so that a raster without a single sample is not counted analysed.
  static std::int32_t PlacedStatus(const SampleCounts& counts);
  // The partitioner's ID grid, of `kind`, written only when a sample was
  // placed (a grid without one shows nothing); one that cannot be written is
  // counted into the run's outcome.
  void WriteIdGrid(ILayerPartitioner_INT32& partitioner, const SampleCounts& counts, RunOutcome::Grid kind,
                   std::int32_t argument);

  // The radius in cells of the engine's window (plx::WindowRadius) for the
  // window and cell size of the dataset's settings.
  std::int32_t WindowRadius() const;

  // A model value truncated toward zero and held within 32 bits (0 for NaN):
  // a size or count far beyond any grid stays far beyond it instead of
  // wrapping around.
  static std::int32_t TruncateToInt32(double value);

  // Posts a summary line at level 4 (nothing without a logger).
  static void LogInfo(const std::wstring& text);

 private:
  // The drawing ended on `failure`, a lack of memory: throws it on when no
  // set was kept, logs why the drawing stopped otherwise.
  static void EndDrawingForMemory(const std::exception_ptr& failure, bool setsKept, const SampleCounts& counts);
  // The sets appended after the first `before` of a dataset that a stop
  // ended: dropped when `idGrid`, counted into the outcome either way.
  void EndStoppedDataset(bool idGrid, std::size_t before);

  // The save's share of the sets the run kept so far (ResultSetBudget::SaveShare),
  // counted out of the room of the datasets after them.
  std::uint64_t saveShareKept_ = 0;
};

}  // namespace plx
