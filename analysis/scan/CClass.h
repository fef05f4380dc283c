#pragma once
// The record of one class code met by the scan: its patches, its sums (phases
// II and III) and its median cache.

#include <cstdint>
#include <memory>
#include <vector>

#include "analysis/scan/CClassDATA.h"
#include "analysis/scan/PatchStatisticCache.h"

namespace plx {

class CPatch;
class IClassDISTRO;
class IClassDescriptor;
class ILayer_INT32;
struct PatchCircleScratch;

class CClass {
 public:
  CClass(std::int32_t code, std::shared_ptr<IClassDISTRO> distro);
  CClass(const CClass&) = delete;
  CClass& operator=(const CClass&) = delete;
  virtual ~CClass() = default;

  // Updates the smallest and largest patch area and appends the patch.
  void AddPatch(CPatch* patch);
  // Phase II: the sums over the class's patches and the adjacency counts.
  void AccumulateSums(const ILayer_INT32& layer);
  // The part of AccumulateSums that reads only the patch records: the PAFRAC
  // sums cleared, then every patch's attributes added in patch order.
  void AccumulatePatchSums(double cellSize);
  // The related circumscribing circle of every patch of the class.
  void ComputeCircle();
  void ComputeCircle(PatchCircleScratch& scratch);
  // The CONNECT joins: pairs of patches whose edge cells come within t cell
  // widths (centre to centre).
  void CountJoins(double t);
  // The median of an attribute over the class's patches (see PatchStatisticCache).
  double GetPatchStatistic(std::int32_t code) { return patchStatistic.Get(code); }
  // Deviates (_CSD ids) and percentiles (_CPS ids) within the class.
  void ComputeDeviates(std::int32_t id);
  void ComputePercentiles(std::int32_t id);

  CClassDATA data;
  std::int32_t classCode;
  std::vector<CPatch*> patches;
  bool hasPatches = false;
  std::shared_ptr<IClassDescriptor> descriptor;
  std::int32_t minPatchArea = 0;
  std::int32_t maxPatchArea = 0;
  std::shared_ptr<IClassDISTRO> distribution;
  PatchStatisticCache patchStatistic;
};

std::shared_ptr<CClass> MakeClass(std::int32_t code, std::shared_ptr<IClassDISTRO> distro);

}  // namespace plx
