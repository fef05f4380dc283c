/*
 * Checks a table of 313 metrics against expectations written out by hand here. The helpers at the
 * top hold those expectations: which slots stay empty, which ids have aliases, and which metric
 * each entry depends on. Tests that need lookups build a fresh catalogue object with CreateMetrics
 * and compare its answers by id and by name, while others read the raw rows from
 * GetMetricCatalogue. Throughout, an id is 10000 plus the slot index. Adding, removing or moving a
 * metric means updating the helpers, the literal totals and the family lists together.
 */
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/CParameter_Metric.h"
#include "model/IMetrics.h"
#include "model/MetricCatalogue.h"

namespace {

// Ids in [first, last].
std::vector<int> IdRange(int first, int last) {
  // Both ends are included, so IdRange(10115, 10120) gives six ids. A first greater than last
  // gives an empty list.
  std::vector<int> ids;
  for (int id = first; id <= last; ++id) ids.push_back(id);
  return ids;
}

// Slots, meaning ids minus 10000, that must hold no metric. The two single slots and nine
// inclusive ranges add up to 70, which leaves 313 of the 383 slots from 0 to 382 filled.
std::set<int> EmptySlots() {
  std::set<int> slots = {0, 229};
  for (auto [first, last] : std::vector<std::pair<int, int>>{{34, 38},
                                                              {64, 73},
                                                              {89, 93},
                                                              {139, 144},
                                                              {180, 191},
                                                              {210, 215},
                                                              {271, 276},
                                                              {312, 323},
                                                              {342, 347}}) {
    // The upper bound is inclusive: {34, 38} adds five slots, so id 10033 is followed directly by
    // 10039.
    for (int slot = first; slot <= last; ++slot) slots.insert(slot);
  }
  return slots;
}

// Every alias name, by id.
const std::map<int, std::wstring> kAliases = {
    {10039, L"pSQUARE"},       {10040, L"pSQUARE_CSD"},   {10041, L"pSQUARE_CPS"},
    {10042, L"pSQUARE_LSD"},   {10043, L"pSQUARE_LPS"},

    {10110, L"cAREA_AMN"},     {10116, L"cGYRATE_AMN"},   {10122, L"cSHAPE_AMN"},
    {10128, L"cFRAC_AMN"},     {10133, L"cPARATIO_MN"},   {10134, L"cPARATIO_AMN"},
    {10135, L"cPARATIO_MD"},   {10136, L"cPARATIO_RA"},   {10137, L"cPARATIO_SD"},
    {10138, L"cPARATIO_CV"},   {10145, L"cSQUARE_MN"},    {10146, L"cSQUARE_AMN"},
    {10147, L"cSQUARE_MD"},    {10148, L"cSQUARE_RA"},    {10149, L"cSQUARE_SD"},
    {10150, L"cSQUARE_CV"},    {10152, L"cCONTIG_AMN"},   {10163, L"cCORE_AMN"},
    {10169, L"cDCORE_AMN"},    {10175, L"cCAI_AMN"},      {10193, L"cPROX_AMN"},
    {10198, L"cSIMILAR_MN"},   {10199, L"cSIMILAR_AMN"},  {10200, L"cSIMILAR_MD"},
    {10201, L"cSIMILAR_RA"},   {10202, L"cSIMILAR_SD"},   {10203, L"cSIMILAR_CV"},
    {10205, L"cENN_AMN"},      {10218, L"cEDGECON_MN"},   {10219, L"cEDGECON_AMN"},
    {10220, L"cEDGECON_MD"},   {10221, L"cEDGECON_RA"},   {10222, L"cEDGECON_SD"},
    {10223, L"cEDGECON_CV"},   {10227, L"cCONNECTANCE"},

    {10242, L"lAREA_AMN"},     {10248, L"lGYRATE_AMN"},   {10254, L"lSHAPE_AMN"},
    {10260, L"lFRAC_AMN"},     {10265, L"lPARATIO_MN"},   {10266, L"lPARATIO_AMN"},
    {10267, L"lPARATIO_MD"},   {10268, L"lPARATIO_RA"},   {10269, L"lPARATIO_SD"},
    {10270, L"lPARATIO_CV"},   {10277, L"lSQUARE_MN"},    {10278, L"lSQUARE_AMN"},
    {10279, L"lSQUARE_MD"},    {10280, L"lSQUARE_RA"},    {10281, L"lSQUARE_SD"},
    {10282, L"lSQUARE_CV"},    {10284, L"lCONTIG_AMN"},   {10295, L"lCORE_AMN"},
    {10301, L"lDCORE_AMN"},    {10307, L"lCAI_AMN"},      {10325, L"lPROX_AMN"},
    {10330, L"lSIMILAR_MN"},   {10331, L"lSIMILAR_AMN"},  {10332, L"lSIMILAR_MD"},
    {10333, L"lSIMILAR_RA"},   {10334, L"lSIMILAR_SD"},   {10335, L"lSIMILAR_CV"},
    {10337, L"lENN_AMN"},      {10350, L"lEDGECON_MN"},   {10351, L"lEDGECON_AMN"},
    {10352, L"lEDGECON_MD"},   {10353, L"lEDGECON_RA"},   {10354, L"lEDGECON_SD"},
    {10355, L"lEDGECON_CV"},   {10359, L"lCONNECTANCE"},
};

// Every prerequisite, by id: the patch metric each class or landscape metric
// is derived from.
std::map<int, int> Prerequisites() {
  // Maps a dependent metric's id to the id it depends on. A metric that is not a key must have no
  // prerequisite at all, because the test compares whole maps.
  std::map<int, int> prerequisites;
  auto add = [&](const std::vector<int>& ids, int prerequisite) {
    // Assignment overwrites, so an id listed in two calls would keep only the later prerequisite
    // and lower the total of 108 that the test asserts.
    for (int id : ids) prerequisites[id] = prerequisite;
  };
  // The keys 10054 and 10059 are themselves patch metrics, pNCORE and pCAI; the other two are cTCA
  // and lTCA.
  add({10054, 10059, 10158, 10290}, 10049);
  // Starts at 10160 because 10159, cCPLAND, has no prerequisite. The range runs from cNDCA to the
  // last cCAI statistic. The landscape range on the next line leaves out 10291 for the same
  // reason.
  add(IdRange(10160, 10179), 10049);
  add(IdRange(10292, 10311), 10049);
  add(IdRange(10115, 10120), 10014);
  add(IdRange(10247, 10252), 10014);
  add(IdRange(10192, 10197), 10074);
  add(IdRange(10324, 10329), 10074);
  add(IdRange(10198, 10203), 10079);
  add(IdRange(10330, 10335), 10079);
  add(IdRange(10204, 10209), 10084);
  add(IdRange(10336, 10341), 10084);
  // Covers cCWED and cTECI at 10216 and 10217 as well as the six cECON statistics from 10218 to
  // 10223.
  add(IdRange(10216, 10223), 10094);
  add(IdRange(10348, 10355), 10094);
  return prerequisites;
}

// Gives the letter that starts an internal name at the given level, so level 3 with acronym
// AREA_MN makes cAREA_MN.
std::wstring Prefix(int level) {
  switch (level) {
    case 1: return L"x";
    case 2: return L"p";
    case 3: return L"c";
    case 4: return L"l";
  }
  // An unknown level yields a prefix that matches none of the four real ones, so the name
  // comparison fails and the test reports the id.
  return L"?";
}

}  // namespace

