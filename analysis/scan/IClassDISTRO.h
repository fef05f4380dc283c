#pragma once
// The class distribution of one scanned layer: what a cell code stands for
// (class, inside or outside the landscape, background, nodata) and how many
// cells the landscape and its non-background classes hold.
//
// Codes: +census index inside the landscape, -index outside; index 1 is
// nodata, 2 the background, classes from 3.

#include <cstdint>
#include <memory>
#include <string>

namespace plx {

class ICensus;
class ITable_ClassDescriptors;

class IClassDISTRO {
 public:
  // The class value of the descriptor at |code| (0 when there is none).
  virtual int GetClassId(std::int32_t code) const = 0;
  // The name of the descriptor at |code| (empty when there is none).
  virtual std::wstring GetClassName(std::int32_t code) const = 0;
  // code >= 2.
  virtual bool IsInside(std::int32_t code) const = 0;
  // |code| = 1 or code < 0.
  virtual bool IsOutsideOrNoData(std::int32_t code) const = 0;
  // |code| >= 3 and the descriptor at |code| is not background.
  virtual bool IsPatchClass(std::int32_t code) const = 0;
  // |code| = 1.
  virtual bool IsNoData(std::int32_t code) const = 0;
  // The background flag of the descriptor at |code|.
  virtual bool IsBackground(std::int32_t code) const = 0;
  // Census indexes counted (from 2 to the end index).
  virtual double GetClassCount() const = 0;
  virtual double GetNonBackgroundClassCount() const = 0;
  // Inside cells of every counted index, background included.
  virtual double GetTotalCells() const = 0;
  // Inside cells of the non-background indexes; 0 means no landscape.
  virtual double GetLandscapeCells() const = 0;
  // 2: the first index without nodata.
  virtual std::int32_t GetFirstIndex() const = 0;
  // One past the last census index.
  virtual std::int32_t GetEndIndex() const = 0;
  virtual ~IClassDISTRO() = default;
};

// A distribution that counts the census at once.
std::shared_ptr<IClassDISTRO> MakeClassDISTRO(std::shared_ptr<ICensus> census,
                                              std::shared_ptr<ITable_ClassDescriptors> descriptors);

}  // namespace plx
