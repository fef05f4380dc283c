#pragma once
// Reading the text of the class table files (*.ksq, *.kln), the class
// descriptor files (*.kcd) and the point tables (*.kpt): lines are read as
// UTF-8 (bytes that are not UTF-8 count as single-byte Latin-1 characters),
// split at LF and trimmed, so CR LF and LF files read alike. Here, below the
// model, so that the consistency check judges a table file by the same
// reading as the table's reader (files/ writes them, files/TableText.h).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace plx {

// A blank of the table files: blank, tab, CR, LF, vertical tab or form feed.
// Fixed rather than taken from the locale, so that a file reads alike in the
// graphical program (which runs in the user's locale) and everywhere else.
bool IsTableSpace(wchar_t c);

// Removes table blanks (IsTableSpace) from both ends.
std::wstring TrimTableText(const std::wstring& text);

// Reads every line of the file, trimmed, after a leading UTF-8 byte order
// mark; false when the file cannot be read, the path holds a NUL (it would
// name another file) or names no regular file (a folder, a pipe, a device).
// When `acceptFirst` is given and refuses the first line that is neither
// empty nor a comment, reading stops after that line: a file that is no table
// is not read further.
bool ReadTableTextLines(const std::wstring& path, std::vector<std::wstring>* lines,
                        const std::function<bool(const std::wstring&)>& acceptFirst = {});

// An empty line or a "#" comment line: skipped by every table reader.
bool IsSkippedTableLine(const std::wstring& trimmedLine);

// True when the text begins with the prefix, ASCII letters compared without
// regard to case.
bool StartsWithNoCase(const std::wstring& text, const std::wstring& prefix);

// The fields of a class descriptor line: split at ",", each trimmed, the
// empty ones dropped (two commas in a row separate as one, a comma at either
// end adds no field).
std::vector<std::wstring> SplitTableFields(const std::wstring& line);

// Whether the line is the header of a class descriptor table: the four
// fields ID, Name, Enabled and IsBackground, in this order, in any case.
bool IsClassDescriptorHeader(const std::wstring& line);

// The numbers of a data row: numbers separated by commas, blanks allowed
// around both; reading stops where no further comma and number follow.
std::vector<double> ParseTableDataRow(const std::wstring& line);

// Reads an optionally signed decimal integer at the start of the text. Returns
// the number of characters used (0 when there is no integer or it lies outside
// the 32-bit range) and stores the value.
std::size_t ParseLeadingInt32(const std::wstring& text, std::int32_t* value);
// The same for the integer that starts at text[from].
std::size_t ParseLeadingInt32(const std::wstring& text, std::size_t from, std::int32_t* value);

}  // namespace plx