// Walks the catalogue twice: once over slots 0 to 382 to find the gaps and count each level, and
// once over the listed ids to check where each level's block begins and ends.
TEST(MetricCatalogue, HoldsTheMetricsOfEachLevelInTheirSlots) {
  auto metrics = plx::CreateMetrics();
  const auto& ids = metrics->GetIds();
  // Asserted rather than expected because front and back are undefined on an empty list.
  ASSERT_EQ(ids.size(), 313u);
  EXPECT_EQ(ids.front(), 10001);
  EXPECT_EQ(ids.back(), 10382);
  // Strictly rising ids rule out duplicates, and together with the first and last values they keep
  // the whole list between 10001 and 10382.
  for (std::size_t i = 1; i < ids.size(); ++i) EXPECT_LT(ids[i - 1], ids[i]);

  std::map<int, int> perLevel;
  std::set<int> empty;
  for (int slot = 0; slot < 383; ++slot) {
    // An empty slot is expected to give a null entry rather than an error, which is how the gaps
    // are collected.
    auto entry = metrics->GetMetric(10000 + slot);
    if (!entry) {
      empty.insert(slot);
      continue;
    }
    ++perLevel[entry->GetLevel()];
  }
  // The four counts add up to 313, the same total as the id list.
  EXPECT_EQ(perLevel, (std::map<int, int>{{1, 6}, {2, 78}, {3, 111}, {4, 118}}));
  EXPECT_EQ(empty, EmptySlots());

  // The blocks of each level, with the three ids above the landscape block.
  for (int id : ids) {
    int expected = 0;
    // The order of these tests matters, since each upper bound relies on the earlier ones having
    // failed. Id 10374 passes all three bounds and is picked out by value, while 10377 to 10382
    // reach the final else.
    if (id <= 10098) expected = 2;
    else if (id <= 10232) expected = 3;
    else if (id <= 10373) expected = 4;
    else if (id == 10374 || id == 10376) expected = 3;
    else if (id == 10375) expected = 4;
    else expected = 1;
    EXPECT_EQ(metrics->GetMetric(id)->GetLevel(), expected) << id;
  }
}

