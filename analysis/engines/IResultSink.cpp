/*
 * Lets a sink take a whole batch, which replays itself into it.
 */
#include "analysis/engines/IResultSink.h"

#include "analysis/engines/ResultBatch.h"

namespace plx {

void IResultSink::PutBatch(ResultBatch& batch) { batch.ReplayInto(*this); }

}  // namespace plx
