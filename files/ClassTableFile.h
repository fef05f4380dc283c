#pragma once
// Reading and writing of the class table files shared by the square (*.ksq)
// and linear (*.kln) value stores, and the storing step both stores share.

#include <string>
#include <vector>

#include "files/CTable_Import.h"
#include "model/ITable_ClassDescriptors.h"
#include "files/IValidatorDBL64.h"

namespace plx {

// Reads the file into the import: comment and empty lines are skipped, the
// first remaining line must begin with the signature, every later line is a
// class list or a data row. False, with the reason logged, when the file
// cannot be read or lacks the signature. A file without any significant line
// passes here and fails the import's check.
bool ReadClassTableFile(const std::wstring& path, const std::wstring& signature, CTable_Import* import);

// Reads the file as ReadClassTableFile does and checks it against the
// import's descriptors as a square or a linear table. False when either
// fails: the reasons logged (which name no file) are followed by a line that
// names the table file, "The class table file %s was not loaded.".
bool ReadAndCheckClassTableFile(const std::wstring& path, const std::wstring& signature, bool square,
                                CTable_Import* import);

// Writes a class table file: the signature, the comment lines, both class
// lists of the descriptors' classes by ascending class value, then the data
// rows that `rows` makes from those classes. False, with the reason logged,
// when the file cannot be written.
bool WriteClassTableFile(const std::wstring& path, bool square, const ITable_ClassDescriptors* descriptors,
                         const std::vector<std::wstring>& rows);

// The classes a table file lists: the descriptors by ascending class value.
std::vector<std::shared_ptr<IClassDescriptor>> ClassTableFileClasses(const ITable_ClassDescriptors* descriptors);

// The common last step of both stores' Set: a value the validator refuses is
// logged with the validator's message and leaves the cell as it was (false);
// an accepted one tells the change tracker whether it differs from the cell (a
// NaN on either side counts as a change) and replaces it (true).
bool StoreTableValue(const IValidatorDBL64& validator, double value, double* cell);

}  // namespace plx
