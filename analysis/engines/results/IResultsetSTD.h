#pragma once
// The result set of one analysed landscape or sample: every value in memory,
// walked by ascending scope, record and metric id (the landscape scope -1
// first), plus the class adjacency table and the set's patch-ID grid.

#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "analysis/engines/results/IResultSink.h"
#include "analysis/engines/results/WrittenGrid.h"
#include "core/ILayer_INFO.h"
#include "core/RunTempFolder.h"

struct CResultStreamSet;

namespace plx {

class IAdjMatrix;
class ILayer_INT32;
class CPathMaker;
struct SamplePlace;

// One line of the results browser's item lists.
struct ResultItem {
  int metricId;
  std::wstring value;    // formatted as FormatValue does
  std::wstring acronym;  // the metric's acronym without level prefix
};

// What the user knows a class of the analysed map by: its value in the map
// and, when the model describes the class, its name (empty otherwise).
struct ClassLabel {
  int value;
  std::wstring name;
};

class IResultsetSTD : public IResultSink {
 public:
  virtual int GetRunId() const = 0;
  virtual std::wstring GetName() const = 0;
  // The class adjacency table; null when none was set.
  virtual std::shared_ptr<IAdjMatrix> GetAdjacency() const = 0;
  virtual void SetAdjacency(std::shared_ptr<IAdjMatrix> table) = 0;

  // Writes the set into four new files (adj, patch, class, land) named from
  // the maker's base path; a file already under one of the names is moved
  // aside, never replaced (see CResultFileCommit). False, with the reason in
  // the log (level 2), when a file cannot be created or written.
  virtual bool WriteTextFiles(const CPathMaker& maker, bool adjacency, bool header) = 0;
  // Writes the set into the open streams of a result save: the header lines of
  // the levels it holds when `header` is set, then its rows; the adjacency text
  // only when `adjacency` is set and the set has a table. Streams that are not
  // open or in an error state are skipped. False when a stream failed during
  // the writing.
  virtual bool WriteToStreams(CResultStreamSet& streams, bool adjacency, bool header) = 0;

  // Class codes (scopes > 0) that hold values, ascending.
  virtual std::vector<int> GetScopes() const = 0;
  // Record keys of a scope, ascending (-1 first for a class); empty if none.
  virtual std::vector<int> GetRecords(int scope) const = 0;
  // Record key -> scope over all scopes > 0 (the patch's class for patch ids).
  virtual std::map<int, int> GetPatchClassMap() const = 0;
  // Metric ids stored under a scope and record, ascending; empty if none.
  virtual std::vector<int> GetMetricIds(int scope, int record) const = 0;
  // The value as text (standard widths); "R_ERR" when nothing is stored under
  // the key, "ERR" when formatting failed (logged at level 2 with the set, the
  // metric, the key, the value and the error). Never throws.
  virtual std::wstring FormatValue(int scope, int record, int metricId) const = 0;
  // Record key -> numeric value of a patch metric (classFlag false), or of a
  // class metric spread over the patches of each class (classFlag true): patch
  // id -> the class's value, for the classes that have one.
  virtual std::map<int, double> GetMetricValues(bool classFlag, int metricId) const = 0;
  virtual std::vector<ResultItem> GetPatchItems(int patchId) const = 0;
  virtual std::vector<ResultItem> GetClassItems(int classCode) const = 0;
  // The description of the file holding the set's patch-ID grid; null until
  // SetPatchIdFile.
  virtual std::shared_ptr<ILayer_INFO<int>> GetPatchIdInfo() const = 0;
  // Remembers the file holding the set's patch-ID grid, and each file of that
  // grid as it is now (ListGridFiles; see WrittenGrid): the set owns those
  // files. When the set is destroyed it removes them, provided each is still
  // the one recorded; a grid that another program replaced meanwhile is left
  // where it is, and the log says so (level 3).
  virtual void SetPatchIdFile(const std::wstring& path, std::shared_ptr<ILayer_INT32> layer) = 0;
  // The files of the set's patch-ID grid as SetPatchIdFile found them: the
  // readers of the grid read and copy it only while it is that grid.
  virtual const WrittenGrid& GetPatchIdFiles() const = 0;
  // Keeps the run's temporary folder, which holds the set's temporary
  // patch-ID grid, while the set owns the grid; the set lets it go only
  // after the grid is removed (the folder goes with the last of the run's
  // sets, see RunTempFolder).
  virtual void HoldPatchIdFile(std::shared_ptr<RunTempFolder> folder) = 0;
  // The class code of every patch of the set's map by patch id (entry 0, and
  // an id no patch has, hold 0), given by the engine that found the patches
  // whatever levels its run computed: the patch records hold only the patches
  // whose metrics were computed, this holds what the patch-ID grid shows.
  // Empty when the engine gave none.
  virtual void SetPatchClasses(std::vector<std::int32_t> classByPatchId) = 0;
  virtual const std::vector<std::int32_t>& GetPatchClasses() const = 0;
  // Whether values of a MetricLevel (2 patch, 3 class, 4 landscape) were stored.
  virtual bool HasLevel(int level) const = 0;
  // The adjacency text and the rows, without headers, into the ready streams.
  // False when a stream failed during the writing.
  virtual bool WriteRows(std::wostream& adjacency, std::wostream& patch, std::wostream& cls,
                         std::wostream& land) const = 0;

  // The header line (metric acronyms) of a MetricLevel 2, 3 or 4, taken from
  // the set's first record of that level. True when a line was written; false
  // when the stream is not ready or the set holds no record of the level.
  virtual bool WriteHeader(std::wostream& stream, int level) const = 0;
  // The neighbour rule (4 or 8) under which the set's patches were found;
  // 0 when the maker of the set did not give it.
  virtual int GetNeighbourRule() const = 0;
  // About how many bytes the set holds in memory (its values, records, texts
  // and adjacency table): what keeping it costs, for runs that keep many.
  virtual std::size_t MemoryBytes() const = 0;
  // The map's class value and name of each class code (census index) of the
  // set, given by the engine that analysed it; the scopes hold codes only.
  virtual void SetClassLabels(std::map<int, ClassLabel> labels) = 0;
  // The label of a class code; the code itself with an empty name when the
  // set has no label for it (a set made without labels shows its codes).
  virtual ClassLabel GetClassLabel(int classCode) const = 0;
  // Where the set's sample lay on its map, given by the sampled engines (a
  // save writes it into its table of the samples); null for a set of a whole
  // map.
  virtual void SetSamplePlace(std::shared_ptr<const SamplePlace> place) = 0;
  virtual const SamplePlace* GetSamplePlace() const = 0;
};

// A new, empty set. Engines give the neighbour rule of their run, which names
// the set's saved patch-ID grid.
std::shared_ptr<IResultsetSTD> MakeResultsetSTD(int runId, const std::wstring& name,
                                                int neighbourRule = 0);

// The least memory the records of `patches` patches take in a set, each
// with `values` values: what a landscape's set will hold, known once its
// patches are counted.
std::uint64_t LeastPatchRecordsBytes(std::uint64_t patches, std::uint32_t values);

// True when the stream can take output: no error state and, for a file
// stream, an open file. Writers skip streams that are not ready.
bool IsStreamReady(std::wostream& stream);

}  // namespace plx
