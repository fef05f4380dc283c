/*
 * Declares six grid formats as data plus one-line constructors, leaving the work to CIODrv_GDAL.
 * Each constructor hands the base an identity record, a GDAL short driver name and a flag, then
 * registers that single driver with GDAL. Saving finds the driver again through its short name, so
 * the string must be the name under which the registered driver is known.
 */
#include "core/io/CIODrv_GDAL_Formats.h"

#include <gdal_frmts.h>

namespace plx_io {

namespace {

// The last but one text is a dialog filter: descriptions and patterns alternate, separated by
// bars, so a new entry must add both halves.
const DriverIdentity kGeoTIFF = {
    GEOTIFF_DRIVER_ID,
    L"GeoTIFF grid (.tif)",
    L".tif",
    L"IDF_GeoTIFF",
    L"Loads and saves datasets as GeoTIFF files",
    L"Pick a GeoTIFF file",
    L"GeoTIFF files (*.tif)|*.tif|All files (*.*)|*.*",
    L"GeoTIFF file selection cancelled.",
};
const DriverIdentity kBT = {
    L"2214AF15-F60D-4170-A311-D1C1F35170D7",
    L"VTP binary terrain format grid (.bt)",
    L".bt",
    L"IDF_BT",
    L"Loads and saves datasets as BT files",
    L"Pick a VTP binary terrain format grid",
    L"VTP binary terrain format grids (*.bt)|*.bt|All files (*.*)|*.*",
    L"VTP binary terrain format grid selection cancelled.",
};
const DriverIdentity kEHDR = {
    L"E3C172E2-A738-439e-9878-4D377F7DB0DE",
    L"ESRI header labelled grid (.bil)",
    L".bil",
    L"IDF_EHDR",
    L"Loads and saves datasets as ESRI header labelled grids",
    L"Pick an ESRI .bil file",
    L"ESRI .bil files (*.bil)|*.bil|All files (*.*)|*.*",
    L"ESRI .bil file selection cancelled.",
};
const DriverIdentity kEIMG = {
    L"C9A6B42C-54C2-4685-A72C-7CEE9846FA7C",
    L"ERDAS Imagine grid (.img)",
    L".img",
    L"IDF_EIMG",
    L"Loads and saves datasets as ERDAS Imagine grid files",
    L"Pick an ERDAS Imagine file",
    L"ERDAS Imagine .img files (*.img)|*.img|All files (*.*)|*.*",
    L"ERDAS Imagine .img file selection cancelled.",
};
const DriverIdentity kPCRaster = {
    L"AA451857-AC48-4537-A49E-A93975C78B9E",
    L"PCRaster grid (.map)",
    L".map",
    L"IDF_PCRaster",
    L"Loads and saves datasets in PCRaster format",
    L"Pick a PCRaster file",
    L"PCRaster files (*.map)|*.map|All files (*.*)|*.*",
    L"PCRaster file selection cancelled.",
};
const DriverIdentity kSaga = {
    L"655B3392-8C56-4075-9F2C-5FACD445C01E",
    L"SAGA GIS binary format grid (.sdat)",
    L".sdat",
    L"IDF_SagaGIS",
    L"Loads and saves datasets in SAGA GIS Binary format",
    L"Pick a SAGA GIS Binary file",
    L"SAGA GIS Binary files (*.sdat)|*.sdat|All files (*.*)|*.*",
    L"SAGA GIS Binary file selection cancelled.",
};

}  // namespace

// The base is built before the body runs, so the driver is not yet registered by this object while
// the base constructor executes. The save code also compares the name "GTiff" to decide on
// threaded compression.
CIODrv_GDAL_GeoTIFF::CIODrv_GDAL_GeoTIFF() : CIODrv_GDAL(kGeoTIFF, "GTiff", true) { GDALRegister_GTiff(); }
CIODrv_GDAL_BT::CIODrv_GDAL_BT() : CIODrv_GDAL(kBT, "BT", false) { GDALRegister_BT(); }
CIODrv_GDAL_EHDR::CIODrv_GDAL_EHDR() : CIODrv_GDAL(kEHDR, "EHdr", false) { GDALRegister_EHdr(); }
// HFA is GDAL's short name for the ERDAS Imagine format; the extension would not find the driver.
CIODrv_GDAL_EIMG::CIODrv_GDAL_EIMG() : CIODrv_GDAL(kEIMG, "HFA", false) { GDALRegister_HFA(); }
// The save code tests this exact name to leave out the nodata declaration.
CIODrv_GDAL_PCRaster::CIODrv_GDAL_PCRaster() : CIODrv_GDAL(kPCRaster, "PCRaster", false) {
  GDALRegister_PCRaster();
}
CIODrv_GDAL_SagaGIS::CIODrv_GDAL_SagaGIS() : CIODrv_GDAL(kSaga, "SAGA", false) { GDALRegister_SAGA(); }

}  // namespace plx_io
