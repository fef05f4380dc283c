#pragma once
// The document's list of the standard result sets of all its runs, in the
// order they were added.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct CResultStreamSet;

namespace plx {

class IResultsetSTD;
class CPathMaker;

class IResultStore {
 public:
  virtual int GetFirstIndex() const = 0;
  virtual int Count() const = 0;
  // The caller keeps the index within 0 .. Count() - 1.
  virtual std::shared_ptr<const IResultsetSTD> At(int index) const = 0;
  virtual std::shared_ptr<IResultsetSTD> At(int index) = 0;
  // Appends every non-null set, in order.
  virtual void AddAll(const std::vector<std::shared_ptr<IResultsetSTD>>& sets) = 0;
  virtual void Add(std::shared_ptr<IResultsetSTD> set) = 0;
  // The distinct run ids, ascending.
  virtual std::vector<int> GetRunIds() const = 0;
  // The sets of a run, in store order.
  virtual std::vector<std::shared_ptr<IResultsetSTD>> GetByRun(int runId) const = 0;
  // Writes the run's sets into already open streams: each level's header line
  // from the first set that holds that level, then the rows of every set in
  // store order. False (logged at level 2) when a stream failed while writing.
  virtual bool WriteAll(CResultStreamSet& streams, int runId) = 0;
  // Saves the maker's sets as text files named from its base path (all
  // whole, or none: see CResultFileCommit; a level's file only when a listed
  // set holds values of that level, the adjacency file only when it is asked
  // for and a listed set has a table: ResultFilesOf) and, when asked, copies their
  // patch-ID grids into the folder GetPidPath (made only when a listed set
  // has a grid and holds a grid copied). The folder is part of the set: a
  // grid that cannot be copied (a full disk) fails the save whole, and no
  // file of it is placed. Earlier result files (and the .pid folder) under the base
  // path are moved aside under "_bk<n>" names (COutputFileSet) in the plan
  // that puts the new files in place; they stay where they are when the text
  // files cannot all be written, and nothing is written when no backup
  // number is free for them. A set's patch-ID grid that is not the one its
  // run wrote (another program replaced or removed it: WrittenGrid), or that
  // cannot be named (no neighbour rule known, its name taken by another
  // listed set's grid), is not copied; the log says so (level 2, naming the map and the path), the save
  // of the rest goes on, and the grid is counted in `gridsRefused`. True
  // when everything else asked for was written; a run whose every set was
  // listed then counts as saved. Failures are logged at level 2. After a
  // save that moved earlier files aside, `movedAside` names where they went,
  // as one pattern of the names ("/out/walk9.*_bk2"); it is left empty when
  // nothing was moved or the save failed (the earlier files are then where
  // they were).
  virtual bool ExportPatchIdFiles(const CPathMaker& maker, std::int32_t& gridsRefused,
                                  std::wstring& movedAside) = 0;
  // The same, for a caller that does not say where earlier files went.
  bool ExportPatchIdFiles(const CPathMaker& maker, std::int32_t& gridsRefused) {
    std::wstring movedAside;
    return ExportPatchIdFiles(maker, gridsRefused, movedAside);
  }
  // The same, for a caller that has no count to keep.
  bool ExportPatchIdFiles(const CPathMaker& maker) {
    std::int32_t refused = 0;
    return ExportPatchIdFiles(maker, refused);
  }
  // Whether a set of the run has a class adjacency table.
  virtual bool HasAdjacency(int runId) const = 0;
  virtual void RemoveRun(int runId) = 0;
  virtual void Clear() = 0;
  // Whether the results of a run are on disk: every set of the run written
  // by one successful save. A run counts as unsaved from the moment a set of
  // it is added until then; closing the document or removing the run would
  // lose it.
  virtual bool IsRunSaved(int runId) const = 0;
  virtual void MarkRunSaved(int runId) = 0;
  // The ids of the runs not saved, ascending.
  virtual std::vector<int> GetUnsavedRunIds() const = 0;
  virtual ~IResultStore() = default;
};

std::shared_ptr<IResultStore> CreateResultStore();

}  // namespace plx

// The file name of a saved patch-ID grid: the name's stem, "_pid", the
// neighbour rule and the name's extension (forest.tif, 8 -> forest_pid8.tif).
std::wstring MakePidFileName(const std::wstring& name, int rule);
