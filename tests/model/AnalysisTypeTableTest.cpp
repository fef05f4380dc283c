// The table of analysis types against the hand-written record: every type
// has its name, the options of its levels, its output and its summary, in
// type order, and no number outside 1 to 9 is a type.

#include <iterator>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "core/PlxConstants.h"
#include "model/AnalysisTypeTable.h"
#include "model/IOptions.h"
#include "model/PlxIds.h"
#include "support/AnalysisTypeRecord.h"

namespace {

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// The option's name, or "" for the mark of a level the type never reports.
std::wstring OptionName(std::int32_t id) {
  if (id == plx::option::UNAVAILABLE_LEVEL_STATS) return L"";
  static const auto options = plx::CreateOptions();
  return options->NameById(id);
}

}  // namespace

TEST(AnalysisTypeTable, EveryTypeIsAsRecorded) {
  ASSERT_EQ(plx::AnalysisTypesEnd() - plx::AnalysisTypesBegin(),
            static_cast<std::ptrdiff_t>(std::size(plxtest::kAnalysisTypeRecords)));
  const plx::AnalysisTypeEntry* entry = plx::AnalysisTypesBegin();
  for (const plxtest::AnalysisTypeRecord& r : plxtest::kAnalysisTypeRecords) {
    SCOPED_TRACE(Narrow(r.name));
    EXPECT_EQ(plx::FindAnalysisType(r.type), entry);  // in type order
    EXPECT_EQ(entry->type, r.type);
    EXPECT_EQ(std::wstring(entry->name), r.name);
    for (std::int32_t level = plx::LEVEL_CELL; level <= plx::LEVEL_LANDSCAPE; ++level) {
      const std::wstring expected = r.options[level - plx::LEVEL_CELL];
      EXPECT_EQ(OptionName(plx::LevelOption(*entry, level)), expected) << "level " << level;
      EXPECT_EQ(plx::HasLevel(*entry, level), !expected.empty()) << "level " << level;
    }
    EXPECT_EQ(entry->output, r.output);
    EXPECT_EQ(plx::ComputesKernelMetrics(*entry), r.output == plx::AnalysisOutput::kKernelGrids);
    EXPECT_EQ(std::wstring(entry->summary), r.summary);
    ++entry;
  }
}

TEST(AnalysisTypeTable, NoOtherNumberIsAType) {
  for (std::int32_t type : {0, -1, 10, 11, 1000}) EXPECT_EQ(plx::FindAnalysisType(type), nullptr) << type;
}
