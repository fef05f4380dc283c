#pragma once
// The files that text settings name, judged as their declaration says
// before a run reads them: the class tables of the kernel metrics and the
// point table of user points. A file of another kind (a linear table given
// as the resistance table) or holding values its rule refuses (source
// probabilities written in percent) is refused naming the setting as the
// page does, the file and the rule, by the consistency check, by the pickers
// that choose such a file and by the engine that reads it, rather than
// failing at the run in the words of the table reader.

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

// The refusal of the table file `path` named by the setting: empty when the
// setting names no table file, or when the path names a file that can be
// read, whose first line that is neither empty nor a comment begins with the
// kind's signature and whose values (those the table's reader takes: every
// data row of a square table, the first of a linear one) are finite and keep
// the rule's table values. Otherwise the one line that says why, naming the
// setting (SettingTitle), the path and what the rule asks for. An empty path
// is not judged here (the rule's `required` is).
std::wstring SettingFileRefusal(const SettingDeclaration& setting, const std::wstring& path);

}  // namespace plx
