#pragma once
// The result files that saves under one base name left in a folder, set by
// set: grouped by the name they are under (the base itself, or one backup
// number "_bk<n>"), each file told by the one label of its save that its
// text holds. For the tests of saves that race (threads, processes, kills).

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/FileBytes.h"

namespace plxtest {

struct SaveSets {
  // name ("" for the base, "_bk<n>") -> extension -> label of the save
  std::map<std::string, std::map<std::string, std::string>> byName;
  // Files of no set: fresh files left behind, files with no label or more.
  std::vector<std::string> strays;

  // The names the files of `label` are under.
  std::set<std::string> NamesOf(const std::string& label) const {
    std::set<std::string> names;
    for (const auto& [name, files] : byName)
      for (const auto& [extension, owner] : files)
        if (owner == label) names.insert(name);
    return names;
  }
};

// Reads the files "<base>.<extension>" and "<base>.<extension>_bk<n>" of
// `folder`, and the patch-ID folders "<base>.pid" and "<base>.pid_bk<n>"; any
// other file whose name starts with the base is a stray.
inline SaveSets ReadSaveSets(const std::filesystem::path& folder, const std::string& base,
                             const std::vector<std::string>& labels) {
  SaveSets sets;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(base + ".", 0) != 0) continue;
    std::string rest = name.substr(base.size() + 1);
    std::string backup;
    const std::size_t bk = rest.find("_bk");
    if (bk != std::string::npos) {
      backup = rest.substr(bk);
      rest = rest.substr(0, bk);
    }
    const bool number = backup.empty() || (backup.size() > 3 && backup.find_first_not_of("0123456789", 3) == std::string::npos);
    // A patch-ID folder is told by its grids' names: "<map>_pid<rule>.<ext>"
    // for the map "<map>.<ext>".
    const bool pidFolder = rest == "pid" && entry.is_directory();
    std::string owner;
    int owners = 0;
    std::string text;
    if (pidFolder) {
      for (const auto& grid : std::filesystem::directory_iterator(entry.path()))
        text += grid.path().filename().string() + "\n";
    } else {
      text = ReadBytes(entry.path());
    }
    for (const std::string& label : labels) {
      const std::string told = pidFolder ? label.substr(0, label.rfind('.')) + "_pid" : label;
      if (text.find(told) != std::string::npos) owner = label, ++owners;
    }
    if (!number || rest.find('.') != std::string::npos || owners != 1 || !(entry.is_regular_file() || pidFolder)) {
      sets.strays.push_back(name);
      continue;
    }
    sets.byName[backup][rest] = owner;
  }
  return sets;
}

// Every name holds the files of one save only, and no file is a stray.
inline ::testing::AssertionResult OneSaveUnderEachName(const SaveSets& sets) {
  std::ostringstream faults;
  for (const std::string& stray : sets.strays) faults << "stray file " << stray << "; ";
  for (const auto& [name, files] : sets.byName) {
    std::set<std::string> owners;
    for (const auto& file : files) owners.insert(file.second);
    if (owners.size() == 1) continue;
    faults << "under '" << name << "':";
    for (const auto& [extension, owner] : files) faults << " ." << extension << " of " << owner;
    faults << "; ";
  }
  if (faults.str().empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << faults.str();
}

// The files of `label` are under one name, every one of `extensions`.
inline ::testing::AssertionResult WholeUnderOneName(const SaveSets& sets, const std::string& label,
                                                    const std::set<std::string>& extensions) {
  const std::set<std::string> names = sets.NamesOf(label);
  if (names.size() != 1) {
    std::ostringstream found;
    for (const std::string& name : names) found << " '" << name << "'";
    return ::testing::AssertionFailure() << label << " is under " << names.size() << " names:" << found.str();
  }
  std::set<std::string> present;
  for (const auto& file : sets.byName.at(*names.begin())) present.insert(file.first);
  if (present == extensions) return ::testing::AssertionSuccess();
  std::ostringstream found;
  for (const std::string& extension : present) found << " ." << extension;
  return ::testing::AssertionFailure() << label << " under '" << *names.begin() << "' has" << found.str();
}

// What a reader between a kill and the next save finds: under each name the
// files of one save only, and, where the save's main file (`main`, the one a
// reader looks for first) is there, every file of that save's set
// (`filesOf`, by label; a label it does not list is not checked). A name
// without its main file shows no set. Strays (fresh files, records) are no
// names a reader reads.
inline ::testing::AssertionResult WholeSetOrNoneUnderEachName(
    const SaveSets& sets, const std::string& main, const std::map<std::string, std::set<std::string>>& filesOf) {
  SaveSets named = sets;
  named.strays.clear();
  const ::testing::AssertionResult one = OneSaveUnderEachName(named);
  if (!one) return one;
  std::ostringstream faults;
  for (const auto& [name, files] : sets.byName) {
    const auto found = files.find(main);
    if (found == files.end()) continue;
    const auto expected = filesOf.find(found->second);
    if (expected == filesOf.end()) continue;
    std::set<std::string> present;
    for (const auto& file : files) present.insert(file.first);
    if (present == expected->second) continue;
    faults << "under '" << name << "' the ." << main << " of " << found->second << " with";
    for (const std::string& extension : present) faults << " ." << extension;
    faults << "; ";
  }
  if (faults.str().empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << faults.str();
}

}  // namespace plxtest
