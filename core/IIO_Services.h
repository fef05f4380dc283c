#pragma once
// The one door through which the system reads, writes and creates rasters
// without knowing any file format, and through which it gets free file names
// and the input palettes.

#include <cstdint>
#include <memory>
#include <string>

#include "core/ILayer_INFO.h"
#include "core/MessageList.h"

namespace plx_io {
class IInputPallette_INT32;
class IInputPallette_FLT32;
}  // namespace plx_io

namespace plx {

class ILayer_INT32;
class ILayer_FLT32;

class IIO_Services {
 public:
  // A path in the folder of `path` (the path itself when it is a folder or
  // names nothing) formatted from `pattern` with the first n = 1, 2, ... under
  // which nothing exists; with a registered description, the driver's
  // extension is appended to the pattern. With a description (a grid, which
  // may keep more files beside its main file) no file named like the
  // formatted pattern followed by a full stop and more exists either, other
  // than the main file of a grid of a registered format. The file is not
  // created.
  virtual std::wstring MakeUniqueFileName(const std::wstring& path, const std::wstring& pattern,
                                          const ILayer_INFO<int>* info = nullptr) = 0;
  // Empty after the reason was logged.
  virtual std::shared_ptr<ILayer_INT32> LoadLayer(std::shared_ptr<ILayer_INFO<int>> info) = 0;
  // Every reason LoadLayer would refuse the raster, found without reading its
  // cells: plx_io::LayerRefusals with the description's driver (level-2
  // entries naming the file, the value and the rule); for a description of
  // no registered driver, the text loading gives. Logs nothing.
  virtual MessageList LayerRefusals(const ILayer_INFO<int>& info) = 0;
  // Empty when the grid the first description names lies over the map the
  // second names cell for cell; otherwise what differs, both sides named
  // (plx_io::GridMapMismatch, with the descriptions' drivers). Logs nothing.
  virtual std::wstring GridMapMismatch(const ILayer_INFO<int>& grid, const ILayer_INFO<int>& map) = 0;
  // 1 success, 10 failure; an empty path means the layer's own path.
  virtual int SaveLayerINT32(std::shared_ptr<ILayer_INT32> layer, const std::wstring& path) = 0;
  virtual int SaveLayerFLT32(std::shared_ptr<ILayer_FLT32> layer, const std::wstring& path) = 0;
  virtual std::shared_ptr<ILayer_INT32> CreateLayerINT32(std::shared_ptr<ILayer_INFO<int>> info) = 0;
  virtual std::shared_ptr<ILayer_FLT32> CreateLayerFLT32(std::shared_ptr<ILayer_INFO<float>> info) = 0;
  // An empty float layer of the description's geometry whose reference path is
  // the description's file path.
  virtual std::shared_ptr<ILayer_FLT32> CreateLayerFLT32Like(const ILayer_INFO<int>& info) = 0;
  virtual std::shared_ptr<ILayer_FLT32> CreateLayerFLT32Like(std::shared_ptr<ILayer_INFO<int>> info) = 0;
  virtual std::shared_ptr<plx_io::IInputPallette_INT32> GetInputPalletteINT32() = 0;
  virtual std::shared_ptr<plx_io::IInputPallette_FLT32> GetInputPalletteFLT32() = 0;
  virtual ~IIO_Services() = default;
};

}  // namespace plx
