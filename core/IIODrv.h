#pragma once
// A raster driver: the identity of one file format, its file dialog, reading a
// dataset's attributes, loading a dataset into an integer layer and saving
// integer and float layers.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/GridPlacement.h"
#include "core/ILayer_INFO.h"
#include "core/MessageList.h"

namespace plx {
class ILayer_INT32;
class ILayer_FLT32;
class ISession;
class IUI;
}  // namespace plx

namespace plx_io {

class IIODrv {
 public:
  virtual std::wstring GetGUID() const = 0;
  virtual std::wstring GetName() const = 0;
  // The default extension, with its dot (".asc").
  virtual std::wstring GetExtension() const = 0;
  // The last field of a batch line ("IDF_ASCII").
  virtual std::wstring GetFormatId() const = 0;
  virtual std::wstring GetDescription() const = 0;

  // Which values of a description the driver takes from the file itself.
  virtual bool ReadsColumns() const = 0;
  virtual bool ReadsRows() const = 0;
  virtual bool ReadsBackground() const = 0;
  virtual bool ReadsNoData() const = 0;
  virtual bool ReadsCellSize() const = 0;
  virtual bool HasBandChoice() const = 0;

  virtual bool AcceptsDataType(std::int32_t value) = 0;
  virtual bool AcceptsMode(std::int32_t value) = 0;
  virtual bool AcceptsAltMode(std::int32_t value) = 0;

  // Lets the user pick a file, puts it into the description and checks it;
  // returns the same description.
  virtual std::shared_ptr<plx::ILayer_INFO<int>> BrowseAndValidate(
      std::shared_ptr<plx::IUI> ui, std::shared_ptr<plx::ILayer_INFO<int>> info) = 0;
  // The picked path; empty when cancelled.
  virtual std::wstring Browse(std::shared_ptr<plx::IUI> ui) = 0;
  // Fills the description, in place, with what the dataset says of itself.
  virtual std::shared_ptr<plx::ILayer_INFO<int>> ReadAttributes(std::shared_ptr<plx::ILayer_INFO<int>> info) = 0;
  // The nodata value ReadAttributes takes from band `band` (from 1) of the
  // dataset at path; none when the driver reads no nodata, the band declares
  // none with an integer form, or it cannot be opened. Logs nothing.
  virtual std::optional<std::int32_t> DeclaredNoData(const std::wstring& path, std::int32_t band) = 0;
  // Where the dataset the description names lies, when its file says so (a
  // geotransform); none when it does not, the driver reads no
  // georeferencing (the program's own text and raw grids) or the file cannot
  // be opened. Logs nothing.
  virtual std::optional<plx::GridPlacement> Placement(const plx::ILayer_INFO<int>& info) = 0;
  // What this format finds in the file the description names that would make
  // loading refuse it, without reading its cells (a raw grid of another
  // size, a text grid that holds no text grid; the GDAL drivers: a file of
  // another format, a band it lacks, a coordinate system not in metres,
  // cells that are not north-up squares), as level-2 entries with the texts
  // loading logs. Empty when nothing is found, also for a missing file (the
  // checks of plx_io::LayerRefusals come first). Logs nothing.
  virtual MessageList RasterRefusals(const plx::ILayer_INFO<int>& info) = 0;

  virtual bool SaveINT32ToOwnPath(std::shared_ptr<plx::ILayer_INT32> layer, std::int32_t mode) = 0;
  virtual bool SaveFLT32ToOwnPath(std::shared_ptr<plx::ILayer_FLT32> layer, std::int32_t mode) = 0;
  // An empty path means the path of the layer's own description. True on success.
  virtual bool SaveINT32(std::shared_ptr<plx::ILayer_INT32> layer, const std::wstring& path, std::int32_t mode) = 0;
  virtual bool SaveFLT32(std::shared_ptr<plx::ILayer_FLT32> layer, const std::wstring& path, std::int32_t mode) = 0;
  // A new layer holding the dataset, or none after the reason was logged.
  virtual std::shared_ptr<plx::ILayer_INT32> LoadLayer(std::shared_ptr<plx::ILayer_INFO<int>> info,
                                                       std::shared_ptr<plx::ISession> session) = 0;

  virtual std::shared_ptr<plx::ILayer_INFO<int>> NewLayerInfoINT32() = 0;
  virtual std::shared_ptr<plx::ILayer_INFO<float>> ToLayerInfoFLT32(const plx::ILayer_INFO<int>& info) = 0;
  virtual std::shared_ptr<plx::ILayer_INFO<float>> ToLayerInfoFLT32(
      const std::shared_ptr<plx::ILayer_INFO<int>>& info) = 0;
  virtual std::shared_ptr<plx::ILayer_INFO<float>> NewLayerInfoFLT32() = 0;

  virtual ~IIODrv() = default;
};

}  // namespace plx_io
