#include "core/FileSetRecord.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <vector>

#include "core/EntryIdentity.h"
#include "core/FilePath.h"
#include "core/FileSetPlan.h"
#include "core/FolderSync.h"
#include "core/Format.h"
#include "core/ILog.h"
#include "core/RecordFile.h"
#include "core/TextUtil.h"

namespace plx {

namespace fs = std::filesystem;

const char kRecordKind[] = "plx-file-set 2";
const char kUndoMark[] = "undo";
const char kDoneMark[] = "done";

namespace {

const char kRecordPrefix[] = ".~plx";
const char kRecordSuffix[] = "~journal";
// The maker's fields: the base and the number.
constexpr std::size_t kMakerFields = 2;

std::wstring Text(const fs::path& path) { return WidenString(path.u8string()); }

void LogLeftAlone(const fs::path& record, const std::wstring& why) {
  Log(LOG_WARNING, FormatText(L"Left alone: %s is no record of a save of this user's in this folder: %s.",
                              Text(record), why));
}

void LogRemoved(const fs::path& entry) {
  Log(LOG_INFO, FormatText(L"Removed %s, left by a save that was cut short.", Text(entry)));
}


// A plan is written whole, carried out and removed within its save's turn.
// Found whole by the sweep that holds the turn now, it belongs to a save
// killed at its turn: the system lets go of that save's turn and of its
// record one after the other, and a plan judged in between would be passed
// over as held while its set lies half placed.
bool PlanIsWhole(const std::vector<std::string>& fields) {
  std::size_t at = kMakerFields;
  std::vector<PlanStep> steps;
  return ParsePlan(fields, at, steps);
}

// The names of the folder's sets that the steps take or leave (not the
// save's own fresh and aside names).
void HoldNames(const std::vector<PlanStep>& steps, const std::string& freshBase, const fs::path& record,
               std::map<std::string, fs::path>& unfinished) {
  for (const PlanStep& step : steps)
    for (const std::string* name : {&step.from, &step.to})
      if (name->compare(0, freshBase.size(), freshBase) != 0) unfinished[*name] = record;
}

// Carries the plan of an abandoned record of this user's out, or back (once
// it is done, only what it drops is left); false (the record staying) when
// it can go neither way.
bool Recover(const fs::path& folder, FoundRecord& found, const std::vector<PlanStep>& steps, bool undo, bool done,
             const std::string& freshBase, std::map<std::string, fs::path>& unfinished) {
  const fs::path record = folder / RecordName(found.Fields()[1]);
  if (!undo && !done) {
    std::size_t failed = 0;
    std::error_code error;
    if (!CarryForward(folder, steps, freshBase, failed, error)) {
      found.Append({kUndoMark});
      undo = true;
    }
  }
  std::string blocked;
  if (undo && !CarryBack(folder, steps, blocked)) {
    Log(LOG_WARNING, FormatText(L"A save that was cut short cannot be undone from its record %s: %s is taken. Its "
                                L"files are left as they are.",
                                Text(record), Text(folder / blocked)));
    HoldNames(steps, freshBase, record, unfinished);
    return false;
  }
  SyncFolder(folder);
  Log(LOG_INFO, FormatText(undo ? L"A save that was cut short was undone from its record %s."
                                : L"A save that was cut short was finished from its record %s.",
                           Text(record)));
  if (undo) return true;
  for (const PlanStep& step : steps) {
    std::error_code ec;
    if (!step.drop || !IsEntry(folder / step.to, step.id)) continue;
    fs::remove_all(folder / step.to, ec);
    LogRemoved(folder / step.to);
  }
  return true;
}

// Removes the fresh entries of the save: those named under its number for its
// base (whatever a library named after them too) that this user made. The
// save made its record, at its turn, only while no entry had such a name, and
// the number is the record's alone while the record is there: such an entry
// came after the record, made by its save. An entry waiting aside that no
// step of the plan took is not the save's.
void RemoveFresh(const fs::path& folder, const std::string& freshBase) {
  std::error_code ec;
  for (const fs::path& entry : plx_io::FilesStartingWith(folder, freshBase, ec)) {
    const std::string name = entry.filename().string();
    const char next = name.size() > freshBase.size() ? name[freshBase.size()] : '\0';
    if (std::isdigit(static_cast<unsigned char>(next))) continue;  // another number's
    struct stat st {};
    if (::lstat(entry.c_str(), &st) != 0) continue;
    if (next == '~' || st.st_uid != ::geteuid()) {
      Log(LOG_WARNING, FormatText(L"Left alone: %s carries the name of a save that was cut short, but is no entry "
                                  L"that save made.",
                                  Text(entry)));
      continue;
    }
    std::error_code removing;
    fs::remove_all(entry, removing);
    if (!removing) LogRemoved(entry);
  }
}

}  // namespace

std::string RecordName(const std::string& number) { return kRecordPrefix + number + kRecordSuffix; }

std::string NumberOfRecordName(const std::string& name) {
  const std::size_t prefix = sizeof kRecordPrefix - 1;
  const std::size_t suffix = sizeof kRecordSuffix - 1;
  if (name.size() <= prefix + suffix || name.compare(0, prefix, kRecordPrefix) != 0 ||
      name.compare(name.size() - suffix, suffix, kRecordSuffix) != 0)
    return std::string();
  const std::string number = name.substr(prefix, name.size() - prefix - suffix);
  return IsSaveNumber(number) ? number : std::string();
}

bool IsEarlierRecordName(const std::string& name) {
  const std::string move = ".~plx_move";
  return name.size() > move.size() && name.compare(name.size() - move.size(), move.size(), move) == 0;
}

void ClearAbandonedRecord(const fs::path& folder, const std::string& name,
                          std::map<std::string, fs::path>& unfinished) {
  const fs::path path = folder / name;
  FoundRecord found(path, kRecordKind, kMakerFields, &PlanIsWhole);
  switch (found.GetState()) {
    case FoundRecord::State::kGone:
    case FoundRecord::State::kHeld:
      return;
    case FoundRecord::State::kRefused:
      LogLeftAlone(path, found.Why());
      return;
    default:
      break;
  }
  const std::vector<std::string>& fields = found.Fields();
  const std::string& base = fields[0];
  std::size_t at = kMakerFields;
  std::vector<PlanStep> steps;
  const bool whole = ParsePlan(fields, at, steps);
  bool undo = false, done = false;
  for (; whole && at < fields.size(); ++at) {
    undo = undo || fields[at] == kUndoMark;
    done = done || fields[at] == kDoneMark;
  }
  std::wstring why = CheckBase(base, fields[1]);
  if (why.empty() && fields[1] != NumberOfRecordName(name)) why = L"its name and its content name two saves";
  if (why.empty() && whole) why = CheckPlan(steps, base, fields[1]);
  if (!why.empty()) {
    LogLeftAlone(path, why);
    return;
  }
  const std::string freshBase = FreshName(base, fields[1], "");
  if (found.GetState() == FoundRecord::State::kForeign) {
    // Not this user's to carry out: its names stay that save's until its
    // plan is known done. (Where its entries are tells nothing for sure: an
    // entry moved on by another save looks like one never placed.)
    if (whole && !done) HoldNames(steps, freshBase, path, unfinished);
    Log(LOG_WARNING, FormatText(L"Left alone: %s is the record of another user's save that was cut short; the next "
                                L"save of that user in this folder finishes it.",
                                Text(path)));
    return;
  }
  // A record without a whole plan belongs to a save cut short before its
  // first rename: only its fresh entries are left.
  if (whole && !Recover(folder, found, steps, undo, done, freshBase, unfinished)) return;
  RemoveFresh(folder, freshBase);
  found.Remove();
  LogRemoved(path);
}

}  // namespace plx
