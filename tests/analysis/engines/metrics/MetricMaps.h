#pragma once
// The hand-computed maps of the class and landscape metric tests.

#include <cmath>
#include <memory>
#include <ostream>
#include <string>

#include "analysis/engines/metrics/MetricTestSupport.h"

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

inline std::unique_ptr<MetricCase> MakeHandMap(HandMap map, int rule, double bgPercent,
                                               double maxClasses = MetricSetup().maxClasses) {
  const int B = MBG, N = MND;
  MetricSetup s;
  s.rule = rule;
  s.bgPercent = bgPercent;
  s.maxClasses = maxClasses;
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

// Hand-computed values of the two-blocks map's patches a (the 3 x 3 block),
// b (the 5 x 3 block) and c (the 1 x 2 patch of class 2); areas 9, 15 and 2
// cells, 12, 16 and 6 sides. Both neighbour rules give the same patches.
namespace twoblocks {

// GYRATE in metres: mean distance of the cells from the patch's median
// centre. a (around its centre cell): 4 cells at 1, 4 at sqrt 2; b (rows
// -2..2, columns -1..1 around its centre cell): 4 at 1, 2 at 2, 4 at sqrt 2,
// 4 at sqrt 5; c: both cells half a cell from its centre.
inline const double kGyrA = 100 * (4 + 4 * std::sqrt(2.0)) / 9;
inline const double kGyrB = 100 * (8 + 4 * std::sqrt(2.0) + 4 * std::sqrt(5.0)) / 15;
inline const double kGyrC = 50;
// PARA = sides x 10000 / (cs x area): 12 x 100 / 9, 16 x 100 / 15, 6 x 100 / 2.
inline const double kParaA = 400.0 / 3, kParaB = 320.0 / 3, kParaC = 300;
// FRAC = 2 ln(0.25 x sides x cs) / ln(cs^2 x area), in metres: a 2 ln 300 /
// ln 300^2 = 1, b 2 ln 400 / ln 150000, c 2 ln 150 / ln 20000.
inline const double kFracA = 1;
inline const double kFracB = 2 * std::log(0.25 * 16 * 100) / std::log(100.0 * 100 * 15);
inline const double kFracC = 2 * std::log(150.0) / std::log(20000.0);
// CIRCLE = 1 - 4 area / (D x 3.1415), D the squared diameter of the edge
// cells' extent: 3^2 + 3^2, 5^2 + 3^2, 1^2 + 2^2.
inline const double kCircA = 1 - 9 * 4 / (18 * 3.1415);
inline const double kCircB = 1 - 15 * 4 / (34 * 3.1415);
inline const double kCircC = 1 - 2 * 4 / (5 * 3.1415);
// CONTIG = (template sum / area - 1) / 12 with cell sums 13 inner (centre),
// 9 side, 6 corner; each cell of the 1 x 2 patch 1 + 2: (6 / 2 - 1) / 12.
inline const double kContA = ((13 + 4 * 9 + 4 * 6) / 9.0 - 1) / 12;
inline const double kContB = ((3 * 13 + 8 * 9 + 4 * 6) / 15.0 - 1) / 12;
inline const double kContC = (6 / 2.0 - 1) / 12;
// CAI in percent: cores of 1, 3 and 0 cells.
inline const double kCaiA = 1.0 / 9 * 100, kCaiB = 3.0 / 15 * 100, kCaiC = 0;
// PROX (search radius 3 cells): the blocks' nearest edge cells lie two
// columns apart, so a and b add 15 / 4 and 9 / 4; c has no partner of its
// class.
inline const double kProxA = 15.0 / 4, kProxB = 9.0 / 4, kProxC = 0;
// SIMI adds every patch within the radius, weighted by the similarity of
// (earlier patch's class, later patch's class): classes 1 and 2 are codes 3
// and 4, s(3, 3) = 1, s(3, 4) = 0.1 x ((3 x 3 + 4) mod 5) = 0.3. a-b 2 apart
// (s 1), a-c 2 apart (s 0.3), b-c 3 apart, right at the radius (s 0.3).
inline const double kSimiA = 15.0 / 4 + 2 * 0.3 / 4;
inline const double kSimiB = 9.0 / 4 + 2 * 0.3 / 9;
inline const double kSimiC = 9 * 0.3 / 4 + 15 * 0.3 / 9;

}  // namespace twoblocks

}  // namespace plxtest
