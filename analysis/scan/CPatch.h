#pragma once
// One patch of a scanned landscape: a maximal set of cells of one class code,
// connected under the neighbour rule. Coordinates are rows and columns of the
// scanned layer's total grid (border included), held in 32 bits so that grids
// of any size the layers hold are scanned without loss. Areas are in cells,
// lengths in cell sides, distances in cell widths.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "analysis/scan/EdgeCellList.h"

namespace plx {

class ILayer_INT32;
class ITable_SquarePLX;
class IClassDISTRO;

// A small cell record of the core-area routine: position and the cell's code.
class CCell {
 public:
  CCell(std::int32_t r, std::int32_t c, float v) : row(r), col(c), value(v) {}
  virtual ~CCell() = default;
  std::int32_t row;
  std::int32_t col;
  float value;
};

// The 76 deviate and percentile slots of a patch: four blocks of 19 (class
// deviates, class percentiles, landscape deviates, landscape percentiles).
// Every slot reads 0 until written. The millions of patches of a large map
// carry no slots unless a derived metric is asked for, and then the landscape
// keeps each slot asked for in a column of its own over all its patches
// (Attach), so that a derived value is written patch after patch along one
// column and a slot not asked for costs nothing; a patch on its own (or a
// slot outside the columns) makes the patch's own slots on the first write.
class DeviateBlock {
 public:
  static constexpr std::size_t kSlots = 76;
  static constexpr std::size_t kBlock = 19;
  double operator[](std::size_t i) const {
    if (i >= kSlots) return 0.0;
    if (columns_ && columns_[i]) return columns_[i][index_];
    return own_ ? own_[i] : 0.0;
  }
  void Set(std::size_t i, double value) {
    if (i >= kSlots) return;
    if (columns_ && columns_[i]) {
      columns_[i][index_] = value;
      return;
    }
    Allocate();
    own_[i] = value;
  }
  // Makes the block's own storage (every slot 0) unless it has it.
  void Allocate();
  // Slot i lives at columns[i][index] from now on, for every column that is
  // not null (all kSlots of them 0 there), unless the block has slots: the
  // owner of the columns keeps them as long as the patch is read.
  void Attach(double* const* columns, std::uint32_t index) {
    if (HasSlots()) return;
    columns_ = columns;
    index_ = index;
  }
  bool HasSlots() const { return columns_ || own_; }
  std::size_t size() const { return kSlots; }

 private:
  double* const* columns_ = nullptr;
  std::unique_ptr<double[]> own_;
  std::uint32_t index_ = 0;
};

// Millions of these live at once on a fragmented map: no virtual functions,
// the 32-bit fields side by side, the edge cells in a list of 16 bytes.
class CPatch {
 public:
  CPatch(std::int32_t classCode, std::int32_t id, std::int32_t seedRow, std::int32_t seedCol);

  // Widens the row and column ranges to the cell, counts it and, for an edge
  // cell, appends it to edgeCells.
  void AddCell(std::int32_t row, std::int32_t col, bool isEdge) {
    if (row < minRow) minRow = row;
    if (row > maxRow) maxRow = row;
    if (col < minCol) minCol = col;
    if (col > maxCol) maxCol = col;
    area += 1;
    if (isEdge) edgeCells.push_back(EdgeCell{row, col});
  }

  // Radius of gyration in cell widths about the interpolated median centre.
  double ComputeGyration(const ILayer_INT32& layer, std::int32_t rule);
  // Core area and disjunct cores after eroding the patch by the edge depths.
  bool ComputeCoreArea(const ILayer_INT32& layer, std::int32_t rule, ITable_SquarePLX* edgeDepth);
  // Contrast-weighted edge; returns the part against background, outside
  // cells or the grid's edge.
  double ComputeContrastEdge(const ILayer_INT32& layer, ITable_SquarePLX* edgeContrast, double backgroundFraction,
                             const IClassDISTRO& distribution);
  // The cells of other codes next (8 neighbours) to the patch's edge cells,
  // each once, sorted by code; true when there is at least one.
  bool CollectOutsideNeighbours(const ILayer_INT32& layer, std::vector<CCell>& out) const;

  std::int32_t id;
  std::int32_t classCode;
  std::int32_t seedCol;
  std::int32_t seedRow;
  std::int32_t minCol;
  std::int32_t maxCol;
  std::int32_t minRow;
  std::int32_t maxRow;
  std::int32_t edgeCount = 0;
  double area = 0;
  double coreArea = 0;
  std::vector<double> cores;
  EdgeCellList edgeCells;
  DeviateBlock deviates;
  double shape = 0;
  double frac = 0;
  double para = 0;
  double gyrate = 0;
  double contrastEdge = 0;
  double enn = -1;
  double prox = 0;
  double simi = 0;
  double contig = 0;
  double circle = 0;
  double likeAdjacencies = 0;
  double edgeOtherInside = 0;
  double edgeBackgroundInside = 0;
  double edgeSameOutside = 0;
  double edgeOtherOutside = 0;
  double edgeBackgroundOutside = 0;
};

}  // namespace plx
