#pragma once
// The base of the six GDAL drivers: picking and checking a file, reading a
// dataset's attributes, loading one band into an integer layer, and writing a
// layer through a virtual dataset whose band draws its values from the layer.
//
// Every file is opened by the GDAL driver of the format the user chose, and
// by no other: a file that driver cannot read is refused, naming the file and
// the format, rather than read by whichever driver recognises it first.
//
// Loading refuses what would give numbers without meaning: a raster whose
// coordinate system is not in metres (geographic, or projected in feet), a
// grid whose cells are not north-up squares (rotated, sheared or of unequal
// sides), and a band holding a value that is no whole class value (a
// fraction, a number beyond the 32-bit integers, no number); a float band of
// whole class codes loads as an integer one. Writing declares the layer
// description's nodata value as the band's, so the fill of cells without a
// value is not data.

#include <optional>
#include <string>

#include <gdal.h>
#include <gdal_vrt.h>

#include "core/MessageList.h"
#include "core/io/CIODrv_Common.h"

namespace plx_io {

// The identifier of the GeoTIFF driver, which descriptions store; grids of
// this format are the ones the metric-surface export is offered for.
constexpr const wchar_t* GEOTIFF_DRIVER_ID = L"63B45E15-C8E5-44f6-A9AB-60E1852CDB5D";

class CIODrv_GDAL : public CIODrv_Common {
 public:
  // The unregistered base: GeoTIFF identity with its own name and format id.
  CIODrv_GDAL();

  bool ReadsColumns() const override { return true; }
  bool ReadsRows() const override { return true; }
  bool ReadsBackground() const override { return false; }
  bool ReadsNoData() const override { return true; }
  bool ReadsCellSize() const override { return true; }
  bool HasBandChoice() const override { return true; }

  std::shared_ptr<plx::ILayer_INFO<int>> BrowseAndValidate(std::shared_ptr<plx::IUI> ui,
                                                           std::shared_ptr<plx::ILayer_INFO<int>> info) override;
  std::shared_ptr<plx::ILayer_INFO<int>> ReadAttributes(std::shared_ptr<plx::ILayer_INFO<int>> info) override;
  std::optional<std::int32_t> DeclaredNoData(const std::wstring& path, std::int32_t band) override;
  std::optional<plx::GridPlacement> Placement(const plx::ILayer_INFO<int>& info) override;
  MessageList RasterRefusals(const plx::ILayer_INFO<int>& info) override;
  bool SaveINT32(std::shared_ptr<plx::ILayer_INT32> layer, const std::wstring& path, std::int32_t mode) override;
  bool SaveFLT32(std::shared_ptr<plx::ILayer_FLT32> layer, const std::wstring& path, std::int32_t mode) override;
  std::shared_ptr<plx::ILayer_INT32> LoadLayer(std::shared_ptr<plx::ILayer_INFO<int>> info,
                                               std::shared_ptr<plx::ISession> session) override;
  std::shared_ptr<plx::ILayer_INFO<int>> NewLayerInfoINT32() override { return MakeInfoINT32(L"GDAL"); }
  std::shared_ptr<plx::ILayer_INFO<float>> NewLayerInfoFLT32() override { return MakeInfoFLT32(L"GDAL"); }

  // Only the existence of the file is checked: the rest the file says itself.
  MessageList ValidateFile(const plx::ILayer_INFO<int>& info);
  // Projection, geotransform, interleave and the RPC and GEOLOCATION metadata.
  void CopyGeoreferencing(GDALDatasetH target, GDALDatasetH reference);

  const std::string& GetGdalShortName() const { return gdal_short_name_; }

 protected:
  // quiet: the GeoTIFF driver pushes no checkpoints besides construction and loading.
  CIODrv_GDAL(const DriverIdentity& identity, const char* shortName, bool quiet);
  void Push(std::int32_t checkpoint) const;

 private:
  // The file at path opened read-only by this format's GDAL driver alone.
  GDALDatasetH Open(const std::wstring& path) const;
  // The dataset whose georeferencing a save copies: read as a file of this
  // format (an input saved beside itself, whose header of another format
  // would give other georeferencing), or by any GDAL driver when it is of
  // another format.
  GDALDatasetH OpenReference(const std::wstring& path) const;
  // The line saying that the file at path cannot be read as a file of this
  // format; empty when path names no file (missing, a folder, a device).
  std::wstring NotOfFormatText(const std::wstring& path) const;
  void LogNotOfFormat(const std::wstring& path) const;
  // ReadAttributes without its checkpoint; false when the dataset could not
  // be opened (logged).
  bool ReadAttributesOf(plx::ILayer_INFO<int>& info);
  template <typename Layer>
  bool Save(const std::shared_ptr<Layer>& layer, const std::wstring& path, GDALDataType type,
            VRTImageReadFunc callback, std::int32_t checkpoint);

  std::string gdal_short_name_;
  bool quiet_ = false;
};

// True when the two pixel sizes differ by less than |width| / ratio.
bool IsSquareCell(double width, double height, double ratio);

// Function-source callbacks of the virtual dataset: copy a window of the layer
// (data: the layer) into GDAL's buffer; 0 on success, 3 on failure. The Quiet
// variants push no checkpoint.
CPLErr FuncSourceReadINT32(void* layer, int xOff, int yOff, int xSize, int ySize, void* buffer);
CPLErr FuncSourceReadFLT32(void* layer, int xOff, int yOff, int xSize, int ySize, void* buffer);
CPLErr FuncSourceReadINT32Quiet(void* layer, int xOff, int yOff, int xSize, int ySize, void* buffer);
CPLErr FuncSourceReadFLT32Quiet(void* layer, int xOff, int yOff, int xSize, int ySize, void* buffer);

}  // namespace plx_io
