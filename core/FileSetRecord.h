#pragma once
// The record of a FileSetTransaction in its folder, and what the next save in
// the folder does with one whose save was cut short.
//
//   .~plx<n>~journal   a sealed RecordFile of kind "plx-file-set 3": the
//                      save's base and number and the identity of the folder
//                      it was made in; then "F", rest, device and inode of
//                      each fresh entry as the save makes it; then, once it
//                      commits, its plan (FileSetPlan); "done" once every
//                      step is done and on disk, or "undo" once it gave the
//                      plan up.
// A fresh entry goes only while the entry under its fresh name is the one
// recorded: a file a user made later under a name of that form stays. A
// record proves itself made here by the folder's identity, not by its own (a
// hard link into another folder, as a backup made with links holds, shares
// the record's identity); one found elsewhere, or not whole, acts nowhere.
// Records of earlier versions (which named what they made by name alone)
// are left alone.

#include <filesystem>
#include <map>
#include <string>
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
// The fields that record the fresh entry of `rest` made with identity `id`.
std::vector<std::string> FreshFields(const std::string& rest, const EntryIdentity& id);

// What a record holds after its maker's fields.
struct RecordContent {
  std::vector<std::pair<std::string, EntryIdentity>> fresh;  // rest, identity
  std::vector<PlanStep> steps;
  bool planned = false;  // a whole plan
  bool undo = false;
  bool done = false;
};
// False when the fields are not of the forms a save writes.
bool ParseRecordContent(const std::vector<std::string>& fields, RecordContent& content);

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
