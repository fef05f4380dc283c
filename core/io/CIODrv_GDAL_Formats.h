#pragma once
// The six GDAL formats: identity, dialog texts and the GDAL driver each one
// registers and writes with. Everything else is the base class's.

#include "core/io/CIODrv_GDAL.h"

namespace plx_io {

class CIODrv_GDAL_GeoTIFF : public CIODrv_GDAL {
 public:
  CIODrv_GDAL_GeoTIFF();
};

class CIODrv_GDAL_BT : public CIODrv_GDAL {
 public:
  CIODrv_GDAL_BT();
};

class CIODrv_GDAL_EHDR : public CIODrv_GDAL {
 public:
  CIODrv_GDAL_EHDR();
};

class CIODrv_GDAL_EIMG : public CIODrv_GDAL {
 public:
  CIODrv_GDAL_EIMG();
};

class CIODrv_GDAL_PCRaster : public CIODrv_GDAL {
 public:
  CIODrv_GDAL_PCRaster();
};

class CIODrv_GDAL_SagaGIS : public CIODrv_GDAL {
 public:
  CIODrv_GDAL_SagaGIS();
};

}  // namespace plx_io
