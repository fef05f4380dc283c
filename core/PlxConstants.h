#pragma once
// Constants shared by every layer: log levels, metric levels, analysis
// types and the status codes of loaders, savers and parameter sets.

#include <cstdint>

namespace plx {

// Level of a log message.
enum LogLevel : std::uint32_t {
  LOG_FATAL = 1,
  LOG_ERROR = 2,
  LOG_WARNING = 3,
  LOG_INFO = 4,
  LOG_VERBOSE = 5,
  LOG_STATUS = 6,
  LOG_SYSERROR = 7,
  LOG_DEBUG = 8,
};

enum MetricLevel : int {
  LEVEL_CELL = 1,
  LEVEL_PATCH = 2,
  LEVEL_CLASS = 3,
  LEVEL_LANDSCAPE = 4,
};

enum AnalysisType : int {
  ANALYSIS_NSTD = 1,
  ANALYSIS_XMWA = 2,
  ANALYSIS_XUPT = 3,
  ANALYSIS_XUNI = 4,
  ANALYSIS_PUPP = 5,
  ANALYSIS_RWOV = 6,
  ANALYSIS_RNOV = 7,
  ANALYSIS_UNIK = 8,
  ANALYSIS_XMWK = 9,
};

// Status codes of loaders, savers, the model store and parameter sets.
constexpr int STATUS_OK = 1;
constexpr int STATUS_METRIC_FAILED = 3;
constexpr int STATUS_BAD_ID = 4;
constexpr int STATUS_BAD_NUMERIC_ID = 5;
constexpr int STATUS_FAILED = 10;

}  // namespace plx
