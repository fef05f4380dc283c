#pragma once
// One reading of a square or linear class table file: collects the file's
// class list and data rows, matches the listed classes against the class
// descriptors of the current dataset, checks that the rows fit the list and
// then hands the values back by class index. Used once and discarded.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/IClassDescriptor.h"
#include "model/ITable_ClassDescriptors.h"
#include "model/SettingDeclaration.h"

namespace plx {

// What the values of a class table file must be. Every table takes finite
// numbers only: a NaN or an infinity would turn the metrics that read it into
// N/A or nonsense. Most tables ask more of their values, as the declaration
// of the setting that names the table says (TableValueRule,
// model/SettingFile): a contrast weight, a similarity or a source probability
// from 0 to 1, an edge depth of 0 or more. A file with a value outside is not
// loaded: 50 meant as 50 % would weigh a class fifty times over.
struct ClassTableValues {
  const wchar_t* table = L"Class table";  // names the table in the messages
  const SettingRule* rule = nullptr;      // null: every finite number
};

class CTable_Import {
 public:
  // A null table gives an import that matches no class.
  explicit CTable_Import(const ITable_ClassDescriptors* descriptors);

  // Removes every occurrence of the keyword (any case), every "(" and ")", and
  // turns every "," into a blank.
  static std::wstring StripClassListLine(const std::wstring& line, const std::wstring& keyword);

  // Only the first class list that yields entries counts; later ones are ignored.
  bool AddLiteralClassList(const std::wstring& line);
  // False when a class list was already taken.
  bool AddNumericClassList(const std::wstring& line);
  // `lineNumber` (1 for the file's first line) names the row in messages.
  bool AddDataRow(const std::wstring& line, std::size_t lineNumber = 0);

  // Check the collected file against the descriptors; on failure the reasons
  // are written to the log.
  bool CheckSquare();
  bool CheckLinear();

  // After a passed check: whether the values the import hands out (every row
  // of a square file, the first row of a linear one) keep the rule. False
  // when a value is no finite number or one the rule refuses: the first such
  // value is logged (level 2) with the file, its row and column among the
  // data, its line and the rule.
  bool CheckValues(const std::wstring& path, const ClassTableValues& values) const;

  // The file's value for the class pair, or `current` when the file does not
  // hold the pair (or the check has not passed).
  double GetSquareValue(std::int32_t i, std::int32_t j, double current) const;
  double GetLinearValue(std::int32_t i, double current) const;

  // The class indexes that the file lists and that received a position: the
  // classes that a passed import gives values to.
  std::vector<std::int32_t> GetListedIndexes() const;

 private:
  bool Check(bool square);

  bool valid_ = false;
  bool square_ = true;  // the kind of the last check
  std::vector<std::wstring> literal_names_;
  std::vector<std::int32_t> numeric_ids_;
  std::vector<std::int32_t> matched_indexes_;
  std::map<std::int32_t, std::int32_t> positions_;
  std::vector<std::shared_ptr<IClassDescriptor>> descriptors_;
  std::vector<std::vector<double>> rows_;
  std::vector<std::size_t> row_lines_;  // the file line of each row
};

}  // namespace plx
