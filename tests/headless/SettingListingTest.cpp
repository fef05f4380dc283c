// plx_headless_run --settings: what each analysis type reads, listed from
// the settings' declarations (model/SettingDeclaration), which the check and
// the engines judge by. The listing of every type is read back and held
// against the declarations, setting by setting; a setting that a run of the
// type reads without a rule that asks for something fails here, whatever the
// listing says of it. -h is --help.

#include <sys/wait.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/TextUtil.h"
#include "model/AnalysisTypeTable.h"
#include "model/SettingDeclaration.h"

namespace {

struct Listed {
  std::string head;  // "  NAME (ID): label"
  std::string rule, byDefault, read;
};

struct Listing {
  int status = -1;
  std::string title;
  std::vector<Listed> settings;
  std::string text;
};

// The driver's standard output for the arguments, and its exit status.
Listing RunListing(const std::string& args) {
  Listing listing;
  const std::string command = std::string(PLX_HEADLESS_RUN) + " " + args + " 2>/dev/null";
  FILE* out = ::popen(command.c_str(), "r");
  if (!out) return listing;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, out)) listing.text += buffer;
  const int status = ::pclose(out);
  listing.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::istringstream lines(listing.text);
  std::string line;
  std::getline(lines, listing.title);
  const auto field = [](const std::string& line, const std::string& key) {
    const std::string prefix = "      " + key + ": ";
    return line.rfind(prefix, 0) == 0 ? line.substr(prefix.size()) : "<" + line + ">";
  };
  while (std::getline(lines, line)) {
    Listed s;
    s.head = line;
    if (std::getline(lines, line)) s.rule = field(line, "rule");
    if (std::getline(lines, line)) s.byDefault = field(line, "default");
    if (std::getline(lines, line)) s.read = field(line, "read");
    listing.settings.push_back(s);
  }
  return listing;
}

TEST(SettingListing, EveryTypeListsWhatItReadsWithTheDeclaredRules) {
  for (const plx::AnalysisTypeEntry* entry = plx::AnalysisTypesBegin(); entry != plx::AnalysisTypesEnd(); ++entry) {
    SCOPED_TRACE(NarrowString(entry->name));
    const Listing listing = RunListing("--settings " + std::to_string(entry->type));
    ASSERT_EQ(listing.status, 0);
    EXPECT_EQ(listing.title, "Analysis type " + std::to_string(entry->type) + " (" + NarrowString(entry->name) +
                                 NarrowString(entry->summary) + ") reads, as --set NAME=VALUE gives them:");
    const std::vector<const plx::SettingDeclaration*> reads = plx::SettingsOfType(entry->type);
    ASSERT_EQ(listing.settings.size(), reads.size()) << listing.text;
    for (std::size_t i = 0; i < reads.size(); ++i) {
      const plx::SettingDeclaration& d = *reads[i];
      SCOPED_TRACE(NarrowString(d.name));
      // A setting a run reads is judged by a rule that asks for something.
      ASSERT_NE(d.rule, nullptr) << "a run reads it by no rule";
      EXPECT_NE(plx::RuleText(d), L"any value");
      const std::string label = d.label ? ": " + NarrowString(d.label) : "";
      EXPECT_EQ(listing.settings[i].head,
                "  " + NarrowString(d.name) + " (" + std::to_string(d.id) + ")" + label);
      EXPECT_EQ(listing.settings[i].rule, NarrowString(plx::RuleText(d)));
      EXPECT_EQ(listing.settings[i].byDefault, NarrowString(plx::DefaultText(d)));
      EXPECT_EQ(listing.settings[i].read, NarrowString(plx::WhenText(d)));
    }
  }
}

// Every setting a run reads through the run's settings (its binding) is
// listed for some type; one bound and listed for none would be read with no
// rule the listing shows.
TEST(SettingListing, EverySettingARunReadsIsListedForSomeType) {
  const Listing listing = RunListing("--settings");
  ASSERT_EQ(listing.status, 0);
  for (const plx::SettingDeclaration* d = plx::SettingsBegin(); d != plx::SettingsEnd(); ++d) {
    if (!d->bind) continue;
    const std::string head = "  " + NarrowString(d->name) + " (" + std::to_string(d->id) + ")";
    EXPECT_NE(listing.text.find("\n" + head), std::string::npos) << NarrowString(d->name);
  }
}

// A few of the rules as a user reads them, written out: the listing says
// what the check refuses.
TEST(SettingListing, RulesReadAsTheCheckJudges) {
  const Listing listing = RunListing("--settings 8");
  ASSERT_EQ(listing.status, 0);
  const auto find = [&listing](const std::string& name) {
    for (const Listed& s : listing.settings)
      if (s.head.rfind("  " + name + " (", 0) == 0) return s;
    ADD_FAILURE() << name << " not listed";
    return Listed();
  };
  const Listed share = find("clBGND_PART_EDGE_VAL");
  EXPECT_EQ(share.head, "  clBGND_PART_EDGE_VAL (30000): The background / boundary edge proportion");
  EXPECT_EQ(share.rule, "a number from 0 to 100");
  EXPECT_EQ(share.byDefault, "0");
  EXPECT_EQ(share.read, "always");
  const Listed intensity = find("UNIPOINTS_INTENSITY_TYPE");
  EXPECT_EQ(intensity.rule,
            "1 or 2; 1 a percentage of the landscape (UNIPOINTS_PERCENTAGE), 2 a distance between sample cells "
            "(UNIPOINTS_CELL_DISTANCE)");
  EXPECT_EQ(intensity.read, "while Conductance (xCONDUCTANCE) is selected");
  const Listed probabilities = find("XCELL_CONNECTEDNESS_PROBABILITY_TABLE");
  EXPECT_EQ(probabilities.rule,
            "a linear class table (KLN_TABLE, *.kln); each value a number from 0 to 1; must be given");
  EXPECT_EQ(probabilities.read,
            "while xUSE_SOURCE_PROBABILITY_TABLE is 1 and Conductance (xCONDUCTANCE) is selected");
  EXPECT_EQ(find("UNIPOINTS_KERNEL_TYPE").byDefault, "0");
}

