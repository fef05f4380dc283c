#pragma once
// The choices of one save of a run's results: the result sets to write, the
// base path (folder joined with the typed base name) and the first free base
// path, from which every file of the save is named (extensions patch, class,
// land, adj and the patch-ID folder pid), plus the adjacency and patch-ID
// switches.

#include <string>
#include <vector>

namespace plx {

class IResultsetSTD;

class CPathMaker {
 public:
  struct Item {
    std::wstring name;
    IResultsetSTD* set;  // not owned
  };

  // How many numbered candidates the free-name search tries before it gives up.
  static constexpr int kMaxFreeNameTries = 10000;

  CPathMaker(const std::wstring& folder, const std::wstring& baseName);

  // Joins folder and base name and searches the free base path again.
  void SetPath(const std::wstring& folder, const std::wstring& baseName);
  const std::wstring& GetJoinedPath() const { return joined_path_; }
  // Empty when the search found no free name (logged at level 2).
  const std::wstring& GetFreeBasePath() const { return free_base_path_; }
  // The free base path with its extension replaced by "pid".
  std::wstring GetPidPath() const;

  // Appends {set's name, set}.
  void AddItem(IResultsetSTD* set);
  void ClearItems() { items_.clear(); }
  const std::vector<Item>& GetItems() const { return items_; }

  bool GetSaveAdjacency() const { return save_adjacency_; }
  void SetSaveAdjacency(bool value) { save_adjacency_ = value; }
  bool GetSavePatchIds() const { return save_patch_ids_; }
  void SetSavePatchIds(bool value) { save_patch_ids_ = value; }

  // The joined path when none of its five output files exists, else the first
  // numbered candidate that is free; the number goes before an extension of the
  // base name (run.a -> run_1.a). Empty, with a level-2 log line, when none of
  // kMaxFreeNameTries candidates is free.
  std::wstring FindFreeBaseName() const;
  // Whether any of the five output files (patch, class, land, pid, adj) of the
  // candidate numbered i (0: the candidate itself) exists.
  static bool AnyOutputExists(const std::wstring& candidate, int i);
  // The candidate numbered i: "_<i>" before the extension of its last element.
  static std::wstring NumberedBase(const std::wstring& candidate, int i);

 private:
  std::vector<Item> items_;
  std::wstring joined_path_;
  std::wstring free_base_path_;
  bool save_adjacency_ = true;
  bool save_patch_ids_ = true;
};

// Joins a folder and a name with "/" (none after an empty folder or one ending
// in a separator); an absolute name replaces the folder.
std::wstring JoinPathText(const std::wstring& folder, const std::wstring& name);

}  // namespace plx
