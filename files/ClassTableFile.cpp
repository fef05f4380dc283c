/*
 * Holds what the linear and the square store share: storing one checked value, and reading and
 * writing class table files. Reading feeds the lines to a CTable_Import, which
 * ReadAndCheckClassTableFile then has checked as square or linear. Writing puts the signature
 * first, then the notes, both class lists and the finished rows. ClassTableFileClasses gives the
 * class order that the lists and the rows have to share.
 */
#include "files/ClassTableFile.h"

#include "core/Format.h"
#include "core/IChangeTracker.h"
#include "core/ILog.h"
#include "core/PlxConstants.h"
#include "files/CTable_Import.h"
#include "files/TableText.h"

namespace plx {

bool StoreTableValue(const IValidatorDBL64& validator, double value, double* cell) {
  if (!validator.Check(value)) {
    const wchar_t* message = validator.GetMessage();
    LogError(message ? message : L"");
    return false;
  }
  // The comparison has to come before the assignment, which would make both sides equal. The
  // tracker hears of every accepted value, with false when nothing changed; a NaN counts as a
  // change.
  if (auto tracker = GetChangeTracker()) tracker->NotifyChanged(!(value == *cell));
  *cell = value;
  return true;
}

bool ReadAndCheckClassTableFile(const std::wstring& path, const std::wstring& signature, bool square,
                                CTable_Import* import) {
  // The check runs only after a successful read, so a half-read import is never judged.
  if (ReadClassTableFile(path, signature, import) && (square ? import->CheckSquare() : import->CheckLinear()))
    return true;
  LogError(FormatText(L"The class table file %s was not loaded.", path));
  return false;
}

bool ReadClassTableFile(const std::wstring& path, const std::wstring& signature, CTable_Import* import) {
  std::vector<std::wstring> lines;
  auto hasSignature = [&signature](const std::wstring& line) {
    // A case-sensitive prefix test: text after the signature on the same line is accepted.
    return line.compare(0, signature.size(), signature) == 0;
  };
  if (!ReadTableTextLines(path, &lines, hasSignature)) {
    LogError(L"Cannot open table file");
    return false;
  }
  bool signatureSeen = false;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::wstring& line = lines[k];
    if (IsSkippedTableLine(line)) continue;
    // The first line that is not skipped must carry the signature; class lists and data are
    // recognised only after it.
    if (!signatureSeen) {
      if (!hasSignature(line)) {
        LogError(L"Table files require signature.");
        return false;
      }
      signatureSeen = true;
    } else if (StartsWithNoCase(line, L"CLASS_LIST_LITERAL")) {
      import->AddLiteralClassList(line);
    } else if (StartsWithNoCase(line, L"CLASS_LIST_NUMERIC")) {
      import->AddNumericClassList(line);
    } else {
      import->AddDataRow(line, k + 1);
    }
  }
  return true;
}

std::vector<std::shared_ptr<IClassDescriptor>> ClassTableFileClasses(const ITable_ClassDescriptors* descriptors) {
  // A null table gives no classes, so a file written without descriptors has empty class lists.
  return descriptors ? descriptors->GetSortedById() : std::vector<std::shared_ptr<IClassDescriptor>>();
}

bool WriteClassTableFile(const std::wstring& path, bool square, const ITable_ClassDescriptors* descriptors,
                         const std::vector<std::wstring>& rows) {
  // The signature must stay the first entry, because ReadClassTableFile refuses a file with other
  // content ahead of it.
  std::vector<std::wstring> lines = {
      square ? L"KSQ_TABLE" : L"KLN_TABLE",
      L"# comment lines start with # and are allowed anywhere in the table",
      L"# literal class names cannot contain spaces",
      square ? L"# the order of rows and column is the one specified in the CLASS_LIST_???????"
             : L"# the order of values is the one specified in the CLASS_LIST_???????",
      L"# two types of class lists are allowed CLASS_LIST_LITERAL() and CLASS_LIST_NUMERIC(), but only the first "
      L"one encountered is considered",
      L"# class names or ids will be compared with the class descriptors in the model and only the matches will be "
      L"imported",
  };
  std::wstring literal, numeric;
  bool first = true;
  // Names and ids are collected in one pass, so both lists have the same order, and the caller's
  // rows must follow it too.
  for (const auto& d : ClassTableFileClasses(descriptors)) {
    if (!first) {
      literal += L", ";
      numeric += L", ";
    }
    first = false;
    literal += d->GetName();
    numeric += FormatText(L"%d", d->GetId());
  }
  // The literal list comes first, so on reading back it is the one that counts as long as it has
  // entries; the numeric list then goes unused.
  lines.push_back(L"CLASS_LIST_LITERAL(" + literal + L")");
  lines.push_back(L"CLASS_LIST_NUMERIC(" + numeric + L")");
  lines.insert(lines.end(), rows.begin(), rows.end());
  if (!WriteTableTextLines(path, lines)) {
    LogError(FormatText(L"Cannot open file : %s", path));
    return false;
  }
  return true;
}

}  // namespace plx
