#pragma once
// The class census (see ICensus.h), the only implementation of ICensus.
//
// Lookups of class values never scan: magnitudes below kDirectLimit are found
// in a table indexed by the magnitude itself, larger ones in a flat hash table.
// The ordered index map is kept for CopyIndexMap only. The lookup tables and
// the map are shared between a census and its clones until one of them
// registers a class (a sample layer clones its source's census per window). The layers use the
// non-virtual row operations (EncodeRow, CountCodes, DecodeRow) so that no
// virtual call is made per cell.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/ICensus.h"

namespace plx {

class CCensus : public ICensus {
 public:
  // Magnitudes below this are looked up in a direct table (grown on demand).
  static constexpr std::uint32_t kDirectLimit = 1u << 20;

  // Nodata and background of equal magnitude: the level-2 text "Background
  // value and NO_DATA cannot share the same value (+/-%d). ..." and a
  // plx_exception "Data error encountered: ...". A background of
  // -2147483648 (no 32-bit magnitude) is refused the same way with its own
  // level-2 text. maxClasses 0 means no limit.
  //
  // Which cells are nodata: with a nodata value of 0 or more, every value of
  // its magnitude (the value and its negation); with a negative one (other
  // than -2147483648), that value alone. A file that declares nodata -1 may
  // hold class 1: record 1 then keeps the magnitude for the record's sake,
  // but is not found by it, and class 1 takes an index of its own.
  CCensus(std::uint64_t maxClasses, std::int32_t noData, std::int32_t background);

  // Registers |value| under the next index and returns that index; a value
  // already held throws duplicate_class_in_census.
  std::int32_t AddClass(std::int32_t value);

  std::int32_t Encode(std::int32_t value, bool coded) override;
  std::int32_t Decode(std::int32_t code) const override;
  std::uint64_t CountPresentClasses() const override;
  std::uint64_t GetTotalCount() const override { return totalCount_; }
  std::int32_t IndexOf(std::int32_t value) const override;
  bool Contains(std::int32_t value) const override { return IndexOf(value) != 0; }
  std::map<std::int32_t, std::int32_t> CopyIndexMap() const override { return lookup_->indexMap; }
  int GetFirstIndex(bool withNoData) const override { return withNoData ? 1 : 2; }
  std::uint64_t GetEndIndex() const override { return records_.size(); }
  CensusRecord& GetRecord(std::int32_t code) override;
  void ResetCounts() override;
  std::shared_ptr<ICensus> Clone() const override { return CloneCensus(); }
  std::int64_t GetMaxInsideCount() const override;
  std::int64_t GetNoDataCells(bool negative) const override {
    return negative ? negativeNoData_ : positiveNoData_;
  }

  std::shared_ptr<CCensus> CloneCensus() const { return std::make_shared<CCensus>(*this); }

  // Encodes n class values into codes (Encode with coded false for each),
  // but every nodata cell becomes -2 and is counted as a background cell
  // outside the landscape, whatever the background value (also 0, whose
  // negation is no outside code). Nodata cells are those of `noData` as the
  // constructor says, a negative value taking itself alone; but a census
  // made for the nodata value's magnitude (its record 1 found by it) cannot
  // tell that magnitude's class apart, and takes the value and its negation.
  // A value whose magnitude does not fit 32 bits (and is not the nodata
  // value) is logged at level 2 ("Cell value out of range: %d") and ends the
  // row with false; the cells before it are stored and counted.
  bool EncodeRow(const std::int32_t* values, std::int64_t n, std::int32_t noData, std::int32_t* codes);
  // Counts n existing codes (Encode with coded true for each).
  void CountCodes(const std::int32_t* codes, std::int64_t n);
  // Decodes n codes into class values.
  void DecodeRow(const std::int32_t* codes, std::int64_t n, std::int32_t* values) const;

 private:
  static std::uint32_t Magnitude(std::int64_t v) {
    return static_cast<std::uint32_t>(v < 0 ? -v : v);
  }
  static std::int32_t Negate(std::int32_t v) {
    return static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(v));
  }
  // The index of a magnitude (as stored, 2^31 for the nodata -2147483648), 0
  // when absent.
  std::int32_t Find(std::uint32_t key) const {
    const Lookup& l = *lookup_;
    if (key < l.direct.size()) return l.direct[key];
    if (key < kDirectLimit || l.hashKeys.empty()) return 0;
    const std::size_t mask = l.hashKeys.size() - 1;
    for (std::size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
      if (l.hashIdx[i] == 0) return 0;
      if (l.hashKeys[i] == key) return l.hashIdx[i];
    }
  }
  static std::size_t Hash(std::uint32_t key) {
    return static_cast<std::size_t>((static_cast<std::uint64_t>(key) * 0x9E3779B97F4A7C15ull) >> 32);
  }
  struct Lookup {
    std::map<std::int32_t, std::int32_t> indexMap;  // value magnitude -> index
    std::vector<std::int32_t> direct;               // by magnitude; 0: absent
    std::vector<std::uint32_t> hashKeys;
    std::vector<std::int32_t> hashIdx;  // 0: empty slot
    std::size_t hashCount = 0;
  };

  std::int32_t AddKey(std::uint32_t key);
  // The record of a key under the next index, found by the key when lookedUp.
  std::int32_t AddRecord(std::uint32_t key, bool lookedUp);
  template <bool kSignedNoData>
  bool EncodeRowOf(const std::int32_t* values, std::int64_t n, std::int64_t noData, std::int32_t* codes);
  void CountNoData(std::int64_t value) { ++(value < 0 ? negativeNoData_ : positiveNoData_); }
  static void InsertHash(Lookup& l, std::uint32_t key, std::int32_t index);
  // Encode of a class value given as 64 bits; throws for an unfit magnitude.
  std::int32_t EncodeValue(std::int64_t value);
  std::int32_t EncodeCoded(std::int32_t code);
  void CheckLimit();
  void LogOutOfRange(std::int64_t value) const;

  std::uint64_t totalCount_ = 0;
  std::uint64_t maxClasses_ = 0;
  std::vector<CensusRecord> records_;
  std::uint32_t noDataKey_ = 0;
  std::int64_t positiveNoData_ = 0;
  std::int64_t negativeNoData_ = 0;
  std::shared_ptr<Lookup> lookup_ = std::make_shared<Lookup>();
};

}  // namespace plx
