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
//                      once the save has written it; "I", rest, name and full
//                      identity of each file the save wrote into its fresh
//                      folder of that rest, once written; then, once it
//                      commits, its plan (FileSetPlan); "done" once every step
//                      is done and on disk, or "undo" once it gave the plan
//                      up.
//
// What a save killed outright leaves, and what the next save removes of it:
//   - a fresh file goes while the file under its fresh name is unchanged since
//     the save recorded it (one its plan moved: not written since). A file
//     the save was killed writing (recorded as made, not yet as written), one
//     written over in place since, or one made later under the name (in the
//     inode the removed one freed, too) is not: it stays, named in the log
//     ("Kept <path>: ...", or "Left alone: ..." for a name the save never
//     recorded);
//   - a fresh folder goes only once it holds nothing but the files the save
//     recorded writing in it, each unchanged: anything else in it (a file the
//     user put there, one the save had not recorded when it was killed) stays,
//     with the folder, named in the log;
//   - its plan is finished or undone from the record; its record goes last.
// A record proves itself made here by the folder's identity, not by its own (a
// hard link into another folder, as a backup made with links holds, shares
// the record's identity); one found elsewhere, not whole, or naming anything
// but plain names of its folder (a name holding "/", ".", "..", an empty
// name) acts nowhere, named in the log.
//
// Earlier versions recorded fresh entries as "F", rest, device and inode:
// such a record is still carried out (its plan moves entries by device and
// inode, as it did), but device and inode alone do not prove an entry
// unchanged, so none of the fresh entries it names is removed: each is kept
// and named in the log. Records of versions before that (which named what
// they made by name alone) are left alone.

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

// What a record holds after its maker's fields.
struct RecordContent {
  // rest, identity; a rest may come more than once (made, then written)
  std::vector<std::pair<std::string, EntryIdentity>> fresh;
  std::vector<std::tuple<std::string, std::string, EntryIdentity>> inside;  // rest, name, identity
  std::vector<PlanStep> steps;
  bool planned = false;  // a whole plan
  bool undo = false;
  bool done = false;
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
// undone), moving only the entries whose identity it holds (one without a
// plan whose recorded fresh entries have all left their fresh names, one at
// least into its set's name, belongs to a save cut short after its one
// rename: it is done); then the fresh
// entries it recorded go, each while it is under its fresh name, and the
// record, each named in the log. Anything else is left alone; a record nobody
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
