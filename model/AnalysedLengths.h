#pragma once
// What a run lays on a map for a length asked in metres, said where the two
// differ. Windows, tiles and lattice steps are laid in whole cells: a square
// window is its centre cell with half its side, in whole cells, on each side
// (an odd number of cells across), a round one its radius in whole cells, a
// tile and a lattice step their length in whole cells, each time with the
// rest dropped. On cells of 3000 m a 12000 m window is 5 x 5 cells (15000 m)
// and a 5999 m tile one cell: the values are those of the window or tile
// analysed, which the log names once per map so that a user does not take
// them for those of the size asked.

#include <cstdint>
#include <string>
#include <vector>

namespace plx {

class IModel_CAT;
struct SettingDeclaration;

// The note for a length of the setting (a tile side, a square window's side,
// a round window's radius, a lattice step: its rule's span) asked as
// `metres` on cells of `cellSize`, when what is laid differs from it:
// "12000 m asked: a window of 5 x 5 cells, 15000 m, is analysed (...)".
// Empty when it does not differ, when the setting is no length, and when
// the value is one its rule refuses or that spans less than one cell (the
// check and the engines refuse those, saying why).
std::wstring AnalysedLengthNote(const SettingDeclaration& setting, double metres, double cellSize);

// The notes of the lengths a run of `analysisType` reads from the model (as
// they count there: the window size of the shape chosen, a lattice step
// while it is read) for a map of `cellSize` whose landscape has `rows` and
// `cols` cells; a tile or window larger than that landscape, which the
// engine refuses, gets none.
std::vector<std::wstring> AnalysedLengthNotes(IModel_CAT& model, std::int32_t analysisType, double cellSize,
                                              std::int64_t rows, std::int64_t cols);

}  // namespace plx
