#pragma once
// The hand-computed maps of the class and landscape metric tests.

#include <memory>
#include <ostream>
#include <string>

#include "MetricTestSupport.h"

namespace plxtest {

enum class HandMap {
  // 2 x 3, cell 10 m:  1 1 2 / B 2 1
  Small,
  // 3 x 4, cell 1 m:   2 B 1 1 / B B 1 3 / B B 3 3  (class 2 touches only background)
  OnlyBackground,
  // 3 x 3, cell 1 m:   1 B 1 / B B B / 1 B 1  (one class of one-cell patches)
  OneClassCells,
  // 3 x 4, cell 1 m:   1 B 2 2 / B B B B / 1 B B B  (class 2 has no neighbour)
  LoneClass,
  // 1 x 1, cell 1 m:   1
  SingleCell,
  // 2 x 3, cell 1 m:   1 1 ND / 2 2 2  (a nodata cell)
  NoData,
  // 1 x 5, cell 1 m:   1 B 2 B 3  (three classes, no side between two of them)
  Separated,
};

inline std::unique_ptr<MetricCase> MakeHandMap(HandMap map, int rule, double bgPercent) {
  const int B = MBG, N = MND;
  MetricSetup s;
  s.rule = rule;
  s.bgPercent = bgPercent;
  s.cellSize = map == HandMap::Small ? 10 : 1;
  s.edgeDepth = s.cellSize;
  s.searchRadius = 3 * s.cellSize;
  s.threshold = 0.5 * s.cellSize;
  switch (map) {
    case HandMap::Small: return PrepareCase(2, 3, {1, 1, 2, B, 2, 1}, s);
    case HandMap::OnlyBackground: return PrepareCase(3, 4, {2, B, 1, 1, B, B, 1, 3, B, B, 3, 3}, s);
    case HandMap::OneClassCells: return PrepareCase(3, 3, {1, B, 1, B, B, B, 1, B, 1}, s);
    case HandMap::LoneClass: return PrepareCase(3, 4, {1, B, 2, 2, B, B, B, B, 1, B, B, B}, s);
    case HandMap::SingleCell: return PrepareCase(1, 1, {1}, s);
    case HandMap::NoData: return PrepareCase(2, 3, {1, 1, N, 2, 2, 2}, s);
    case HandMap::Separated: return PrepareCase(1, 5, {1, B, 2, B, 3}, s);
  }
  return nullptr;
}

// One expected value: of a class (classValue > 0) or of the landscape (0).
struct LevelCase {
  const char* name;
  HandMap map;
  int rule;
  double bgPercent;
  int classValue;
  int id;
  int type;  // 1 real, 4 no value
  double value;
};

inline void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }

// 5 x 7, cell 100 m (1 ha a cell), edge depth 1 cell, search radius 3
// cells, CONNECT threshold 2.5 cells:
//   1 1 1 B 1 1 1
//   1 1 1 B 1 1 1
//   1 1 1 B 1 1 1
//   B B B B 1 1 1
//   2 2 B B 1 1 1
// Class 1 is a 3 x 3 block (core: its centre cell) and a 5 x 3 block (core:
// the middle three cells of its middle column), two cells apart; class 2 is
// one patch of two cells. Every class touches only background and the border.
inline std::unique_ptr<MetricCase> MakeTwoBlocksMap(int rule, double bgPercent) {
  const int B = MBG;
  MetricSetup s;
  s.rule = rule;
  s.bgPercent = bgPercent;
  s.cellSize = 100;
  s.edgeDepth = 100;
  s.searchRadius = 300;
  s.threshold = 250;
  return PrepareCase(5, 7,
                     {1, 1, 1, B, 1, 1, 1,  //
                      1, 1, 1, B, 1, 1, 1,  //
                      1, 1, 1, B, 1, 1, 1,  //
                      B, B, B, B, 1, 1, 1,  //
                      2, 2, B, B, 1, 1, 1},
                     s);
}

}  // namespace plxtest
