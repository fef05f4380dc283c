/*
 * Keeps the drivers under two keys, GUID and position of registration, and builds a registry
 * holding the built-in ones. CreateIODrvRegistry fills it through Register; lookups by either key
 * then share ownership of the driver, or give null when there is none.
 */
#include "core/io/CIODrv_Registry.h"

#include "core/CCheckPointHistory.h"
#include "core/io/CIODrv_ASCII.h"
#include "core/io/CIODrv_GDAL_Formats.h"
#include "core/io/CIODrv_Raw.h"

namespace plx_io {

CIODrv_Registry::CIODrv_Registry() { plx::PushCheckPoint(101); }

void CIODrv_Registry::Register(std::shared_ptr<IIODrv> driver) {
  plx::PushCheckPoint(103);
  // The next position is the number already stored, from 0. A GUID registered again finds the
  // newer driver, while the older one keeps its position.
  const auto index = static_cast<std::int32_t>(drivers_by_index_.size());
  drivers_by_index_[index] = driver;
  drivers_by_guid_[driver->GetGUID()] = driver;
}

// Only the identifier goes: positions stay, so indexes handed out earlier keep
// naming the same drivers. Nothing in the program unregisters a driver.
void CIODrv_Registry::Unregister(std::wstring guid) {
  plx::PushCheckPoint(104);
  drivers_by_guid_.erase(guid);
}

std::uint64_t CIODrv_Registry::Count() { return drivers_by_guid_.size(); }

std::shared_ptr<IIODrv> CIODrv_Registry::FindByGUID(std::wstring guid) {
  plx::PushCheckPoint(105);
  const auto it = drivers_by_guid_.find(guid);
  return it == drivers_by_guid_.end() ? nullptr : it->second;
}

std::shared_ptr<IIODrv> CIODrv_Registry::GetByIndex(std::int32_t index) {
  plx::PushCheckPoint(106);
  // Tested first because operator[] would insert an empty entry for an unknown index, and Register
  // takes the next position from the map's size.
  if (index < 0 || index >= static_cast<std::int32_t>(drivers_by_index_.size())) return nullptr;
  return drivers_by_index_[index];
}

std::shared_ptr<IIODrv_Registry> CreateIODrvRegistry() {
  plx::PushCheckPoint(107);
  auto registry = std::make_shared<CIODrv_Registry>();
  // The order fixes the indexes: ASCII is 0, the raw grids 1 to 3, GeoTIFF 4, SagaGIS 9.
  registry->Register(std::make_shared<CIODrv_ASCII>());
  registry->Register(std::make_shared<CIODrv_Raw08BIT>());
  registry->Register(std::make_shared<CIODrv_Raw16BIT>());
  registry->Register(std::make_shared<CIODrv_Raw32BIT>());
  registry->Register(std::make_shared<CIODrv_GDAL_GeoTIFF>());
  registry->Register(std::make_shared<CIODrv_GDAL_BT>());
  registry->Register(std::make_shared<CIODrv_GDAL_EHDR>());
  registry->Register(std::make_shared<CIODrv_GDAL_EIMG>());
  registry->Register(std::make_shared<CIODrv_GDAL_PCRaster>());
  registry->Register(std::make_shared<CIODrv_GDAL_SagaGIS>());
  return registry;
}

}  // namespace plx_io
