#pragma once
// The class property tables of a scenario for the dataset under analysis,
// rebuilt through a table factory for every dataset from the file paths of the
// scenario's text parameters.

#include <cstdint>
#include <memory>

#include "model/ITable_ClassDescriptors.h"
#include "model/ITable_SquarePLX.h"

namespace plx {

class IOptions;
class INumerics;
class IStrings;
class ITable_Factory;

class ITables {
 public:
  // Always false.
  virtual bool IsModified() = 0;
  // With option pclEDGE_DEPTH_FIXED_USE set, the fixed table carrying the
  // current pclEDGE_DEPTH_FIXED_VAL; otherwise the per-class-pair table. Null
  // before the first rebuild or when the table was not made. The argument is
  // ignored.
  virtual ITable_SquarePLX* GetEdgeDepthTable(std::int32_t unused) = 0;
  // 1 fixed, 2 per class pair: returns 1; any other kind returns 10. The
  // choice does not decide what GetEdgeDepthTable hands out.
  virtual int SelectEdgeDepthTable(std::int32_t kind) = 0;
  virtual std::shared_ptr<ITable_ClassDescriptors> GetClassDescriptors() = 0;
  // The tables stay owned by the set: a pointer is valid until the next
  // LoadTables or the end of the set. Null when the table was not made.
  virtual ITable_SquarePLX* GetEdgeContrastTable() = 0;
  virtual ITable_SquarePLX* GetSimilarityTable() = 0;
  virtual ITable_SquarePLX* GetResistanceTable() = 0;
  virtual ITable_SquarePLX* GetSourceProbabilityTable() = 0;
  // Replaces every table by the factory's, reading the paths from the text
  // parameters. When the factory throws, the exception reaches the caller and
  // the set keeps the tables it held before.
  virtual void LoadTables(std::shared_ptr<ITable_Factory> factory) = 0;
  virtual ~ITables() = default;
};

// A table set reading the given (shared) parameter sets; it holds no table yet.
std::shared_ptr<ITables> CreateTables(std::shared_ptr<IOptions> options, std::shared_ptr<INumerics> numerics,
                                      std::shared_ptr<IStrings> strings);

}  // namespace plx