TEST(MetricCatalogue, RowsCarryTheirLevelNameAcronymAndMeasureFlag) {
  struct Row {
    int id;
    int level;
    std::wstring name;
    std::wstring acronym;
    bool measure;
  };
  // A sample chosen largely at block ends and beside gaps, where a shifted row would show first.
  // For instance, 10138 and 10145 sit on either side of the empty slots 139 to 144.
  const std::vector<Row> rows = {
      {10001, 2, L"pLID", L"LID", false},
      {10002, 2, L"pPID", L"PID", false},
      {10003, 2, L"pTYPE", L"TYPE", false},
      {10004, 2, L"pAREA", L"AREA", true},
      {10033, 2, L"pFRAC_LPS", L"FRAC_LPS", true},
      {10039, 2, L"pCIRCLE", L"CIRCLE", true},
      {10063, 2, L"pCAI_LPS", L"CAI_LPS", true},
      {10074, 2, L"pPROX", L"PROX", true},
      {10098, 2, L"pECON_LPS", L"ECON_LPS", true},
      {10099, 3, L"cLID", L"LID", false},
      {10100, 3, L"cTYPE", L"TYPE", false},
      {10101, 3, L"cCA", L"CA", true},
      {10109, 3, L"cAREA_MN", L"AREA_MN", true},
      {10138, 3, L"cPARA_CV", L"PARA_CV", true},
      {10145, 3, L"cCIRCLE_MN", L"CIRCLE_MN", true},
      {10157, 3, L"cPAFRAC", L"PAFRAC", true},
      {10159, 3, L"cCPLAND", L"CPLAND", true},
      {10198, 3, L"cSIMI_MN", L"SIMI_MN", true},
      {10216, 3, L"cCWED", L"CWED", true},
      {10227, 3, L"cCONNECT", L"CONNECT", true},
      {10228, 3, L"cCOHESION", L"COHESION", true},
      {10230, 3, L"cDIVISION", L"DIVISION", true},
      {10232, 3, L"cSPLIT", L"SPLIT", true},
      {10233, 4, L"lLID", L"LID", false},
      {10234, 4, L"lTA", L"TA", true},
      {10240, 4, L"lLSI", L"LSI", true},
      {10241, 4, L"lAREA_MN", L"AREA_MN", true},
      {10277, 4, L"lCIRCLE_MN", L"CIRCLE_MN", true},
      {10289, 4, L"lPAFRAC", L"PAFRAC", true},
      {10355, 4, L"lECON_CV", L"ECON_CV", true},
      {10356, 4, L"lCONTAG", L"CONTAG", true},
      {10361, 4, L"lCONNECTEDNESS", L"CONNECTEDNESS", true},
      {10365, 4, L"lPR", L"PR", true},
      {10373, 4, L"lMSIEI", L"MSIEI", true},
      {10374, 3, L"cAI", L"AI", true},
      {10375, 4, L"lAI", L"AI", true},
      {10376, 3, L"cNLSI", L"NLSI", true},
      {10377, 1, L"xTRAVERSABILITY", L"TRAVERSABILITY", true},
      {10378, 1, L"xCONDUCTANCE", L"CONDUCTANCE", true},
      {10379, 1, L"xKSIMI", L"KSIMI", true},
      {10380, 1, L"xKDIVI", L"KDIVI", true},
      {10381, 1, L"xKEDI", L"KEDI", true},
      {10382, 1, L"xKCWEDI", L"KCWEDI", true},
  };
  auto metrics = plx::CreateMetrics();
  for (const Row& row : rows) {
    auto entry = metrics->GetMetric(row.id);
    // Stops the test here on a null entry, because the following checks dereference it.
    ASSERT_NE(entry, nullptr) << row.id;
    EXPECT_EQ(entry->GetIndex(), row.id - 10000);
    EXPECT_EQ(entry->GetLevel(), row.level) << row.id;
    EXPECT_EQ(entry->GetName(), row.name) << row.id;
    EXPECT_EQ(entry->GetAcronym(), row.acronym) << row.id;
    EXPECT_EQ(entry->IsMeasure(), row.measure) << row.id;
    EXPECT_EQ(metrics->NameById(row.id), row.name);
    // Together with the line above, this proves that id and name lookups are inverses of each
    // other for the row.
    EXPECT_EQ(metrics->IdByName(row.name), row.id);
    EXPECT_EQ(plx::GetMetricAcronym(row.id), row.acronym);
  }
}

