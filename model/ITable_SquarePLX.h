#pragma once
// The class property tables of the model: edge depth, edge contrast,
// resistance, similarity and source probability. Each is indexed by class
// index (or by cell code: the absolute value is used) from the background's
// index (2) to below the end index, and can be read from and written to a
// class table file whose classes are matched through the dataset's class
// descriptors.
//
// What a cell (i, j) holds, first argument first:
//   edge depth          depth of the edge effect in map units, for cells of
//                       class i bordering class j
//   edge contrast       contrast weight of an edge between i and j; (2, 2) is
//                       the weight used at the background
//   similarity          similarity of i and j, 0 to 1
//   resistance          resistance of stepping from class i into class j
//   source probability  probability for cells of class i (j is ignored)

#include <cstdint>
#include <memory>
#include <string>

#include "model/ITable_ClassDescriptors.h"

namespace plx {

class ITable_SquarePLX {
 public:
  // Stores a value; false (logged at level 2) when the table refuses it.
  virtual bool Set(std::int32_t i, std::int32_t j, double value) = 0;
  virtual double Get(std::int32_t i, std::int32_t j) const = 0;
  // First class index covered, and one past the last.
  virtual std::int32_t FirstIndex() const = 0;
  virtual std::int32_t EndIndex() const = 0;
  // Writes the table's file for the descriptors' classes; 1, or 10 on failure.
  // The table's path is not changed.
  virtual int Save(const std::wstring& path, std::shared_ptr<ITable_ClassDescriptors> descriptors) const = 0;
  // Imports the listed classes of a table file, matched through the
  // descriptors; 1, after which the table remembers the path, or 10 with the
  // table and its path unchanged and the reason in the log.
  virtual int Load(const std::wstring& path, std::shared_ptr<ITable_ClassDescriptors> descriptors) = 0;
  virtual int Reserved1() = 0;
  virtual int Reserved2() = 0;
  // The file the table was last loaded from; empty until a Load succeeds.
  virtual std::wstring GetPath() const = 0;
  virtual void SetPath(const std::wstring& path) = 0;
  // Share (percent) and number of cells that differ from the defaults; true
  // when some differ. The source probability table returns false and leaves
  // both outputs untouched.
  virtual bool GetChangedPercent(double* percent, double* cellCount, bool diagonalApart) const = 0;
  virtual ~ITable_SquarePLX() = default;
};

class ITable_EdgeDepth : public ITable_SquarePLX {
 public:
  // True for the table that holds one depth for every class pair.
  virtual bool IsFixed() const = 0;
};

class ITable_Resistance : public ITable_SquarePLX {
 public:
  // Gives the value to every class pair whose row class or column class never
  // received a value, neither through Set nor from a loaded file.
  virtual void FillUnset(double value) = 0;
};

class ITable_EdgeContrast : public ITable_SquarePLX {};
class ITable_Similarity : public ITable_SquarePLX {};
class ITable_SourceProbability : public ITable_SquarePLX {};

}  // namespace plx
