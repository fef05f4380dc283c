#pragma once
// One output of a moving-window analysis: the float grid of one selected class
// metric for one class, or of one selected landscape metric. The grid is lent
// to the output for one pass of the analysis and handed on to an output of the
// next pass, so that no more grids exist at once than the memory plan allows;
// while none is lent, values for the output are dropped.

#include <cstdint>
#include <memory>
#include <string>

namespace plx {

class IClassDescriptor;
class ILayer_FLT32;

class IOutputMWA {
 public:
  // The class of a class-level output; null for a landscape-level output.
  virtual std::shared_ptr<IClassDescriptor> GetClass() const = 0;
  // The metric's catalogue index (metric id - 10000).
  virtual std::int32_t GetMetricId() const = 0;
  // The metric's acronym as given at creation.
  virtual std::wstring GetName() const = 0;
  // 1 once the grid was written to its file, else 0.
  virtual std::int32_t IsSaved() const = 0;
  // Sets the cell (total-grid row and column) of the lent grid; nothing when
  // no grid is lent.
  virtual void SetValue(std::int32_t row, std::int32_t col, float value) = 0;
  virtual void SetSaved(std::int32_t saved) = 0;
  // Takes the grid (releasing one lent before), fills every cell with -999,
  // declared as the grid's nodata value, and names the file in
  // `folder`: the acronym, "_" and the class value for a class output (a
  // class value of -1 is left out), then the extension of the grid's format,
  // all in lower case ("ca_12.tif", "shdi.tif"). The folder keeps its case.
  virtual void Prepare(std::shared_ptr<ILayer_FLT32> grid, const std::wstring& folder) = 0;
  // The lent grid, now taken back (null when none was lent).
  virtual std::shared_ptr<ILayer_FLT32> TakeLayer() = 0;
  // Writes the lent grid to its file through the session's I/O services.
  // True when written, and the output then counts as saved. A failed write
  // (also one that throws, or no grid or session) is logged at level 2 with
  // the file's path and leaves the output unsaved; whatever the writer left
  // behind is the writer's to clean up. A stop request passes through.
  virtual bool Save() = 0;
  // The file path; empty before the first Prepare.
  virtual std::wstring GetPath() const = 0;
  // The lent grid, still lent (null when none is): the parallel sweep writes
  // its cells directly, each window its own centre cell.
  virtual ILayer_FLT32* GetAttachedLayer() const = 0;
  virtual ~IOutputMWA() = default;
};

// A new output without a grid, an empty path and the saved flag 0.
std::shared_ptr<IOutputMWA> MakeOutputMWA(std::shared_ptr<IClassDescriptor> descriptor, std::int32_t metricIndex,
                                          const std::wstring& name);

}  // namespace plx
