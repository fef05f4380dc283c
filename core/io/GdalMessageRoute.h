#pragma once
// GDAL's own messages, which it would print to standard error ("ERROR 4:
// ...", "Warning 6: driver EHdr does not support the creation option
// COMPRESS"), routed into the program's log instead. Installed once, as
// GDAL's default handler, when the first GDAL driver is made.
//
// An error is left to the program: every GDAL call that can fail is checked
// where it is made, and the program's own line there carries GDAL's message
// (read back as its last error), so logging it here would say it twice. A
// warning is logged at level 3, once in a run (a creation option that a
// format ignores would otherwise come for every grid written). Debug output
// is dropped. Scopes that push a handler of their own (a quiet look at a
// file) keep theirs.

namespace plx_io {

void RouteGdalMessagesToLog();

}  // namespace plx_io
