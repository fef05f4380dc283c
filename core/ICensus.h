#pragma once
// The class census of one integer layer: the dictionary from class values to
// small dense indexes, with per-index counts of cells inside and outside the
// landscape.
//
// Cell codes: a code is a signed 32-bit integer whose magnitude is a census
// index and whose sign tells where the cell lies (positive inside the
// landscape, negative outside). Code 0 is not a valid cell code.
//
// Indexes: 0 is a reserved record that never stands for a class; 1 holds the
// magnitude of the nodata value, 2 the magnitude of the background value and
// the class values follow from 3 in the order in which they are first met. A
// class value and its negation share one index. A negative nodata value is
// that value alone: its magnitude may then be a class of its own, which the
// census finds under its own index, never under 1.
//
// Magnitudes are compared in 64 bits. The one value whose magnitude does not
// fit 32 bits, -2147483648, is accepted only as the nodata value; record 1 then
// holds -2147483648 itself and decoding gives back -2147483648 for either sign.

#include <cstdint>
#include <map>
#include <memory>

namespace plx {

struct CensusRecord {
  std::int32_t value = 0;         // magnitude of the class value (0 in the reserved record)
  std::int64_t insideCount = 0;   // cells counted with a positive code
  std::int64_t outsideCount = 0;  // cells counted with a negative code
  std::int32_t index = 0;         // equal to the record's position
};

class ICensus {
 public:
  // Returns the code of one cell and counts the cell. With coded false the
  // argument is a class value (any sign) that is registered when new; with
  // coded true it is already a code and only the counting is done.
  virtual std::int32_t Encode(std::int32_t value, bool coded) = 0;
  // The signed class value of a code: the value of record |code|, negated for
  // a negative code. A code outside the census decodes to 0 (logged).
  virtual std::int32_t Decode(std::int32_t code) const = 0;
  // Records from index 2 on (background included, nodata excluded) with a
  // non-zero inside or outside count.
  virtual std::uint64_t CountPresentClasses() const = 0;
  // Cells counted since construction or the last ResetCounts.
  virtual std::uint64_t GetTotalCount() const = 0;
  // The index of |value|, 0 when the census does not hold it.
  virtual std::int32_t IndexOf(std::int32_t value) const = 0;
  // True when a record from index 1 on holds |value|.
  virtual bool Contains(std::int32_t value) const = 0;
  // An independent copy of the map from value magnitude to index (records 1 on).
  virtual std::map<std::int32_t, std::int32_t> CopyIndexMap() const = 0;
  // 1 with nodata, else 2 (the background). Class loops run from
  // GetFirstIndex(false) up to GetEndIndex().
  virtual int GetFirstIndex(bool withNoData) const = 0;
  // The number of records, one past the last index.
  virtual std::uint64_t GetEndIndex() const = 0;
  // The record at index |code|, which the caller may change. A code outside
  // the census throws plx_exception.
  virtual CensusRecord& GetRecord(std::int32_t code) = 0;
  // Total count := 0; inside and outside counts of records 2 on := 0. The
  // reserved record and the nodata record keep their counts.
  virtual void ResetCounts() = 0;
  // An independent copy: same total count, maximum, records and index map.
  virtual std::shared_ptr<ICensus> Clone() const = 0;
  // The largest inside count among records 2 on; 0 when all are 0.
  virtual std::int64_t GetMaxInsideCount() const = 0;
  // The cells taken for nodata since construction that held a negative value
  // (negative true) or not. Both are above 0 only where a nodata value of 0
  // or more took a value and its negation alike.
  virtual std::int64_t GetNoDataCells(bool negative) const = 0;
  virtual ~ICensus() = default;
};

}  // namespace plx
