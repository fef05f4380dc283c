#pragma once
// Text conventions shared by the class table files (*.ksq, *.kln) and the class
// descriptor files (*.kcd): they are read as core/TableLines.h says and
// written as UTF-8 with CR LF line ends.

#include <string>
#include <vector>

#include "core/TableLines.h"

namespace plx {

// Writes the lines, each followed by CR LF, replacing an existing file. The
// text is built completely before any file is touched, and an existing file
// changes only when the whole new text is written (WriteAtomicTextFile);
// false, with the old file intact, when the file cannot be written.
bool WriteTableTextLines(const std::wstring& path, const std::vector<std::wstring>& lines);

// A table value in general notation with 6 significant digits ("0.123457",
// "1.23457e+06", "1e-05"); NaN and infinities as "nan", "inf" and "-inf".
std::wstring FormatTableNumber(double value);

}  // namespace plx
