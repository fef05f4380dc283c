#pragma once
// The plan of a FileSetTransaction: the moves that take one set of entries of
// a folder out of its names and another in, and how they are carried out or
// undone, by the save that made them or, after it died, by the next save in
// the folder from its record.
//
// Every name a plan may touch is one of four of its base and one rest
// (".patch", ".hdr", ".bil.aux.xml", or nothing):
//   <base><rest>             the name of the set's entry
//   <base><rest>_bk<n>       where an earlier entry is kept
//   <base>.~plx<n><rest>     a fresh entry the save made (n: the save's number)
//   <base>.~plx<n>~<rest>    where an entry waits while the names change
// A step moves one entry between two such names of one rest and carries the
// entry's identity (EntryIdentity). An entry is moved only while the one
// under the name has it, and never onto a name that is taken. A record whose
// steps name anything else is never carried out.

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "core/EntryIdentity.h"
#include "core/FolderHandle.h"

namespace plx {

struct PlanStep {
  bool drop = false;  // the entry goes once every step is done
  std::string from;
  std::string to;
  EntryIdentity id;
};

// The names of the set of `base` for `rest`.
std::string FreshName(const std::string& base, const std::string& number, const std::string& rest);
std::string AsideName(const std::string& base, const std::string& number, const std::string& rest);
std::string KeptName(const std::string& base, const std::string& rest, int n);

// Whether `number` has the form of a save's number (1 to 1000, as text).
bool IsSaveNumber(const std::string& number);
// Whether `name` is a plain name of an entry of a folder: no folder part, not
// "." or "..", not empty.
bool IsPlainName(const std::string& name);

// Empty when `base` and `number` can name a save's entries of a folder;
// otherwise what is wrong, for the log.
std::wstring CheckBase(const std::string& base, const std::string& number);

// Empty when every step moves an entry between two names of the set of
// `base` and `number` as a save moves them, one identity through the steps of
// one entry, each step with the entry's full identity (an earlier version's
// plan, by device and inode alone, proves no entry unchanged and is refused);
// otherwise what is wrong, for the log.
std::wstring CheckPlan(const std::vector<PlanStep>& steps, const std::string& base, const std::string& number);

// The steps as fields of a record ("MS" or "DS", from, to, and the full
// identity: device, inode, size, modification and change times), and
// back: the steps from `fields[at]` up to "end", with `at` left after it.
// False when the fields end before "end" (a plan cut short) or hold no steps.
std::vector<std::string> PlanFields(const std::vector<PlanStep>& steps);
bool ParsePlan(const std::vector<std::string>& fields, std::size_t& at, std::vector<PlanStep>& steps);
extern const char kPlanEnd[];
// A decimal number, "-" before it for one below 0 (a time before the epoch).
bool ParseSignedNumber(const std::string& text, std::int64_t& value);

// An entry is where a step put it only while it is exactly as the plan
// recorded it (under the first name of its moves unchanged since, under a
// later one not written since): a file written over in place, or made anew
// in the inode a removed one freed, is moved by no step, forward or back.
// Carries out, in order, every step whose entry is not yet past it; a step
// whose entry is under neither of its names moves nothing, unless it is a
// fresh entry's (named from `freshBase`, "<base>.~plx<n>"): the new set could
// not be whole, and that step fails. False at
// the first step that cannot be done, `failed` its index and `error` why
// (file_exists when the name it was to take is taken).
bool CarryForward(const FolderHandle& folder, const std::vector<PlanStep>& steps,
                  const std::string& freshBase, std::size_t& failed, std::error_code& error);

// Moves every entry a step moved back to the step's `from`, last step first.
// False when an entry cannot go back (its name taken meanwhile): `failed` is
// that name, and the steps before it stay done.
bool CarryBack(const FolderHandle& folder, const std::vector<PlanStep>& steps, std::string& failed);

}  // namespace plx
