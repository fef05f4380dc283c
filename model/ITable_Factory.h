#pragma once
// Makes the class property tables of one dataset: every table covers the
// classes of the dataset layer's census (the background entry and every class,
// not the nodata entry) and is loaded from the file path it is given. The
// class descriptor table of the layer is built once and shared by every table
// set the factory serves.

#include <cstdint>
#include <memory>
#include <string>

#include "model/ITable_ClassDescriptors.h"
#include "model/ITable_SquarePLX.h"

namespace plx {

class ILayer_INT32;

class ITable_Factory {
 public:
  // With fixed set: a fixed edge depth table, always made, the path not read.
  // Otherwise the per-class-pair edge depth table loaded from the path.
  virtual std::shared_ptr<ITable_SquarePLX> CreateEdgeDepthTable(std::wstring path, bool fixed) = 0;
  // The loadable tables: the table loaded from the path; when the path is
  // empty or the file does not load, a table with its defaults (always-create
  // factory) or an empty pointer.
  virtual std::shared_ptr<ITable_SquarePLX> CreateEdgeContrastTable(std::wstring path) = 0;
  virtual std::shared_ptr<ITable_SquarePLX> CreateResistanceTable(std::wstring path) = 0;
  virtual std::shared_ptr<ITable_SquarePLX> CreateSimilarityTable(std::wstring path) = 0;
  // The class descriptor table built when the factory was made; the path is
  // ignored.
  virtual std::shared_ptr<ITable_ClassDescriptors> GetClassDescriptors(std::wstring path) = 0;
  virtual std::shared_ptr<ITable_SquarePLX> CreateSourceProbabilityTable(std::wstring path) = 0;
  virtual ~ITable_Factory() = default;
};

}  // namespace plx
