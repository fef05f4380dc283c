// The text grid reader: the description (rows and columns of 1 to 16, class
// zero allowed or not, the background and nodata values) comes from the first
// bytes, the grid file from the rest. A grid that loads must survive a save
// and a second load unchanged.

#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "GridRoundTrip.h"
#include "core/io/CIODrv_ASCII.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  plxfuzz::SetUpOnce();
  static plx_io::CIODrv_ASCII driver;
  plxfuzz::Bytes in(data, size);
  auto info = driver.NewLayerInfoINT32();
  info->SetRowCount(1 + in.Byte() % 16);
  info->SetColCount(1 + in.Byte() % 16);
  info->SetCellSize(30);
  const std::uint8_t flags = in.Byte();
  info->SetAllowClassZero((flags & 1) != 0);
  if (flags & 2) info->SetBackgroundValue(in.Int32());
  if (flags & 4) info->SetNoDataValue(in.Int32());
  info->SetNameExternal(plxfuzz::ScratchFile("grid.asc", in.Rest(), in.RestSize()).c_str());
  auto layer = driver.LoadLayer(info, plx::GetSession());
  if (layer) plxfuzz::CheckRoundTrip(driver, layer, plxfuzz::ScratchFile("copy.asc", nullptr, 0));
  return 0;
}
