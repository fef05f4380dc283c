#pragma once
// The ids of the four metric pages that the class and the landscape levels
// share, each built around a distribution statistics grid: area and edge,
// shape, core area and contrast, and the pieces their forms build alike. A
// class page and its landscape twin are one form class (AreaEdgeStatisticsForm,
// ShapeStatisticsForm, CoreAreaStatisticsForm, ContrastStatisticsForm) and
// carry the same controls, ids and window names; they differ only in what
// the page descriptions of their two *BASE forms say.

#include <wx/gdicmn.h>

#include <array>

#include "plx_gui/forms/MetricPageParts.h"

namespace area_edge_ids {
constexpr wxWindowID TOTAL_AREA = 10037;
constexpr wxWindowID IDC_CHECK_PLAND = 10038;
constexpr wxWindowID IDC_CHECK_LPI = 10040;
constexpr wxWindowID IDC_CHECK_EDGE = 10057;
constexpr wxWindowID IDC_CHECK_ED = 10070;
constexpr wxWindowID ID_SCROLLEDWINDOW = 10034;
constexpr wxWindowID ID_STATIC_PATCH = 10107;
constexpr wxWindowID IDC_STATIC_GYRATE = 10109;
constexpr wxWindowID IDC_STATIC_MEAN = 10111;
constexpr wxWindowID IDC_STATIC_AMN = 10117;
constexpr wxWindowID IDC_STATIC_MD = 10120;
constexpr wxWindowID IDC_STATIC_RA = 10124;
constexpr wxWindowID IDC_STATIC_SD = 10127;
constexpr wxWindowID IDC_STATIC_CV = 10130;
constexpr wxWindowID IDC_CHECK_PA_MN = 10112;
constexpr wxWindowID IDC_CHECK_PA_AMN = 10118;
constexpr wxWindowID IDC_CHECK_PA_MD = 10121;
constexpr wxWindowID IDC_CHECK_PA_RA = 10125;
constexpr wxWindowID IDC_CHECK_PA_SD = 10128;
constexpr wxWindowID IDC_CHECK_PA_CV = 10131;
constexpr wxWindowID IDC_CHECK_GYRATE_MN = 10113;
constexpr wxWindowID IDC_CHECK_GYRATE_AMN = 10119;
constexpr wxWindowID IDC_CHECK_GYRATE_MD = 10122;
constexpr wxWindowID IDC_CHECK_GYRATE_RA = 10126;
constexpr wxWindowID IDC_CHECK_GYRATE_SD = 10129;
constexpr wxWindowID IDC_CHECK_GYRATE_CV = 10132;
constexpr wxWindowID IDC_STATIC_NOTE = 10133;
constexpr wxWindowID ID_BTN_SELECT_ALL = 10134;
constexpr wxWindowID ID_BTN_DESELECT_ALL = 10135;
constexpr wxWindowID ID_BTN_INVERT_SELECTION = 10136;
constexpr wxWindowID ID_BTN_BK_BG_EDGE_CHANGE = 10255;
}  // namespace area_edge_ids

namespace shape_ids {
constexpr wxWindowID IDC_CHECK_PAFRAC = 10097;
constexpr wxWindowID ID_STATISTICS_BOX = 10142;
constexpr wxWindowID IDC_STATIC_MEAN = 10143;
constexpr wxWindowID IDC_STATIC_AMN = 10146;
constexpr wxWindowID IDC_STATIC_MD = 10147;
constexpr wxWindowID IDC_STATIC_RA = 10148;
constexpr wxWindowID IDC_STATIC_SD = 10149;
constexpr wxWindowID IDC_STATIC_CV = 10150;
constexpr wxWindowID IDC_STATIC_PARA = 10151;
constexpr wxWindowID IDC_CHECK_PARA_MN = 10154;
constexpr wxWindowID IDC_CHECK_PARA_AM = 10155;
constexpr wxWindowID IDC_CHECK_PARA_MD = 10156;
constexpr wxWindowID IDC_CHECK_PARA_RA = 10157;
constexpr wxWindowID IDC_CHECK_PARA_SD = 10158;
constexpr wxWindowID IDC_CHECK_PARA_CV = 10159;
constexpr wxWindowID IDC_STATIC_SHAPE = 10152;
constexpr wxWindowID IDC_CHECK_SHAPE_MN = 10160;
constexpr wxWindowID IDC_CHECK_SHAPE_AM = 10161;
constexpr wxWindowID IDC_CHECK_SHAPE_MD = 10162;
constexpr wxWindowID IDC_CHECK_SHAPE_RA = 10163;
constexpr wxWindowID IDC_CHECK_SHAPE_SD = 10164;
constexpr wxWindowID IDC_CHECK_SHAPE_CV = 10165;
constexpr wxWindowID IDC_STATIC_FRAC = 10153;
constexpr wxWindowID IDC_CHECK_FRAC_MN = 10166;
constexpr wxWindowID IDC_CHECK_FRAC_AM = 10167;
constexpr wxWindowID IDC_CHECK_FRAC_MD = 10168;
constexpr wxWindowID IDC_CHECK_FRAC_RA = 10169;
constexpr wxWindowID IDC_CHECK_FRAC_SD = 10170;
constexpr wxWindowID IDC_CHECK_FRAC_CV = 10171;
constexpr wxWindowID IDC_STATIC_CIRCLE = 10179;
constexpr wxWindowID IDC_CHECK_CIRCLE_MN = 10180;
constexpr wxWindowID IDC_CHECK_CIRCLE_AM = 10181;
constexpr wxWindowID IDC_CHECK_CIRCLE_MD = 10182;
constexpr wxWindowID IDC_CHECK_CIRCLE_RA = 10183;
constexpr wxWindowID IDC_CHECK_CIRCLE_SD = 10184;
constexpr wxWindowID IDC_CHECK_CIRCLE_CV = 10185;
constexpr wxWindowID IDC_STATIC_CONTIG = 10186;
constexpr wxWindowID IDC_CHECK_CONTIG_MN = 10187;
constexpr wxWindowID IDC_CHECK_CONTIG_AM = 10188;
constexpr wxWindowID IDC_CHECK_CONTIG_MD = 10189;
constexpr wxWindowID IDC_CHECK_CONTIG_RA = 10190;
constexpr wxWindowID IDC_CHECK_CONTIG_SD = 10191;
constexpr wxWindowID IDC_CHECK_CONTIG_CV = 10192;
constexpr wxWindowID ID_SCROLLEDWINDOW15 = 10487;
}  // namespace shape_ids

