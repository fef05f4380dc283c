#pragma once
// The whole-landscape engine (analysis type 1): every raster of the batch list
// is analysed as one landscape. Besides the metrics it yields the class
// adjacency table and the grid of patch ids, kept as a temporary file that the
// result set owns and, when asked for, as a permanent file next to the input.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "analysis/engines/CEngine_BASE.h"
#include "core/PlxConstants.h"
#include "model/PlxIds.h"

namespace plx {

class IIO_Services;
class IResultsetSTD;
class RunTempFolder;

class CEngine_NSTD : public CEngine_BASE {
 public:
  static constexpr std::int32_t kType = ANALYSIS_NSTD;  // the analysis type this engine runs
  CEngine_NSTD(std::shared_ptr<IModel_CAT> model, std::int32_t* runCounter);

  // 1 analysed, 10 when the layer holds no landscape.
  std::int32_t AnalyseDataset(std::shared_ptr<ILayer_INT32> layer) override;

  // An empty patch-ID grid of the input's geometry, described like the input
  // but named MakePatchIdPath and referring to the input for georeferencing.
  std::shared_ptr<ILayer_INT32> MakePatchIdLayer(const ILayer_INFO<int>& info);
  // Writes the permanent patch-ID file beside the input when
  // GENERATE_PATCH_ID_FILE is set and AUTO_SAVE_RESULTS is not (the
  // automatic save puts the grids in its "<base>.pid" folder then).
  void SavePatchIdFile(std::shared_ptr<ILayer_INT32> pidLayer);
  // Writes the grid to a new file in the run's temporary folder (made by the
  // run's first such save, RunTempFolder), and
  // gives it to `set` (SetPatchIdFile, which records its files as written,
  // with the hold on its number) before anything else can happen to it.
  // False when writing failed: the set then has no patch-ID grid, which the
  // run's end line counts. A stop requested meanwhile gives the grid up
  // (nobody keeps the grid of a raster the stop drops): nothing of it stays,
  // and user_interruption goes on.
  bool SaveTempPatchIdFile(std::shared_ptr<ILayer_INT32> pidLayer, IResultsetSTD& set);
  // The source path with "_id<rule>" before its extension (appended when the
  // file name has none).
  static std::wstring MakePatchIdPath(const std::wstring& source, std::int32_t rule);

 protected:
  // The class map and the patch-ID grid, which the scan fills side by side,
  // and twice one grid in reserve for the scan's work and the patches' records,
  // as the moving window keeps: a map of one patch takes about that much. A
  // map of many small patches takes more, which its size alone does not tell.
  std::uint64_t LeastDatasetBytes(const ILayer_INFO<int>& info) const override;
  // The run's temporary folder goes with the last set that keeps a grid in it.
  void RunEnded() override;

 private:
  // The path of a new temporary patch-ID grid of the format of `info` in the
  // run's temporary folder, which the run's first call makes. Throws when
  // no temporary folder can be written.
  std::wstring NewTempGridPath(IIO_Services& io, const ILayer_INFO<int>& info);

  std::shared_ptr<RunTempFolder> temp_folder_;
  // The extension of a grid of each format (by driver id), learned once.
  std::map<std::wstring, std::wstring> temp_extensions_;
};

}  // namespace plx
