/*
 * Reserves a name in a folder through a claim record and writes into that record the identity of
 * what the run puts under the name. Claim wraps the new record in a TempFileHold, which stays in a
 * process-wide registry until it is destroyed. NoteComingEntries finds the claims concerned
 * through that registry, whose one mutex guards both of its indexes. ClearAbandonedClaim works
 * from the other side: it reads a record left behind, checks it whole and removes the entries
 * whose identity still matches.
 */
#include "core/TempFileHold.h"

#include <cctype>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "core/FileSetPlan.h"
#include "core/Format.h"
#include "core/ILog.h"
#include "core/RecordFile.h"
#include "core/TextUtil.h"

namespace plx {

namespace fs = std::filesystem;

namespace {

const char kClaimKind[] = "plx-claim 1";
const char kClaimSuffix[] = "~plxclaim";

std::string ClaimName(const std::string& name) { return "." + name + kClaimSuffix; }

std::wstring Text(const fs::path& path) { return WidenString(path.u8string()); }

// Whether `entry` is a name made under the claimed `name`.
bool IsUnder(const std::string& entry, const std::string& name) {
  // An equal prefix means entry is at least as long as name, so the index is in range when it is
  // read. Under "~pid_tmp3v" come "~pid_tmp3v" and "~pid_tmp3v.asc", but not "~pid_tmp3vx".
  return entry.compare(0, name.size(), name) == 0 && (entry.size() == name.size() || entry[name.size()] == '.');
}

// The claims of this process: by folder and name, to be told of what comes
// under their names, and by their own identity, so that a turn passes them
// over without opening them. Each lookup costs the same whatever the number
// of claims a long batch holds.
struct IdentityOrder {
  bool operator()(const EntryIdentity& a, const EntryIdentity& b) const {
    return a.device != b.device ? a.device < b.device : a.inode < b.inode;
  }
};
struct NameOrder {
  bool operator()(const std::pair<EntryIdentity, std::string>& a, const std::pair<EntryIdentity, std::string>& b) const {
    if (a.first != b.first) return IdentityOrder()(a.first, b.first);
    return a.second < b.second;
  }
};
struct Claims {
  std::mutex mutex;
  // The pointers are not owned. A hold enters itself when built and leaves when destroyed, both
  // under the mutex, so a pointer must be used only while the mutex is held.
  std::map<std::pair<EntryIdentity, std::string>, TempFileHold*, NameOrder> byName;
  std::set<EntryIdentity, IdentityOrder> own;
};

Claims& ProcessClaims() {
  static Claims claims;
  return claims;
}

}  // namespace

// Members are initialised in the order the class declares them, and this matters: folder_id_ reads
// folder_, and id_ reads record_. A folder or record whose identity cannot be read is left out of
// its index.
TempFileHold::TempFileHold(fs::path folder, std::string name, std::unique_ptr<RecordFile> record)
    : folder_(std::move(folder)),
      folder_id_(IdentityOf(folder_)),
      name_(std::move(name)),
      record_(std::move(record)),
      id_(IdentityOf(record_->Path())) {
  Claims& claims = ProcessClaims();
  const std::lock_guard<std::mutex> lock(claims.mutex);
  if (folder_id_) claims.byName[{*folder_id_, name_}] = this;
  if (id_) claims.own.insert(*id_);
}

std::unique_ptr<TempFileHold> TempFileHold::Claim(const fs::path& folder, const std::string& name, bool& unusable) {
  unusable = false;
  const fs::path in = folder.empty() ? fs::path(".") : folder;
  if (!IsPlainName(name)) {
    unusable = true;
    return nullptr;
  }
  std::error_code error;
  std::unique_ptr<RecordFile> record = RecordFile::Make(in / ClaimName(name), kClaimKind, {name}, true, error);
  if (!record) {
    // A claim that already exists leaves unusable false: this name is taken, which says nothing
    // against the folder.
    unusable = error != std::errc::file_exists;
    return nullptr;
  }
  return std::unique_ptr<TempFileHold>(new TempFileHold(in, name, std::move(record)));
}

TempFileHold::~TempFileHold() {
  {
    Claims& claims = ProcessClaims();
    const std::lock_guard<std::mutex> lock(claims.mutex);
    const auto mine = folder_id_ ? claims.byName.find({*folder_id_, name_}) : claims.byName.end();
    if (mine != claims.byName.end() && mine->second == this) claims.byName.erase(mine);
    // The identity leaves the registry before the record leaves the folder: the system may give a
    // freed inode to a new file, which would otherwise pass for a claim of this process.
    if (id_) claims.own.erase(*id_);
  }
  record_->Remove();
}

bool TempFileHold::Records(const std::string& entryName) const { return IsUnder(entryName, name_); }

// Appends one group of three fields, the unit in which ClearAbandonedClaim reads them back. The
// name is not checked here, so a caller must first make sure that it lies under the claim.
bool TempFileHold::NoteIdentity(const std::string& entryName, const EntryIdentity& id) {
  return record_->Append({entryName, std::to_string(id.device), std::to_string(id.inode)}, false);
}

bool TempFileHold::Note(const fs::path& entry) {
  const std::string entryName = entry.filename().string();
  const std::optional<EntryIdentity> id = IdentityOf(entry);
  return id && Records(entryName) && NoteIdentity(entryName, *id);
}

void NoteComingEntries(const fs::path& folder, const std::vector<std::pair<std::string, EntryIdentity>>& entries) {
  Claims& claims = ProcessClaims();
  const std::lock_guard<std::mutex> lock(claims.mutex);
  if (claims.byName.empty()) return;
  const std::optional<EntryIdentity> in = IdentityOf(folder.empty() ? fs::path(".") : folder);
  if (!in) return;
  for (const auto& [name, id] : entries) {
    // The claimed names an entry is under: the whole name, and each part of
    // it before a full stop.
    for (std::size_t end = name.find('.');; end = name.find('.', end + 1)) {
      // For "a.b.c" the keys tried are "a", "a.b" and "a.b.c"; in the last round end is npos, and
      // substr gives the whole name.
      const auto claim = claims.byName.find({*in, name.substr(0, end)});
      if (claim != claims.byName.end()) claim->second->NoteIdentity(name, id);
      if (end == std::string::npos) break;
    }
  }
}

bool IsOwnClaim(const EntryIdentity& id) {
  Claims& claims = ProcessClaims();
  const std::lock_guard<std::mutex> lock(claims.mutex);
  return claims.own.count(id) != 0;
}

bool IsUnderClaimOf(const std::string& entry, const std::string& claimName) {
  if (!IsClaimName(claimName)) return false;
  // sizeof counts the closing NUL, which makes up for the leading full stop: ".x~plxclaim" has 11
  // characters, and 11 - 10 leaves the one of "x".
  return IsUnder(entry, claimName.substr(1, claimName.size() - sizeof kClaimSuffix));
}

bool IsClaimName(const std::string& name) {
  const std::size_t suffix = sizeof kClaimSuffix - 1;
  return name.size() > suffix + 1 && name[0] == '.' &&
         name.compare(name.size() - suffix, suffix, kClaimSuffix) == 0;
}

void ClearAbandonedClaim(const fs::path& folder, const std::string& claimName) {
  const fs::path path = folder / claimName;
  FoundRecord found(path, kClaimKind, 1);
  const auto leftAlone = [&path](const std::wstring& why) {
    Log(LOG_WARNING, FormatText(L"Left alone: %s is no claim of a run of this user's in this folder: %s.", Text(path),
                                why));
  };
  if (found.GetState() == FoundRecord::State::kRefused) leftAlone(found.Why());
  if (found.GetState() != FoundRecord::State::kAbandoned) return;
  const std::vector<std::string>& fields = found.Fields();
  const std::string& name = fields[0];
  // The record must name the file it lies in, so one copied or renamed to another claim name
  // removes nothing.
  if (ClaimName(name) != claimName) return leftAlone(L"its name and its content name two names");
  // The entries it made, each with its identity; the last cut short by a
  // write that never ended is not there.
  struct Made {
    std::string name;
    EntryIdentity id;
  };
  // Groups are collected first and removed later, so that one bad group leaves all the entries in
  // place.
  std::vector<Made> made;
  // Field 0 is the name, and groups of three follow. With six fields the loop takes fields 1 to 3
  // and stops at k = 4, since 4 + 2 is not below 6.
  for (std::size_t k = 1; k + 2 < fields.size(); k += 3) {
    // A number beyond 64 bits makes the claim garbage, named like any.
    std::uint64_t device = 0, inode = 0;
    if (!IsPlainName(fields[k]) || !IsUnder(fields[k], name) || !ParseRecordNumber(fields[k + 1], device) ||
        !ParseRecordNumber(fields[k + 2], inode))
      return leftAlone(FormatText(L"it names %s, which is no entry of its name", WidenString(fields[k])));
    made.push_back({fields[k], {static_cast<dev_t>(device), static_cast<ino_t>(inode)}});
  }
  for (const Made& entry : made) {
    // A name that has since passed to another entry fails this test, and that entry stays.
    if (!IsEntry(folder / entry.name, entry.id)) continue;
    std::error_code ec;
    fs::remove_all(folder / entry.name, ec);
    if (!ec) Log(LOG_INFO, FormatText(L"Removed %s, left by a run that was cut short.", Text(folder / entry.name)));
  }
  // The record goes last: a process killed during the removals above leaves it in the folder, to
  // be cleared again.
  found.Remove();
  Log(LOG_INFO, FormatText(L"Removed %s, left by a run that was cut short.", Text(path)));
}

long long TempFileNumber(std::string_view name, std::string_view prefix, std::string_view suffix) {
  if (name.compare(0, prefix.size(), prefix) != 0) return -1;
  std::size_t end = prefix.size();
  unsigned long long number = 0;  // wraps harmlessly past 18 digits, which are refused
  for (; end < name.size() && std::isdigit(static_cast<unsigned char>(name[end])); ++end)
    number = number * 10 + static_cast<unsigned long long>(name[end] - '0');
  const std::size_t digits = end - prefix.size();
  if (digits == 0 || digits > 18 || name.compare(end, suffix.size(), suffix) != 0) return -1;
  const std::size_t rest = end + suffix.size();
  // With prefix "~pid_tmp" and suffix "v", "~pid_tmp12v.asc" gives 12, while "~pid_tmp12vx" is
  // refused here. Eighteen digits at most fit a long long.
  if (rest < name.size() && name[rest] != '.') return -1;
  return static_cast<long long>(number);
}

}  // namespace plx
