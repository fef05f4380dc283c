#pragma once
// Turns an integer layer (a whole raster or one sample cut from it) into its
// patches and classes.

#include <memory>

namespace plx {

class CLandscape;
class ILayer_INT32;

class IScanner {
 public:
  // Scans the layer into a new landscape (null when the layer holds no
  // landscape cell). A patch-ID layer, when given, receives the id of every
  // patch cell.
  virtual void Scan(std::shared_ptr<CLandscape>& landscape, std::shared_ptr<ILayer_INT32> layer,
                    std::shared_ptr<ILayer_INT32> patchIds) = 0;
  virtual ~IScanner() = default;
};

}  // namespace plx
