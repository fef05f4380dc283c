/*
 * Loads and saves layers by looking up the driver whose GUID the layer's description carries and
 * handing it the work. New layers are created in memory without a driver.
 */
#pragma once
// The I/O services on the local file system, with a driver registry of their own.

#include "core/IIO_Services.h"
#include "core/IIODrv_Registry.h"

namespace plx {

class CIO_ServicesDISK : public IIO_Services {
 public:
  CIO_ServicesDISK();
  ~CIO_ServicesDISK() override;

  // Counts n up from 1 until the pattern gives a free name. With info, the driver's extension is
  // appended, and a number is also skipped when another file shares its stem.
  std::wstring MakeUniqueFileName(const std::wstring& path, const std::wstring& pattern,
                                  const ILayer_INFO<int>* info = nullptr) override;
  std::shared_ptr<ILayer_INT32> LoadLayer(std::shared_ptr<ILayer_INFO<int>> info) override;
  MessageList LayerRefusals(const ILayer_INFO<int>& info) override;
  std::wstring GridMapMismatch(const ILayer_INFO<int>& grid, const ILayer_INFO<int>& map) override;
  // An empty path saves to the external name in the layer's description. The layer must not be
  // null.
  int SaveLayerINT32(std::shared_ptr<ILayer_INT32> layer, const std::wstring& path) override;
  int SaveLayerFLT32(std::shared_ptr<ILayer_FLT32> layer, const std::wstring& path) override;
  std::shared_ptr<ILayer_INT32> CreateLayerINT32(std::shared_ptr<ILayer_INFO<int>> info) override;
  std::shared_ptr<ILayer_FLT32> CreateLayerFLT32(std::shared_ptr<ILayer_INFO<float>> info) override;
  // Without a matching driver the description is cloned as float instead of converted by the
  // driver.
  std::shared_ptr<ILayer_FLT32> CreateLayerFLT32Like(const ILayer_INFO<int>& info) override;
  std::shared_ptr<ILayer_FLT32> CreateLayerFLT32Like(std::shared_ptr<ILayer_INFO<int>> info) override;
  std::shared_ptr<plx_io::IInputPallette_INT32> GetInputPalletteINT32() override;
  std::shared_ptr<plx_io::IInputPallette_FLT32> GetInputPalletteFLT32() override;

  std::shared_ptr<plx_io::IIODrv_Registry> GetRegistry() const { return registry_; }

 private:
  std::shared_ptr<plx_io::IIODrv_Registry> registry_;
  // Both palettes are built at the first request and kept, so drivers registered later do not
  // appear in them.
  std::shared_ptr<plx_io::IInputPallette_INT32> palette_int_;
  std::shared_ptr<plx_io::IInputPallette_FLT32> palette_flt_;
};

std::shared_ptr<IIO_Services> CreateIOServicesDISK();

// Shared by the disk services and the session, which build their layers and
// palettes the same way.
namespace io_detail {
// With a null registry no extension is appended, and given info, every file that starts with the
// stem and a full stop makes the number taken.
std::wstring MakeUniqueFileName(plx_io::IIODrv_Registry* registry, const std::wstring& path,
                                const std::wstring& pattern, const ILayer_INFO<int>* info);
std::shared_ptr<ILayer_INT32> CreateLayerINT32(const std::shared_ptr<ILayer_INFO<int>>& info);
std::shared_ptr<ILayer_FLT32> CreateLayerFLT32(const std::shared_ptr<ILayer_INFO<float>>& info);
std::shared_ptr<plx_io::IInputPallette_INT32> MakePaletteINT32(plx_io::IIODrv_Registry& registry);
std::shared_ptr<plx_io::IInputPallette_FLT32> MakePaletteFLT32(plx_io::IIODrv_Registry& registry);
}  // namespace io_detail

}  // namespace plx
