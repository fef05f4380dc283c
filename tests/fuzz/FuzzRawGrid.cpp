// The raw grid reader's checks of the description and the file's length: the
// element width, rows, columns, cell size, background and nodata values come
// from the first bytes as they are (any 32-bit or double value), the grid
// file from the rest. A grid that loads must survive a save and a second load
// unchanged.

#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "GridRoundTrip.h"
#include "core/io/CIODrv_Raw.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  plxfuzz::SetUpOnce();
  static plx_io::CIODrv_Raw08BIT raw8;
  static plx_io::CIODrv_Raw16BIT raw16;
  static plx_io::CIODrv_Raw32BIT raw32;
  plx_io::IIODrv* const drivers[3] = {&raw8, &raw16, &raw32};
  plxfuzz::Bytes in(data, size);
  plx_io::IIODrv& driver = *drivers[in.Byte() % 3];
  auto info = driver.NewLayerInfoINT32();
  info->SetRowCount(in.Int32());
  info->SetColCount(in.Int32());
  info->SetCellSize(in.Double());
  const std::uint8_t flags = in.Byte();
  info->SetAllowClassZero((flags & 1) != 0);
  if (flags & 2) info->SetBackgroundValue(in.Int32());
  if (flags & 4) info->SetNoDataValue(in.Int32());
  info->SetNameExternal(plxfuzz::ScratchFile("grid.raw", in.Rest(), in.RestSize()).c_str());
  auto layer = driver.LoadLayer(info, plx::GetSession());
  if (layer) plxfuzz::CheckRoundTrip(driver, layer, plxfuzz::ScratchFile("copy.raw", nullptr, 0));
  return 0;
}
