#pragma once
// Grids that a sampled analysis reads beside its input (the user tile grid,
// the point grid), named in the model by a batch line or by the path of a
// grid that describes itself (IBatchLiner::LayerInfoFromSetting). They must
// lie over the input cell for cell (GridMapMismatch.h): a grid of another
// size or cell size, or one lying elsewhere, would place tiles and points
// where the user never put them, or be read past its end.

#include <memory>
#include <string>

namespace plx {

class ILayer_INT32;

struct AuxiliaryGridTexts {
  const wchar_t* invalid;   // the refusal of a text that names no usable grid; %s is the text
  const wchar_t* unloaded;  // logged followed directly by the text
  const wchar_t* what;      // "tile grid", "point grid": names the grid in the mismatch message
};

// The grid the text names, loaded through the session's services, or null
// after a level-2 message: the text is neither a batch line nor the path of a
// grid that describes itself, or names no registered format
// (texts.invalid), the grid cannot be loaded (the loader's reason, then
// texts.unloaded), or it does not lie over the input cell for cell. Reads
// files only.
std::shared_ptr<ILayer_INT32> LoadAuxiliaryGrid(const std::wstring& text, ILayer_INT32& input,
                                                const AuxiliaryGridTexts& texts);

}  // namespace plx
