#pragma once
// Headerless raw grids of signed 8-, 16- or 32-bit little-endian integers, row
// after row; rows, columns and cell size come from the description. Float
// layers are written as 32-bit little-endian floats whatever the width.

#include <cstdint>

#include "core/io/CIODrv_Common.h"

namespace plx_io {

template <typename Element>
class CIODrv_RawGrid : public CIODrv_Common {
 public:
  explicit CIODrv_RawGrid(const DriverIdentity& identity) : CIODrv_Common(identity) {}

  bool ReadsColumns() const override { return false; }
  bool ReadsRows() const override { return false; }
  bool ReadsBackground() const override { return false; }
  bool ReadsNoData() const override { return false; }
  bool ReadsCellSize() const override { return false; }
  bool HasBandChoice() const override { return false; }

  // Checks the description without a message box.
  std::shared_ptr<plx::ILayer_INFO<int>> BrowseAndValidate(std::shared_ptr<plx::IUI> ui,
                                                           std::shared_ptr<plx::ILayer_INFO<int>> info) override;
  std::shared_ptr<plx::ILayer_INFO<int>> ReadAttributes(std::shared_ptr<plx::ILayer_INFO<int>> info) override {
    return info;
  }
  // A file whose length is not rows x columns x the element width.
  MessageList RasterRefusals(const plx::ILayer_INFO<int>& info) override;
  // A value outside the element's range throws boost's negative_overflow or
  // positive_overflow after the partial file has been removed.
  bool SaveINT32(std::shared_ptr<plx::ILayer_INT32> layer, const std::wstring& path, std::int32_t mode) override;
  bool SaveFLT32(std::shared_ptr<plx::ILayer_FLT32> layer, const std::wstring& path, std::int32_t mode) override;
  std::shared_ptr<plx::ILayer_INT32> LoadLayer(std::shared_ptr<plx::ILayer_INFO<int>> info,
                                               std::shared_ptr<plx::ISession> session) override;
  std::shared_ptr<plx::ILayer_INFO<int>> NewLayerInfoINT32() override { return MakeInfoINT32(L"built-in"); }
  std::shared_ptr<plx::ILayer_INFO<float>> NewLayerInfoFLT32() override { return MakeInfoFLT32(L"built-in"); }
};

class CIODrv_Raw08BIT : public CIODrv_RawGrid<std::int8_t> {
 public:
  CIODrv_Raw08BIT();
  // Nodata 127 and background 99, so that both fit a signed byte.
  std::shared_ptr<plx::ILayer_INFO<int>> NewLayerInfoINT32() override;
};

class CIODrv_Raw16BIT : public CIODrv_RawGrid<std::int16_t> {
 public:
  CIODrv_Raw16BIT();
};

class CIODrv_Raw32BIT : public CIODrv_RawGrid<std::int32_t> {
 public:
  CIODrv_Raw32BIT();
};

// What WidenRawGridToHold found: the grid's width in bits as described
// before (8 or 16; 0 for any other description, which is left unread) and as
// described now (the same when it was left), and the least and the greatest
// value it holds (both 0 when it was not read).
struct RawWidening {
  int before = 0;
  int after = 0;
  std::int32_t least = 0;
  std::int32_t most = 0;
  bool Widened() const { return after != before; }
};

// A raw 8- or 16-bit grid cannot hold every integer grid made after a map of
// its format: a patch-ID grid numbers its patches past 127, and fills the
// cells outside them with the negated background. When `layer` is described
// as a raw 8- or 16-bit grid and holds a value outside that width, its
// description becomes that of the narrowest raw grid (16 or 32 bits) that
// holds every value, so that it is saved whole and read back through its
// description. Reads every row of a layer so described; leaves any other
// description as it is, without reading the layer.
RawWidening WidenRawGridToHold(plx::ILayer_INT32& layer);

extern template class CIODrv_RawGrid<std::int8_t>;
extern template class CIODrv_RawGrid<std::int16_t>;
extern template class CIODrv_RawGrid<std::int32_t>;

}  // namespace plx_io
