#pragma once
// The record of a FileSetTransaction in its folder, and what the next save in
// the folder does with one whose save was cut short.
//
//   .~plx<n>~journal   a sealed RecordFile of kind "plx-file-set 3": the
//                      save's base and number and the identity of the folder
//                      it was made in; then, as the save makes and writes its
//                      fresh entries, "E", rest and the full identity
//                      (EntryIdentity: device, inode, size, modification and
//                      change times) of each: once as it is made, and again
//                      once the save has written it; "N", rest and name of
//                      each file the save is about to write into its fresh
//                      folder of that rest, before it makes it, and "I",
//                      rest, name and full identity of it once written; then,
//                      once it commits, its plan (FileSetPlan, each step with
//                      the full identity of the entry it moves); "done" once
//                      every step is done and on disk, or "undo" once it gave
//                      the plan up; "kept" when a later save finished it but
//                      had to keep something (below).
//
// What a save killed outright leaves, and what the next save removes of it:
//   - its plan is finished or undone from the record, moving an entry only
//     while it is exactly as the plan recorded it (FileSetPlan): a file
//     written over in place, or made anew in the inode a removed one freed,
//     is never moved under a name of the set;
//   - its fresh names are the program's own, made for itself: whatever is
//     under a fresh name the record names now goes (a file the save was
//     killed writing, or one written over since), as a fresh folder does
//     with everything the save made in it (the names the record gives for
//     it, and names of the save's fresh form that a raster library gave its
//     files there). A file the user put into a fresh folder stays, with the
//     folder; a file the user made under another name of the fresh form
//     ("<base>.~plx<n>.notes.txt") is no entry the save made: named in the
//     log ("Left alone: ..."), never touched;
//   - an earlier file the plan set aside to drop goes while it is not written
//     since; one written since, and an earlier file changed since that could
//     not go back under its name, are a person's files: kept;
//   - its record goes last, when nothing was kept. Otherwise it stays, marked
//     "kept", and every later save in the folder clears again what it names
//     (what is gone, or back to as recorded, goes with it) and names in the
//     log ("Kept <path>: ...") what it still has to keep, until nothing is
//     left and the record goes too.
// A record proves itself made here by the folder's identity, not by its own (a
// hard link into another folder, as a backup made with links holds, shares
// the record's identity); one found elsewhere, not whole, or naming anything
// but plain names of its folder (a name holding "/", ".", "..", an empty
// name) acts nowhere, named in the log.
//
// Earlier versions recorded fresh entries as "F", rest, device and inode, and
// the steps of their plans by device and inode alone. Such a record's fresh
// names are cleared as this version's are; but a plan by device and inode
// proves no entry unchanged, so a record holding one is left alone, named in
// the log. Records of versions before that (which named what they made by
// name alone) are left alone.

#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "core/EntryIdentity.h"
#include "core/FileSetPlan.h"

namespace plx {

extern const char kRecordKind[];
extern const char kUndoMark[];
extern const char kDoneMark[];

// The maker's fields of the record of the save of `base` and `number` in the
// folder of identity `folder`.
std::vector<std::string> RecordMakerFields(const std::string& base, const std::string& number,
                                           const EntryIdentity& folder);
// The fields that record the fresh entry of `rest` with the full identity
// `id`.
std::vector<std::string> FreshFields(const std::string& rest, const EntryIdentity& id);
// The fields that record the entry `name` the save wrote in its fresh folder
// of `rest`, with the full identity `id`.
std::vector<std::string> InsideFields(const std::string& rest, const std::string& name, const EntryIdentity& id);
// The fields that record the name of an entry the save is about to write in
// its fresh folder of `rest`.
std::vector<std::string> ComingFields(const std::string& rest, const std::string& name);

// What a record holds after its maker's fields.
struct RecordContent {
  // rest, identity; a rest may come more than once (made, then written)
  std::vector<std::pair<std::string, EntryIdentity>> fresh;
  std::vector<std::tuple<std::string, std::string, EntryIdentity>> inside;  // rest, name, identity
  std::vector<PlanStep> steps;
  bool planned = false;  // a whole plan
  bool undo = false;
  bool done = false;
  bool kept = false;  // finished or undone; the record stays for what was kept
};
// False when the fields are not of the forms a save writes; `badName`, when
// given, gets a name that is no plain name of the folder, when that is why.
bool ParseRecordContent(const std::vector<std::string>& fields, RecordContent& content,
                        std::string* badName = nullptr);

std::string RecordName(const std::string& number);
// The number of a record's name; empty for any other name.
std::string NumberOfRecordName(const std::string& name);
// Whether `name` has a form only earlier versions gave their records
// ("<base>.~plx_move"), which named files by their names alone. (Their
// ".~plx<n>~journal" has this version's form, and is told apart by what it
// holds.)
bool IsEarlierRecordName(const std::string& name);

// Looks at the record `name` of `folder` while the caller holds the folder's
// lock. One of this user's, made in this very folder (its identity), whole,
// that no process holds, is finished (or, when a step cannot be done,
// undone), moving only the entries exactly as it recorded them (one without a
// plan whose recorded fresh entries have all left their fresh names, one at
// least into its set's name, belongs to a save cut short after its one
// rename: it is done); then what it left goes as said above, and the record,
// each named in the log; what is kept is named, and the record stays for the
// next save. Anything else is left alone; a record nobody
// holds that is not this user's own, made here, whole and of the forms a
// save makes (another user's, a link, a copy, a hard link in another folder,
// one cut or changed, an earlier version's, garbage, a step naming another
// folder) is named in the log, and so is every other entry carrying the
// save's fresh names. The names that a save left unfinished holds (another
// user's, or one whose undo could not be done) go into `unfinished`, with
// the record's path.
void ClearAbandonedRecord(const std::filesystem::path& folder, const std::string& name,
                          std::map<std::string, std::filesystem::path>& unfinished);

}  // namespace plx
