#pragma once
// The record of a FileSetTransaction in its folder, and what the next save in
// the folder does with one whose save was cut short.
//
//   .~plx<n>~journal   a RecordFile of kind "plx-file-set 2": the save's base
//                      and number, then, once it commits, its plan
//                      (FileSetPlan); "done" once every step is done and on
//                      disk, or "undo" once it gave the plan up.

#include <filesystem>
#include <map>
#include <string>

namespace plx {

extern const char kRecordKind[];
extern const char kUndoMark[];
extern const char kDoneMark[];

std::string RecordName(const std::string& number);
// The number of a record's name; empty for any other name.
std::string NumberOfRecordName(const std::string& name);
// Whether `name` has a form only earlier versions gave their records
// ("<base>.~plx_move"), which named files by their names alone. (Their
// ".~plx<n>~journal" has this version's form, and is told apart by what it
// holds.)
bool IsEarlierRecordName(const std::string& name);

// Looks at the record `name` of `folder` while the caller holds the folder's
// lock. One of this user's, made here, that no process holds, is finished
// (or, when a step cannot be done, undone), moving only the entries whose
// identity it holds; then the fresh entries named under its number that
// this user made and the record go, each named in the log. Anything else is left alone; a
// record nobody holds that is not this user's own, made here and of the
// forms a save makes (another user's, a link, a copy, garbage, a step naming
// another folder) is named in the log. The names that a save left unfinished
// holds (another user's, or one whose undo could not be done) go into
// `unfinished`, with the record's path.
void ClearAbandonedRecord(const std::filesystem::path& folder, const std::string& name,
                          std::map<std::string, std::filesystem::path>& unfinished);

}  // namespace plx
