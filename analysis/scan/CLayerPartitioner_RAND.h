#pragma once
// Windows at random centres (RandomInt), with overlap (RWOV) or without
// (RNOV). A centre is usable when it lies on a landscape cell (background
// included) and, without overlap, its window shares no cell with the window of
// any accepted centre; a usable window is accepted when the share of its cells
// outside the landscape is at most the border percentage. Every unusable
// centre and every refused window counts as one attempt; after 50 attempts per
// sample asked for, the partitioner gives up.
//
// The partitioner keeps a bit per possible centre, set once the centre can
// never be accepted: off the landscape, its window refused by the border rule
// (the same window is refused again), or, without overlap, its window
// reaching into an accepted one. Testing a drawn centre is then one look-up
// however many windows were accepted, and once every centre is ruled out the
// drawing ends at once ("No free window centre remains ...") instead of
// spending its attempts on centres that cannot be taken. The centres are
// still drawn from the whole range, so a seed gives the same windows as a
// draw that tests each centre against every accepted window.
//
// A long run of failed draws sets the progress text every 65536 attempts,
// and every few million cells of refused windows cut ("Drawing sample %d of
// %d(max): %d attempts so far."), where a stop request surfaces as
// user_interruption. A refused window costs a whole cut: after each, a stop
// request is looked for, so that a stop is acted on before the next window is
// cut.
//
// A window wider or taller than the landscape has no centre at all: that is
// logged once and no sample is drawn.

#include <cstdint>
#include <memory>
#include <vector>

#include "analysis/scan/ILayerPartitioner_INT32.h"
#include "analysis/scan/SamplePlace.h"
#include "analysis/scan/SampleCut.h"

namespace plx {

class CStencil;
class ILayer_INT32;
class IProgressReporter;

class CLayerPartitioner_RAND : public ILayerPartitioner_INT32 {
 public:
  struct Sample {
    std::int32_t id;
    std::int32_t row;  // total-grid row and column of the centre
    std::int32_t col;
  };

  // Throws std::bad_alloc when the bits of the possible centres cannot be
  // held (one bit a centre).
  CLayerPartitioner_RAND(std::shared_ptr<ILayer_INT32> layer, std::shared_ptr<CStencil> stencil, std::int32_t count,
                         double borderPercent, bool overlap);

  // The reporter whose text long draws set (may be null: no report, and a stop
  // request is then seen only between draws, by the engine).
  void SetProgress(std::shared_ptr<IProgressReporter> progress) { progress_ = std::move(progress); }

  // The next accepted window "point_%04d" (numbered from 1 in acceptance
  // order); null once the count is reached, the attempts are used up ("Maximum
  // number of point generation attempts reached [%d];" at level 4) or no
  // centre is left (level 3, once). Throws user_interruption when a stop was
  // requested during a long draw: at the progress text, or after a refused
  // window, before another is cut.
  std::shared_ptr<ILayerPartition_INT32> Next() override;
  // "points%05d": the centre of each accepted window holds its number.
  bool WriteIdGrid(std::int32_t unused) override;
  // Forgets the accepted windows after the first `count` (none when `count`
  // is as many or more): the samples drawn beyond those the run kept, so that
  // the ID grid shows only windows with results. Call after the last Next.
  void KeepFirst(std::int32_t count);
  std::int32_t GetCount() const override { return count_; }
  std::int32_t GetCurrent() const override { return static_cast<std::int32_t>(samples_.size()); }
  const std::vector<Sample>& GetSamples() const { return samples_; }
  // The centres that could still be accepted.
  std::int64_t GetFreeCentres() const { return free_; }

  // With overlap: IsNewCentre; without: IsApart.
  virtual bool IsFree(std::int32_t row, std::int32_t col) const;
  // No accepted window has this centre.
  virtual bool IsNewCentre(std::int32_t row, std::int32_t col) const;
  // The window at this centre shares no cell with any accepted window (for a
  // square of radius r: the centres are more than 2r apart in a row or in a
  // column).
  virtual bool IsApart(std::int32_t row, std::int32_t col) const;

 private:
  std::int64_t CentreIndex(std::int32_t row, std::int32_t col) const;
  // Rules a centre out for good.
  void RuleOut(std::int32_t row, std::int32_t col);
  // Rules out every centre whose window would share a cell with the window
  // at (row, col).
  void RuleOutAround(std::int32_t row, std::int32_t col);
  // Two windows whose centres are `rows` apart (0 to 2r) share a cell when
  // their centres are at most the returned number of columns apart (-1:
  // never).
  std::int32_t Reach(std::int64_t rows) const;
  void ReportAttempts();

  bool overlap_;
  std::shared_ptr<ILayer_INT32> layer_;
  SampleFrame frame_;  // where the samples lie on the layer's map
  std::int32_t count_;
  double border_;
  std::vector<Sample> samples_;
  std::shared_ptr<CStencil> stencil_;
  CentreLimits limits_;
  std::int64_t attempts_ = 0;
  std::int64_t refusedCells_ = 0;     // cells of refused windows cut since the last report
  std::int64_t maxAttempts_;
  std::vector<bool> ruledOut_;        // per possible centre, row by row
  std::int64_t free_ = 0;             // centres not ruled out
  std::vector<std::int32_t> reach_;   // Reach by row distance 0 to 2r
  bool freeLogged_ = false;
  std::shared_ptr<IProgressReporter> progress_;
};

}  // namespace plx
