#pragma once
// Every window that shows model settings: it receives the model, reloads its
// controls from it and writes them back. The view is the root of the tree of
// such windows; notebooks forward to their pages.

#include <cstdint>
#include <memory>

namespace plx {

class IModel_CAT;

// What UpdateFromModel is asked to reload.
enum UpdateHint : std::int32_t {
  UPDATE_HINT_ALL = 0,
  UPDATE_HINT_SEARCH_RADIUS = 1,
  UPDATE_HINT_BACKGROUND_EDGE = 2,
  UPDATE_HINT_THRESHOLD_DISTANCE = 3,
};

class IUpdateableWND {
 public:
  // Reloads what the hint names; root is the window to ask for a whole-tree
  // refresh (may be null).
  virtual void UpdateFromModel(IUpdateableWND* root, std::int32_t hint) = 0;
  // Writes the window's controls into the model.
  virtual void WriteToModel() = 0;
  // Takes the model to use from now on.
  virtual void SetModel(std::shared_ptr<IModel_CAT> model) = 0;
  virtual ~IUpdateableWND() = default;
};

}  // namespace plx
