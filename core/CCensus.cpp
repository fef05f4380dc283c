/*
 * Turns raster cell values into compact signed class codes and back, counting cells as it goes. A
 * code's magnitude is an index into the record table and its sign tells inside (positive) from
 * outside (negative) the landscape. The constructor seeds the table, encoding appends a record for
 * each new magnitude, and decoding reads the value back from the same table. A lookup, shared
 * between clones until one adds to it, maps magnitudes to indices through a direct table for small
 * keys and a hash for larger ones. With a class limit set, the row methods take slower paths that
 * check it cell by cell.
 */
#include "core/CCensus.h"

#include <limits>
#include <string>

#include "core/Format.h"
#include "core/ILog.h"
#include "core/plx_exception.h"

namespace plx {

namespace {
constexpr std::int64_t kMax32 = std::numeric_limits<std::int32_t>::max();
// A nodata cell is background outside the landscape, whatever the background
// value: coded by the background's index, never by its value. The value -0 of
// a background of 0 has no sign, and would put every nodata cell inside the
// landscape (counted in its total area).
constexpr std::int32_t kBackgroundIndex = 2;
}  // namespace

CCensus::CCensus(std::uint64_t maxClasses, std::int32_t noData, std::int32_t background)
    : maxClasses_(maxClasses) {
  // The order of the three insertions fixes the indices: 0 is reserved so that it can mean "not
  // found", 1 is nodata and 2 is the background. kBackgroundIndex and the test against 1 in
  // EncodeRow depend on it.
  records_.push_back(CensusRecord{});
  const std::int64_t nd = noData < 0 ? -static_cast<std::int64_t>(noData) : noData;
  const std::int64_t bg = background < 0 ? -static_cast<std::int64_t>(background) : background;
  // Magnitudes are compared, so a nodata value of -9999 also collides with a background of 9999.
  // They are formed in 64 bits because -2147483648 cannot be negated in 32.
  if (nd == bg) {
    LogError(FormatText(
        L"Background value and NO_DATA cannot share the same value (+/-%d). Please fix the input dataset and "
        L"re-run the analysis",
        nd));
    throw plx_exception(L"Data error encountered: ", L"NO_DATA equals +/-BACKGROUND, see log for more details");
  }
  if (bg > kMax32) {
    LogError(FormatText(L"Background value out of range: %d", static_cast<std::int64_t>(background)));
    throw plx_exception(L"Data error encountered: ", L"background value out of range, see log for more details");
  }
  noDataKey_ = Magnitude(nd);
  // A negative nodata value leaves its magnitude to a class; -2147483648 has
  // no magnitude any class can have, and stays a key.
  AddRecord(noDataKey_, noData >= 0 || nd > kMax32);
  AddKey(Magnitude(bg));
}

// Registers a class before any cell is counted. Unlike EncodeValue, which reuses an existing
// record, it throws when the magnitude is already registered.
std::int32_t CCensus::AddClass(std::int32_t value) {
  const std::uint32_t key = Magnitude(value);
  if (key > kMax32 && key != noDataKey_) {
    LogOutOfRange(value);
    throw plx_exception(L"Data error encountered: ", L"cell value out of range, see log for more details");
  }
  return AddKey(key);
}

std::int32_t CCensus::AddKey(std::uint32_t key) { return AddRecord(key, true); }

std::int32_t CCensus::AddRecord(std::uint32_t key, bool lookedUp) {
  if (Find(key) != 0) {
    throw duplicate_class_in_census(FormatText(L"%d", static_cast<std::int32_t>(key)));
  }
  const std::int32_t index = static_cast<std::int32_t>(records_.size());
  CensusRecord r;
  r.value = static_cast<std::int32_t>(key);  // 2^31 (nodata only) is kept as -2147483648
  r.index = index;
  records_.push_back(r);
  // A record left out of the lookup keeps its index but cannot be found by key. With nodata -9999,
  // record 1 holds 9999, and a later class 9999 still gets a record of its own instead of failing
  // as a duplicate.
  if (!lookedUp) return index;
  // Tables shared with a clone are copied before the first change.
  if (lookup_.use_count() > 1) lookup_ = std::make_shared<Lookup>(*lookup_);
  Lookup& l = *lookup_;
  l.indexMap[r.value] = index;
  if (key < kDirectLimit) {
    if (key >= l.direct.size()) {
      // Doubling from 1024 until the key fits: key 5000 gives 8192 entries. New entries are 0,
      // which reads as "not registered".
      std::size_t size = l.direct.empty() ? 1024 : l.direct.size();
      while (size <= key) size *= 2;
      if (size > kDirectLimit) size = kDirectLimit;
      l.direct.resize(size, 0);
    }
    l.direct[key] = index;
  } else {
    InsertHash(l, key, index);
  }
  return index;
}

// Open addressing with linear probing. A slot is free when its index is 0, whatever its key.
void CCensus::InsertHash(Lookup& l, std::uint32_t key, std::int32_t index) {
  // The table stays at most half full, so the probe loop below always meets a free slot. The 33rd
  // key, for example, turns 64 slots into 128; sizes remain powers of two, as the mask requires.
  if ((l.hashCount + 1) * 2 > l.hashKeys.size()) {
    std::vector<std::uint32_t> oldKeys;
    std::vector<std::int32_t> oldIdx;
    oldKeys.swap(l.hashKeys);
    oldIdx.swap(l.hashIdx);
    const std::size_t size = oldKeys.empty() ? 64 : oldKeys.size() * 2;
    l.hashKeys.assign(size, 0);
    l.hashIdx.assign(size, 0);
    // Reinserting counts the old keys again. They fill at most a quarter of the doubled table, so
    // the recursion does not grow it further.
    l.hashCount = 0;
    for (std::size_t i = 0; i < oldKeys.size(); ++i) {
      if (oldIdx[i] != 0) InsertHash(l, oldKeys[i], oldIdx[i]);
    }
  }
  const std::size_t mask = l.hashKeys.size() - 1;
  std::size_t i = Hash(key) & mask;
  while (l.hashIdx[i] != 0) i = (i + 1) & mask;
  l.hashKeys[i] = key;
  l.hashIdx[i] = index;
  ++l.hashCount;
}

void CCensus::LogOutOfRange(std::int64_t value) const {
  LogError(FormatText(L"Cell value out of range: %d", value));
}

// Zero means no limit. The callers count the cell first, so when this throws, that cell is already
// in the totals.
void CCensus::CheckLimit() {
  if (maxClasses_ != 0) {
    const std::uint64_t present = CountPresentClasses();
    if (present > maxClasses_) throw too_many_classes_in_layer(FormatText(L"%d", present));
  }
}

// Codes one value, adding its class on first sight. If the next free index is 3, a new value 5
// gives 3, and -5 then gives -3 on the same record.
std::int32_t CCensus::EncodeValue(std::int64_t value) {
  const bool negative = value < 0;
  const std::int64_t m = negative ? -value : value;
  if (m > kMax32 && static_cast<std::uint64_t>(m) != noDataKey_) {
    LogOutOfRange(value);
    throw plx_exception(L"Data error encountered: ", L"cell value out of range, see log for more details");
  }
  const std::uint32_t key = static_cast<std::uint32_t>(m);
  std::int32_t index = Find(key);
  if (index == 0) index = AddKey(key);
  // Taken only after AddKey, which may reallocate the records and would leave an earlier reference
  // dangling.
  CensusRecord& r = records_[index];
  if (negative) {
    ++r.outsideCount;
  } else {
    ++r.insideCount;
  }
  ++totalCount_;
  CheckLimit();
  return negative ? -index : index;
}

// Counts a cell that already holds a code. A bad code is logged and returned as 0, yet still
// enters the total.
std::int32_t CCensus::EncodeCoded(std::int32_t code) {
  const bool negative = code < 0;
  std::uint32_t index = Magnitude(code);
  if (index == 0 || index >= records_.size()) {
    LogError(FormatText(L"Erroneous cell value: %d [idx: %d, a: %d]", code, static_cast<std::int64_t>(index), 1));
    index = 0;  // counted on the reserved record
  }
  CensusRecord& r = records_[index];
  if (negative) {
    ++r.outsideCount;
  } else {
    ++r.insideCount;
  }
  ++totalCount_;
  CheckLimit();
  const std::int32_t i = static_cast<std::int32_t>(index);
  return negative ? -i : i;
}

std::int32_t CCensus::Encode(std::int32_t value, bool coded) {
  return coded ? EncodeCoded(value) : EncodeValue(value);
}

// The inverse of encoding, except for nodata: EncodeRow codes such a cell as -2, which decodes to
// the negated background value.
std::int32_t CCensus::Decode(std::int32_t code) const {
  const std::uint32_t index = Magnitude(code);
  if (index >= records_.size()) {
    LogError(FormatText(L"Erroneous cell code: %d", code));
    return 0;
  }
  const std::int32_t v = records_[index].value;
  return code < 0 ? Negate(v) : v;
}

void CCensus::DecodeRow(const std::int32_t* codes, std::int64_t n, std::int32_t* values) const {
  const CensusRecord* rec = records_.data();
  const std::uint32_t end = static_cast<std::uint32_t>(records_.size());
  for (std::int64_t i = 0; i < n; ++i) {
    const std::int32_t code = codes[i];
    const std::uint32_t index = Magnitude(code);
    if (index >= end) {
      values[i] = Decode(code);  // logs
      continue;
    }
    const std::int32_t v = rec[index].value;
    values[i] = code < 0 ? Negate(v) : v;
  }
}

// Chooses once per row how nodata is matched. A negative value whose magnitude is not record 1's
// lookup key matches only itself: with -9999, a cell of 9999 is a class. Otherwise both signs are
// nodata.
bool CCensus::EncodeRow(const std::int32_t* values, std::int64_t n, std::int32_t noData, std::int32_t* codes) {
  const std::uint32_t key = Magnitude(noData);
  const bool takesItselfAlone = noData < 0 && key <= kMax32 && Find(key) != 1;
  return takesItselfAlone ? EncodeRowOf<true>(values, n, noData, codes) : EncodeRowOf<false>(values, n, noData, codes);
}

template <bool kSignedNoData>
bool CCensus::EncodeRowOf(const std::int32_t* values, std::int64_t n, std::int64_t noData, std::int32_t* codes) {
  const std::int64_t noDataKey = noData < 0 ? -noData : noData;
  const auto isNoData = [noData, noDataKey](std::int64_t v, std::int64_t m) {
    return kSignedNoData ? v == noData : m == noDataKey;
  };
  if (maxClasses_ != 0) {
    // A class limit has to be checked after every cell: the generic path.
    for (std::int64_t i = 0; i < n; ++i) {
      const std::int64_t v = values[i];
      const std::int64_t m = v < 0 ? -v : v;
      if (isNoData(v, m)) {
        CountNoData(v);
        codes[i] = EncodeCoded(-kBackgroundIndex);
        continue;
      }
      if (m > kMax32 && static_cast<std::uint64_t>(m) != noDataKey_) {
        // Tested ahead of EncodeValue, which would throw: an out-of-range cell makes the row
        // return false. Cells before it stay coded and counted.
        LogOutOfRange(v);
        return false;
      }
      codes[i] = EncodeValue(v);
    }
    return true;
  }
  std::int64_t counted = 0;
  bool ok = true;
  const std::int32_t* direct = lookup_->direct.data();
  std::uint64_t directSize = lookup_->direct.size();
  // Large values come in runs like small ones: the last one found is kept.
  std::int64_t lastLarge = -1;
  std::int32_t lastLargeIndex = 0;
  for (std::int64_t i = 0; i < n; ++i) {
    const std::int64_t v = values[i];
    const std::int64_t m = v < 0 ? -v : v;
    if (isNoData(v, m)) {
      CountNoData(v);
      ++records_[kBackgroundIndex].outsideCount;
      codes[i] = -kBackgroundIndex;
      ++counted;
      continue;
    }
    std::int32_t index;
    // A value beyond the table skips the assignment, and a 0 entry means unregistered; either way
    // a later branch sets the index.
    if (static_cast<std::uint64_t>(m) < directSize && (index = direct[m]) != 0) {
      // the common case: a small class value already registered
    } else if (m == lastLarge) {
      index = lastLargeIndex;
    } else {
      if (m > kMax32 && static_cast<std::uint64_t>(m) != noDataKey_) {
        LogOutOfRange(v);
        ok = false;
        break;
      }
      index = Find(static_cast<std::uint32_t>(m));
      if (index == 0) {
        index = AddKey(static_cast<std::uint32_t>(m));
        direct = lookup_->direct.data();  // the table may have moved
        directSize = lookup_->direct.size();
      }
      // Smaller values need no such memory, since once registered they are found in the direct
      // table.
      if (static_cast<std::uint64_t>(m) >= kDirectLimit) {
        lastLarge = m;
        lastLargeIndex = index;
      }
    }
    CensusRecord& r = records_[index];
    if (v < 0) {
      ++r.outsideCount;
      codes[i] = -index;
    } else {
      ++r.insideCount;
      codes[i] = index;
    }
    ++counted;
  }
  // Also runs after an out-of-range cell, so that the total agrees with the record counts already
  // raised.
  totalCount_ += static_cast<std::uint64_t>(counted);
  return ok;
}

// Adds the counts of a row of existing codes without changing the codes.
void CCensus::CountCodes(const std::int32_t* codes, std::int64_t n) {
  if (maxClasses_ != 0) {
    for (std::int64_t i = 0; i < n; ++i) EncodeCoded(codes[i]);
    return;
  }
  CensusRecord* rec = records_.data();
  const std::uint32_t end = static_cast<std::uint32_t>(records_.size());
  std::int64_t counted = 0;
  for (std::int64_t i = 0; i < n; ++i) {
    const std::int32_t code = codes[i];
    const std::uint32_t index = Magnitude(code);
    if (index == 0 || index >= end) {
      // EncodeCoded raises the total itself, hence the skip past the local counter. It adds no
      // record, so the pointer held here stays valid.
      EncodeCoded(code);  // logs and counts on the reserved record
      continue;
    }
    if (code < 0) {
      ++rec[index].outsideCount;
    } else {
      ++rec[index].insideCount;
    }
    ++counted;
  }
  totalCount_ += static_cast<std::uint64_t>(counted);
}

// Starts at the background, which therefore uses up one place of the class limit as soon as it has
// a cell, nodata cells coded by EncodeRow included.
std::uint64_t CCensus::CountPresentClasses() const {
  std::uint64_t n = 0;
  for (std::size_t i = 2; i < records_.size(); ++i) {
    if (records_[i].insideCount != 0 || records_[i].outsideCount != 0) ++n;
  }
  return n;
}

// Ignores the sign and gives 0 for a value that is not registered.
std::int32_t CCensus::IndexOf(std::int32_t value) const { return Find(Magnitude(value)); }

// Accepts a code of either sign. The reference is into a growing vector: do not keep it across a
// call that may add a class.
CensusRecord& CCensus::GetRecord(std::int32_t code) {
  const std::uint32_t index = Magnitude(code);
  if (index >= records_.size()) {
    throw plx_exception(L"Class census error: ", FormatText(L"code out of range: %d", code));
  }
  return records_[index];
}

// Records and indices remain, so codes already handed out stay valid and CountCodes can count them
// afresh.
void CCensus::ResetCounts() {
  totalCount_ = 0;
  for (std::size_t i = 2; i < records_.size(); ++i) {
    records_[i].insideCount = 0;
    records_[i].outsideCount = 0;
  }
}

// The background competes too; the result is 0 when no cell lies inside.
std::int64_t CCensus::GetMaxInsideCount() const {
  std::int64_t best = 0;
  for (std::size_t i = 2; i < records_.size(); ++i) {
    if (records_[i].insideCount > best) best = records_[i].insideCount;
  }
  return best;
}

}  // namespace plx
