#pragma once
// A class property table copied into one plain array, so that the kernel
// metrics look a class pair up without a virtual call in their inner loops.

#include <cstdint>
#include <vector>

#include "model/ITable_SquarePLX.h"

namespace plx {

// table.Get(i, j) at [i * size + j], for 0 <= i, j < size (the census end
// index of the dataset, so that every code's magnitude is a valid index).
inline std::vector<double> ClassTableArray(const ITable_SquarePLX& table, std::int32_t size) {
  std::vector<double> values(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
  for (std::int32_t i = 0; i < size; ++i)
    for (std::int32_t j = 0; j < size; ++j) values[static_cast<std::size_t>(i) * size + j] = table.Get(i, j);
  return values;
}

}  // namespace plx