// Applies the naming rule to every listed metric rather than to a sample. Names must be unique
// across the whole catalogue, but acronyms only within their level.
TEST(MetricCatalogue, NamesArePrefixPlusAcronymAndUniqueWithinALevel) {
  auto metrics = plx::CreateMetrics();
  std::set<std::wstring> names;
  std::map<int, std::set<std::wstring>> acronymsPerLevel;
  std::set<int> identifiers;
  for (int id : metrics->GetIds()) {
    auto entry = metrics->GetMetric(id);
    EXPECT_EQ(entry->GetName(), Prefix(entry->GetLevel()) + entry->GetAcronym()) << id;
    // The second member of insert's result is false when the value was already present, so a
    // repeated name fails at its second id.
    EXPECT_TRUE(names.insert(entry->GetName()).second) << id;
    EXPECT_TRUE(acronymsPerLevel[entry->GetLevel()].insert(entry->GetAcronym()).second) << id;
    EXPECT_EQ(metrics->IdByName(entry->GetName()), id);
    if (!entry->IsMeasure()) identifiers.insert(id);
  }
  // The LID, PID and TYPE entries of the three lower blocks are the only ones not flagged as
  // measures.
  EXPECT_EQ(identifiers, (std::set<int>{10001, 10002, 10003, 10099, 10100, 10233}));
  // Acronyms repeat across levels.
  EXPECT_EQ(plx::GetMetricAcronym(10109), plx::GetMetricAcronym(10241));
}

// Works in both directions: each expected alias must resolve, and the raw rows must hold no alias
// beyond the expected ones. The first loop alone would miss an extra alias.
TEST(MetricCatalogue, EveryAliasAndNoOtherFindsItsMetric) {
  auto metrics = plx::CreateMetrics();
  ASSERT_EQ(kAliases.size(), 75u);
  for (const auto& [id, alias] : kAliases) {
    EXPECT_EQ(metrics->IdByName(alias), id) << id;
    EXPECT_TRUE(metrics->HasMetric(alias)) << id;
    // Lookup by alias goes one way only: pSQUARE finds 10039, but 10039 is still reported as
    // pCIRCLE.
    EXPECT_NE(metrics->NameById(id), alias) << "an alias is never returned";
  }
  std::map<int, std::wstring> aliases;
  for (const plx::MetricCatalogueRow& row : plx::GetMetricCatalogue()) {
    if (row.alias) aliases[10000 + row.index] = row.alias;
  }
  EXPECT_EQ(aliases, kAliases);
  // Names that look like aliases but are not.
  for (const wchar_t* name : {L"pPARATIO", L"pSIMILAR", L"pEDGECON", L"pAREA_AMN", L"cAREA_AM_AMN",
                              L"cCONNECTANCE_MN", L"lSQUARE"}) {
    // Unknown names give -1. Aliases belong to single ids and do not extend to related forms:
    // lSQUARE_MN is an alias but lSQUARE is not, and cCONNECTANCE takes no _MN.
    EXPECT_EQ(metrics->IdByName(name), -1) << name;
  }
}

