#pragma once
// The result sink of a moving-window analysis: instead of keeping values, it
// stores every real value that the metric writers put for a window into the
// output grid of that metric (and class) at the window's centre cell. It also
// plans the outputs: the folder they are written to, and the passes into which
// they are grouped so that the grids of one pass fit into memory.

#include <cstdint>
#include <memory>
#include <string>

#include "analysis/engines/results/IResultSink.h"
#include "analysis/engines/results/MovingWindowMemory.h"

namespace plx {

class ILayer_INT32;
class IModel_CAT;
class IProgressReporter;

class IResultsetMWA : public IResultSink {
 public:
  // Creates a new folder beside the input, named after the input file with
  // "_mw" and the first number from 1 to 9999 under which nothing exists,
  // that added name in lower case, and remembers it. The creation claims the
  // name: a number another run took meanwhile is passed over. False when no
  // number is free; a file system error throws. The folder stays marked
  // unfinished (FreshOutputFolder) until FinishFolder or the set's end;
  // folders of the input whose runs were killed are cleared first (their
  // runs' files removed, and each folder when nothing else is in it).
  virtual bool PrepareFolder(const std::wstring& inputPath) = 0;
  // After the last pass: puts the grids on disk and removes the folder's
  // unfinished mark. False, logged at level 2, when they could not be put on
  // disk (the mark stays) or no folder is open.
  virtual bool FinishFolder() = 0;
  // Moves to the next pass (the first call starts pass 1): the grids of the
  // finished pass go, refilled, to the outputs of the new one. False when no
  // outputs remain. With a reporter set, a stop pending before a grid is
  // refilled throws user_interruption.
  virtual bool NextPass() = 0;
  // Saves every output of the current pass in order (a failed save is
  // logged). With a reporter set (SetProgress), a stop pending before a save
  // throws user_interruption there: the grids saved so far stay.
  virtual void EndPass() = 0;
  // The run's reporter, whose stop requests Plan, NextPass and EndPass obey;
  // set it before Plan.
  virtual void SetProgress(std::shared_ptr<IProgressReporter> progress) = 0;
  // The run was stopped: the folder is removed when no grid is in it, and
  // otherwise left marked unfinished with the grids saved so far (see
  // FreshOutputFolder::Abandon). The folder kept, empty when none is.
  virtual std::wstring AbandonFolder() = 0;
  // Lists the outputs (one per selected class metric and enabled class that
  // is not background, one per selected landscape metric), creates the
  // folder, sizes the passes and prepares the grids of the first pass. With
  // a reporter set, the grids' preparation is a step of its own ("Preparing
  // N output grids of the moving window.", its position the grids made),
  // and a stop requested meanwhile throws user_interruption between two
  // grids (the folder stays, empty, for AbandonFolder).
  // Throws plx_exception when nothing is to be mapped (no folder is made
  // then) or memory is short (the folder stays, empty), and the bare text
  // "cannot_create_output_folder()" when no folder could be made.
  virtual void Plan(std::shared_ptr<ILayer_INT32> dataset, const MovingWindowSizes& sizes, bool classLevel,
                    bool landscapeLevel) = 0;
  virtual bool HasClassOutputs() const = 0;
  virtual bool HasLandscapeOutputs() const = 0;
  // 1-based number of the current pass; 0 before the first.
  virtual std::int32_t GetPassNumber() const = 0;
  virtual std::int32_t GetPassCount() const = 0;
  // The dataset cell (total grid) that the values put next belong to.
  virtual void SetCell(std::int32_t row, std::int32_t col) = 0;
  // Empty until PrepareFolder succeeded.
  virtual std::wstring GetFolder() const = 0;
};

std::shared_ptr<IResultsetMWA> MakeResultsetMWA(std::shared_ptr<IModel_CAT> model);

}  // namespace plx
