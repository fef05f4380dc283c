#include "model/SettingFile.h"

#include <cmath>
#include <cstddef>
#include <vector>

#include "core/Format.h"
#include "core/OutputFolder.h"
#include "core/TableLines.h"

namespace plx {

namespace {

// What the check, the pickers and the listing say of each kind of table.
// The signature is what the first line that is neither empty nor a comment
// begins with (the class descriptor table's is its whole header).
struct TableKind {
  SettingFile kind;
  const wchar_t* text;
  const wchar_t* signature;
  const wchar_t* wildcard;
};

constexpr TableKind kTableKinds[] = {
    {SettingFile::kSquareTable, L"a square class table (KSQ_TABLE, *.ksq)", L"KSQ_TABLE",
     L"Patchlens data tables (*.ksq)|*.ksq|All files (*.*)|*.*"},
    {SettingFile::kLinearTable, L"a linear class table (KLN_TABLE, *.kln)", L"KLN_TABLE",
     L"Patchlens data tables (*.kln)|*.kln|All files (*.*)|*.*"},
    {SettingFile::kPointTable, L"a point table (KPT_TABLE, *.kpt)", L"KPT_TABLE",
     L"Patchlens point table files (*.kpt)|*.kpt|All Files (*.*)|*.*"},
    {SettingFile::kClassDescriptors, L"a class descriptor table (header ID, Name, Enabled, IsBackground; *.kcd)",
     L"ID, Name, Enabled, IsBackground", L"Patchlens class descriptor tables (*.kcd)|*.kcd|All files (*.*)|*.*"},
};

const TableKind* FindTableKind(SettingFile kind) {
  for (const TableKind& table : kTableKinds)
    if (table.kind == kind) return &table;
  return nullptr;
}

bool IsTable(SettingFile kind) { return FindTableKind(kind) != nullptr; }

bool IsClassList(const std::wstring& line) {
  return StartsWithNoCase(line, L"CLASS_LIST_LITERAL") || StartsWithNoCase(line, L"CLASS_LIST_NUMERIC");
}

// The first value of the data rows that the rule refuses, and its line;
// nothing found: line 0.
struct RefusedValue {
  double value = 0;
  std::size_t line = 0;
};

// The rows the class table readers take the values from: every data row of a
// square table, the first of a linear one. A point table's rows are points,
// a class descriptor table's classes, which their own readers judge.
RefusedValue FirstRefusedValue(const std::vector<std::wstring>& lines, SettingFile kind, const SettingRule* values) {
  RefusedValue refused;
  if (kind == SettingFile::kPointTable || kind == SettingFile::kClassDescriptors) return refused;
  bool signatureSeen = false;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (IsSkippedTableLine(lines[k])) continue;
    if (!signatureSeen) {
      signatureSeen = true;
      continue;
    }
    if (IsClassList(lines[k])) continue;
    for (const double v : ParseTableDataRow(lines[k])) {
      if (std::isfinite(v) && (!values || Accepts(*values, v))) continue;
      refused.value = v;
      refused.line = k + 1;
      return refused;
    }
    if (kind == SettingFile::kLinearTable) break;
  }
  return refused;
}

// Empty when the result files can be written under the base; else why not.
std::wstring ResultBaseRefusal(const std::wstring& text) {
  const std::wstring base = ResolveOutputBase(text);
  const std::wstring folder = OutputFolderOf(base);
  const std::wstring why = WhyFolderCannotBeWritten(folder);
  if (why.empty()) return why;
  return FormatText(L"The results cannot be saved under the base file name %s: the folder '%s' %s.", base, folder,
                    why);
}

}  // namespace

std::wstring FileKindText(SettingFile kind) {
  if (kind == SettingFile::kGridLine)
    return L"a raster: the path of a grid that describes itself (GeoTIFF, Imagine, ...), or a line of a "
           L"batch file (path, cell size, background, rows, columns, band, nodata, format)";
  if (kind == SettingFile::kResultBase)
    return L"the base path of the result files (BASE.patch, BASE.class, BASE.land, BASE.adj, BASE.sample for the "
           L"sampled types, the patch-ID grids' folder BASE.pid), in a folder that takes new files; a relative one "
           L"is taken from the model file's folder";
  const TableKind* table = FindTableKind(kind);
  return table ? table->text : L"";
}

std::wstring FileSignature(SettingFile kind) {
  const TableKind* table = FindTableKind(kind);
  return table ? table->signature : L"";
}

std::wstring FileWildcard(SettingFile kind) {
  const TableKind* table = FindTableKind(kind);
  return table ? table->wildcard : L"";
}

const SettingRule* TableValueRule(std::int32_t textId) {
  const SettingDeclaration* setting = FindSetting(textId);
  return setting && setting->rule ? setting->rule->tableValues : nullptr;
}

std::wstring TableFileRefusal(const std::wstring& title, SettingFile kind, const SettingRule* values,
                             const std::wstring& path) {
  if (path.empty() || !IsTable(kind)) return std::wstring();
  const std::wstring signature = FileSignature(kind);
  std::vector<std::wstring> lines;
  // A class table's first line begins with its signature; a point table's
  // is nothing else, a class descriptor table's is the header, as their
  // readers take them.
  const bool whole = kind == SettingFile::kPointTable;
  const bool header = kind == SettingFile::kClassDescriptors;
  const auto signed_ = [&signature, whole, header](const std::wstring& line) {
    if (header) return IsClassDescriptorHeader(line);
    return whole ? line == signature : line.compare(0, signature.size(), signature) == 0;
  };
  if (!ReadTableTextLines(path, &lines, signed_))
    return FormatText(L"%s names no file that can be read: %s", title, path);
  std::wstring first;
  for (const std::wstring& line : lines)
    if (!IsSkippedTableLine(line)) {
      first = line;
      break;
    }
  if (!signed_(first)) {
    const wchar_t* const text =
        whole || header
            ? L"%s must name %s; %s is not one: its first line that is no comment is not %s."
            : L"%s must name %s; %s is not one: its first line that is no comment does not begin with %s.";
    return FormatText(text, title, FileKindText(kind), path, signature);
  }
  const RefusedValue refused = FirstRefusedValue(lines, kind, values);
  if (refused.line == 0) return std::wstring();
  return FormatText(L"%s holds %s on line %d of %s: each of its values must be %s.", title, Shown(refused.value),
                    refused.line, path, values ? RangeText(*values) : std::wstring(L"finite numbers"));
}

std::wstring SettingFileRefusal(const SettingDeclaration& setting, const std::wstring& path) {
  if (!setting.rule || path.empty()) return std::wstring();
  if (setting.rule->file == SettingFile::kResultBase) return ResultBaseRefusal(path);
  return TableFileRefusal(SettingTitle(setting), setting.rule->file, setting.rule->tableValues, path);
}

}  // namespace plx
