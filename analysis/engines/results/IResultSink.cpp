/*
 * By default, a batch is replayed through the sink's own methods.
 */
#include "analysis/engines/results/IResultSink.h"

#include "analysis/engines/results/ResultBatch.h"

namespace plx {

void IResultSink::PutBatch(ResultBatch& batch) { batch.ReplayInto(*this); }

}  // namespace plx
