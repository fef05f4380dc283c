#pragma once
// What the selected metrics of a model require of the landscape phases and of
// the run's inputs, and at which levels the model's analysis type reports.
//
// Only the levels the analysis type computes count: a metric selected at a
// level the type never reports (kernel metrics left over when a moving
// window runs, patch metrics of a moving window) asks for no table and no
// parameter. The consistency check and the dataset preparation both read
// these needs, so a model the check passes is one the run can analyse.

#include <memory>
#include <string>
#include <vector>

namespace plx {

class IModel_CAT;

struct AnalysisNeeds {
  bool needsCoreArea = false;
  bool needsEdgeContrast = false;
  bool needsGyration = false;
  bool needsProximity = false;
  bool needsSimilarity = false;
  bool needsNearestNeighbour = false;
  bool cellLevel = false;
  bool patchLevel = false;
  bool classLevel = false;
  bool landscapeLevel = false;
  // The type computes the selected cell (kernel) metrics: its cell level is
  // on with one selected that an engine writes (xTRAVERSABILITY alone is
  // none).
  bool kernelMetrics = false;
  // The property tables and numeric parameters the computed metrics use.
  bool needsEdgeDepthTable = false;
  bool needsEdgeContrastTable = false;
  bool needsSimilarityTable = false;
  // The kernel metrics' tables: source probabilities serve conductance only,
  // when they are to come from a table; resistances serve every kernel metric
  // of a kernel type with resistance, when they are to come from a table.
  bool needsSourceProbabilityTable = false;
  bool needsResistanceTable = false;
  bool needsSearchRadius = false;
  bool needsThresholdDistance = false;
  bool needsMaxClassNumber = false;
};

// The metric groups that need a patch attribute or a property table.
enum class MetricGroup { kNearestNeighbour, kProximity, kGyration, kSimilarity, kEdgeContrast, kCoreArea };

// Whether a metric of the group is selected at one of the levels given.
bool SelectsMetricsOf(IModel_CAT& model, MetricGroup group, bool patch, bool cls, bool landscape);

// Reads the level options of the model's analysis type and the model's metric
// needs. Changes nothing.
AnalysisNeeds GetAnalysisNeeds(IModel_CAT& model);
AnalysisNeeds GetAnalysisNeeds(const std::shared_ptr<IModel_CAT>& model);

// A distance or count the user has not given: the defaults are -1, and any
// negative value means "not set". A NaN (which a damaged model file or a
// careless caller can store) is no distance either: it would pass a plain
// "< 0" test and then make every comparison with it false, so the metrics that
// need it would come out as plausible-looking zeros. It counts as not set.
bool ParameterNotSet(double value);

// The messages of the numeric parameters the needs ask for and the model
// lacks (maximum class number, threshold distance, search radius), in that
// order; empty when none is missing. The dataset preparation's; the check
// judges the same settings by their declarations (model/SettingDeclaration),
// whose `missing` texts these are.
std::vector<std::wstring> MissingParameters(IModel_CAT& model, const AnalysisNeeds& needs);

// The internal names ("lCPLAND") of the measures the user selected at the
// level (LEVEL_CELL .. LEVEL_LANDSCAPE) for which `pick` holds of the id, in
// catalogue order.
std::vector<std::wstring> SelectedMetricNames(IModel_CAT& model, std::int32_t level,
                                              bool (*pick)(std::int32_t metricId));

// The internal names of the metrics selected at a level that the model's
// analysis type computes and has switched on, which no analysis type
// computes (NeverComputed): the run leaves them out and says so.
std::vector<std::wstring> SelectedNeverComputed(IModel_CAT& model);

// The texts of the missing tables and parameters, shared by the check (the
// settings' declarations) and the preparation.
extern const wchar_t* const kMissingEdgeDepthTable;
extern const wchar_t* const kMissingEdgeContrastTable;
extern const wchar_t* const kMissingSimilarityTable;
extern const wchar_t* const kMissingMaxClassNumber;
extern const wchar_t* const kMissingThresholdDistance;
extern const wchar_t* const kMissingSearchRadius;

}  // namespace plx
