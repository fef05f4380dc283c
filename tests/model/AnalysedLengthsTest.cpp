// The note of a window, tile or lattice step laid in whole cells: said where
// the length laid differs from the one asked, with what is laid worked out
// by hand (a square window: its centre cell and half its side in whole
// cells on each side; a round one: its radius in whole cells; a tile and a
// step: whole cells), and silent where they agree or the rule refuses the
// value.

#include <string>

#include <gtest/gtest.h>

#include "model/AnalysedLengths.h"
#include "model/PlxIds.h"
#include "model/SettingDeclaration.h"

namespace {

TEST(AnalysedLengths, SaysWhatIsLaidWhereItIsNotTheLengthAsked) {
  namespace n = plx::numeric;
  const std::wstring square = L"(The square side length of Moving window (KERNEL_SQUARE_SIDE_XMWA), on cells of ";
  const std::wstring squareRule = L" m: a window is its centre cell and half its side in whole cells on each side, an "
                                  L"odd number of cells across, the rest dropped).";
  const std::wstring tile = L"(The tile side length of Uniform tiles (TILE_SIZE_XUNI), on cells of ";
  const std::wstring tileRule = L" m: a tile is laid in whole cells, the rest of its side dropped).";
  const std::wstring round = L"(The round radius of User provided points (KERNEL_CIRCLE_RADIUS_PUPP), on cells of ";
  const std::wstring roundRule = L" m: a radius is laid in whole cells about the centre cell, the rest dropped).";
  const std::wstring step = L"(The sampling distance of Cell metrics (UNIPOINTS_CELL_DISTANCE), on cells of ";
  const std::wstring stepRule = L" m: the step is laid in whole cells, the rest dropped).";
  const struct {
    std::int32_t id;
    double metres, cellSize;
    std::wstring note;
  } cases[] = {
      // Half of 12000 m is 2 whole cells of 3000 m on each side of the centre.
      {n::KERNEL_SQUARE_SIDE_XMWA, 12000, 3000,
       L"12000 m asked: a window of 5 x 5 cells, 15000 m, is analysed " + square + L"3000" + squareRule},
      {n::KERNEL_SQUARE_SIDE_XMWA, 15000, 3000, L""},
      {n::KERNEL_SQUARE_SIDE_XMWA, 6000, 3000,
       L"6000 m asked: a window of 3 x 3 cells, 9000 m, is analysed " + square + L"3000" + squareRule},
      // Half of 4500 m holds no whole cell: the centre cell alone.
      {n::KERNEL_SQUARE_SIDE_XMWA, 4500, 3000,
       L"4500 m asked: a window of 1 x 1 cell, 3000 m, is analysed " + square + L"3000" + squareRule},
      // An even number of cells grows by one: 5 cells on each side of the centre.
      {n::KERNEL_SQUARE_SIDE_XMWA, 10, 1,
       L"10 m asked: a window of 11 x 11 cells, 11 m, is analysed " + square + L"1" + squareRule},
      // A fraction of a metre is cut as the run reads the side: 15000 m.
      {n::KERNEL_SQUARE_SIDE_XMWA, 15000.5, 3000,
       L"15000.5 m asked: a window of 5 x 5 cells, 15000 m, is analysed " + square + L"3000" + squareRule},
      {n::KERNEL_SQUARE_SIDE_XMWA, 75, 30, L"75 m asked: a window of 3 x 3 cells, 90 m, is analysed " + square +
                                               L"30" + squareRule},
      {n::KERNEL_SQUARE_SIDE_XMWA, 90, 30, L""},
      // Shorter than a cell, or refused by its rule: the check says why.
      {n::KERNEL_SQUARE_SIDE_XMWA, 2999, 3000, L""},
      {n::KERNEL_SQUARE_SIDE_XMWA, -12000, 3000, L""},
      {n::TILE_SIZE_XUNI, 5999, 3000,
       L"5999 m asked: a tile of 1 x 1 cell, 3000 m, is analysed " + tile + L"3000" + tileRule},
      {n::TILE_SIZE_XUNI, 6000, 3000, L""},
      {n::TILE_SIZE_XUNI, 100, 30, L"100 m asked: a tile of 3 x 3 cells, 90 m, is analysed " + tile + L"30" + tileRule},
      {n::TILE_SIZE_XUNI, 2999, 3000, L""},
      {n::KERNEL_CIRCLE_RADIUS_PUPP, 5000, 3000,
       L"5000 m asked: a round window of radius 1 cell, 3000 m, 3 cells across, is analysed " + round + L"3000" +
           roundRule},
      {n::KERNEL_CIRCLE_RADIUS_PUPP, 6000, 3000, L""},
      // A radius of 2000 m spans a cell across (4000 m): the centre cell alone.
      {n::KERNEL_CIRCLE_RADIUS_PUPP, 2000, 3000,
       L"2000 m asked: a round window of radius 0 cells, 0 m, 1 cell across, is analysed " + round + L"3000" +
           roundRule},
      {n::KERNEL_CIRCLE_RADIUS_PUPP, 1000, 3000, L""},
      {n::UNIPOINTS_CELL_DISTANCE, 4500, 3000,
       L"4500 m asked: sample cells 1 cell apart, 3000 m, are analysed " + step + L"3000" + stepRule},
      {n::UNIPOINTS_CELL_DISTANCE, 75.5, 25,
       L"75.5 m asked: sample cells 3 cells apart, 75 m, are analysed " + step + L"25" + stepRule},
      {n::UNIPOINTS_CELL_DISTANCE, 6000, 3000, L""},
      {n::UNIPOINTS_CELL_DISTANCE, 2000, 3000, L""},
      // Lengths of another kind are not laid in cells.
      {n::UNIPOINTS_BANDWIDTH, 4500, 3000, L""},
      {n::pclSEARCH_RADIUS, 4500, 3000, L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " " + std::to_string(c.metres));
    const plx::SettingDeclaration* setting = plx::FindSetting(c.id);
    ASSERT_NE(nullptr, setting);
    EXPECT_EQ(c.note, plx::AnalysedLengthNote(*setting, c.metres, c.cellSize));
  }
}

}  // namespace
