#pragma once
// The document's result store: a vector of result sets in the order added.

#include <memory>
#include <set>
#include <vector>

#include "analysis/engines/results/IResultStore.h"

namespace plx {

class CResultFileCommit;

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
  using IResultStore::ExportPatchIdFiles;
  bool ExportPatchIdFiles(const CPathMaker& maker, std::int32_t& gridsRefused, std::wstring& movedAside) override;
  bool HasAdjacency(int runId) const override;
  void RemoveRun(int runId) override;
  void Clear() override;
  bool IsRunSaved(int runId) const override { return saved_runs_.count(runId) > 0; }
  void MarkRunSaved(int runId) override;
  std::vector<int> GetUnsavedRunIds() const override;

 private:
  // Copies the patch-ID grids of the listed sets into a folder of the save
  // (CResultFileCommit::OpenFolder) that takes the maker's pid name with the
  // text files; false when a grid could not be copied (a full disk: the
  // caller then gives the whole save up). A grid that is not the one its run
  // wrote, or that cannot be named (no neighbour rule known, a name another
  // set's grid took), is left out and counted in `refused` instead; when
  // every grid is, the folder is dropped, never placed empty.
  bool WritePatchIdGrids(const CPathMaker& maker, CResultFileCommit& files, std::int32_t& refused);
  // Marks the runs whose every set the maker listed.
  void MarkListedRunsSaved(const CPathMaker& maker);

  std::vector<std::shared_ptr<IResultsetSTD>> sets_;
  std::set<int> saved_runs_;
};

// The result text files one save of these sets writes: a level's file only
// when a set holds values of that level, so a level the run did not compute
// (the patch level of a tiled or random-window run) gets no file rather than
// an empty one; the adjacency file only when it is asked for and a set has a
// table. Every save of results, the automatic one and the save-run dialog's,
// opens its files by this.
struct ResultFiles {
  bool patch = false;
  bool cls = false;
  bool land = false;
  bool adjacency = false;
  bool samples = false;  // the table of the samples: a set has a place (SampleTable)
};
ResultFiles ResultFilesOf(const std::vector<IResultsetSTD*>& sets, bool adjacencyAsked);

// Writes sets, in order, into one group of result streams: each level's header
// line from the first set that holds a record of that level, then every set's
// rows; the adjacency text of a set when `adjacency` is set and the set has a
// table; the table of the samples when its stream is open. False when a
// stream failed while writing.
bool WriteResultSets(const std::vector<IResultsetSTD*>& sets, CResultStreamSet& streams, bool adjacency);

}  // namespace plx
