#include "core/FileSetRecord.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <optional>
#include <set>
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

// A time as IdentityFields writes it: a decimal number, "-" before it for a
// time before the epoch.
bool ParseTime(const std::string& text, std::int64_t& time) {
  const bool negative = !text.empty() && text[0] == '-';
  std::uint64_t magnitude = 0;
  if (!ParseRecordNumber(negative ? text.substr(1) : text, magnitude) ||
      magnitude > static_cast<std::uint64_t>(INT64_MAX))
    return false;
  time = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
  return true;
}

// The five fields of a full identity from `fields[at]` on.
bool ParseFullIdentity(const std::vector<std::string>& fields, std::size_t at, EntryIdentity& id) {
  if (at + 4 >= fields.size() || !ParseIdentity(fields[at], fields[at + 1], id) ||
      !ParseRecordNumber(fields[at + 2], id.size) || !ParseTime(fields[at + 3], id.modified) ||
      !ParseTime(fields[at + 4], id.changed))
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
bool Recover(const FolderHandle& folder, const fs::path& record, FoundRecord& found, const RecordContent& content,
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
  if (undo) return true;
  for (const PlanStep& step : steps)
    if (step.drop && folder.RemoveEntry(step.to, step.id)) LogRemoved(folder.Path() / step.to);
  return true;
}

// Empties the fresh folder `name` (the entry of `id`) of the entries the save
// recorded writing in it, each while it is unchanged, then removes it when
// nothing else is left. Anything else in it (a file the user put there, one
// written over since, one the save had not recorded when it was killed) stays,
// and so does the folder, named in the log.
void ClearFreshFolder(const FolderHandle& folder, const std::string& name, const EntryIdentity& id,
                      const std::vector<std::pair<std::string, EntryIdentity>>& inside) {
  const FolderHandle inner(folder.Through(name));
  const std::optional<EntryIdentity> opened = inner.Identity();
  if (!inner.Open() || !opened || *opened != id) return;
  std::error_code listing;
  std::vector<std::string> kept;
  for (const std::string& entry : inner.NamesStartingWith("", listing)) {
    bool removed = false;
    for (const auto& [recorded, recordedId] : inside)
      if (!removed && recorded == entry && inner.RemoveIfUnchanged(entry, recordedId, false)) removed = true;
    if (removed) LogRemoved(folder.Path() / name / entry);
    else kept.push_back(entry);
  }
  if (listing) {
    LogKept(folder.Path() / name, FormatText(L"it cannot be listed (%s)", WidenString(listing.message())));
    return;
  }
  if (kept.empty()) {
    if (folder.RemoveEmptyFolder(name, id)) LogRemoved(folder.Path() / name);
    return;
  }
  LogKept(folder.Path() / name, FormatText(L"it holds %s, which the save that was cut short did not record as its own",
                                           NameListText(kept)));
}

// Removes the fresh entries the save recorded, each while the entry under its
// fresh name is unchanged since the save recorded it after its last write (a
// fresh entry a step of the plan moved may have been renamed since: unwritten
// is enough there), a fresh folder once it holds nothing but what the save
// recorded writing in it. An entry the save recorded that was written since
// (or that the save was killed writing), or whose record is of an earlier
// version, stays, named in the log. Whatever else carries the save's fresh
// names (a file the user made under such a name after the save was killed, a
// file a library wrote beside a fresh file before the save recorded it) is no
// entry the save can prove it made, and stays.
void RemoveFresh(const FolderHandle& folder, const std::string& freshBase, const RecordContent& content) {
  std::map<std::string, std::vector<EntryIdentity>> byName;
  for (const auto& [rest, id] : content.fresh) byName[freshBase + rest].push_back(id);
  std::set<std::string> moved;
  for (const PlanStep& step : content.steps)
    for (const std::string* name : {&step.from, &step.to}) moved.insert(*name);
  std::set<std::string> named;
  for (const auto& [name, ids] : byName) {
    const std::optional<EntryIdentity> found = folder.IdentityOf(name);
    if (!found) continue;
    struct stat st {};
    const bool isFolder = ::fstatat(folder.Fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
    const auto same = std::find(ids.begin(), ids.end(), *found);
    if (same == ids.end()) continue;  // another entry: named below
    named.insert(name);
    if (isFolder) {
      std::vector<std::pair<std::string, EntryIdentity>> inside;
      for (const auto& [rest, entry, id] : content.inside)
        if (freshBase + rest == name) inside.emplace_back(entry, id);
      ClearFreshFolder(folder, name, *same, inside);
      continue;
    }
    // A file the save moved out of its fresh folder (a raster library's) was
    // recorded there before its rename: unwritten since is enough for it.
    const bool renamed =
        moved.count(name) != 0 || std::any_of(content.inside.begin(), content.inside.end(), [&](const auto& entry) {
          return std::get<2>(entry) == *found;
        });
    bool removed = false;
    for (const EntryIdentity& id : ids)
      if (!removed && folder.RemoveIfUnchanged(name, id, renamed)) removed = true;
    if (removed) {
      LogRemoved(folder.Path() / name);
    } else if (std::none_of(ids.begin(), ids.end(), [](const EntryIdentity& id) { return id.full; })) {
      LogKept(folder.Path() / name, L"the record of the save that was cut short is of an earlier version of the "
                                    L"program, which names it by device and inode alone: that proves it no file "
                                    L"of that save's as it left it");
    } else {
      LogKept(folder.Path() / name, L"it was written after the save that was cut short recorded it (by that save "
                                    L"before it was killed, or by someone else since)");
    }
  }
  std::error_code ec;
  for (const std::string& name : folder.NamesStartingWith(freshBase, ec)) {
    const char next = name.size() > freshBase.size() ? name[freshBase.size()] : '\0';
    if (std::isdigit(static_cast<unsigned char>(next)) || named.count(name) != 0) continue;  // another number's
    Log(LOG_WARNING, FormatText(L"Left alone: %s carries the name of a save that was cut short, but is no entry "
                                L"that save made.",
                                Text(folder.Path() / name)));
  }
  if (ec)
    Log(LOG_WARNING, FormatText(L"Entries named %s* that a save cut short left may stay in %s: the folder cannot be "
                                L"listed (%s).",
                                WidenString(freshBase), Text(folder.Path()), WidenString(ec.message())));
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
    } else if (fields[at] == kInsideMark) {
      if (!ParseFullIdentity(fields, at + 3, id)) return false;
      if (!plain(freshBase + fields[at + 1]) || !plain(fields[at + 2])) return false;
      content.inside.emplace_back(fields[at + 1], fields[at + 2], id);
      at += 8;
    } else {
      break;
    }
  }
  if (at < fields.size() && fields[at] != kUndoMark && fields[at] != kDoneMark) {
    if (!ParsePlan(fields, at, content.steps)) return false;
    content.planned = true;
  }
  for (; at < fields.size(); ++at) {
    if (fields[at] != kUndoMark && fields[at] != kDoneMark) return false;
    content.undo = content.undo || fields[at] == kUndoMark;
    content.done = content.done || fields[at] == kDoneMark;
  }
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
  if (why.empty() && !content.planned) why = CheckUnplanned(in, base, freshBase, content, placed, listing);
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
  // A record without a plan belongs to a save cut short before its first
  // rename: only its fresh entries are left.
  if (content.planned && !Recover(in, path, found, content, freshBase, unfinished)) return;
  // Cut short after its one rename (a save that needs no plan): done.
  if (placed) {
    in.Sync();
    Log(LOG_INFO, FormatText(L"A save that was cut short was finished from its record %s.", Text(path)));
  }
  RemoveFresh(in, freshBase, content);
  found.Remove();
  LogRemoved(path);
}

}  // namespace plx
