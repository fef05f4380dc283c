#include "core/FileSetPlan.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <map>
#include <optional>

#include "core/FilePath.h"
#include "core/RecordFile.h"
#include "core/Format.h"
#include "core/TextUtil.h"

namespace plx {

namespace fs = std::filesystem;

const char kPlanEnd[] = "end";

namespace {
// A step by the entry's full identity (EntryIdentity); "M" and "D" of
// earlier versions gave device and inode alone.
const char kMoveStateMark[] = "MS";
const char kDropStateMark[] = "DS";
}  // namespace

namespace {

const char kMark[] = ".~plx";
// The numbers of the saves of one folder.
constexpr int kMaxNumber = 1000;
constexpr int kMaxKept = 1000;

enum class Form { kTarget, kKept, kFresh, kAside };

struct Reading {
  Form form;
  std::string rest;
};

bool IsRest(const std::string& rest) { return rest.empty() || rest[0] == '.'; }

// Every way `name` is a name of the set of `base` and `number`.
std::vector<Reading> Readings(const std::string& name, const std::string& base, const std::string& number) {
  std::vector<Reading> readings;
  if (!IsPlainName(name) || name.compare(0, base.size(), base) != 0) return readings;
  const std::string after = name.substr(base.size());
  const std::string mark = kMark + number;
  if (after.compare(0, mark.size(), mark) == 0) {
    const std::string rest = after.substr(mark.size());
    if (!rest.empty() && rest[0] == '~') {
      if (IsRest(rest.substr(1))) readings.push_back({Form::kAside, rest.substr(1)});
    } else if (IsRest(rest)) {
      readings.push_back({Form::kFresh, rest});
    }
    if (!readings.empty()) return readings;
  }
  if (IsRest(after)) readings.push_back({Form::kTarget, after});
  const std::size_t bk = after.rfind("_bk");
  if (bk != std::string::npos) {
    const std::string digits = after.substr(bk + 3);
    if (!digits.empty() && digits.size() <= 4 && digits[0] != '0' &&
        digits.find_first_not_of("0123456789") == std::string::npos && std::stoi(digits) <= kMaxKept &&
        IsRest(after.substr(0, bk)))
      readings.push_back({Form::kKept, after.substr(0, bk)});
  }
  return readings;
}

bool Allowed(Form from, Form to, bool drop) {
  if (drop) return from == Form::kTarget && to == Form::kAside;
  switch (from) {
    case Form::kFresh:
      return to == Form::kTarget;
    case Form::kTarget:
      return to == Form::kKept || to == Form::kAside;
    case Form::kAside:
      return to == Form::kKept || to == Form::kTarget;
    case Form::kKept:
      return to == Form::kTarget || to == Form::kAside;
  }
  return false;
}

bool StepOfSet(const PlanStep& step, const std::string& base, const std::string& number) {
  for (const Reading& from : Readings(step.from, base, number))
    for (const Reading& to : Readings(step.to, base, number))
      if (from.rest == to.rest && Allowed(from.form, to.form, step.drop)) return true;
  return false;
}


// The steps of each entry, in plan order, by the entry's identity.
struct Chains {
  explicit Chains(const std::vector<PlanStep>& steps) {
    for (std::size_t k = 0; k < steps.size(); ++k) {
      const auto key = std::make_pair(steps[k].id.device, steps[k].id.inode);
      index.push_back(byEntry[key].size());
      byEntry[key].push_back(k);
    }
  }
  // Where the entry of step k is now: i when under the `from` of the i-th
  // step of its chain, the chain's length when under the last `to`; -1 when
  // under none of its names as the plan recorded it. Under the chain's first
  // name it must be unchanged since the plan was made (nothing has moved it
  // yet); under a name a step gave it, not written since (the rename set its
  // change time). A file written over in place, or made anew in the inode a
  // removed one freed, is under none.
  long Position(const FolderHandle& folder, const std::vector<PlanStep>& steps, std::size_t k) const {
    const std::vector<std::size_t>& chain = byEntry.at(std::make_pair(steps[k].id.device, steps[k].id.inode));
    const EntryIdentity& id = steps[k].id;
    for (std::size_t i = chain.size(); i > 0; --i) {
      const std::optional<EntryIdentity> found = folder.IdentityOf(steps[chain[i - 1]].to);
      if (found && id.IsUnwritten(*found)) return static_cast<long>(i);
    }
    const std::optional<EntryIdentity> found = folder.IdentityOf(steps[chain[0]].from);
    return found && id.IsUnchanged(*found) ? 0 : -1;
  }
  std::map<std::pair<dev_t, ino_t>, std::vector<std::size_t>> byEntry;
  std::vector<std::size_t> index;  // each step's place in its chain
};

// Whether `name` is a fresh entry's of the save whose names start `freshBase`
// ("<base>.~plx<n>"; not one of another number that starts alike).
bool IsFresh(const std::string& name, const std::string& freshBase) {
  if (name.compare(0, freshBase.size(), freshBase) != 0) return false;
  if (name.size() == freshBase.size()) return true;
  const char next = name[freshBase.size()];
  return next != '~' && !std::isdigit(static_cast<unsigned char>(next));
}

}  // namespace

std::string FreshName(const std::string& base, const std::string& number, const std::string& rest) {
  return base + kMark + number + rest;
}

std::string AsideName(const std::string& base, const std::string& number, const std::string& rest) {
  return base + kMark + number + "~" + rest;
}

std::string KeptName(const std::string& base, const std::string& rest, int n) {
  return base + rest + "_bk" + std::to_string(n);
}

bool IsSaveNumber(const std::string& number) {
  return !number.empty() && number.size() <= 4 && number[0] != '0' &&
         number.find_first_not_of("0123456789") == std::string::npos && std::stoi(number) <= kMaxNumber;
}

bool IsPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos && name.size() <= 255;
}

