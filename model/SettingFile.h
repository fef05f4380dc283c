#pragma once
// The files that text settings name, judged as their declaration says
// before a run reads them: the class property tables (edge depth, edge
// contrast, similarity, resistance, source probability), the class
// descriptor table, the point table of user points, and the base path the
// result files are saved under. A file of another kind (a linear table given
// as the edge contrast table) or holding values its rule refuses (contrast
// weights or source probabilities written in percent, negative edge depths)
// is refused naming the setting as the page does, the file, the line and the
// rule, by the consistency check, by the pickers that choose such a file and
// by the table's reader, rather than failing at the run in the words of the
// table reader or giving numbers a hundred times too large.

#include <cstdint>
#include <string>

#include "model/SettingDeclaration.h"

namespace plx {

// The kind as the rules say it ("a square class table (KSQ_TABLE, *.ksq)");
// empty for kNone.
std::wstring FileKindText(SettingFile kind);

// The text the first significant line of a table file of the kind begins
// with ("KSQ_TABLE"); empty for a kind that is no table.
std::wstring FileSignature(SettingFile kind);

// The file dialog's wildcard for the kind, the table files first, then every
// file; empty for a kind that is no table.
std::wstring FileWildcard(SettingFile kind);

// The refusal of the file `path` named by the setting: empty when the
// setting names no table file, or when the path names a file that can be
// read, whose first line that is neither empty nor a comment begins with the
// kind's signature (is the header of a class descriptor table) and whose
// values (those the table's reader takes: every data row of a square table,
// the first of a linear one) are finite and keep the rule's table values.
// Otherwise the one line that says why, naming the setting (SettingTitle),
// the path, the line and what the rule asks for. The result base is judged
// by its folder, which must take new files ("The results cannot be saved
// under the base file name ..."). An empty path is not judged here (the
// rule's `required` is).
std::wstring SettingFileRefusal(const SettingDeclaration& setting, const std::wstring& path);

// The same judgement of a table file of `kind` whose values keep `values`
// (null: any finite number), the refusal naming it as `title` says (a table
// that no setting names, such as the class descriptor table a layer of a
// model file names itself). Empty for an empty path or a kind of no table.
std::wstring TableFileRefusal(const std::wstring& title, SettingFile kind, const SettingRule* values,
                              const std::wstring& path);

// The rule every value of the table that the text setting `textId` names
// keeps, as its declaration says; null for a table of any finite values.
// The table readers of files/ judge a file by it.
const SettingRule* TableValueRule(std::int32_t textId);

}  // namespace plx
