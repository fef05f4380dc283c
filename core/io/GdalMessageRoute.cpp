#include "core/io/GdalMessageRoute.h"

#include <mutex>

#include <cpl_error.h>

#include "core/LogOncePerRun.h"
#include "core/PlxConstants.h"
#include "core/TextUtil.h"

namespace plx_io {

namespace {

void CPL_STDCALL ToLog(CPLErr type, CPLErrorNum, const char* message) {
  if (type != CE_Warning || !message) return;
  try {
    plx::LogOncePerRun(plx::LOG_WARNING, L"GDAL: " + WidenString(message));
  } catch (...) {
    // A message that cannot be logged must not unwind through GDAL's C code.
  }
}

}  // namespace

void RouteGdalMessagesToLog() {
  static std::once_flag once;
  std::call_once(once, [] { CPLSetErrorHandler(ToLog); });
}

}  // namespace plx_io