std::wstring CheckBase(const std::string& base, const std::string& number) {
  if (base.find('/') != std::string::npos || base == "." || base == "..")
    return FormatText(L"its base %s is no name of its folder", WidenString(base));
  if (!IsSaveNumber(number)) return L"it names no save of this version of the program";
  return std::wstring();
}

std::wstring CheckPlan(const std::vector<PlanStep>& steps, const std::string& base, const std::string& number) {
  const std::wstring why = CheckBase(base, number);
  if (!why.empty()) return why;
  if (steps.empty()) return L"its plan holds no step";
  if (std::any_of(steps.begin(), steps.end(), [](const PlanStep& step) { return !step.id.full; }))
    return L"it is of an earlier version of the program, whose plan names the files it moves by device and inode "
           L"alone, which proves none of them unchanged";
  std::map<std::pair<dev_t, ino_t>, const PlanStep*> last;
  for (const PlanStep& step : steps) {
    if (!StepOfSet(step, base, number))
      return FormatText(L"it moves %s to %s, which are not names of the set %s in its folder",
                        WidenString(step.from), WidenString(step.to), WidenString(base));
    const auto key = std::make_pair(step.id.device, step.id.inode);
    const auto before = last.find(key);
    if (before != last.end() && before->second->to != step.from)
      return FormatText(L"it moves one entry from %s, where no step put it", WidenString(step.from));
    last[key] = &step;
  }
  return std::wstring();
}

std::vector<std::string> PlanFields(const std::vector<PlanStep>& steps) {
  std::vector<std::string> fields;
  for (const PlanStep& step : steps) {
    fields.push_back(step.drop ? kDropStateMark : kMoveStateMark);
    fields.push_back(step.from);
    fields.push_back(step.to);
    fields.push_back(std::to_string(step.id.device));
    fields.push_back(std::to_string(step.id.inode));
    fields.push_back(std::to_string(step.id.size));
    fields.push_back(std::to_string(step.id.modified));
    fields.push_back(std::to_string(step.id.changed));
  }
  fields.push_back(kPlanEnd);
  return fields;
}

bool ParsePlan(const std::vector<std::string>& fields, std::size_t& at, std::vector<PlanStep>& steps) {
  steps.clear();
  while (at < fields.size() && fields[at] != kPlanEnd) {
    const std::string& mark = fields[at];
    const bool full = mark == kMoveStateMark || mark == kDropStateMark;
    const std::size_t count = full ? 8 : 5;
    if ((!full && mark != "M" && mark != "D") || at + count > fields.size()) return false;
    PlanStep step;
    std::uint64_t device = 0, inode = 0;
    if (!ParseRecordNumber(fields[at + 3], device) || !ParseRecordNumber(fields[at + 4], inode)) return false;
    step.drop = mark == "D" || mark == kDropStateMark;
    step.from = fields[at + 1];
    step.to = fields[at + 2];
    step.id = {static_cast<dev_t>(device), static_cast<ino_t>(inode)};
    if (full && (!ParseRecordNumber(fields[at + 5], step.id.size) || !ParseSignedNumber(fields[at + 6], step.id.modified) ||
                 !ParseSignedNumber(fields[at + 7], step.id.changed)))
      return false;
    step.id.full = full;
    steps.push_back(step);
    at += count;
  }
  if (at >= fields.size() || fields[at] != kPlanEnd || steps.empty()) return false;
  ++at;
  return true;
}

bool ParseSignedNumber(const std::string& text, std::int64_t& value) {
  const bool negative = !text.empty() && text[0] == '-';
  std::uint64_t magnitude = 0;
  if (!ParseRecordNumber(negative ? text.substr(1) : text, magnitude) ||
      magnitude > static_cast<std::uint64_t>(INT64_MAX))
    return false;
  value = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
  return true;
}

bool CarryForward(const FolderHandle& folder, const std::vector<PlanStep>& steps, const std::string& freshBase,
                  std::size_t& failed, std::error_code& error) {
  const Chains chains(steps);
  error.clear();
  for (std::size_t k = 0; k < steps.size(); ++k) {
    const long at = chains.Position(folder, steps, k);
    const long i = static_cast<long>(chains.index[k]);
    if (at > i) continue;
    failed = k;
    if (at < 0) {
      // An earlier entry gone meanwhile leaves nothing to move; without a
      // fresh one the new set would not be whole.
      if (!IsFresh(steps[k].from, freshBase)) continue;
      error = std::make_error_code(std::errc::no_such_file_or_directory);
      return false;
    }
    if (at == i && folder.RenameNoReplace(steps[k].from, steps[k].to, error)) continue;
    // Moved by a program that does not take turns between the look and the
    // rename: where it went decides, as above.
    const long now = at == i && error == std::errc::no_such_file_or_directory ? chains.Position(folder, steps, k) : at;
    if (now > i || (now < 0 && !IsFresh(steps[k].from, freshBase))) {
      error.clear();
      continue;
    }
    if (!error) error = std::make_error_code(std::errc::no_such_file_or_directory);
    return false;
  }
  return true;
}

bool CarryBack(const FolderHandle& folder, const std::vector<PlanStep>& steps, std::string& failed) {
  const Chains chains(steps);
  for (std::size_t k = steps.size(); k > 0; --k) {
    const std::size_t s = k - 1;
    if (chains.Position(folder, steps, s) != static_cast<long>(chains.index[s]) + 1) continue;
    std::error_code error;
    if (!folder.RenameNoReplace(steps[s].to, steps[s].from, error)) {
      failed = steps[s].from;
      return false;
    }
  }
  return true;
}

}  // namespace plx
