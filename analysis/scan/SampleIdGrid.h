#pragma once
// The ID grid that a partitioner writes after its samples: a grid of the
// input's geometry and format, -1 everywhere but where the samples lay, saved
// in the input's folder under the first free name "tiles%05d" or "points%05d"
// plus the format's extension.

#include <functional>
#include <memory>
#include <string>

namespace plx {

class ILayer_INT32;

struct IdGridTexts {
  const wchar_t* pattern;      // "tiles%05d"
  const wchar_t* createError;  // logged at level 2 when the name is taken after all
  const wchar_t* saved;        // "... saved as: %s", level 4
  const wchar_t* failed;       // "Failed to save ... as: %s", level 4
};

// Fills `input` with -1 in raw mode, lets `mark` write the sample ids with
// SetCode, and saves it through the session's I/O services. The name is free
// with its extension, so an earlier grid of the folder is never replaced, and
// its number is the run's alone until the grid is under it, so runs writing
// beside it at the same moment take other names.
// True when the grid was saved; false when the name was taken after all or
// the save failed, which is logged (with the writer's reason); the writers
// leave no file of a failed save behind. Nothing is thrown but a stop request
// or a file-system error while looking for a free name.
bool WriteSampleIdGrid(const std::shared_ptr<ILayer_INT32>& input, const IdGridTexts& texts,
                       const std::function<void(ILayer_INT32&)>& mark);

}  // namespace plx
