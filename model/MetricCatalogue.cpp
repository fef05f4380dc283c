/*
 * Holds the fixed list of every metric the model knows and hands it out read-only, together with
 * the letter that marks a metric's level in its full name. The rows are constant data in ascending
 * index order: 313 of them spread over the indexes 1 to 382, the other 69 indexes being empty
 * slots. The first request copies them into one process-wide vector, and later requests return
 * that same vector, so a reader needs no set-up call. A row stores only the bare acronym, which
 * repeats between levels, so a unique name comes from joining the level prefix and the acronym:
 * level patch and AREA give pAREA.
 */
#include "model/MetricCatalogue.h"

#include <iterator>

#include "core/PlxConstants.h"
#include "model/PlxIds.h"

namespace plx {

namespace {

// Short names for the four levels, visible in this source only, so that the level column of the
// table stays narrow. The six cell rows, 377 to 382, close the table although the cell level has
// the lowest level number (1). Sorting by level number would therefore not reproduce the row
// order. None of the cell rows has a prerequisite or an alias, and none is an identifier.
constexpr std::int32_t CELL = LEVEL_CELL;
// The 78 patch rows lie within indexes 1 to 98. After the three identifiers they follow a stride
// of five from index 4: the attribute first, then _CSD, _CPS, _LSD and _LPS at offsets 1 to 4.
// PROX is the family at 4 + 14 * 5 = 74, so PROX_LSD is 74 + 3 = 77. The gaps 34-38, 64-73 and
// 89-93 are one, two and one whole family slots, which is why the stride still holds after them.
constexpr std::int32_t PATCH = LEVEL_PATCH;
// There are 111 class rows: 109 within indexes 99 to 232, and the two at 374 and 376. A range test
// on the index would miss those two, so code that wants the class metrics must compare the level
// field. The statistic families take six consecutive indexes each, in the order _MN, _AM, _MD,
// _RA, _SD, _CV: CORE_MN is 162, so CORE_CV is 162 + 5 = 167.
constexpr std::int32_t CLASS = LEVEL_CLASS;
// There are 118 landscape rows: 117 within indexes 233 to 373, and AI at 375. From index 103 to
// 232 a class metric and its landscape counterpart lie 132 apart: NP is 103 and 235, AREA_MN is
// 109 and 241, SPLIT is 232 and 364. The exceptions are CLUMPY (224), whose partner slot 356 holds
// CONTAG, and CONNECTEDNESS (361), whose partner slot 229 is empty. The gaps follow the same
// shift, 139-144 matching 271-276, which helps when checking an edit to either block.
constexpr std::int32_t LANDS = LEVEL_LANDSCAPE;

// Prerequisites: the patch metric a class or landscape metric is derived from.
using metric::pCORE;
using metric::pECON;
using metric::pENN;
using metric::pGYRATE;
using metric::pPROX;
using metric::pSIMI;

// Marks a row whose column holds a computed value; 307 of the 313 rows carry it. The flag is the
// last of six positional fields, after index, level, acronym, prerequisite and alias, so a new row
// has to fill all the columns before it: 0 where there is no prerequisite, nullptr where there is
// no alias. Since an alias can be null, a reader must test it before building a std::wstring from
// it, because constructing one from a null pointer is undefined.
constexpr bool MEASURE = true;
// Six rows carry this flag: LID, PID and TYPE for patches (1 to 3), LID and TYPE for classes (99,
// 100) and LID for landscapes (233). They stand at the head of their level's block and label a
// result row instead of measuring anything. They still occupy ordinary catalogue indexes, so code
// that counts or lists measured metrics has to test the flag and cannot assume that every row is a
// measurement. The cell level has no such row.
constexpr bool IDENT = false;  // identifier column, not a measured value

// Patch families: the attribute, then its standard deviate (_CSD) and
// percentile (_CPS) within the class and within the landscape (_LSD, _LPS).
// Class and landscape families: _MN mean, _AM area-weighted mean, _MD median,
// _RA range, _SD standard deviation, _CV coefficient of variation.
// Gaps in the indexes are empty slots; the ids are stored in model files, so
// no row may move.
const MetricCatalogueRow kCatalogue[] = {
    //idx level  acronym               prereq.  alias                 measure

    // Patch level.
    {  1, PATCH, L"LID",               0,       nullptr,              IDENT},
    {  2, PATCH, L"PID",               0,       nullptr,              IDENT},
    {  3, PATCH, L"TYPE",              0,       nullptr,              IDENT},

    {  4, PATCH, L"AREA",              0,       nullptr,              MEASURE},
    {  5, PATCH, L"AREA_CSD",          0,       nullptr,              MEASURE},
    {  6, PATCH, L"AREA_CPS",          0,       nullptr,              MEASURE},
    {  7, PATCH, L"AREA_LSD",          0,       nullptr,              MEASURE},
    {  8, PATCH, L"AREA_LPS",          0,       nullptr,              MEASURE},

    {  9, PATCH, L"PERIM",             0,       nullptr,              MEASURE},
    { 10, PATCH, L"PERIM_CSD",         0,       nullptr,              MEASURE},
    { 11, PATCH, L"PERIM_CPS",         0,       nullptr,              MEASURE},
    { 12, PATCH, L"PERIM_LSD",         0,       nullptr,              MEASURE},
    { 13, PATCH, L"PERIM_LPS",         0,       nullptr,              MEASURE},

    { 14, PATCH, L"GYRATE",            0,       nullptr,              MEASURE},
    { 15, PATCH, L"GYRATE_CSD",        0,       nullptr,              MEASURE},
    { 16, PATCH, L"GYRATE_CPS",        0,       nullptr,              MEASURE},
    { 17, PATCH, L"GYRATE_LSD",        0,       nullptr,              MEASURE},
    { 18, PATCH, L"GYRATE_LPS",        0,       nullptr,              MEASURE},

    { 19, PATCH, L"PARA",              0,       nullptr,              MEASURE},
    { 20, PATCH, L"PARA_CSD",          0,       nullptr,              MEASURE},
    { 21, PATCH, L"PARA_CPS",          0,       nullptr,              MEASURE},
    { 22, PATCH, L"PARA_LSD",          0,       nullptr,              MEASURE},
    { 23, PATCH, L"PARA_LPS",          0,       nullptr,              MEASURE},

    { 24, PATCH, L"SHAPE",             0,       nullptr,              MEASURE},
    { 25, PATCH, L"SHAPE_CSD",         0,       nullptr,              MEASURE},
    { 26, PATCH, L"SHAPE_CPS",         0,       nullptr,              MEASURE},
    { 27, PATCH, L"SHAPE_LSD",         0,       nullptr,              MEASURE},
    { 28, PATCH, L"SHAPE_LPS",         0,       nullptr,              MEASURE},

    { 29, PATCH, L"FRAC",              0,       nullptr,              MEASURE},
    { 30, PATCH, L"FRAC_CSD",          0,       nullptr,              MEASURE},
    { 31, PATCH, L"FRAC_CPS",          0,       nullptr,              MEASURE},
    { 32, PATCH, L"FRAC_LSD",          0,       nullptr,              MEASURE},
    { 33, PATCH, L"FRAC_LPS",          0,       nullptr,              MEASURE},

    { 39, PATCH, L"CIRCLE",            0,       L"pSQUARE",           MEASURE},
    { 40, PATCH, L"CIRCLE_CSD",        0,       L"pSQUARE_CSD",       MEASURE},
    { 41, PATCH, L"CIRCLE_CPS",        0,       L"pSQUARE_CPS",       MEASURE},
    { 42, PATCH, L"CIRCLE_LSD",        0,       L"pSQUARE_LSD",       MEASURE},
    { 43, PATCH, L"CIRCLE_LPS",        0,       L"pSQUARE_LPS",       MEASURE},

    { 44, PATCH, L"CONTIG",            0,       nullptr,              MEASURE},
    { 45, PATCH, L"CONTIG_CSD",        0,       nullptr,              MEASURE},
    { 46, PATCH, L"CONTIG_CPS",        0,       nullptr,              MEASURE},
    { 47, PATCH, L"CONTIG_LSD",        0,       nullptr,              MEASURE},
    { 48, PATCH, L"CONTIG_LPS",        0,       nullptr,              MEASURE},

    { 49, PATCH, L"CORE",              0,       nullptr,              MEASURE},
    { 50, PATCH, L"CORE_CSD",          0,       nullptr,              MEASURE},
    { 51, PATCH, L"CORE_CPS",          0,       nullptr,              MEASURE},
    { 52, PATCH, L"CORE_LSD",          0,       nullptr,              MEASURE},
    { 53, PATCH, L"CORE_LPS",          0,       nullptr,              MEASURE},

    { 54, PATCH, L"NCORE",             pCORE,   nullptr,              MEASURE},
    { 55, PATCH, L"NCORE_CSD",         0,       nullptr,              MEASURE},
    { 56, PATCH, L"NCORE_CPS",         0,       nullptr,              MEASURE},
    { 57, PATCH, L"NCORE_LSD",         0,       nullptr,              MEASURE},
    { 58, PATCH, L"NCORE_LPS",         0,       nullptr,              MEASURE},

    { 59, PATCH, L"CAI",               pCORE,   nullptr,              MEASURE},
    { 60, PATCH, L"CAI_CSD",           0,       nullptr,              MEASURE},
    { 61, PATCH, L"CAI_CPS",           0,       nullptr,              MEASURE},
    { 62, PATCH, L"CAI_LSD",           0,       nullptr,              MEASURE},
    { 63, PATCH, L"CAI_LPS",           0,       nullptr,              MEASURE},

    { 74, PATCH, L"PROX",              0,       nullptr,              MEASURE},
    { 75, PATCH, L"PROX_CSD",          0,       nullptr,              MEASURE},
    { 76, PATCH, L"PROX_CPS",          0,       nullptr,              MEASURE},
    { 77, PATCH, L"PROX_LSD",          0,       nullptr,              MEASURE},
    { 78, PATCH, L"PROX_LPS",          0,       nullptr,              MEASURE},

    { 79, PATCH, L"SIMI",              0,       nullptr,              MEASURE},
    { 80, PATCH, L"SIMI_CSD",          0,       nullptr,              MEASURE},
    { 81, PATCH, L"SIMI_CPS",          0,       nullptr,              MEASURE},
    { 82, PATCH, L"SIMI_LSD",          0,       nullptr,              MEASURE},
    { 83, PATCH, L"SIMI_LPS",          0,       nullptr,              MEASURE},

    { 84, PATCH, L"ENN",               0,       nullptr,              MEASURE},
    { 85, PATCH, L"ENN_CSD",           0,       nullptr,              MEASURE},
    { 86, PATCH, L"ENN_CPS",           0,       nullptr,              MEASURE},
    { 87, PATCH, L"ENN_LSD",           0,       nullptr,              MEASURE},
    { 88, PATCH, L"ENN_LPS",           0,       nullptr,              MEASURE},

    { 94, PATCH, L"ECON",              0,       nullptr,              MEASURE},
    { 95, PATCH, L"ECON_CSD",          0,       nullptr,              MEASURE},
    { 96, PATCH, L"ECON_CPS",          0,       nullptr,              MEASURE},
    { 97, PATCH, L"ECON_LSD",          0,       nullptr,              MEASURE},
    { 98, PATCH, L"ECON_LPS",          0,       nullptr,              MEASURE},

    // Class level.
    { 99, CLASS, L"LID",               0,       nullptr,              IDENT},
    {100, CLASS, L"TYPE",              0,       nullptr,              IDENT},
    {101, CLASS, L"CA",                0,       nullptr,              MEASURE},
    {102, CLASS, L"PLAND",             0,       nullptr,              MEASURE},
    {103, CLASS, L"NP",                0,       nullptr,              MEASURE},
    {104, CLASS, L"PD",                0,       nullptr,              MEASURE},
    {105, CLASS, L"LPI",               0,       nullptr,              MEASURE},
    {106, CLASS, L"TE",                0,       nullptr,              MEASURE},
    {107, CLASS, L"ED",                0,       nullptr,              MEASURE},
    {108, CLASS, L"LSI",               0,       nullptr,              MEASURE},

    {109, CLASS, L"AREA_MN",           0,       nullptr,              MEASURE},
    {110, CLASS, L"AREA_AM",           0,       L"cAREA_AMN",         MEASURE},
    {111, CLASS, L"AREA_MD",           0,       nullptr,              MEASURE},
    {112, CLASS, L"AREA_RA",           0,       nullptr,              MEASURE},
    {113, CLASS, L"AREA_SD",           0,       nullptr,              MEASURE},
    {114, CLASS, L"AREA_CV",           0,       nullptr,              MEASURE},

    {115, CLASS, L"GYRATE_MN",         pGYRATE, nullptr,              MEASURE},
    {116, CLASS, L"GYRATE_AM",         pGYRATE, L"cGYRATE_AMN",       MEASURE},
    {117, CLASS, L"GYRATE_MD",         pGYRATE, nullptr,              MEASURE},
    {118, CLASS, L"GYRATE_RA",         pGYRATE, nullptr,              MEASURE},
    {119, CLASS, L"GYRATE_SD",         pGYRATE, nullptr,              MEASURE},
    {120, CLASS, L"GYRATE_CV",         pGYRATE, nullptr,              MEASURE},

    {121, CLASS, L"SHAPE_MN",          0,       nullptr,              MEASURE},
    {122, CLASS, L"SHAPE_AM",          0,       L"cSHAPE_AMN",        MEASURE},
    {123, CLASS, L"SHAPE_MD",          0,       nullptr,              MEASURE},
    {124, CLASS, L"SHAPE_RA",          0,       nullptr,              MEASURE},
    {125, CLASS, L"SHAPE_SD",          0,       nullptr,              MEASURE},
    {126, CLASS, L"SHAPE_CV",          0,       nullptr,              MEASURE},

    {127, CLASS, L"FRAC_MN",           0,       nullptr,              MEASURE},
    {128, CLASS, L"FRAC_AM",           0,       L"cFRAC_AMN",         MEASURE},
    {129, CLASS, L"FRAC_MD",           0,       nullptr,              MEASURE},
    {130, CLASS, L"FRAC_RA",           0,       nullptr,              MEASURE},
    {131, CLASS, L"FRAC_SD",           0,       nullptr,              MEASURE},
    {132, CLASS, L"FRAC_CV",           0,       nullptr,              MEASURE},

    {133, CLASS, L"PARA_MN",           0,       L"cPARATIO_MN",       MEASURE},
    {134, CLASS, L"PARA_AM",           0,       L"cPARATIO_AMN",      MEASURE},
    {135, CLASS, L"PARA_MD",           0,       L"cPARATIO_MD",       MEASURE},
    {136, CLASS, L"PARA_RA",           0,       L"cPARATIO_RA",       MEASURE},
    {137, CLASS, L"PARA_SD",           0,       L"cPARATIO_SD",       MEASURE},
    {138, CLASS, L"PARA_CV",           0,       L"cPARATIO_CV",       MEASURE},

    {145, CLASS, L"CIRCLE_MN",         0,       L"cSQUARE_MN",        MEASURE},
    {146, CLASS, L"CIRCLE_AM",         0,       L"cSQUARE_AMN",       MEASURE},
    {147, CLASS, L"CIRCLE_MD",         0,       L"cSQUARE_MD",        MEASURE},
    {148, CLASS, L"CIRCLE_RA",         0,       L"cSQUARE_RA",        MEASURE},
    {149, CLASS, L"CIRCLE_SD",         0,       L"cSQUARE_SD",        MEASURE},
    {150, CLASS, L"CIRCLE_CV",         0,       L"cSQUARE_CV",        MEASURE},

    {151, CLASS, L"CONTIG_MN",         0,       nullptr,              MEASURE},
    {152, CLASS, L"CONTIG_AM",         0,       L"cCONTIG_AMN",       MEASURE},
    {153, CLASS, L"CONTIG_MD",         0,       nullptr,              MEASURE},
    {154, CLASS, L"CONTIG_RA",         0,       nullptr,              MEASURE},
    {155, CLASS, L"CONTIG_SD",         0,       nullptr,              MEASURE},
    {156, CLASS, L"CONTIG_CV",         0,       nullptr,              MEASURE},

    {157, CLASS, L"PAFRAC",            0,       nullptr,              MEASURE},
    {158, CLASS, L"TCA",               pCORE,   nullptr,              MEASURE},
    {159, CLASS, L"CPLAND",            0,       nullptr,              MEASURE},
    {160, CLASS, L"NDCA",              pCORE,   nullptr,              MEASURE},
    {161, CLASS, L"DCAD",              pCORE,   nullptr,              MEASURE},

    {162, CLASS, L"CORE_MN",           pCORE,   nullptr,              MEASURE},
    {163, CLASS, L"CORE_AM",           pCORE,   L"cCORE_AMN",         MEASURE},
    {164, CLASS, L"CORE_MD",           pCORE,   nullptr,              MEASURE},
    {165, CLASS, L"CORE_RA",           pCORE,   nullptr,              MEASURE},
    {166, CLASS, L"CORE_SD",           pCORE,   nullptr,              MEASURE},
    {167, CLASS, L"CORE_CV",           pCORE,   nullptr,              MEASURE},

    {168, CLASS, L"DCORE_MN",          pCORE,   nullptr,              MEASURE},
    {169, CLASS, L"DCORE_AM",          pCORE,   L"cDCORE_AMN",        MEASURE},
    {170, CLASS, L"DCORE_MD",          pCORE,   nullptr,              MEASURE},
    {171, CLASS, L"DCORE_RA",          pCORE,   nullptr,              MEASURE},
    {172, CLASS, L"DCORE_SD",          pCORE,   nullptr,              MEASURE},
    {173, CLASS, L"DCORE_CV",          pCORE,   nullptr,              MEASURE},

    {174, CLASS, L"CAI_MN",            pCORE,   nullptr,              MEASURE},
    {175, CLASS, L"CAI_AM",            pCORE,   L"cCAI_AMN",          MEASURE},
    {176, CLASS, L"CAI_MD",            pCORE,   nullptr,              MEASURE},
    {177, CLASS, L"CAI_RA",            pCORE,   nullptr,              MEASURE},
    {178, CLASS, L"CAI_SD",            pCORE,   nullptr,              MEASURE},
    {179, CLASS, L"CAI_CV",            pCORE,   nullptr,              MEASURE},

    {192, CLASS, L"PROX_MN",           pPROX,   nullptr,              MEASURE},
    {193, CLASS, L"PROX_AM",           pPROX,   L"cPROX_AMN",         MEASURE},
    {194, CLASS, L"PROX_MD",           pPROX,   nullptr,              MEASURE},
    {195, CLASS, L"PROX_RA",           pPROX,   nullptr,              MEASURE},
    {196, CLASS, L"PROX_SD",           pPROX,   nullptr,              MEASURE},
    {197, CLASS, L"PROX_CV",           pPROX,   nullptr,              MEASURE},

    {198, CLASS, L"SIMI_MN",           pSIMI,   L"cSIMILAR_MN",       MEASURE},
    {199, CLASS, L"SIMI_AM",           pSIMI,   L"cSIMILAR_AMN",      MEASURE},
    {200, CLASS, L"SIMI_MD",           pSIMI,   L"cSIMILAR_MD",       MEASURE},
    {201, CLASS, L"SIMI_RA",           pSIMI,   L"cSIMILAR_RA",       MEASURE},
    {202, CLASS, L"SIMI_SD",           pSIMI,   L"cSIMILAR_SD",       MEASURE},
    {203, CLASS, L"SIMI_CV",           pSIMI,   L"cSIMILAR_CV",       MEASURE},

    {204, CLASS, L"ENN_MN",            pENN,    nullptr,              MEASURE},
    {205, CLASS, L"ENN_AM",            pENN,    L"cENN_AMN",          MEASURE},
    {206, CLASS, L"ENN_MD",            pENN,    nullptr,              MEASURE},
    {207, CLASS, L"ENN_RA",            pENN,    nullptr,              MEASURE},
    {208, CLASS, L"ENN_SD",            pENN,    nullptr,              MEASURE},
    {209, CLASS, L"ENN_CV",            pENN,    nullptr,              MEASURE},

    {216, CLASS, L"CWED",              pECON,   nullptr,              MEASURE},
    {217, CLASS, L"TECI",              pECON,   nullptr,              MEASURE},

    {218, CLASS, L"ECON_MN",           pECON,   L"cEDGECON_MN",       MEASURE},
    {219, CLASS, L"ECON_AM",           pECON,   L"cEDGECON_AMN",      MEASURE},
    {220, CLASS, L"ECON_MD",           pECON,   L"cEDGECON_MD",       MEASURE},
    {221, CLASS, L"ECON_RA",           pECON,   L"cEDGECON_RA",       MEASURE},
    {222, CLASS, L"ECON_SD",           pECON,   L"cEDGECON_SD",       MEASURE},
    {223, CLASS, L"ECON_CV",           pECON,   L"cEDGECON_CV",       MEASURE},

    {224, CLASS, L"CLUMPY",            0,       nullptr,              MEASURE},
    {225, CLASS, L"PLADJ",             0,       nullptr,              MEASURE},
    {226, CLASS, L"IJI",               0,       nullptr,              MEASURE},
    {227, CLASS, L"CONNECT",           0,       L"cCONNECTANCE",      MEASURE},
    {228, CLASS, L"COHESION",          0,       nullptr,              MEASURE},
    {230, CLASS, L"DIVISION",          0,       nullptr,              MEASURE},
    {231, CLASS, L"MESH",              0,       nullptr,              MEASURE},
    {232, CLASS, L"SPLIT",             0,       nullptr,              MEASURE},

    // Landscape level.
    {233, LANDS, L"LID",               0,       nullptr,              IDENT},
    {234, LANDS, L"TA",                0,       nullptr,              MEASURE},
    {235, LANDS, L"NP",                0,       nullptr,              MEASURE},
    {236, LANDS, L"PD",                0,       nullptr,              MEASURE},
    {237, LANDS, L"LPI",               0,       nullptr,              MEASURE},
    {238, LANDS, L"TE",                0,       nullptr,              MEASURE},
    {239, LANDS, L"ED",                0,       nullptr,              MEASURE},
    {240, LANDS, L"LSI",               0,       nullptr,              MEASURE},

    {241, LANDS, L"AREA_MN",           0,       nullptr,              MEASURE},
    {242, LANDS, L"AREA_AM",           0,       L"lAREA_AMN",         MEASURE},
    {243, LANDS, L"AREA_MD",           0,       nullptr,              MEASURE},
    {244, LANDS, L"AREA_RA",           0,       nullptr,              MEASURE},
    {245, LANDS, L"AREA_SD",           0,       nullptr,              MEASURE},
    {246, LANDS, L"AREA_CV",           0,       nullptr,              MEASURE},

    {247, LANDS, L"GYRATE_MN",         pGYRATE, nullptr,              MEASURE},
    {248, LANDS, L"GYRATE_AM",         pGYRATE, L"lGYRATE_AMN",       MEASURE},
    {249, LANDS, L"GYRATE_MD",         pGYRATE, nullptr,              MEASURE},
    {250, LANDS, L"GYRATE_RA",         pGYRATE, nullptr,              MEASURE},
    {251, LANDS, L"GYRATE_SD",         pGYRATE, nullptr,              MEASURE},
    {252, LANDS, L"GYRATE_CV",         pGYRATE, nullptr,              MEASURE},

    {253, LANDS, L"SHAPE_MN",          0,       nullptr,              MEASURE},
    {254, LANDS, L"SHAPE_AM",          0,       L"lSHAPE_AMN",        MEASURE},
    {255, LANDS, L"SHAPE_MD",          0,       nullptr,              MEASURE},
    {256, LANDS, L"SHAPE_RA",          0,       nullptr,              MEASURE},
    {257, LANDS, L"SHAPE_SD",          0,       nullptr,              MEASURE},
    {258, LANDS, L"SHAPE_CV",          0,       nullptr,              MEASURE},

    {259, LANDS, L"FRAC_MN",           0,       nullptr,              MEASURE},
    {260, LANDS, L"FRAC_AM",           0,       L"lFRAC_AMN",         MEASURE},
    {261, LANDS, L"FRAC_MD",           0,       nullptr,              MEASURE},
    {262, LANDS, L"FRAC_RA",           0,       nullptr,              MEASURE},
    {263, LANDS, L"FRAC_SD",           0,       nullptr,              MEASURE},
    {264, LANDS, L"FRAC_CV",           0,       nullptr,              MEASURE},

    {265, LANDS, L"PARA_MN",           0,       L"lPARATIO_MN",       MEASURE},
    {266, LANDS, L"PARA_AM",           0,       L"lPARATIO_AMN",      MEASURE},
    {267, LANDS, L"PARA_MD",           0,       L"lPARATIO_MD",       MEASURE},
    {268, LANDS, L"PARA_RA",           0,       L"lPARATIO_RA",       MEASURE},
    {269, LANDS, L"PARA_SD",           0,       L"lPARATIO_SD",       MEASURE},
    {270, LANDS, L"PARA_CV",           0,       L"lPARATIO_CV",       MEASURE},

    {277, LANDS, L"CIRCLE_MN",         0,       L"lSQUARE_MN",        MEASURE},
    {278, LANDS, L"CIRCLE_AM",         0,       L"lSQUARE_AMN",       MEASURE},
    {279, LANDS, L"CIRCLE_MD",         0,       L"lSQUARE_MD",        MEASURE},
    {280, LANDS, L"CIRCLE_RA",         0,       L"lSQUARE_RA",        MEASURE},
    {281, LANDS, L"CIRCLE_SD",         0,       L"lSQUARE_SD",        MEASURE},
    {282, LANDS, L"CIRCLE_CV",         0,       L"lSQUARE_CV",        MEASURE},

    {283, LANDS, L"CONTIG_MN",         0,       nullptr,              MEASURE},
    {284, LANDS, L"CONTIG_AM",         0,       L"lCONTIG_AMN",       MEASURE},
    {285, LANDS, L"CONTIG_MD",         0,       nullptr,              MEASURE},
    {286, LANDS, L"CONTIG_RA",         0,       nullptr,              MEASURE},
    {287, LANDS, L"CONTIG_SD",         0,       nullptr,              MEASURE},
    {288, LANDS, L"CONTIG_CV",         0,       nullptr,              MEASURE},

    {289, LANDS, L"PAFRAC",            0,       nullptr,              MEASURE},
    {290, LANDS, L"TCA",               pCORE,   nullptr,              MEASURE},
    {291, LANDS, L"CPLAND",            0,       nullptr,              MEASURE},
    {292, LANDS, L"NDCA",              pCORE,   nullptr,              MEASURE},
    {293, LANDS, L"DCAD",              pCORE,   nullptr,              MEASURE},

    {294, LANDS, L"CORE_MN",           pCORE,   nullptr,              MEASURE},
    {295, LANDS, L"CORE_AM",           pCORE,   L"lCORE_AMN",         MEASURE},
    {296, LANDS, L"CORE_MD",           pCORE,   nullptr,              MEASURE},
    {297, LANDS, L"CORE_RA",           pCORE,   nullptr,              MEASURE},
    {298, LANDS, L"CORE_SD",           pCORE,   nullptr,              MEASURE},
    {299, LANDS, L"CORE_CV",           pCORE,   nullptr,              MEASURE},

    {300, LANDS, L"DCORE_MN",          pCORE,   nullptr,              MEASURE},
    {301, LANDS, L"DCORE_AM",          pCORE,   L"lDCORE_AMN",        MEASURE},
    {302, LANDS, L"DCORE_MD",          pCORE,   nullptr,              MEASURE},
    {303, LANDS, L"DCORE_RA",          pCORE,   nullptr,              MEASURE},
    {304, LANDS, L"DCORE_SD",          pCORE,   nullptr,              MEASURE},
    {305, LANDS, L"DCORE_CV",          pCORE,   nullptr,              MEASURE},

    {306, LANDS, L"CAI_MN",            pCORE,   nullptr,              MEASURE},
    {307, LANDS, L"CAI_AM",            pCORE,   L"lCAI_AMN",          MEASURE},
    {308, LANDS, L"CAI_MD",            pCORE,   nullptr,              MEASURE},
    {309, LANDS, L"CAI_RA",            pCORE,   nullptr,              MEASURE},
    {310, LANDS, L"CAI_SD",            pCORE,   nullptr,              MEASURE},
    {311, LANDS, L"CAI_CV",            pCORE,   nullptr,              MEASURE},

    {324, LANDS, L"PROX_MN",           pPROX,   nullptr,              MEASURE},
    {325, LANDS, L"PROX_AM",           pPROX,   L"lPROX_AMN",         MEASURE},
    {326, LANDS, L"PROX_MD",           pPROX,   nullptr,              MEASURE},
    {327, LANDS, L"PROX_RA",           pPROX,   nullptr,              MEASURE},
    {328, LANDS, L"PROX_SD",           pPROX,   nullptr,              MEASURE},
    {329, LANDS, L"PROX_CV",           pPROX,   nullptr,              MEASURE},

    {330, LANDS, L"SIMI_MN",           pSIMI,   L"lSIMILAR_MN",       MEASURE},
    {331, LANDS, L"SIMI_AM",           pSIMI,   L"lSIMILAR_AMN",      MEASURE},
    {332, LANDS, L"SIMI_MD",           pSIMI,   L"lSIMILAR_MD",       MEASURE},
    {333, LANDS, L"SIMI_RA",           pSIMI,   L"lSIMILAR_RA",       MEASURE},
    {334, LANDS, L"SIMI_SD",           pSIMI,   L"lSIMILAR_SD",       MEASURE},
    {335, LANDS, L"SIMI_CV",           pSIMI,   L"lSIMILAR_CV",       MEASURE},

    {336, LANDS, L"ENN_MN",            pENN,    nullptr,              MEASURE},
    {337, LANDS, L"ENN_AM",            pENN,    L"lENN_AMN",          MEASURE},
    {338, LANDS, L"ENN_MD",            pENN,    nullptr,              MEASURE},
    {339, LANDS, L"ENN_RA",            pENN,    nullptr,              MEASURE},
    {340, LANDS, L"ENN_SD",            pENN,    nullptr,              MEASURE},
    {341, LANDS, L"ENN_CV",            pENN,    nullptr,              MEASURE},

    {348, LANDS, L"CWED",              pECON,   nullptr,              MEASURE},
    {349, LANDS, L"TECI",              pECON,   nullptr,              MEASURE},

    {350, LANDS, L"ECON_MN",           pECON,   L"lEDGECON_MN",       MEASURE},
    {351, LANDS, L"ECON_AM",           pECON,   L"lEDGECON_AMN",      MEASURE},
    {352, LANDS, L"ECON_MD",           pECON,   L"lEDGECON_MD",       MEASURE},
    {353, LANDS, L"ECON_RA",           pECON,   L"lEDGECON_RA",       MEASURE},
    {354, LANDS, L"ECON_SD",           pECON,   L"lEDGECON_SD",       MEASURE},
    {355, LANDS, L"ECON_CV",           pECON,   L"lEDGECON_CV",       MEASURE},

    {356, LANDS, L"CONTAG",            0,       nullptr,              MEASURE},
    {357, LANDS, L"PLADJ",             0,       nullptr,              MEASURE},
    {358, LANDS, L"IJI",               0,       nullptr,              MEASURE},
    {359, LANDS, L"CONNECT",           0,       L"lCONNECTANCE",      MEASURE},
    {360, LANDS, L"COHESION",          0,       nullptr,              MEASURE},
    {361, LANDS, L"CONNECTEDNESS",     0,       nullptr,              MEASURE},
    {362, LANDS, L"DIVISION",          0,       nullptr,              MEASURE},
    {363, LANDS, L"MESH",              0,       nullptr,              MEASURE},
    {364, LANDS, L"SPLIT",             0,       nullptr,              MEASURE},
    {365, LANDS, L"PR",                0,       nullptr,              MEASURE},
    {366, LANDS, L"PRD",               0,       nullptr,              MEASURE},
    {367, LANDS, L"RPR",               0,       nullptr,              MEASURE},
    {368, LANDS, L"SHDI",              0,       nullptr,              MEASURE},
    {369, LANDS, L"SIDI",              0,       nullptr,              MEASURE},
    {370, LANDS, L"MSIDI",             0,       nullptr,              MEASURE},
    {371, LANDS, L"SHEI",              0,       nullptr,              MEASURE},
    {372, LANDS, L"SIEI",              0,       nullptr,              MEASURE},
    {373, LANDS, L"MSIEI",             0,       nullptr,              MEASURE},

    // Above the landscape block by id, though 374 and 376 are class metrics.
    {374, CLASS, L"AI",                0,       nullptr,              MEASURE},
    {375, LANDS, L"AI",                0,       nullptr,              MEASURE},
    {376, CLASS, L"NLSI",              0,       nullptr,              MEASURE},

    // Cell level.
    {377, CELL,  L"TRAVERSABILITY",    0,       nullptr,              MEASURE},
    {378, CELL,  L"CONDUCTANCE",       0,       nullptr,              MEASURE},
    {379, CELL,  L"KSIMI",             0,       nullptr,              MEASURE},
    {380, CELL,  L"KDIVI",             0,       nullptr,              MEASURE},
    {381, CELL,  L"KEDI",              0,       nullptr,              MEASURE},
    {382, CELL,  L"KCWEDI",            0,       nullptr,              MEASURE},
};

}  // namespace

// Gives access to all rows in table order, which is ascending by index. A position in the vector
// is not a metric index: the positions are dense while the indexes have gaps. Up to index 33 the
// position is the index minus 1, but CIRCLE, index 39, sits at position 33 because 34 to 38 are
// empty, and the last row, index 382, sits at position 312. To find a metric, compare the index
// field of the rows instead of subscripting with the index.
const std::vector<MetricCatalogueRow>& GetMetricCatalogue() {
  // Built once, when control first reaches this line; the language makes that initialisation safe
  // when several threads arrive together, so no mutex is needed here. The length is taken from the
  // array's own bounds, so a row added to the table appears here without a count to maintain.
  // Being const, the vector can be read from several threads afterwards without a lock.
  static const std::vector<MetricCatalogueRow> rows(std::begin(kCatalogue), std::end(kCatalogue));
  // The caller gets a reference to the shared vector and owns nothing. It stays valid until static
  // objects are destroyed at program exit, and since the vector never grows or shrinks, pointers
  // and iterators to its rows last equally long. Bind the result to a const reference; storing it
  // in a plain auto variable would copy all 313 rows.
  return rows;
}

// Turns a level number into the single letter that starts a metric's full name. The letter is what
// keeps equal acronyms apart: LID exists at three levels and becomes pLID, cLID and lLID. The
// aliases in the table are written out with their letter already in place, such as pSQUARE or
// cAREA_AMN, so the prefix must be joined to acronyms only; adding it to an alias would double the
// letter. Changing a letter here also means changing the aliases of that level by hand.
std::wstring MetricLevelPrefix(std::int32_t level) {
  // Each case returns directly, so no case can fall into the next and their order does not matter.
  // A further level would need its own case here with a letter not yet in use, as well as a short
  // name for the level column of the table.
  switch (level) {
    // Cell metrics take x because c is the class letter; KSIMI becomes xKSIMI. With c for both, a
    // full name would no longer tell which of the two levels it belongs to.
    case LEVEL_CELL: return L"x";
    // At this level only the CIRCLE family has aliases, from pSQUARE to pSQUARE_LPS, and their
    // suffixes match those of the acronyms. Every prerequisite in the table is also a patch metric
    // whose constant is spelled with this letter, such as pCORE. Prerequisites are not confined to
    // the higher levels: the patch rows NCORE and CAI name pCORE too.
    case LEVEL_PATCH: return L"p";
    // Each class row ending in _AM has an alias ending in _AMN, so index 110 is both cAREA_AM and
    // cAREA_AMN. Some families also change their stem in the alias: PARA to PARATIO, CIRCLE to
    // SQUARE, SIMI to SIMILAR and ECON to EDGECON. An alias therefore cannot be derived from the
    // acronym by a single rule and has to be read from the row.
    case LEVEL_CLASS: return L"c";
    case LEVEL_LANDSCAPE: return L"l";
    // A number other than the four levels neither throws nor reports an error; the function simply
    // returns this text. A caller that takes the level from outside the catalogue must check it
    // beforehand, since a name composed from a bad level would go unnoticed. Levels read from the
    // rows always match one of the cases above.
    default: return L"";
  }
}

}  // namespace plx