TEST(MetricCatalogue, EachEntryCarriesItsPrerequisite) {
  const std::map<int, int> expected = Prerequisites();
  ASSERT_EQ(expected.size(), 108u);
  auto metrics = plx::CreateMetrics();
  std::map<int, int> found;
  for (int id : metrics->GetIds()) {
    // The prerequisite list is read through the concrete class, so the entry is cast first. The
    // cast gives null if the entry is of another type, and the assertion below then ends the test.
    auto entry = std::dynamic_pointer_cast<plx::CParameter_Metric>(metrics->GetMetric(id));
    ASSERT_NE(entry, nullptr);
    const auto& prerequisites = entry->GetPrerequisites();
    // With at most one prerequisite allowed, taking the front element below compares the complete
    // list.
    ASSERT_LE(prerequisites.size(), 1u) << id;
    // Entries without a prerequisite are left out, so the map comparison catches a missing, an
    // extra and a wrong one alike.
    if (!prerequisites.empty()) found[id] = prerequisites.front();
  }
  EXPECT_EQ(found, expected);
  // These three ids sit beside ids that do have a prerequisite, such as 10158 and 10160 around
  // 10159, so a range widened by mistake would catch them.
  EXPECT_EQ(found.count(10159), 0u);  // cCPLAND
  EXPECT_EQ(found.count(10291), 0u);  // lCPLAND
  EXPECT_EQ(found.count(10050), 0u);  // pCORE_CSD
}

TEST(MetricCatalogue, RowsAreInAscendingIndexOrderWithinTheTable) {
  const auto& rows = plx::GetMetricCatalogue();
  ASSERT_EQ(rows.size(), 313u);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Index 0 is never used by a row, and the slot count is an exclusive upper bound.
    EXPECT_GE(rows[i].index, 1);
    EXPECT_LT(rows[i].index, plx::METRIC_SLOT_COUNT);
    // The first row has no predecessor, and i - 1 would wrap around at zero because the index is
    // unsigned.
    if (i > 0) {
      EXPECT_LT(rows[i - 1].index, rows[i].index);
    }
  }
}

