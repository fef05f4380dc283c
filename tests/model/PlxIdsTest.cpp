// The named ids of model/PlxIds.h against the catalogue and the parameter
// tables: every metric, option, numeric and text of the model has its name in
// the header with its id, and the header names nothing else. The header's
// text is read as written, so a name that drifts from its table fails here
// whether or not any code uses it yet.

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "core/TextUtil.h"
#include "model/INumerics.h"
#include "model/IOptions.h"
#include "model/IStrings.h"
#include "model/MetricCatalogue.h"
#include "model/PlxIds.h"

namespace {

using NameToId = std::map<std::string, std::int32_t>;

// The definitions of each namespace of the header: name to id. A definition
// by another name of the same namespace takes that name's id.
std::map<std::string, NameToId> ReadHeader() {
  std::ifstream in(std::string(PLX_TEST_SOURCE_DIR) + "/../model/PlxIds.h");
  std::stringstream text;
  text << in.rdbuf();
  const std::regex opening(R"(^namespace (\w+) \{$)");
  const std::regex number(R"(^constexpr std::int32_t (\w+) = (\d+);$)");
  const std::regex alias(R"(^constexpr std::int32_t (\w+) = (\w+);$)");
  std::map<std::string, NameToId> spaces;
  std::string current;
  std::smatch m;
  for (std::string line; std::getline(text, line);) {
    if (std::regex_match(line, m, opening)) {
      current = m[1];
    } else if (std::regex_match(line, m, number)) {
      EXPECT_EQ(spaces[current].count(m[1]), 0u) << "defined twice: " << m[1];
      spaces[current][m[1]] = std::stoi(m[2]);
    } else if (std::regex_match(line, m, alias)) {
      EXPECT_EQ(spaces[current].count(m[2]), 1u) << m[1] << " names an undefined " << m[2];
      spaces[current][m[1]] = spaces[current][m[2]];
    }
  }
  return spaces;
}

template <typename Set>
NameToId TableNames(Set& set) {
  NameToId names;
  for (std::int32_t id : set.GetIds()) names[NarrowString(set.NameById(id))] = id;
  return names;
}

// Every name of the table with its id in the header, and no other name there.
void ExpectSameNames(const NameToId& header, const NameToId& table, const char* kind) {
  for (const auto& [name, id] : table) {
    const auto found = header.find(name);
    if (found == header.end())
      ADD_FAILURE() << kind << " " << name << " (" << id << ") has no name in the header";
    else
      EXPECT_EQ(found->second, id) << kind << " " << name;
  }
  for (const auto& entry : header)
    if (!table.count(entry.first)) ADD_FAILURE() << kind << " " << entry.first << " names nothing of the model";
}

TEST(PlxIds, EveryCatalogueMetricHasItsInternalNameAndId) {
  NameToId catalogue;
  for (const plx::MetricCatalogueRow& row : plx::GetMetricCatalogue())
    catalogue[NarrowString(plx::MetricLevelPrefix(row.level) + row.acronym)] = 10000 + row.index;
  ASSERT_EQ(catalogue.size(), 313u);
  ExpectSameNames(ReadHeader()["metric"], catalogue, "metric");
}

TEST(PlxIds, EveryOptionNumericAndTextHasItsTableNameAndId) {
  const std::map<std::string, NameToId> header = ReadHeader();
  ExpectSameNames(header.at("option"), TableNames(*plx::CreateOptions()), "option");
  ExpectSameNames(header.at("text"), TableNames(*plx::CreateStrings()), "text");

  // The numeric table registers the threshold distance twice under one id;
  // the header names the second registration apart, with the same id.
  NameToId numerics = TableNames(*plx::CreateNumerics());
  numerics["clTHRESHOLD_DISTANCE_SECOND_ENTRY"] = numerics.at("clTHRESHOLD_DISTANCE");
  ExpectSameNames(header.at("numeric"), numerics, "numeric");
  EXPECT_EQ(header.size(), 4u);
}

// The compiled names are the ones read from the text (a few of each kind, as
// the code uses them).
TEST(PlxIds, CompiledNamesAddressTheirParameters) {
  const std::map<std::string, NameToId> header = ReadHeader();
  const struct {
    const char* space;
    const char* name;
    std::int32_t id;
  } kCases[] = {
      {"metric", "pAREA", plx::metric::pAREA},
      {"metric", "cPLAND", plx::metric::cPLAND},
      {"metric", "lSHDI", plx::metric::lSHDI},
      {"metric", "xTRAVERSABILITY", plx::metric::xTRAVERSABILITY},
      {"option", "AUTO_SAVE_RESULTS", plx::option::AUTO_SAVE_RESULTS},
      {"numeric", "NEIGHBORHOOD_RULE", plx::numeric::NEIGHBORHOOD_RULE},
      {"numeric", "clTHRESHOLD_DISTANCE_SECOND_ENTRY", plx::numeric::clTHRESHOLD_DISTANCE_SECOND_ENTRY},
      {"text", "OUTPUT_FOLDER_PATH", plx::text::OUTPUT_FOLDER_PATH},
  };
  for (const auto& c : kCases) EXPECT_EQ(header.at(c.space).at(c.name), c.id) << c.name;
}

}  // namespace
