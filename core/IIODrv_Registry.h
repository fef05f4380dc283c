#pragma once
// The raster drivers in their fixed order, found by position or by GUID.

#include <cstdint>
#include <memory>
#include <string>

#include "core/IIODrv.h"

namespace plx_io {

class IIODrv_Registry {
 public:
  virtual void Register(std::shared_ptr<IIODrv> driver) = 0;
  virtual void Unregister(std::wstring guid) = 0;
  virtual std::uint64_t Count() = 0;
  // Exact, case-sensitive match; none when unknown.
  virtual std::shared_ptr<IIODrv> FindByGUID(std::wstring guid) = 0;
  // None outside 0 .. positions - 1.
  virtual std::shared_ptr<IIODrv> GetByIndex(std::int32_t index) = 0;
  virtual ~IIODrv_Registry() = default;
};

// A new registry holding the ten drivers: text grid, raw 8-, 16- and 32-bit,
// GeoTIFF, BT, ESRI header-labelled, ERDAS Imagine, PCRaster, SAGA.
std::shared_ptr<IIODrv_Registry> CreateIODrvRegistry();

}  // namespace plx_io