// Every internal name, built from the family rules rather than copied from the
// catalogue: a patch family is the attribute and its _CSD, _CPS, _LSD and _LPS
// forms, a class or landscape family the six statistics _MN, _AM, _MD, _RA,
// _SD and _CV; single metrics follow one another. Any misspelt or shifted row
// anywhere in the catalogue shows here.
TEST(MetricCatalogue, EveryNameFollowsTheFamilyRules) {
  std::map<int, std::wstring> expected;
  // Numbers a run of names one by one from firstId. Starting at 10157, PAFRAC gets 10157, TCA
  // 10158 and CPLAND 10159. A run has to be split wherever the ids have a gap.
  auto singles = [&](int firstId, const std::wstring& prefix, const std::vector<std::wstring>& acronyms) {
    int id = firstId;
    for (const auto& a : acronyms) expected[id++] = prefix + a;
  };
  // Gives each stem one id per suffix, counting up from its own first id. AREA at 10109 with the
  // statistics yields cAREA_MN at 10109, cAREA_AM at 10110 and so on to cAREA_CV at 10114.
  auto families = [&](const std::wstring& prefix, const std::vector<std::wstring>& suffixes,
                      const std::vector<std::pair<int, std::wstring>>& stems) {
    for (const auto& [firstId, stem] : stems) {
      int id = firstId;
      for (const auto& s : suffixes) expected[id++] = prefix + stem + s;
    }
  };
  // The order of the suffixes fixes the ids. The empty one comes first, so the plain attribute
  // takes the family's first id and its four deviations follow.
  const std::vector<std::wstring> deviations = {L"", L"_CSD", L"_CPS", L"_LSD", L"_LPS"};
  const std::vector<std::wstring> statistics = {L"_MN", L"_AM", L"_MD", L"_RA", L"_SD", L"_CV"};

  singles(10001, L"p", {L"LID", L"PID", L"TYPE"});
  families(L"p", deviations,
           {{10004, L"AREA"}, {10009, L"PERIM"}, {10014, L"GYRATE"}, {10019, L"PARA"}, {10024, L"SHAPE"},
            {10029, L"FRAC"}, {10039, L"CIRCLE"}, {10044, L"CONTIG"}, {10049, L"CORE"}, {10054, L"NCORE"},
            {10059, L"CAI"}, {10074, L"PROX"}, {10079, L"SIMI"}, {10084, L"ENN"}, {10094, L"ECON"}});

  singles(10099, L"c", {L"LID", L"TYPE", L"CA", L"PLAND", L"NP", L"PD", L"LPI", L"TE", L"ED", L"LSI"});
  families(L"c", statistics,
           {{10109, L"AREA"}, {10115, L"GYRATE"}, {10121, L"SHAPE"}, {10127, L"FRAC"}, {10133, L"PARA"},
            {10145, L"CIRCLE"}, {10151, L"CONTIG"}, {10162, L"CORE"}, {10168, L"DCORE"}, {10174, L"CAI"},
            {10192, L"PROX"}, {10198, L"SIMI"}, {10204, L"ENN"}, {10218, L"ECON"}});
  singles(10157, L"c", {L"PAFRAC", L"TCA", L"CPLAND", L"NDCA", L"DCAD"});
  singles(10216, L"c", {L"CWED", L"TECI"});
  singles(10224, L"c", {L"CLUMPY", L"PLADJ", L"IJI", L"CONNECT", L"COHESION"});
  // A separate run because slot 229 is empty: COHESION ends the previous one at 10228.
  singles(10230, L"c", {L"DIVISION", L"MESH", L"SPLIT"});
  // AI and NLSI lie above the landscape block, with the landscape AI at 10375 between them, so
  // each needs its own call.
  singles(10374, L"c", {L"AI"});
  singles(10376, L"c", {L"NLSI"});

  singles(10233, L"l", {L"LID", L"TA", L"NP", L"PD", L"LPI", L"TE", L"ED", L"LSI"});
  families(L"l", statistics,
           {{10241, L"AREA"}, {10247, L"GYRATE"}, {10253, L"SHAPE"}, {10259, L"FRAC"}, {10265, L"PARA"},
            {10277, L"CIRCLE"}, {10283, L"CONTIG"}, {10294, L"CORE"}, {10300, L"DCORE"}, {10306, L"CAI"},
            {10324, L"PROX"}, {10330, L"SIMI"}, {10336, L"ENN"}, {10350, L"ECON"}});
  singles(10289, L"l", {L"PAFRAC", L"TCA", L"CPLAND", L"NDCA", L"DCAD"});
  singles(10348, L"l", {L"CWED", L"TECI"});
  // Eighteen names fill 10356 to 10373 without a gap, so inserting or dropping one would shift all
  // that follow.
  singles(10356, L"l",
          {L"CONTAG", L"PLADJ", L"IJI", L"CONNECT", L"COHESION", L"CONNECTEDNESS", L"DIVISION", L"MESH", L"SPLIT",
           L"PR", L"PRD", L"RPR", L"SHDI", L"SIDI", L"MSIDI", L"SHEI", L"SIEI", L"MSIEI"});
  singles(10375, L"l", {L"AI"});

  singles(10377, L"x", {L"TRAVERSABILITY", L"CONDUCTANCE", L"KSIMI", L"KDIVI", L"KEDI", L"KCWEDI"});

  // Guards the lists above: if two runs overlapped, one would overwrite the other's ids and the
  // total would fall short of 313.
  ASSERT_EQ(expected.size(), 313u);
  auto metrics = plx::CreateMetrics();
  std::map<int, std::wstring> found;
  for (int id : metrics->GetIds()) found[id] = metrics->NameById(id);
  EXPECT_EQ(found, expected);
}
