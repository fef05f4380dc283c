#pragma once
// The choices of one save of a run's results: the result sets to write, the
// base path (folder joined with the typed base name), from which every file
// of the save is named (extensions patch, class, land, adj and the patch-ID
// folder pid), plus the adjacency and patch-ID switches. Earlier files under
// those names are moved aside by the save, as by the automatic one
// (COutputFileSet): the files carry the name the user gave, and nothing is
// overwritten.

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

  CPathMaker(const std::wstring& folder, const std::wstring& baseName);

  // Joins folder and base name into the base path.
  void SetPath(const std::wstring& folder, const std::wstring& baseName);
  const std::wstring& GetBasePath() const { return base_path_; }
  // The base path with its extension replaced by "pid".
  std::wstring GetPidPath() const;

  // Appends {set's name, set}.
  void AddItem(IResultsetSTD* set);
  void ClearItems() { items_.clear(); }
  const std::vector<Item>& GetItems() const { return items_; }

  bool GetSaveAdjacency() const { return save_adjacency_; }
  void SetSaveAdjacency(bool value) { save_adjacency_ = value; }
  bool GetSavePatchIds() const { return save_patch_ids_; }
  void SetSavePatchIds(bool value) { save_patch_ids_ = value; }

 private:
  std::vector<Item> items_;
  std::wstring base_path_;
  bool save_adjacency_ = true;
  bool save_patch_ids_ = true;
};

// Joins a folder and a name with "/" (none after an empty folder or one ending
// in a separator); an absolute name replaces the folder.
std::wstring JoinPathText(const std::wstring& folder, const std::wstring& name);

}  // namespace plx
