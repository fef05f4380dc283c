#pragma once
// Choosing a raster layer that the model keeps as a batch line in a text
// parameter (the tile grid, the point grid, the resistance grid): the input
// dataset dialog describes the layer and the session's batch liner turns the
// description into the line.

#include <optional>
#include <string>

namespace plx {

// Shows the input dataset dialog (no parent, no description to start from).
// Returns the batch line of the chosen layer, or nothing when the user
// cancelled or when the layer gives no line (its driver is not registered);
// that failure is logged at level 2, so the caller keeps the grid it had
// instead of storing an empty line.
std::optional<std::wstring> ChooseGridLine();

}  // namespace plx