namespace core_area_ids {
constexpr wxWindowID IDC_CHECK_TCA = 10195;
constexpr wxWindowID IDC_CHECK_CPLAND = 10196;
constexpr wxWindowID IDC_CHECK_NDCA = 10197;
constexpr wxWindowID IDC_CHECK_DCAD = 10198;
constexpr wxWindowID IDC_STATIC_MEAN = 10200;
constexpr wxWindowID IDC_STATIC_AMN = 10201;
constexpr wxWindowID IDC_STATIC_MD = 10202;
constexpr wxWindowID IDC_STATIC_RA = 10203;
constexpr wxWindowID IDC_STATIC_SD = 10204;
constexpr wxWindowID IDC_STATIC_CV = 10205;
constexpr wxWindowID IDC_STATIC_CORE = 10224;
constexpr wxWindowID IDC_CHECK_CORE_MN = 10206;
constexpr wxWindowID IDC_CHECK_CORE_AM = 10207;
constexpr wxWindowID IDC_CHECK_CORE_MD = 10208;
constexpr wxWindowID IDC_CHECK_CORE_RA = 10209;
constexpr wxWindowID IDC_CHECK_CORE_SD = 10210;
constexpr wxWindowID IDC_CHECK_CORE_CV = 10211;
constexpr wxWindowID IDC_STATIC_DCORE = 10225;
constexpr wxWindowID IDC_CHECK_DCORE_MN = 10212;
constexpr wxWindowID IDC_CHECK_DCORE_AM = 10213;
constexpr wxWindowID IDC_CHECK_DCORE_MD = 10214;
constexpr wxWindowID IDC_CHECK_DCORE_RA = 10215;
constexpr wxWindowID IDC_CHECK_DCORE_SD = 10216;
constexpr wxWindowID IDC_CHECK_DCORE_CV = 10217;
constexpr wxWindowID IDC_STATIC_CAI = 10226;
constexpr wxWindowID IDC_CHECK_CAI_MN = 10218;
constexpr wxWindowID IDC_CHECK_CAI_AM = 10219;
constexpr wxWindowID IDC_CHECK_CAI_MD = 10220;
constexpr wxWindowID IDC_CHECK_CAI_RA = 10221;
constexpr wxWindowID IDC_CHECK_CAI_SD = 10222;
constexpr wxWindowID IDC_CHECK_CAI_CV = 10223;
constexpr wxWindowID IDC_STATIC_NOTE = 10252;
constexpr wxWindowID ID_SCROLLEDWINDOW9 = 10481;
}  // namespace core_area_ids

namespace contrast_ids {
constexpr wxWindowID ID_CHECK_TECI = 10000;
constexpr wxWindowID ID_STATICTEXT = 10001;
constexpr wxWindowID IDC_CHECK_CWED = 10312;
constexpr wxWindowID IDC_CHECK_ECON_MN = 10316;
constexpr wxWindowID IDC_CHECK_ECON_AM = 10317;
constexpr wxWindowID IDC_CHECK_ECON_MD = 10318;
constexpr wxWindowID IDC_CHECK_ECON_RA = 10319;
constexpr wxWindowID IDC_CHECK_ECON_SD = 10320;
constexpr wxWindowID IDC_CHECK_ECON_CV = 10321;
constexpr wxWindowID IDC_STATIC_MEAN = 10324;
constexpr wxWindowID IDC_STATIC_AM = 10325;
constexpr wxWindowID IDC_STATIC_MD = 10326;
constexpr wxWindowID IDC_STATIC_RA = 10327;
constexpr wxWindowID IDC_STATIC_SD = 10328;
constexpr wxWindowID IDC_STATIC_CV = 10329;
constexpr wxWindowID ID_SCROLLEDWINDOW11 = 10483;
}  // namespace contrast_ids

// The window names of a grid's statistic headers, MN to CV.
extern const std::array<const char*, kStatisticCount> kStatisticHeaderNames;
// The suffixes of a grid row's check box names, MN to CV.
extern const std::array<const char*, kStatisticCount> kStatisticSuffixes;

// Ids of a grid row (or of a grid's headers) that follow one another.
std::array<wxWindowID, kStatisticCount> ConsecutiveIds(wxWindowID first);

// A note under the page's tables: a box titled title holding one sentence,
// a static text named " IDC_STATIC_NOTE".
void AddNote(const MetricPageFrame& frame, const char* title, wxWindowID id, const char* text, int textFlags);
