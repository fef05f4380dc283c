/*
 * Declares the driver registry, whose two maps hold shared pointers to the drivers under different
 * keys.
 */
#pragma once

#include <map>

#include "core/IIODrv_Registry.h"

namespace plx_io {

class CIODrv_Registry : public IIODrv_Registry {
 public:
  CIODrv_Registry();
  void Register(std::shared_ptr<IIODrv> driver) override;
  void Unregister(std::wstring guid) override;
  std::uint64_t Count() override;
  std::shared_ptr<IIODrv> FindByGUID(std::wstring guid) override;
  std::shared_ptr<IIODrv> GetByIndex(std::int32_t index) override;

 private:
  std::map<std::wstring, std::shared_ptr<IIODrv>> drivers_by_guid_;
  // Keys run from 0 without gaps: Register adds at the current size and Unregister leaves this map
  // alone.
  std::map<std::int32_t, std::shared_ptr<IIODrv>> drivers_by_index_;
};

}  // namespace plx_io
