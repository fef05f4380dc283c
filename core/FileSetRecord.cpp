#include "core/FileSetRecord.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <optional>
#include <set>
#include <system_error>
#include <tuple>
#include <vector>

#include "core/EntryIdentity.h"
#include "core/FilePath.h"
#include "core/FileSetPlan.h"
#include "core/FolderHandle.h"
#include "core/Format.h"
#include "core/ILog.h"
#include "core/NameListText.h"
#include "core/RecordFile.h"
#include "core/TextUtil.h"

namespace plx {

namespace fs = std::filesystem;

const char kRecordKind[] = "plx-file-set 3";
const char kUndoMark[] = "undo";
const char kDoneMark[] = "done";

namespace {

const char kRecordPrefix[] = ".~plx";
const char kRecordSuffix[] = "~journal";
// A fresh entry by device and inode alone, as earlier versions recorded it.
const char kFreshMark[] = "F";
// A fresh entry by its full identity.
const char kFreshStateMark[] = "E";
// An entry the save wrote in one of its fresh folders, by its full identity.
const char kInsideMark[] = "I";
// The name of an entry the save is about to write in one of its fresh
// folders, recorded before it is made.
const char kComingMark[] = "N";
// The save is finished or undone and its record stays only for what the
// next save had to keep.
const char kKeptMark[] = "kept";
// The maker's fields: the base, the number and the folder's identity.
constexpr std::size_t kMakerFields = 4;

std::wstring Text(const fs::path& path) { return WidenString(path.u8string()); }

void LogLeftAlone(const fs::path& record, const std::wstring& why) {
  Log(LOG_WARNING, FormatText(L"Left alone: %s is no record of a save of this user's in this folder: %s.",
                              Text(record), why));
}

void LogRemoved(const fs::path& entry) {
  Log(LOG_INFO, FormatText(L"Removed %s, left by a save that was cut short.", Text(entry)));
}

bool ParseIdentity(const std::string& device, const std::string& inode, EntryIdentity& id) {
  std::uint64_t d = 0, i = 0;
  if (!ParseRecordNumber(device, d) || !ParseRecordNumber(inode, i)) return false;
  id = {static_cast<dev_t>(d), static_cast<ino_t>(i)};
  return static_cast<std::uint64_t>(id.device) == d && static_cast<std::uint64_t>(id.inode) == i;
}

// The five fields of a full identity from `fields[at]` on.
bool ParseFullIdentity(const std::vector<std::string>& fields, std::size_t at, EntryIdentity& id) {
  if (at + 4 >= fields.size() || !ParseIdentity(fields[at], fields[at + 1], id) ||
      !ParseRecordNumber(fields[at + 2], id.size) || !ParseSignedNumber(fields[at + 3], id.modified) ||
      !ParseSignedNumber(fields[at + 4], id.changed))
    return false;
  id.full = true;
  return true;
}

std::vector<std::string> IdentityFields(const EntryIdentity& id) {
  return {std::to_string(id.device), std::to_string(id.inode), std::to_string(id.size), std::to_string(id.modified),
          std::to_string(id.changed)};
}

void LogKept(const fs::path& entry, const std::wstring& why) {
  Log(LOG_WARNING, FormatText(L"Kept %s: %s.", Text(entry), why));
}

// A plan is written whole, carried out and removed within its save's turn.
// Found whole by the sweep that holds the turn now, it belongs to a save
// killed at its turn: the system lets go of that save's turn and of its
// record one after the other, and a plan judged in between would be passed
// over as held while its set lies half placed.
bool PlanIsWhole(const std::vector<std::string>& fields) {
  RecordContent content;
  return ParseRecordContent(fields, content) && content.planned;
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
bool Recover(const FolderHandle& folder, const fs::path& record, FoundRecord& found, RecordContent& content,
             const std::string& freshBase, std::map<std::string, fs::path>& unfinished) {
  const std::vector<PlanStep>& steps = content.steps;
  bool undo = content.undo;
  if (!undo && !content.done) {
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
                                Text(record), Text(folder.Path() / blocked)));
    HoldNames(steps, freshBase, record, unfinished);
    return false;
  }
  folder.Sync();
  Log(LOG_INFO, FormatText(undo ? L"A save that was cut short was undone from its record %s."
                                : L"A save that was cut short was finished from its record %s.",
                           Text(record)));
  // Marked as it ended, for the record that stays while something is kept.
  if (!undo && !content.done) found.Append({kDoneMark});
  content.undo = undo;
  content.done = !undo;
  return true;
}

// Whether `name` has the form of a fresh name of the save whose names start
// with `freshBase` ("<base>.~plx<n>" and nothing or "." after it).
bool HasFreshForm(const std::string& name, const std::string& freshBase) {
  return name.compare(0, freshBase.size(), freshBase) == 0 &&
         (name.size() == freshBase.size() || name[freshBase.size()] == '.');
}

// Removes the entry `name` of `folder` (never a folder), whatever it holds;
// false, with `why` for the log, when it cannot go.
bool RemoveName(int folder, const std::string& name, std::wstring& why) {
  if (::unlinkat(folder, name.c_str(), 0) == 0 || errno == ENOENT) return true;
  why = errno == EISDIR
            ? std::wstring(L"it is a folder where the save that was cut short made a file")
            : FormatText(L"it cannot be removed (%s)", WidenString(std::error_code(errno, std::generic_category())
                                                                           .message()));
  return false;
}

// Empties the fresh folder `name` of the entries the save made in it: those
// its record names (as coming or as written) and those carrying its fresh
// names (a raster library names its files after the fresh file), whatever
// they hold; then removes the folder. Anything else in it (a file the user
// put there) stays, and so does the folder, named in the log. True when it
// is gone.
bool ClearFreshFolder(const FolderHandle& folder, const std::string& name, const std::string& freshBase,
                      const std::set<std::string>& made) {
  const FolderHandle inner(folder.Through(name));
  const std::optional<EntryIdentity> opened = inner.Identity();
  const std::optional<EntryIdentity> there = folder.IdentityOf(name);
  if (!inner.Open() || !opened || !there || *opened != *there) {
    LogKept(folder.Path() / name, L"it cannot be opened as the folder it is");
    return false;
  }
  std::error_code listing;
  std::vector<std::string> kept;
  for (const std::string& entry : inner.NamesStartingWith("", listing)) {
    std::wstring why;
    if (made.count(entry) == 0 && !HasFreshForm(entry, freshBase)) {
      kept.push_back(entry);
    } else if (RemoveName(inner.Fd(), entry, why)) {
      LogRemoved(folder.Path() / name / entry);
    } else {
      LogKept(folder.Path() / name / entry, why);
      kept.push_back(entry);
    }
  }
  if (listing) {
    LogKept(folder.Path() / name, FormatText(L"it cannot be listed (%s)", WidenString(listing.message())));
    return false;
  }
  if (kept.empty() && ::unlinkat(folder.Fd(), name.c_str(), AT_REMOVEDIR) == 0) {
    LogRemoved(folder.Path() / name);
    return true;
  }
  if (kept.empty()) {
    LogKept(folder.Path() / name, FormatText(L"it cannot be removed (%s)",
                                             WidenString(std::error_code(errno, std::generic_category()).message())));
    return false;
  }
  LogKept(folder.Path() / name,
          FormatText(L"it holds %s, which the save that was cut short did not make", NameListText(kept)));
  return false;
}

// Clears what a save cut short left besides the names of its sets, once its
// plan is finished or undone (or it had none). Its fresh names are the
// program's own: whatever is under one the record names goes (a fresh
// folder with what the save made in it). An earlier file of the set that it
// set aside to drop goes while it is not written since; whatever else waits
// under its aside names (an earlier file changed since, which could not go
// back under its name) is a person's file, kept. True when nothing is kept;
// otherwise the record stays, and each later save names what is kept again
// until it is gone or back to as recorded. Entries of other names carrying
// the save's fresh names (a file the user made later as
// "<base>.~plx<n>.notes.txt") are no entries that save made: named, never
// touched.
bool ClearLeftovers(const FolderHandle& folder, const std::string& freshBase, const RecordContent& content) {
  bool whole = true;
  std::set<std::string> named;
  for (const auto& [rest, id] : content.fresh) {
    const std::string name = freshBase + rest;
    if (!named.insert(name).second) continue;
    struct stat st {};
    if (::fstatat(folder.Fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      std::set<std::string> made;
      for (const auto& [inRest, entry, entryId] : content.inside)
        if (inRest == rest) made.insert(entry);
      whole = ClearFreshFolder(folder, name, freshBase, made) && whole;
      continue;
    }
    std::wstring why;
    if (RemoveName(folder.Fd(), name, why)) {
      LogRemoved(folder.Path() / name);
    } else {
      LogKept(folder.Path() / name, why);
      whole = false;
    }
  }
  const bool finished = content.planned && !content.undo;
  for (const PlanStep& step : content.steps) {
    if (!finished || !step.drop || !named.insert(step.to).second || !folder.IdentityOf(step.to)) continue;
    if (folder.RemoveIfUnchanged(step.to, step.id, true)) {
      LogRemoved(folder.Path() / step.to);
      continue;
    }
    LogKept(folder.Path() / step.to, L"it is a file of the earlier set that the save that was cut short set aside "
                                     L"to replace, written since");
    whole = false;
  }
  std::error_code ec;
  for (const std::string& name : folder.NamesStartingWith(freshBase, ec)) {
    const char next = name.size() > freshBase.size() ? name[freshBase.size()] : '\0';
    if (std::isdigit(static_cast<unsigned char>(next)) || named.count(name) != 0) continue;  // another number's
    if (next == '~' && content.planned) {
      LogKept(folder.Path() / name, L"it is a file of the earlier set that the save that was cut short set aside, "
                                    L"changed since, so it could not go back under its name");
      whole = false;
      continue;
    }
    Log(LOG_WARNING, FormatText(L"Left alone: %s carries the name of a save that was cut short, but is no entry "
                                L"that save made.",
                                Text(folder.Path() / name)));
  }
  if (ec) {
    Log(LOG_WARNING, FormatText(L"Entries named %s* that a save cut short left may stay in %s: the folder cannot be "
                                L"listed (%s).",
                                WidenString(freshBase), Text(folder.Path()), WidenString(ec.message())));
    whole = false;
  }
  return whole;
}

// Why a record that holds no plan is not what its save left when cut short
// before its first rename, or after the one rename of a save that needs no
// plan: a fresh entry it recorded is under its set's name already while
// another is still under its fresh name, or an entry waits under one of its
// aside names (the plan that moved them is missing: a record truncated in
// place). Empty when it is, or when the folder cannot be listed (`ec` set: it
// cannot be told); `placed` then says whether its renames are all made: no
// fresh entry it recorded is under its fresh name, one at least is under its
// set's name, and nothing waits aside. Whatever plan made that state, every
// step of it is done (the main entry comes in last), so only the record is
// left of the save.
std::wstring CheckUnplanned(const FolderHandle& folder, const std::string& base, const std::string& freshBase,
                            const RecordContent& content, bool& placed, std::error_code& ec) {
  placed = false;
  bool anyFresh = false;
  bool anyPlaced = false;
  for (const auto& [rest, id] : content.fresh) {
    anyFresh = anyFresh || folder.IsEntry(freshBase + rest, id);
    anyPlaced = anyPlaced || folder.IsEntry(base + rest, id);
  }
  if (anyPlaced && !anyFresh) {
    const std::vector<std::string> aside = folder.NamesStartingWith(freshBase + "~", ec);
    placed = !ec && aside.empty();
    if (placed || ec) return std::wstring();
  }
  for (const auto& [rest, id] : content.fresh)
    if (!folder.IsEntry(freshBase + rest, id) && folder.IsEntry(base + rest, id))
      return FormatText(L"it is not whole: %s is in place, and no plan it holds put it there",
                        Text(folder.Path() / (base + rest)));
  const std::vector<std::string> aside = folder.NamesStartingWith(freshBase + "~", ec);
  if (!aside.empty())
    return FormatText(L"it is not whole: %s waits aside, and no plan it holds moved it",
                      Text(folder.Path() / aside.front()));
  return std::wstring();
}

}  // namespace

std::vector<std::string> RecordMakerFields(const std::string& base, const std::string& number,
                                           const EntryIdentity& folder) {
  return {base, number, std::to_string(folder.device), std::to_string(folder.inode)};
}

std::vector<std::string> FreshFields(const std::string& rest, const EntryIdentity& id) {
  std::vector<std::string> fields = {kFreshStateMark, rest};
  for (std::string& field : IdentityFields(id)) fields.push_back(std::move(field));
  return fields;
}

std::vector<std::string> InsideFields(const std::string& rest, const std::string& name, const EntryIdentity& id) {
  std::vector<std::string> fields = {kInsideMark, rest, name};
  for (std::string& field : IdentityFields(id)) fields.push_back(std::move(field));
  return fields;
}

std::vector<std::string> ComingFields(const std::string& rest, const std::string& name) {
  return {kComingMark, rest, name};
}

bool ParseRecordContent(const std::vector<std::string>& fields, RecordContent& content, std::string* badName) {
  content = RecordContent();
  if (fields.size() < kMakerFields) return false;
  // Every name a record gives must be a plain name of its folder (of its
  // fresh folder, for an entry inside one): anything else would have a
  // clearing reach through a link or out of the folder.
  const std::string freshBase = FreshName(fields[0], fields[1], "");
  const auto plain = [&badName](const std::string& name) {
    if (IsPlainName(name)) return true;
    if (badName) *badName = name;
    return false;
  };
  std::size_t at = kMakerFields;
  for (; at < fields.size();) {
    EntryIdentity id;
    if (fields[at] == kFreshMark) {
      if (at + 3 >= fields.size() || !ParseIdentity(fields[at + 2], fields[at + 3], id)) return false;
      if (!plain(freshBase + fields[at + 1])) return false;
      content.fresh.emplace_back(fields[at + 1], id);
      at += 4;
    } else if (fields[at] == kFreshStateMark) {
      if (!ParseFullIdentity(fields, at + 2, id)) return false;
      if (!plain(freshBase + fields[at + 1])) return false;
      content.fresh.emplace_back(fields[at + 1], id);
      at += 7;
    } else if (fields[at] == kComingMark) {
      if (at + 2 >= fields.size() || !plain(freshBase + fields[at + 1]) || !plain(fields[at + 2])) return false;
      content.inside.emplace_back(fields[at + 1], fields[at + 2], EntryIdentity());
      at += 3;
    } else if (fields[at] == kInsideMark) {
      if (!ParseFullIdentity(fields, at + 3, id)) return false;
      if (!plain(freshBase + fields[at + 1]) || !plain(fields[at + 2])) return false;
      content.inside.emplace_back(fields[at + 1], fields[at + 2], id);
      at += 8;
    } else {
      break;
    }
  }
  const auto isMark = [](const std::string& field) {
    return field == kUndoMark || field == kDoneMark || field == kKeptMark;
  };
  if (at < fields.size() && !isMark(fields[at])) {
    if (!ParsePlan(fields, at, content.steps)) return false;
    content.planned = true;
  }
  for (; at < fields.size(); ++at) {
    if (!isMark(fields[at]) || content.kept) return false;  // nothing follows "kept"
    content.undo = content.undo || fields[at] == kUndoMark;
    content.done = content.done || fields[at] == kDoneMark;
    content.kept = fields[at] == kKeptMark;
  }
  // A plan is kept only once it is done or undone.
  if (content.kept && content.planned && !content.undo && !content.done) return false;
  return content.planned || (!content.undo && !content.done);
}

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
  const FolderHandle in(folder);
  const fs::path path = in.Path() / name;
  if (!in.Open()) return;
  FoundRecord found(in.Through(name), kRecordKind, kMakerFields, &PlanIsWhole, true);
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
  const std::string& number = fields[1];
  EntryIdentity madeIn;
  RecordContent content;
  std::wstring why = CheckBase(base, number);
  if (why.empty() && number != NumberOfRecordName(name)) why = L"its name and its content name two saves";
  if (why.empty() && (!ParseIdentity(fields[2], fields[3], madeIn) || in.Identity() != madeIn))
    why = L"it was made in another folder (a link to a record there, or a copy of one)";
  std::string badName;
  if (why.empty() && !ParseRecordContent(fields, content, &badName))
    why = badName.empty() ? L"it holds what no save writes"
                          : FormatText(L"it names %s, which is no plain name of an entry of its folder",
                                       WidenString(badName));
  if (why.empty() && content.planned) why = CheckPlan(content.steps, base, number);
  const std::string freshBase = FreshName(base, number, "");
  std::error_code listing;
  bool placed = false;
  if (why.empty() && !content.planned && !content.kept)
    why = CheckUnplanned(in, base, freshBase, content, placed, listing);
  if (listing) {
    Log(LOG_WARNING, FormatText(L"Left for a later save: whether %s is whole cannot be told, its folder cannot be "
                                L"listed (%s).",
                                Text(path), WidenString(listing.message())));
    return;
  }
  if (!why.empty()) {
    LogLeftAlone(path, why);
    return;
  }
  if (found.GetState() == FoundRecord::State::kForeign) {
    // Not this user's to carry out: its names stay that save's until its
    // plan is known done. (Where its entries are tells nothing for sure: an
    // entry moved on by another save looks like one never placed.)
    if (content.planned && !content.done) HoldNames(content.steps, freshBase, path, unfinished);
    Log(LOG_WARNING, FormatText(L"Left alone: %s is the record of another user's save that was cut short; the next "
                                L"save of that user in this folder finishes it.",
                                Text(path)));
    return;
  }
  if (!content.kept) {
    // A record without a plan belongs to a save cut short before its first
    // rename: only its fresh entries are left.
    if (content.planned && !Recover(in, path, found, content, freshBase, unfinished)) return;
    // Cut short after its one rename (a save that needs no plan): done.
    if (placed) {
      in.Sync();
      Log(LOG_INFO, FormatText(L"A save that was cut short was finished from its record %s.", Text(path)));
    }
  }
  if (ClearLeftovers(in, freshBase, content)) {
    found.Remove();
    LogRemoved(path);
    return;
  }
  if (!content.kept) found.Append({kKeptMark});
  Log(LOG_WARNING, FormatText(L"Kept %s, the record of a save that was cut short: it names what is kept above, "
                              L"for every later save in this folder to name again until it is gone.",
                              Text(path)));
}

}  // namespace plx