// Every file a run of the whole landscape reads is listed with the rule of
// its kind and values, and so are the fixed edge depth and the outputs.
TEST(SettingListing, TheFilesAndOutputsOfAWholeLandscapeRunAreListedWithTheirRules) {
  const Listing listing = RunListing("--settings 1");
  ASSERT_EQ(listing.status, 0);
  const auto find = [&listing](const std::string& name) {
    for (const Listed& s : listing.settings)
      if (s.head.rfind("  " + name + " (", 0) == 0) return s;
    ADD_FAILURE() << name << " not listed";
    return Listed();
  };
  const struct {
    const char* name;
    const char* head;
    const char* rule;
    const char* read;
  } files[] = {
      {"pclTABLE_PATH_EDGE_DEPTH", "  pclTABLE_PATH_EDGE_DEPTH (60001): The edge depth table",
       "a square class table (KSQ_TABLE, *.ksq); each value a number of 0 or more; must be given",
       "while pclEDGE_DEPTH_FIXED_USE is 0 and a selected metric measures core areas"},
      {"pclTABLE_PATH_EDGE_CONTRAST", "  pclTABLE_PATH_EDGE_CONTRAST (60002): The edge contrast table",
       "a square class table (KSQ_TABLE, *.ksq); each value a number from 0 to 1; must be given",
       "while a selected metric weighs edges by their contrast (CWED, TECI, ECON, xKCWEDI)"},
      {"pclTABLE_PATH_SIMILARITY", "  pclTABLE_PATH_SIMILARITY (60003): The similarity table",
       "a square class table (KSQ_TABLE, *.ksq); each value a number from 0 to 1; must be given",
       "while a selected metric weighs neighbours by their similarity (SIMI, xKSIMI)"},
      {"pclTABLE_PATH_CLASS_DESCRIPTORS", "  pclTABLE_PATH_CLASS_DESCRIPTORS (60005): The class descriptors table",
       "a class descriptor table (header ID, Name, Enabled, IsBackground; *.kcd)", "always"},
      {"pclEDGE_DEPTH_FIXED_USE", "  pclEDGE_DEPTH_FIXED_USE (50009): Use fixed depth",
       "0 or 1; 1 the fixed edge depth (pclEDGE_DEPTH_FIXED_VAL) for every pair of classes, 0 the edge depth table "
       "(pclTABLE_PATH_EDGE_DEPTH)",
       "while a selected metric measures core areas"},
      {"pclEDGE_DEPTH_FIXED_VAL", "  pclEDGE_DEPTH_FIXED_VAL (30005): The fixed edge depth", "a number of 0 or more",
       "while pclEDGE_DEPTH_FIXED_USE is 1 and a selected metric measures core areas"},
      {"GENERATE_PATCH_ID_FILE", "  GENERATE_PATCH_ID_FILE (50018): Generate patch ID file",
       "0 or 1; 1 each map's patch ID grid is written: with the result files when they are saved automatically "
       "(AUTO_SAVE_RESULTS), else beside the map",
       "always"},
      {"AUTO_SAVE_RESULTS", "  AUTO_SAVE_RESULTS (50017): Automatically save results",
       "0 or 1; 1 the result files are written under the result base path (OUTPUT_FOLDER_PATH) when the run ends",
       "always"},
      {"OUTPUT_FOLDER_PATH", "  OUTPUT_FOLDER_PATH (60006): The result base path",
       "the base path of the result files (BASE.patch, BASE.class, BASE.land, BASE.adj, BASE.sample for the sampled "
       "types, the patch-ID grids' folder BASE.pid), in a folder that takes new files; a relative one is taken from "
       "the model file's folder; must be given",
       "while AUTO_SAVE_RESULTS is 1"},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    const Listed listed = find(f.name);
    EXPECT_EQ(listed.head, f.head);
    EXPECT_EQ(listed.rule, f.rule);
    EXPECT_EQ(listed.read, f.read);
  }
  // Codes and counts are whole numbers, and a kernel reaches one cell.
  const Listing random = RunListing("--settings 6");
  ASSERT_EQ(random.status, 0);
  EXPECT_NE(random.text.find("      rule: a whole number of 1 or more\n"), std::string::npos) << random.text;
  const Listing kernel = RunListing("--settings 8");
  EXPECT_NE(kernel.text.find("      rule: a number above 0; metres, one cell of the map at least\n"),
            std::string::npos)
      << kernel.text;
}

TEST(SettingListing, HelpAndItsShortFormPrintTheUsage) {
  const Listing help = RunListing("--help");
  const Listing h = RunListing("-h");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(h.status, 0);
  EXPECT_EQ(help.text, h.text);
  EXPECT_NE(help.text.find("plx_headless_run --settings [TYPE]"), std::string::npos);
  EXPECT_EQ(RunListing("--settings 10").status, 1);
}

}  // namespace
