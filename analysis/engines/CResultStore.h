#pragma once
// The document's result store: a vector of result sets in the order added.

#include <memory>
#include <vector>

#include "analysis/engines/IResultStore.h"

namespace plx {

class CResultStore : public IResultStore {
 public:
  int GetFirstIndex() const override { return 0; }
  int Count() const override { return static_cast<int>(sets_.size()); }
  std::shared_ptr<const IResultsetSTD> At(int index) const override { return sets_.at(index); }
  std::shared_ptr<IResultsetSTD> At(int index) override { return sets_.at(index); }
  void AddAll(const std::vector<std::shared_ptr<IResultsetSTD>>& sets) override;
  void Add(std::shared_ptr<IResultsetSTD> set) override;
  std::vector<int> GetRunIds() const override;
  std::vector<std::shared_ptr<IResultsetSTD>> GetByRun(int runId) const override;
  bool WriteAll(CResultStreamSet& streams, int runId) override;
  void ExportPatchIdFiles(const CPathMaker& maker) override;
  bool HasAdjacency(int runId) const override;
  void RemoveRun(int runId) override;
  void Clear() override { sets_.clear(); }

 private:
  std::vector<std::shared_ptr<IResultsetSTD>> sets_;
};

// Writes sets, in order, into one group of result streams: each level's header
// line from the first set that holds a record of that level, then every set's
// rows; the adjacency text of a set when `adjacency` is set and the set has a
// table. False when a stream failed while writing.
bool WriteResultSets(const std::vector<IResultsetSTD*>& sets, CResultStreamSet& streams, bool adjacency);

}  // namespace plx
