#pragma once
// The run settings of a test, read the way an engine reads them: the test puts
// its values into a model and the settings come out of ReadRunSettings, so
// the scanner, the phases and the metric writers under test are handed what a
// run would hand them, with the same checks (a bad value throws here as it
// halts a run). No test fills a RunSettings by hand. Header only, so that the
// benchmarks can use it as well.

#include <cstdint>
#include <map>

#include "core/PlxConstants.h"
#include "model/RunSettings.h"
#include "FakeModel.h"

namespace plxtest {

// The settings of a run of `analysisType` over a dataset of `cellSize` metres
// under the values `model` holds now (a test's FakeModel or a real model).
inline plx::RunSettings TestRunSettings(plx::IModel_CAT& model, double cellSize,
                                        std::int32_t analysisType = plx::ANALYSIS_NSTD) {
  return plx::ReadRunSettings(model, analysisType, cellSize);
}

// The same from a model of its own holding FakeModel's defaults and
// `numerics` (parameter id to value): settings that owe nothing to the model
// a test scans with.
inline plx::RunSettings TestRunSettings(const std::map<std::int32_t, double>& numerics, double cellSize,
                                        std::int32_t analysisType = plx::ANALYSIS_NSTD) {
  FakeModel model;
  for (const auto& [id, value] : numerics) model.numerics[id] = value;
  return TestRunSettings(model, cellSize, analysisType);
}

}  // namespace plxtest
