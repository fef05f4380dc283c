#pragma once
// One analysis run of one analysis type over the model's batch list.

#include <memory>
#include <vector>

#include "analysis/engines/RunOutcome.h"
#include "analysis/engines/results/IRunLevels.h"

namespace plx {

class IProgressReporter;
class IResultsetSTD;

// The levels it answers (IRunLevels) are those the run computes.
class IPLX_Engine : public IRunLevels {
 public:
  // The reporter the run dialog polls.
  virtual std::shared_ptr<IProgressReporter> GetProgressReporter() = 0;
  // The whole run; the result sets finished before it ended, also after a stop
  // request or an error.
  virtual std::vector<std::shared_ptr<IResultsetSTD>> Run() = 0;
  // What became of each raster of the last Run: analysed, failed, cancelled,
  // out of memory or not reached. Read it once Run has returned.
  virtual RunOutcome GetOutcome() = 0;
  virtual ~IPLX_Engine() = default;
};

}  // namespace plx
