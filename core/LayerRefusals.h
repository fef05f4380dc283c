#pragma once
// Why a layer described for analysis would be refused, found before any of
// its cells is read: the consistency check judges every input of the batch
// list by it before a run starts, the input dialog before it hands a layer
// back, and the inputs page may mark refused layers with it.
//
// The findings, as level-2 entries in this order: the file (missing, not to
// be looked at, not a file, not readable); the values the driver takes from
// the description (rows, columns and cell size of a grid without a header);
// a background value that the nodata value would swallow; and, for a file
// that is there, what its driver finds in it without reading cells (a raw
// grid of another size, a text grid that holds no text grid, a GDAL file of
// another format, a band it lacks, a coordinate system not in metres, cells
// that are not north-up squares). Logs nothing; empty when nothing is found.
// Declared here for the I/O services; made in core/io beside the drivers.

#include "core/ILayer_INFO.h"
#include "core/MessageList.h"

namespace plx_io {

class IIODrv;

MessageList LayerRefusals(IIODrv& driver, const plx::ILayer_INFO<int>& info);

// Only what the user enters for the layer: the rows, columns and cell size
// of a driver that does not read them, and the background value.
MessageList EnteredValueRefusals(IIODrv& driver, const plx::ILayer_INFO<int>& info);

// The entry for a background value whose magnitude is the nodata value's
// (the layer would take every background cell for nodata); empty otherwise.
MessageList BackgroundNoDataRefusal(const plx::ILayer_INFO<int>& info);

}  // namespace plx_io
