#pragma once
// Grids that a sampled analysis reads beside its input (the user tile grid,
// the point grid), named in the model by a batch line. They must lie over the
// input cell for cell: a grid of another size or cell size would place tiles
// and points where the user never put them, or be read past its end.

#include <memory>
#include <string>

namespace plx {

class ILayer_INT32;

struct AuxiliaryGridTexts {
  const wchar_t* invalid;   // the refusal of a batch line that names no usable grid; %s is the line
  const wchar_t* unloaded;  // logged followed directly by the line
  const wchar_t* what;      // "tile grid", "point grid": names the grid in the mismatch message
};

// The grid the batch line names, loaded through the session's services, or
// null after a level-2 message: the line is no batch line or names no
// registered format (texts.invalid), the grid cannot be loaded (the loader's
// reason, then texts.unloaded), or its rows, columns or cell size differ
// from the input's. Reads files only.
std::shared_ptr<ILayer_INT32> LoadAuxiliaryGrid(const std::wstring& line, const ILayer_INT32& input,
                                                const AuxiliaryGridTexts& texts);

}  // namespace plx
