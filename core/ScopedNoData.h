#pragma once
// The nodata value of a layer description replaced for a scope. An output
// grid described by its input's description (the input layer itself, or a
// copy of its description) holds a fill of its own in the cells without a
// value; while the grid is saved its description names that fill, so the
// written band declares it as nodata. Afterwards the description reads as
// before: a reader of the grid through it (as a class map) keeps the input's
// nodata, never one equal in magnitude to the background.

#include <memory>

#include "core/ILayer_INFO.h"

namespace plx {

template <typename T>
class ScopedNoData {
 public:
  ScopedNoData(ILayer_INFO<T>& info, T fill) : info_(info), old_(info.GetNoDataValue()) { info_.SetNoDataValue(fill); }
  ~ScopedNoData() { info_.SetNoDataValue(old_); }
  ScopedNoData(const ScopedNoData&) = delete;
  ScopedNoData& operator=(const ScopedNoData&) = delete;

 private:
  ILayer_INFO<T>& info_;
  T old_;
};

}  // namespace plx
