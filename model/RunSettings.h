#pragma once
// The settings of an analysis run as plain values: read from the model once
// for each dataset, checked where they are read, and handed to the engines,
// scanners and metric writers. Below the engine nothing asks the model for a
// setting by its parameter id, so a value is checked in one place, every
// part of a run sees the same value, and code running on several threads
// never reads the model.
//
// Only the settings are here. What the user selected (metrics, levels) and
// the tables (edge depth, contrast, similarity, class descriptors) are still
// asked of the model; so are the inputs only a kernel run's providers read.

#include <cstdint>
#include <string>

namespace plx {

class IModel_CAT;

// The shape and size of a sampling or moving window, in the model's units
// (metres), as whole numbers the way the window's stencil takes them.
struct WindowSettings {
  std::int32_t shape = 0;  // 0 square, 1 circle, 2 hexagon
  std::int32_t squareSide = 0;
  std::int32_t circleRadius = 0;
  std::int32_t hexagonRadius = 0;  // no run reads it: the hexagon is refused
};

// The lattice and kernel of a uniform-point (kernel) run.
struct PointKernelSettings {
  std::int32_t intensityType = 0;  // 1: a share of the landscape cells
  double percentage = 0;           // the share, in percent
  double cellDistance = 0;         // the lattice step in metres otherwise
  std::int32_t kernelType = 0;     // 0: no resistance
  std::int32_t function = 0;
  double bandwidth = 0;  // metres
};

struct RunSettings {
  std::int32_t analysisType = 0;  // ANALYSIS_NSTD ...
  // 4 (cells sharing a side are neighbours) or 8 (corner cells as well).
  std::int32_t neighbourRule = 8;
  double cellSize = 0;           // of the dataset, metres
  double searchRadius = 0;       // proximity and similarity search, metres
  double thresholdDistance = 0;  // CONNECT joins, metres
  double backgroundEdgeShare = 0;  // the part of a background edge counted, 0 to 1
  double maxClassNumber = 0;       // for the relative patch richness

  // The window of the analysis type (moving window, random windows, user
  // points); the tile side for uniform tiles is `tileSide`.
  WindowSettings window;
  std::int32_t tileSide = 0;  // metres
  double borderPercent = 0;   // the border allowance of the type's windows or tiles
  double sampleCount = 0;     // random windows to draw
  // User points and user tiles: the batch line of their grid, or (points) the
  // table of points when `useGrid` is off.
  bool useGrid = false;
  std::wstring gridInfo;
  std::wstring tablePath;
  PointKernelSettings kernel;
};

// The settings of a run of `analysisType` over a dataset of `cellSize`: those
// every type reads, and the window, tile, sampling and kernel settings the
// type's row of the analysis type table names (the others stay at their
// defaults), each read as its declaration (model/SettingDeclaration) says. A
// value whose rule refuses it when read raises that rule's plx_exception: a
// neighbour rule other than 4 or 8 gives "Bad parameter: " naming it
// (CheckedNeighbourRule). The other rules are judged by the consistency check
// before a run and by the engine that uses the value, which knows the map.
RunSettings ReadRunSettings(IModel_CAT& model, std::int32_t analysisType, double cellSize);

// `rule` when it is 4 or 8. Any other count would take an arbitrary part of
// the neighbourhood (5 to 7 join a cell to corner neighbours that do not join
// it back, so patches would depend on where the scan meets them): it raises a
// plx_exception "Bad parameter: " naming the rule.
std::int32_t CheckedNeighbourRule(std::int32_t rule);

}  // namespace plx
