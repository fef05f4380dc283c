// The seventeen metric pages as users and model files know them: tab, window
// id and name, number of check boxes, and each check box's metric in the
// order in which the page reads and writes them (the order of a page's
// metrics in the model). Written out by hand, not taken from the program's
// own binding tables.

#include <stdexcept>

#include "MetricTestSupport.h"

namespace metrictest {

namespace {

// A row of six statistics whose check boxes are named prefix + MN, AM, MD,
// RA, SD, CV and whose metric ids rise by one from first.
std::vector<Bound> Six(const char* const (&names)[6], std::int32_t first) {
  // The array parameter is a reference to exactly six names, so a shorter or longer list does not
  // compile. Only the pointers are stored in each Bound, which is enough because the names are
  // string literals and live as long as the program.
  std::vector<Bound> row;
  // The position in the array decides the metric: Six(kPaStats, 10109) binds IDC_CHECK_PA_MN to
  // 10109, IDC_CHECK_PA_AMN to 10110 and so on up to IDC_CHECK_PA_CV at 10114. Swapping two names
  // in an array would therefore bind both to the wrong metric on every page that uses it.
  for (int i = 0; i < 6; ++i) row.push_back({names[i], first + i});
  return row;
}

// Strings the parts together in the order given, without sorting or dropping duplicates, so the
// order of the arguments is the order of the page. Single check boxes and rows from Six can be
// mixed; a lone check box needs two pairs of braces, the outer for the vector and the inner for
// the Bound. The class Area - Edge page joins 4 + 6 + 1 + 6 entries and so gets its 17.
std::vector<Bound> Join(std::initializer_list<std::vector<Bound>> parts) {
  std::vector<Bound> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Relies on the compiler joining adjacent string literals, so prefix must itself be a literal:
// "IDC_CHECK_PARA_" followed by "MN" becomes "IDC_CHECK_PARA_MN". The result is a braced list,
// which works only as an initializer. The order of the suffixes is the order of the metric ids
// that Six hands out.
#define SIX(prefix) \
  { prefix "MN", prefix "AM", prefix "MD", prefix "RA", prefix "SD", prefix "CV" }

// This array and the next four serve the class Shape page only. The landscape Shape page has the
// same names but places most of its AM boxes after the other statistics, so its entries are
// written out one by one instead of going through Six.
const char* const kParaStats[6] = SIX("IDC_CHECK_PARA_");
const char* const kShapeStats[6] = SIX("IDC_CHECK_SHAPE_");
const char* const kFracStats[6] = SIX("IDC_CHECK_FRAC_");
const char* const kCircleStats[6] = SIX("IDC_CHECK_CIRCLE_");
const char* const kContigStats[6] = SIX("IDC_CHECK_CONTIG_");
// From here on each array is used twice, on a class page and on the landscape page of the same
// title, with a different first id. The core row starts at 10162 for classes and at 10294 for the
// landscape, 132 higher, and the other shared rows have the same distance.
const char* const kCoreStats[6] = SIX("IDC_CHECK_CORE_");
const char* const kDcoreStats[6] = SIX("IDC_CHECK_DCORE_");
const char* const kCaiStats[6] = SIX("IDC_CHECK_CAI_");
const char* const kEconStats[6] = SIX("IDC_CHECK_ECON_");
const char* const kProxStats[6] = SIX("IDC_CHECK_PROX_");
const char* const kSimiStats[6] = SIX("IDC_CHECK_SIMI_");
const char* const kNneStats[6] = SIX("IDC_CHECK_NNE_");
#undef SIX
// The area-and-edge grids name the area-weighted mean "AMN".
const char* const kPaStats[6] = {"IDC_CHECK_PA_MN", "IDC_CHECK_PA_AMN", "IDC_CHECK_PA_MD",
                                 "IDC_CHECK_PA_RA", "IDC_CHECK_PA_SD",  "IDC_CHECK_PA_CV"};
// Also shared by two pages: the ids run from 10115 to 10120 for classes and from 10247 to 10252
// for the landscape.
const char* const kGyrateStats[6] = {"IDC_CHECK_GYRATE_MN", "IDC_CHECK_GYRATE_AMN", "IDC_CHECK_GYRATE_MD",
                                     "IDC_CHECK_GYRATE_RA", "IDC_CHECK_GYRATE_SD",  "IDC_CHECK_GYRATE_CV"};

// The order of pages and of bindings is itself under test: the write-back test builds its expected
// list by walking them from first to last. Do not sort by id. The patch Area - Edge page has 10014
// after 10018, and the class Contrast page puts its six ECON statistics before CWED and TECI while
// the landscape page puts them after. A leading blank, as in " IDC_CHECK_CIRCLE", belongs to the
// name the tests look up, and nothing here trims it.
std::vector<PageList> MakePages() {
  // The number before each list of bindings is written by hand and not taken from the list, so a
  // new check box needs both changed. The counts add up to 6 for the cell page, 75 for the patch,
  // 109 for the class and 116 for the landscape pages, the 306 that the run test expects. Window
  // ids and check box names repeat between pages: 10031 is the Area - Edge page of both classes
  // and landscape, and IDC_CHECK_EDGE stands for 10094, 10106 or 10238 depending on the page. Only
  // the page's window name is unique, so a check box has to be looked up within its page.
  return {
      {"Cell metrics",
       "Connectivity",
       10075,
       "ID_CPNL_CELL_CONNECTEDNESS",
       6,
       {{"ID_CHECK_TRAVERSABILITY", 10377},
        {"ID_CHECK_CONDUCTANCE", 10378},
        {"ID_CHECK_KERNEL_SIMILARITY_INDEX", 10379},
        {"ID_CHECK_KERNEL_DIVERSITY_INDEX", 10380},
        {"ID_CHECK_KERNEL_EDGE_DENSITY_INDEX", 10381},
        {"ID_CHECK_CONTRAST_WEIGHTED_EDGE_DENSITY_INDEX", 10382}}},

      {"Patch metrics",
       "Area - Edge",
       10098,
       "ID_CPNL_PATCH_AREA_EDGE",
       15,
       {{"IDC_CHECK_AREA", 10004},
        {"IDC_CHECK_AREA_CSD", 10005},
        {"IDC_CHECK_AREA_CPS", 10006},
        {"IDC_CHECK_AREA_LSD", 10007},
        {"IDC_CHECK_AREA_LPS", 10008},
        {"IDC_CHECK_PERIM", 10009},
        {"IDC_CHECK_PERIM_CSD", 10010},
        {"IDC_CHECK_PERIM_CPS", 10011},
        {"IDC_CHECK_PERIM_LSD", 10012},
        {"IDC_CHECK_PERIM_LPS", 10013},
        {"IDC_CHECK_GYRATE_CSD", 10015},
        {"IDC_CHECK_GYRATE_CPS", 10016},
        {"IDC_CHECK_GYRATE_LSD", 10017},
        {"IDC_CHECK_GYRATE_LPS", 10018},
        {"IDC_CHECK_GYRATE", 10014}}},
      {"Patch metrics",
       "Shape",
       10235,
       "ID_CPNL_PATCH_SHAPE",
       25,
       {{"IDC_CHECK_PARA", 10019},       {"IDC_CHECK_PARA_CSD", 10020},   {"IDC_CHECK_PARA_CPS", 10021},
        {"IDC_CHECK_PARA_LSD", 10022},   {"IDC_CHECK_PARA_LPS", 10023},   {"IDC_CHECK_SHAPE", 10024},
        {"IDC_CHECK_SHAPE_CSD", 10025},  {"IDC_CHECK_SHAPE_CPS", 10026},  {"IDC_CHECK_SHAPE_LSD", 10027},
        {"IDC_CHECK_SHAPE_LPS", 10028},  {"IDC_CHECK_FRAC", 10029},       {"IDC_CHECK_FRAC_CSD", 10030},
        {"IDC_CHECK_FRAC_CPS", 10031},   {"IDC_CHECK_FRAC_LSD", 10032},   {"IDC_CHECK_FRAC_LPS", 10033},
        {" IDC_CHECK_CIRCLE", 10039},    {"IDC_CHECK_CIRCLE_CSD", 10040}, {"IDC_CHECK_CIRCLE_CPS", 10041},
        {"IDC_CHECK_CIRCLE_LSD", 10042}, {"IDC_CHECK_CIRCLE_LPS", 10043}, {"IDC_CHECK_CONTIG", 10044},
        {"IDC_CHECK_CONTIG_CSD", 10045}, {"IDC_CHECK_CONTIG_CPS", 10046}, {"IDC_CHECK_CONTIG_LSD", 10047},
        {"IDC_CHECK_CONTIG_LPS", 10048}}},
      {"Patch metrics",
       "Core area",
       10363,
       "ID_CPNL_PATCH_CORE_AREA",
       15,
       {{"IDC_CHECK_CORE", 10049},
        {"IDC_CHECK_CORE_CSD", 10050},
        {"IDC_CHECK_CORE_CPS", 10051},
        {"IDC_CHECK_CORE_LSD", 10052},
        {"IDC_CHECK_CORE_LPS", 10053},
        {"IDC_CHECK_NCORE_CSD", 10055},
        {"IDC_CHECK_NCORE_CPS", 10056},
        {"IDC_CHECK_NCORE_LSD", 10057},
        {"IDC_CHECK_NCORE_LPS", 10058},
        {"IDC_CHECK_CAI_CSD", 10060},
        {"IDC_CHECK_CAI_CPS", 10061},
        {"IDC_CHECK_CAI_LSD", 10062},
        {"IDC_CHECK_CAI_LPS", 10063},
        {"IDC_CHECK_NCORE", 10054},
        {"IDC_CHECK_CAI", 10059}}},
      {"Patch metrics",
       "Contrast",
       10449,
       "ID_CPNL_PATCH_CONTRAST",
       5,
       {{"IDC_CHECK_EDGE", 10094},
        {"IDC_CHECK_EDGECPS", 10096},
        {"IDC_CHECK_EDGECSD", 10095},
        {"IDC_CHECK_EDGELPS", 10098},
        {"IDC_CHECK_EDGELSD", 10097}}},
      {"Patch metrics",
       "Aggregation",
       10409,
       "ID_CPNL_PATCH_AGGREGATION",
       15,
       {{"IDC_CHECK_PROX", 10074},
        {"IDC_CHECK_PROX_CSD", 10075},
        {"IDC_CHECK_PROX_CPS", 10076},
        {"IDC_CHECK_PROX_LSD", 10077},
        {"IDC_CHECK_PROX_LPS", 10078},
        {"IDC_CHECK_SIMI", 10079},
        {"IDC_CHECK_SIMI_CSD", 10080},
        {"IDC_CHECK_SIMI_CPS", 10081},
        {"IDC_CHECK_SIMI_LSD", 10082},
        {"IDC_CHECK_SIMI_LPS", 10083},
        {" IDC_CHECK_ENN", 10084},
        {"IDC_CHECK_ENN_CSD", 10085},
        {"IDC_CHECK_ENN_CPS", 10086},
        {"IDC_CHECK_ENN_LSD", 10087},
        {"IDC_CHECK_ENN_LPS", 10088}}},

      {"Class metrics", "Area - Edge", 10031, "ID_CPNL_CLASS_AREA_EDGE", 17,
       Join({{{"IDC_CHECK_PLAND", 10102}, {"IDC_CHECK_LPI", 10105}, {"IDC_CHECK_EDGE", 10106}, {"IDC_CHECK_ED", 10107}},
             Six(kPaStats, 10109),
             {{"Total Area", 10101}},
             Six(kGyrateStats, 10115)})},
      {"Class metrics", "Shape", 10095, "ID_CPNL_CLASS_SHAPE", 31,
       Join({Six(kParaStats, 10133),
             Six(kShapeStats, 10121),
             Six(kFracStats, 10127),
             Six(kCircleStats, 10145),
             Six(kContigStats, 10151),
             {{" IDC_CHECK_PAFRAC", 10157}}})},
      {"Class metrics", "Core area", 10193, "ID_CPNL_CLASS_CORE_AREA", 22,
       Join({{{" IDC_CHECK_CPLAND", 10159},
              {"IDC_CHECK_TCA", 10158},
              {"IDC_CHECK_NDCA", 10160},
              {"IDC_CHECK_DCAD", 10161}},
             Six(kCoreStats, 10162),
             Six(kDcoreStats, 10168),
             Six(kCaiStats, 10174)})},
      {"Class metrics", "Contrast", 10310, "ID_CPNL_CLASS_CONTRAST", 8,
       Join({Six(kEconStats, 10218), {{"IDC_CHECK_CWED", 10216}, {"ID_CHECK_TECI", 10217}}})},
      {"Class metrics", "Aggregation", 10257, "ID_CPNL_CLASS_AGGREGATION", 31,
       Join({{{"IDC_CHECK_CLUMPY", 10224}, {" IDC_CHECK_PLADJ", 10225}, {"IDC_CHECK_AI", 10374}},
             Six(kProxStats, 10192),
             Six(kSimiStats, 10198),
             Six(kNneStats, 10204),
             {{"ID_CHK_IJI", 10226},
              {"ID_CHECK_NP", 10103},
              {"ID_CHECK_PD", 10104},
              {"IDC_CHECK_DIVISION", 10230},
              {"IDC_CHECK_MESH", 10231},
              {"IDC_CHECK_SPLIT", 10232},
              {"IDC_CHECK_COHESION", 10228},
              {"ID_CHECK_CONNECT", 10227},
              {"IDC_CHECK_LSI", 10108},
              {"IDC_CHECK_NLSI", 10376}}})},

      {"Landscape metrics", "Area - Edge", 10031, "ID_CPNL_LANDSCAPE_AREA_EDGE", 16,
       Join({{{"IDC_CHECK_LPI", 10237}, {"IDC_CHECK_EDGE", 10238}, {"IDC_CHECK_ED", 10239}},
             Six(kPaStats, 10241),
             {{"Total Area", 10234}},
             Six(kGyrateStats, 10247)})},
      {"Landscape metrics",
       "Shape",
       10095,
       "ID_CPNL_LANDSCAPE_SHAPE",
       31,
       {{"IDC_CHECK_SHAPE_MN", 10253},  {"IDC_CHECK_SHAPE_MD", 10255},  {"IDC_CHECK_SHAPE_RA", 10256},
        {"IDC_CHECK_SHAPE_SD", 10257},  {"IDC_CHECK_SHAPE_CV", 10258},  {"IDC_CHECK_FRAC_MN", 10259},
        {"IDC_CHECK_FRAC_MD", 10261},   {"IDC_CHECK_FRAC_RA", 10262},   {"IDC_CHECK_FRAC_SD", 10263},
        {"IDC_CHECK_FRAC_CV", 10264},   {"IDC_CHECK_CIRCLE_MN", 10277}, {"IDC_CHECK_CIRCLE_MD", 10279},
        {"IDC_CHECK_CIRCLE_RA", 10280}, {"IDC_CHECK_CIRCLE_SD", 10281}, {"IDC_CHECK_CIRCLE_CV", 10282},
        {"IDC_CHECK_CONTIG_MN", 10283}, {"IDC_CHECK_CONTIG_MD", 10285}, {"IDC_CHECK_CONTIG_RA", 10286},
        {"IDC_CHECK_CONTIG_SD", 10287}, {"IDC_CHECK_CONTIG_CV", 10288}, {" IDC_CHECK_PAFRAC", 10289},
        {"IDC_CHECK_SHAPE_AM", 10254},  {"IDC_CHECK_FRAC_AM", 10260},   {"IDC_CHECK_PARA_MN", 10265},
        {"IDC_CHECK_PARA_AM", 10266},   {"IDC_CHECK_PARA_MD", 10267},   {"IDC_CHECK_PARA_RA", 10268},
        {"IDC_CHECK_PARA_SD", 10269},   {"IDC_CHECK_PARA_CV", 10270},   {"IDC_CHECK_CIRCLE_AM", 10278},
        {"IDC_CHECK_CONTIG_AM", 10284}}},
      {"Landscape metrics", "Core area", 10193, "ID_CPNL_LANDSCAPE_CORE_AREA", 22,
       Join({{{" IDC_CHECK_CPLAND", 10291},
              {"IDC_CHECK_TCA", 10290},
              {"IDC_CHECK_NDCA", 10292},
              {"IDC_CHECK_DCAD", 10293}},
             Six(kCoreStats, 10294),
             Six(kDcoreStats, 10300),
             Six(kCaiStats, 10306)})},
      {"Landscape metrics", "Contrast", 10310, "ID_CPNL_LANDSCAPE_CONTRAST", 8,
       Join({{{"IDC_CHECK_CWED", 10348}, {"ID_CHECK_TECI", 10349}}, Six(kEconStats, 10350)})},
      {"Landscape metrics", "Aggregation", 10257, "ID_CPNL_LANDSCAPE_AGGREGATION", 30,
       Join({{{"IDC_CHECK_CONTAG", 10356}, {" IDC_CHECK_PLADJ", 10357}, {"IDC_CHECK_AI", 10375}},
             Six(kProxStats, 10324),
             Six(kSimiStats, 10330),
             Six(kNneStats, 10336),
             {{"ID_CHK_IJI", 10358},
              {"ID_CHECK_PD", 10236},
              {"IDC_CHECK_DIVISION", 10362},
              {"IDC_CHECK_MESH", 10363},
              {"ID_CHECK_NP", 10235},
              {"IDC_CHECK_SPLIT", 10364},
              {"IDC_CHECK_COHESION", 10360},
              {"ID_CHECK_CONNECT", 10359},
              {"IDC_CHECK_LSI", 10240}}})},
      {"Landscape metrics",
       "Diversity",
       10103,
       "ID_CPNL_LANDSCAPE_DIVERSITY",
       9,
       {{"IDC_CHECK_PRICH", 10365},
        {"IDC_CHECK_PRD", 10366},
        {"IDC_CHECK_RPR", 10367},
        {"IDC_CHECK_SHANDIV", 10368},
        {"IDC_CHECK_SIMPDIV", 10369},
        {" IDC_CHECK_MSIMPDIV", 10370},
        {"IDC_CHECK_SHANEV", 10371},
        {"IDC_CHECK_SIMPEV", 10372},
        {" IDC_CHECK_MSIMPEV", 10373}}},
  };
}

}  // namespace

const std::vector<PageList>& Pages() {
  // Built on the first call and then kept until the program ends, so references to a page or its
  // bindings stay valid from one test to the next. Being const, the list cannot be changed by one
  // test under another.
  static const std::vector<PageList> pages = MakePages();
  return pages;
}

// Compares the characters, not the pointers, and needs an exact match including case. The tab
// title would not do as a key, since "Shape" appears on three levels. For
// "ID_CPNL_CLASS_AGGREGATION" the search passes the cell page, five patch pages and four class
// pages and returns the eleventh entry. The reference points into the list kept by Pages, so the
// caller need not copy it.
const PageList& PageNamed(const std::string& name) {
  for (const PageList& page : Pages())
    if (name == page.name) return page;
  // A reference cannot stand for "not found", so a mistyped name ends in an exception, whose
  // message carries the name that was asked for.
  throw std::invalid_argument("no metric page named " + name);
}

}  // namespace metrictest
