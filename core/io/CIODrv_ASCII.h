#pragma once
// Headerless text grids: whitespace-separated decimal integers, one landscape
// row after the other; rows, columns and cell size come from the description.

#include "core/io/CIODrv_Common.h"

namespace plx_io {

class CIODrv_ASCII : public CIODrv_Common {
 public:
  CIODrv_ASCII();

  bool ReadsColumns() const override { return false; }
  bool ReadsRows() const override { return false; }
  bool ReadsBackground() const override { return false; }
  bool ReadsNoData() const override { return false; }
  bool ReadsCellSize() const override { return false; }
  bool HasBandChoice() const override { return false; }

  bool AcceptsMode(std::int32_t value) override;

  std::shared_ptr<plx::ILayer_INFO<int>> BrowseAndValidate(std::shared_ptr<plx::IUI> ui,
                                                           std::shared_ptr<plx::ILayer_INFO<int>> info) override;
  std::shared_ptr<plx::ILayer_INFO<int>> ReadAttributes(std::shared_ptr<plx::ILayer_INFO<int>> info) override {
    return info;
  }
  // A file whose first bytes hold one that no text holds: a binary format
  // (a GeoTIFF named as a text grid); or a first line that is not whole
  // numbers (a header such as "ncols 400"), named by line as loading would
  // name it, unless the values before it fill the grid.
  MessageList RasterRefusals(const plx::ILayer_INFO<int>& info) override;
  // Mode 2 writes the values in floating-point form.
  bool SaveINT32(std::shared_ptr<plx::ILayer_INT32> layer, const std::wstring& path, std::int32_t mode) override;
  bool SaveFLT32(std::shared_ptr<plx::ILayer_FLT32> layer, const std::wstring& path, std::int32_t mode) override;
  std::shared_ptr<plx::ILayer_INT32> LoadLayer(std::shared_ptr<plx::ILayer_INFO<int>> info,
                                               std::shared_ptr<plx::ISession> session) override;
  std::shared_ptr<plx::ILayer_INFO<int>> NewLayerInfoINT32() override { return MakeInfoINT32(L"built-in"); }
  std::shared_ptr<plx::ILayer_INFO<float>> NewLayerInfoFLT32() override { return MakeInfoFLT32(L"built-in"); }
};

}  // namespace plx_io
