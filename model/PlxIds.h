/*
 * Fixes at compile time the number behind each parameter name, in four nested namespaces, one for
 * each kind of parameter. Each constant is a full id, not a slot: the bases from ParameterIds.h
 * are already added in, and SlotOfId takes them off again, so numeric::KERNEL_SHAPE, 30011, lands
 * on slot 11. Metric, option and numeric ids have gaps, so a loop from the first to the last meets
 * numbers without a name. There is no state and no order of use; being constexpr, the names can
 * serve as case labels.
 */
#pragma once
// The named ids of every model parameter: metrics, boolean options, numeric
// parameters and text parameters, each defined once. Code that reads a
// setting or writes a metric value uses these names, so it says which
// parameter it means; the numbers are persistent (model files and result
// files store them) and never change.
//
// Metric names are the catalogue's internal names, level prefix and acronym
// ("x" cell, "p" patch, "c" class, "l" landscape), such as pAREA or lSHDI; the
// metric id is 10000 plus the catalogue index. Option, numeric and text names
// are the names their parameter tables register. A test checks every name and
// id here against the catalogue and those tables.

#include <cstdint>

namespace plx {

namespace metric {

// Patch level.
constexpr std::int32_t pLID = 10001;
// The catalogue marks LID, PID and TYPE columns with measure false, since they identify and do not
// measure. PID exists at patch level only.
constexpr std::int32_t pPID = 10002;
constexpr std::int32_t pTYPE = 10003;

// From here to pECON_LPS the ids come in runs of five: the plain metric, then _CSD, _CPS, _LSD and
// _LPS at offsets 1 to 4. pAREA is 10004, so pAREA_LSD is 10004 + 3 = 10007.
constexpr std::int32_t pAREA = 10004;
constexpr std::int32_t pAREA_CSD = 10005;
constexpr std::int32_t pAREA_CPS = 10006;
constexpr std::int32_t pAREA_LSD = 10007;
constexpr std::int32_t pAREA_LPS = 10008;

// PERIM has no _MN to _CV family at class or landscape level, so patch families cannot be matched
// to class families by position.
constexpr std::int32_t pPERIM = 10009;
constexpr std::int32_t pPERIM_CSD = 10010;
constexpr std::int32_t pPERIM_CPS = 10011;
constexpr std::int32_t pPERIM_LSD = 10012;
constexpr std::int32_t pPERIM_LPS = 10013;

constexpr std::int32_t pGYRATE = 10014;
constexpr std::int32_t pGYRATE_CSD = 10015;
constexpr std::int32_t pGYRATE_CPS = 10016;
constexpr std::int32_t pGYRATE_LSD = 10017;
constexpr std::int32_t pGYRATE_LPS = 10018;

// PARA stands before SHAPE and FRAC here but after them in the class and landscape blocks, another
// reason to match families by name and not by order.
constexpr std::int32_t pPARA = 10019;
constexpr std::int32_t pPARA_CSD = 10020;
constexpr std::int32_t pPARA_CPS = 10021;
constexpr std::int32_t pPARA_LSD = 10022;
constexpr std::int32_t pPARA_LPS = 10023;

constexpr std::int32_t pSHAPE = 10024;
constexpr std::int32_t pSHAPE_CSD = 10025;
constexpr std::int32_t pSHAPE_CPS = 10026;
constexpr std::int32_t pSHAPE_LSD = 10027;
constexpr std::int32_t pSHAPE_LPS = 10028;

constexpr std::int32_t pFRAC = 10029;
constexpr std::int32_t pFRAC_CSD = 10030;
constexpr std::int32_t pFRAC_CPS = 10031;
constexpr std::int32_t pFRAC_LSD = 10032;
constexpr std::int32_t pFRAC_LPS = 10033;

// Ids 10034 to 10038 have no name, a gap the size of one family. Closing it would shift the ids
// that follow, and stored selections would then point at other metrics.
constexpr std::int32_t pCIRCLE = 10039;
constexpr std::int32_t pCIRCLE_CSD = 10040;
constexpr std::int32_t pCIRCLE_CPS = 10041;
constexpr std::int32_t pCIRCLE_LSD = 10042;
constexpr std::int32_t pCIRCLE_LPS = 10043;

constexpr std::int32_t pCONTIG = 10044;
constexpr std::int32_t pCONTIG_CSD = 10045;
constexpr std::int32_t pCONTIG_CPS = 10046;
constexpr std::int32_t pCONTIG_LSD = 10047;
constexpr std::int32_t pCONTIG_LPS = 10048;

constexpr std::int32_t pCORE = 10049;
constexpr std::int32_t pCORE_CSD = 10050;
constexpr std::int32_t pCORE_CPS = 10051;
constexpr std::int32_t pCORE_LSD = 10052;
constexpr std::int32_t pCORE_LPS = 10053;

constexpr std::int32_t pNCORE = 10054;
constexpr std::int32_t pNCORE_CSD = 10055;
constexpr std::int32_t pNCORE_CPS = 10056;
constexpr std::int32_t pNCORE_LSD = 10057;
constexpr std::int32_t pNCORE_LPS = 10058;

constexpr std::int32_t pCAI = 10059;
constexpr std::int32_t pCAI_CSD = 10060;
constexpr std::int32_t pCAI_CPS = 10061;
constexpr std::int32_t pCAI_LSD = 10062;
constexpr std::int32_t pCAI_LPS = 10063;

// Ids 10064 to 10073 are empty, the size of two families. Such an id still passes SlotOfId,
// because 10064 gives slot 64, well inside the 383 slots; a valid slot is therefore no proof that
// a metric exists there.
constexpr std::int32_t pPROX = 10074;
constexpr std::int32_t pPROX_CSD = 10075;
constexpr std::int32_t pPROX_CPS = 10076;
constexpr std::int32_t pPROX_LSD = 10077;
constexpr std::int32_t pPROX_LPS = 10078;

constexpr std::int32_t pSIMI = 10079;
constexpr std::int32_t pSIMI_CSD = 10080;
constexpr std::int32_t pSIMI_CPS = 10081;
constexpr std::int32_t pSIMI_LSD = 10082;
constexpr std::int32_t pSIMI_LPS = 10083;

constexpr std::int32_t pENN = 10084;
constexpr std::int32_t pENN_CSD = 10085;
constexpr std::int32_t pENN_CPS = 10086;
constexpr std::int32_t pENN_LSD = 10087;
constexpr std::int32_t pENN_LPS = 10088;

// Ids 10089 to 10093 are empty. This last patch family ends at 10098, directly below the first
// class id.
constexpr std::int32_t pECON = 10094;
constexpr std::int32_t pECON_CSD = 10095;
constexpr std::int32_t pECON_CPS = 10096;
constexpr std::int32_t pECON_LSD = 10097;
constexpr std::int32_t pECON_LPS = 10098;

// Class level.
constexpr std::int32_t cLID = 10099;
constexpr std::int32_t cTYPE = 10100;
constexpr std::int32_t cCA = 10101;
constexpr std::int32_t cPLAND = 10102;
// From cNP to cSPLIT, a metric that also exists at landscape level has its landscape id exactly
// 132 higher: cNP is 10103 and lNP 10235, cSPLIT is 10232 and lSPLIT 10364. The step does not hold
// before cNP, nor for cAI and lAI, which are neighbours.
constexpr std::int32_t cNP = 10103;
constexpr std::int32_t cPD = 10104;
constexpr std::int32_t cLPI = 10105;
constexpr std::int32_t cTE = 10106;
constexpr std::int32_t cED = 10107;
constexpr std::int32_t cLSI = 10108;

// Class and landscape families are runs of six, in the order _MN, _AM, _MD, _RA, _SD, _CV.
// cAREA_MN is 10109, so cAREA_SD is 10109 + 4 = 10113.
constexpr std::int32_t cAREA_MN = 10109;
constexpr std::int32_t cAREA_AM = 10110;
constexpr std::int32_t cAREA_MD = 10111;
constexpr std::int32_t cAREA_RA = 10112;
constexpr std::int32_t cAREA_SD = 10113;
constexpr std::int32_t cAREA_CV = 10114;

constexpr std::int32_t cGYRATE_MN = 10115;
constexpr std::int32_t cGYRATE_AM = 10116;
constexpr std::int32_t cGYRATE_MD = 10117;
constexpr std::int32_t cGYRATE_RA = 10118;
constexpr std::int32_t cGYRATE_SD = 10119;
constexpr std::int32_t cGYRATE_CV = 10120;

constexpr std::int32_t cSHAPE_MN = 10121;
constexpr std::int32_t cSHAPE_AM = 10122;
constexpr std::int32_t cSHAPE_MD = 10123;
constexpr std::int32_t cSHAPE_RA = 10124;
constexpr std::int32_t cSHAPE_SD = 10125;
constexpr std::int32_t cSHAPE_CV = 10126;

constexpr std::int32_t cFRAC_MN = 10127;
constexpr std::int32_t cFRAC_AM = 10128;
constexpr std::int32_t cFRAC_MD = 10129;
constexpr std::int32_t cFRAC_RA = 10130;
constexpr std::int32_t cFRAC_SD = 10131;
constexpr std::int32_t cFRAC_CV = 10132;

constexpr std::int32_t cPARA_MN = 10133;
constexpr std::int32_t cPARA_AM = 10134;
constexpr std::int32_t cPARA_MD = 10135;
constexpr std::int32_t cPARA_RA = 10136;
constexpr std::int32_t cPARA_SD = 10137;
constexpr std::int32_t cPARA_CV = 10138;

// Ids 10139 to 10144 are empty, one family of six, so the next family after cPARA_CV does not
// start at the next number.
constexpr std::int32_t cCIRCLE_MN = 10145;
constexpr std::int32_t cCIRCLE_AM = 10146;
constexpr std::int32_t cCIRCLE_MD = 10147;
constexpr std::int32_t cCIRCLE_RA = 10148;
constexpr std::int32_t cCIRCLE_SD = 10149;
constexpr std::int32_t cCIRCLE_CV = 10150;

constexpr std::int32_t cCONTIG_MN = 10151;
constexpr std::int32_t cCONTIG_AM = 10152;
constexpr std::int32_t cCONTIG_MD = 10153;
constexpr std::int32_t cCONTIG_RA = 10154;
constexpr std::int32_t cCONTIG_SD = 10155;
constexpr std::int32_t cCONTIG_CV = 10156;

// Five single metrics, 10157 to 10161, break the pattern of six here; it resumes at cCORE_MN.
constexpr std::int32_t cPAFRAC = 10157;
constexpr std::int32_t cTCA = 10158;
constexpr std::int32_t cCPLAND = 10159;
constexpr std::int32_t cNDCA = 10160;
constexpr std::int32_t cDCAD = 10161;

constexpr std::int32_t cCORE_MN = 10162;
constexpr std::int32_t cCORE_AM = 10163;
constexpr std::int32_t cCORE_MD = 10164;
constexpr std::int32_t cCORE_RA = 10165;
constexpr std::int32_t cCORE_SD = 10166;
constexpr std::int32_t cCORE_CV = 10167;

// DCORE appears at class and landscape level only; no patch metric carries this acronym.
constexpr std::int32_t cDCORE_MN = 10168;
constexpr std::int32_t cDCORE_AM = 10169;
constexpr std::int32_t cDCORE_MD = 10170;
constexpr std::int32_t cDCORE_RA = 10171;
constexpr std::int32_t cDCORE_SD = 10172;
constexpr std::int32_t cDCORE_CV = 10173;

constexpr std::int32_t cCAI_MN = 10174;
constexpr std::int32_t cCAI_AM = 10175;
constexpr std::int32_t cCAI_MD = 10176;
constexpr std::int32_t cCAI_RA = 10177;
constexpr std::int32_t cCAI_SD = 10178;
constexpr std::int32_t cCAI_CV = 10179;

// Ids 10180 to 10191 are empty, the size of two families of six.
constexpr std::int32_t cPROX_MN = 10192;
constexpr std::int32_t cPROX_AM = 10193;
constexpr std::int32_t cPROX_MD = 10194;
constexpr std::int32_t cPROX_RA = 10195;
constexpr std::int32_t cPROX_SD = 10196;
constexpr std::int32_t cPROX_CV = 10197;

constexpr std::int32_t cSIMI_MN = 10198;
constexpr std::int32_t cSIMI_AM = 10199;
constexpr std::int32_t cSIMI_MD = 10200;
constexpr std::int32_t cSIMI_RA = 10201;
constexpr std::int32_t cSIMI_SD = 10202;
constexpr std::int32_t cSIMI_CV = 10203;

constexpr std::int32_t cENN_MN = 10204;
constexpr std::int32_t cENN_AM = 10205;
constexpr std::int32_t cENN_MD = 10206;
constexpr std::int32_t cENN_RA = 10207;
constexpr std::int32_t cENN_SD = 10208;
constexpr std::int32_t cENN_CV = 10209;

// Ids 10210 to 10215 are empty. CWED and TECI are single metrics, placed between the ENN and ECON
// families.
constexpr std::int32_t cCWED = 10216;
constexpr std::int32_t cTECI = 10217;

constexpr std::int32_t cECON_MN = 10218;
constexpr std::int32_t cECON_AM = 10219;
constexpr std::int32_t cECON_MD = 10220;
constexpr std::int32_t cECON_RA = 10221;
constexpr std::int32_t cECON_SD = 10222;
constexpr std::int32_t cECON_CV = 10223;

// CLUMPY has no landscape metric of the same name: adding 132 gives 10356, which is lCONTAG. The
// step of 132 is valid only where both names exist.
constexpr std::int32_t cCLUMPY = 10224;
constexpr std::int32_t cPLADJ = 10225;
constexpr std::int32_t cIJI = 10226;
constexpr std::int32_t cCONNECT = 10227;
constexpr std::int32_t cCOHESION = 10228;
// Id 10229 is skipped just before this one. Its landscape counterpart by position, 10361, is
// lCONNECTEDNESS, which has no class metric.
constexpr std::int32_t cDIVISION = 10230;
constexpr std::int32_t cMESH = 10231;
constexpr std::int32_t cSPLIT = 10232;

// Landscape level.
constexpr std::int32_t lLID = 10233;
// Two ids precede lNP in this block while four precede cNP in the class block, which is why the
// fixed step of 132 starts only at NP.
constexpr std::int32_t lTA = 10234;
constexpr std::int32_t lNP = 10235;
constexpr std::int32_t lPD = 10236;
constexpr std::int32_t lLPI = 10237;
constexpr std::int32_t lTE = 10238;
constexpr std::int32_t lED = 10239;
constexpr std::int32_t lLSI = 10240;

constexpr std::int32_t lAREA_MN = 10241;
constexpr std::int32_t lAREA_AM = 10242;
constexpr std::int32_t lAREA_MD = 10243;
constexpr std::int32_t lAREA_RA = 10244;
constexpr std::int32_t lAREA_SD = 10245;
constexpr std::int32_t lAREA_CV = 10246;

constexpr std::int32_t lGYRATE_MN = 10247;
constexpr std::int32_t lGYRATE_AM = 10248;
constexpr std::int32_t lGYRATE_MD = 10249;
constexpr std::int32_t lGYRATE_RA = 10250;
constexpr std::int32_t lGYRATE_SD = 10251;
constexpr std::int32_t lGYRATE_CV = 10252;

constexpr std::int32_t lSHAPE_MN = 10253;
constexpr std::int32_t lSHAPE_AM = 10254;
constexpr std::int32_t lSHAPE_MD = 10255;
constexpr std::int32_t lSHAPE_RA = 10256;
constexpr std::int32_t lSHAPE_SD = 10257;
constexpr std::int32_t lSHAPE_CV = 10258;

constexpr std::int32_t lFRAC_MN = 10259;
constexpr std::int32_t lFRAC_AM = 10260;
constexpr std::int32_t lFRAC_MD = 10261;
constexpr std::int32_t lFRAC_RA = 10262;
constexpr std::int32_t lFRAC_SD = 10263;
constexpr std::int32_t lFRAC_CV = 10264;

constexpr std::int32_t lPARA_MN = 10265;
constexpr std::int32_t lPARA_AM = 10266;
constexpr std::int32_t lPARA_MD = 10267;
constexpr std::int32_t lPARA_RA = 10268;
constexpr std::int32_t lPARA_SD = 10269;
constexpr std::int32_t lPARA_CV = 10270;

// The gaps of the class block recur 132 higher: 10271 to 10276 before this family, 10312 to 10323
// before lPROX_MN and 10342 to 10347 before lCWED.
constexpr std::int32_t lCIRCLE_MN = 10277;
constexpr std::int32_t lCIRCLE_AM = 10278;
constexpr std::int32_t lCIRCLE_MD = 10279;
constexpr std::int32_t lCIRCLE_RA = 10280;
constexpr std::int32_t lCIRCLE_SD = 10281;
constexpr std::int32_t lCIRCLE_CV = 10282;

constexpr std::int32_t lCONTIG_MN = 10283;
constexpr std::int32_t lCONTIG_AM = 10284;
constexpr std::int32_t lCONTIG_MD = 10285;
constexpr std::int32_t lCONTIG_RA = 10286;
constexpr std::int32_t lCONTIG_SD = 10287;
constexpr std::int32_t lCONTIG_CV = 10288;

constexpr std::int32_t lPAFRAC = 10289;
constexpr std::int32_t lTCA = 10290;
constexpr std::int32_t lCPLAND = 10291;
constexpr std::int32_t lNDCA = 10292;
constexpr std::int32_t lDCAD = 10293;

constexpr std::int32_t lCORE_MN = 10294;
constexpr std::int32_t lCORE_AM = 10295;
constexpr std::int32_t lCORE_MD = 10296;
constexpr std::int32_t lCORE_RA = 10297;
constexpr std::int32_t lCORE_SD = 10298;
constexpr std::int32_t lCORE_CV = 10299;

constexpr std::int32_t lDCORE_MN = 10300;
constexpr std::int32_t lDCORE_AM = 10301;
constexpr std::int32_t lDCORE_MD = 10302;
constexpr std::int32_t lDCORE_RA = 10303;
constexpr std::int32_t lDCORE_SD = 10304;
constexpr std::int32_t lDCORE_CV = 10305;

constexpr std::int32_t lCAI_MN = 10306;
constexpr std::int32_t lCAI_AM = 10307;
constexpr std::int32_t lCAI_MD = 10308;
constexpr std::int32_t lCAI_RA = 10309;
constexpr std::int32_t lCAI_SD = 10310;
constexpr std::int32_t lCAI_CV = 10311;

constexpr std::int32_t lPROX_MN = 10324;
constexpr std::int32_t lPROX_AM = 10325;
constexpr std::int32_t lPROX_MD = 10326;
constexpr std::int32_t lPROX_RA = 10327;
constexpr std::int32_t lPROX_SD = 10328;
constexpr std::int32_t lPROX_CV = 10329;

constexpr std::int32_t lSIMI_MN = 10330;
constexpr std::int32_t lSIMI_AM = 10331;
constexpr std::int32_t lSIMI_MD = 10332;
constexpr std::int32_t lSIMI_RA = 10333;
constexpr std::int32_t lSIMI_SD = 10334;
constexpr std::int32_t lSIMI_CV = 10335;

constexpr std::int32_t lENN_MN = 10336;
constexpr std::int32_t lENN_AM = 10337;
constexpr std::int32_t lENN_MD = 10338;
constexpr std::int32_t lENN_RA = 10339;
constexpr std::int32_t lENN_SD = 10340;
constexpr std::int32_t lENN_CV = 10341;

constexpr std::int32_t lCWED = 10348;
constexpr std::int32_t lTECI = 10349;

constexpr std::int32_t lECON_MN = 10350;
constexpr std::int32_t lECON_AM = 10351;
constexpr std::int32_t lECON_MD = 10352;
constexpr std::int32_t lECON_RA = 10353;
constexpr std::int32_t lECON_SD = 10354;
constexpr std::int32_t lECON_CV = 10355;

constexpr std::int32_t lCONTAG = 10356;
constexpr std::int32_t lPLADJ = 10357;
constexpr std::int32_t lIJI = 10358;
constexpr std::int32_t lCONNECT = 10359;
constexpr std::int32_t lCOHESION = 10360;
// A different metric from lCONNECT, two ids earlier. The names share a beginning, so a prefix
// search for one also finds the other.
constexpr std::int32_t lCONNECTEDNESS = 10361;
constexpr std::int32_t lDIVISION = 10362;
constexpr std::int32_t lMESH = 10363;
constexpr std::int32_t lSPLIT = 10364;
// The nine metrics from lPR to lMSIEI exist at landscape level only; no other block repeats their
// acronyms.
constexpr std::int32_t lPR = 10365;
constexpr std::int32_t lPRD = 10366;
constexpr std::int32_t lRPR = 10367;
constexpr std::int32_t lSHDI = 10368;
constexpr std::int32_t lSIDI = 10369;
constexpr std::int32_t lMSIDI = 10370;
constexpr std::int32_t lSHEI = 10371;
constexpr std::int32_t lSIEI = 10372;
constexpr std::int32_t lMSIEI = 10373;

// Above the landscape block by id, though 374 and 376 are class metrics.
constexpr std::int32_t cAI = 10374;
// This landscape metric lies between two class metrics, so a level cannot be worked out from an id
// range: a test for 10233 to 10375 would also take in cAI. The level field of the catalogue row
// gives the answer.
constexpr std::int32_t lAI = 10375;
constexpr std::int32_t cNLSI = 10376;

// Cell level.
constexpr std::int32_t xTRAVERSABILITY = 10377;
constexpr std::int32_t xCONDUCTANCE = 10378;
constexpr std::int32_t xKSIMI = 10379;
constexpr std::int32_t xKDIVI = 10380;
constexpr std::int32_t xKEDI = 10381;
// The last slot of the metric table: 10382 - 10000 = 382, with METRIC_SLOT_COUNT at 383. A metric
// added above it needs a larger count, or SlotOfId returns nothing for its id. The 69 ids skipped
// in this namespace and the unused slot 0 make up the 70 empty slots, which leaves 313 metrics.
constexpr std::int32_t xKCWEDI = 10382;

}  // namespace metric

namespace option {

// Option ids start at slot 3: 50000 to 50002 have no name, and neither do 50006 to 50008 after
// this group. The three background choices are separate booleans, not one setting with three
// values.
constexpr std::int32_t clBGND_NO_EDGE = 50003;
constexpr std::int32_t clBGND_ALL_EDGE = 50004;
constexpr std::int32_t clBGND_PART_EDGE = 50005;
// The flag and its number are separate parameters of different kinds: the matching value is
// numeric::pclEDGE_DEPTH_FIXED_VAL, 30005.
constexpr std::int32_t pclEDGE_DEPTH_FIXED_USE = 50009;
// The DO_ options are one boolean for each pair of tag and level. For STD, NSTD, XUPT, XUNI, RNOV
// and RWOV the four levels are consecutive, in the order cell, patch, class, landscape, so the
// patch option is the cell option plus 1.
constexpr std::int32_t DO_STD_CELL_LEVEL_STATS = 50010;
constexpr std::int32_t DO_STD_PATCH_LEVEL_STATS = 50011;
constexpr std::int32_t DO_STD_CLASS_LEVEL_STATS = 50012;
constexpr std::int32_t DO_STD_LANDS_LEVEL_STATS = 50013;
// MWA has no patch option. Its ids run cell, class, landscape, so adding 1 to the cell id gives
// the class option here, not a patch one.
constexpr std::int32_t DO_MWA_CELL_LEVEL_STATS = 50014;
constexpr std::int32_t DO_MWA_CLASS_LEVEL_STATS = 50015;
constexpr std::int32_t DO_MWA_LANDS_LEVEL_STATS = 50016;
constexpr std::int32_t AUTO_SAVE_RESULTS = 50017;
constexpr std::int32_t GENERATE_PATCH_ID_FILE = 50018;
constexpr std::int32_t DO_NSTD_CELL_LEVEL_STATS = 50019;
constexpr std::int32_t DO_NSTD_PATCH_LEVEL_STATS = 50020;
constexpr std::int32_t DO_NSTD_CLASS_LEVEL_STATS = 50021;
constexpr std::int32_t DO_NSTD_LANDS_LEVEL_STATS = 50022;
constexpr std::int32_t DO_XUPT_CELL_LEVEL_STATS = 50023;
constexpr std::int32_t DO_XUPT_PATCH_LEVEL_STATS = 50024;
constexpr std::int32_t DO_XUPT_CLASS_LEVEL_STATS = 50025;
constexpr std::int32_t DO_XUPT_LANDS_LEVEL_STATS = 50026;
constexpr std::int32_t DO_XUNI_CELL_LEVEL_STATS = 50027;
constexpr std::int32_t DO_XUNI_PATCH_LEVEL_STATS = 50028;
constexpr std::int32_t DO_XUNI_CLASS_LEVEL_STATS = 50029;
constexpr std::int32_t DO_XUNI_LANDS_LEVEL_STATS = 50030;
constexpr std::int32_t DO_XMWA_CELL_LEVEL_STATS = 50031;
constexpr std::int32_t DO_XMWA_CLASS_LEVEL_STATS = 50032;
// This id falls inside the XMWA group, which is 50031, 50032 and 50034, while PUPP is 50033 and
// then 50035 to 50037. Adding 1 to this cell option would switch XMWA landscape statistics, not
// PUPP patch statistics, so both groups must be addressed by name.
constexpr std::int32_t DO_PUPP_CELL_LEVEL_STATS = 50033;
constexpr std::int32_t DO_XMWA_LANDS_LEVEL_STATS = 50034;
constexpr std::int32_t DO_PUPP_PATCH_LEVEL_STATS = 50035;
constexpr std::int32_t DO_PUPP_CLASS_LEVEL_STATS = 50036;
constexpr std::int32_t DO_PUPP_LANDS_LEVEL_STATS = 50037;
constexpr std::int32_t DO_RNOV_CELL_LEVEL_STATS = 50038;
constexpr std::int32_t DO_RNOV_PATCH_LEVEL_STATS = 50039;
constexpr std::int32_t DO_RNOV_CLASS_LEVEL_STATS = 50040;
constexpr std::int32_t DO_RNOV_LANDS_LEVEL_STATS = 50041;
constexpr std::int32_t DO_RWOV_CELL_LEVEL_STATS = 50042;
constexpr std::int32_t DO_RWOV_PATCH_LEVEL_STATS = 50043;
constexpr std::int32_t DO_RWOV_CLASS_LEVEL_STATS = 50044;
constexpr std::int32_t DO_RWOV_LANDS_LEVEL_STATS = 50045;
constexpr std::int32_t PUPP_USE_GRID = 50046;
constexpr std::int32_t UNAVAILABLE_LEVEL_STATS = 50047;
// Source probability has three booleans, table, grid and none, while resistance below has only
// table and grid.
constexpr std::int32_t xUSE_SOURCE_PROBABILITY_TABLE = 50048;
constexpr std::int32_t xUSE_SOURCE_PROBABILITY_GRID = 50049;
constexpr std::int32_t xUSE_SOURCE_PROBABILITY_NONE = 50050;
constexpr std::int32_t xUSE_RESISTANCE_TABLE = 50051;
constexpr std::int32_t xUSE_RESISTANCE_GRID = 50052;
// UNIK and XMWK have a cell option only, so code that handles tags alike cannot expect the other
// levels for them.
constexpr std::int32_t DO_UNIK_CELL_LEVEL_STATS = 50053;
constexpr std::int32_t DO_XMWK_CELL_LEVEL_STATS = 50054;

}  // namespace option

namespace numeric {

// This id equals NUMERIC_ID_BASE, so its slot is 0. Slot 0 is a real parameter here, which is why
// SlotOfId reports failure with an empty optional; its result must be tested with has_value, not
// compared with 0.
constexpr std::int32_t clBGND_PART_EDGE_VAL = 30000;
// Ids 30001, 30002, 30004, 30007 and 30008 have no name; from 30009 on the numeric ids are
// unbroken.
constexpr std::int32_t pclSEARCH_RADIUS = 30003;
constexpr std::int32_t pclEDGE_DEPTH_FIXED_VAL = 30005;
// Since the alias below has the same value, a switch cannot have a case for both names, and a map
// keyed by id holds one entry for the two.
constexpr std::int32_t clTHRESHOLD_DISTANCE = 30006;
// The numeric table registers the threshold distance a second time, under the
// same id and slot (stored models list it twice). This names that second
// registration; it is the same parameter, not another one.
constexpr std::int32_t clTHRESHOLD_DISTANCE_SECOND_ENTRY = clTHRESHOLD_DISTANCE;
constexpr std::int32_t lMAX_CLASS_NUMBER = 30009;
constexpr std::int32_t NEIGHBORHOOD_RULE = 30010;
constexpr std::int32_t KERNEL_SHAPE = 30011;
// Kernel sizes come as square side, circle radius, hexagon radius, at consecutive ids. The
// unsuffixed set and the XMWA, RNOV and RWOV sets keep this order, so the hexagon id is the square
// id plus 2.
constexpr std::int32_t KERNEL_SQUARE_SIDE = 30012;
constexpr std::int32_t KERNEL_CIRCLE_RADIUS = 30013;
constexpr std::int32_t KERNEL_HEXAGON_RADIUS = 30014;
constexpr std::int32_t ANALYSIS_TYPE = 30015;
// The suffixed shape ids are grouped apart from their sizes: XMWA has its shape at 30016 and its
// sizes at 30021 to 30023.
constexpr std::int32_t KERNEL_SHAPE_XMWA = 30016;
constexpr std::int32_t KERNEL_SHAPE_RNOV = 30017;
constexpr std::int32_t KERNEL_SHAPE_RWOV = 30018;
constexpr std::int32_t TILE_SIZE_XUNI = 30019;
constexpr std::int32_t BORDER_PERCENT_XUNI = 30020;
constexpr std::int32_t KERNEL_SQUARE_SIDE_XMWA = 30021;
constexpr std::int32_t KERNEL_CIRCLE_RADIUS_XMWA = 30022;
constexpr std::int32_t KERNEL_HEXAGON_RADIUS_XMWA = 30023;
constexpr std::int32_t KERNEL_SQUARE_SIDE_RNOV = 30024;
constexpr std::int32_t KERNEL_CIRCLE_RADIUS_RNOV = 30025;
constexpr std::int32_t KERNEL_HEXAGON_RADIUS_RNOV = 30026;
constexpr std::int32_t KERNEL_SQUARE_SIDE_RWOV = 30027;
constexpr std::int32_t KERNEL_CIRCLE_RADIUS_RWOV = 30028;
constexpr std::int32_t KERNEL_HEXAGON_RADIUS_RWOV = 30029;
constexpr std::int32_t SAMPLE_COUNT_RNOV = 30030;
constexpr std::int32_t SAMPLE_COUNT_RWOV = 30031;
// The PUPP sizes break the order of the other sets: circle, hexagon, then square. Adding 1 to the
// square id, 30034, gives BORDER_PERCENT_PUPP and not the circle radius.
constexpr std::int32_t KERNEL_CIRCLE_RADIUS_PUPP = 30032;
constexpr std::int32_t KERNEL_HEXAGON_RADIUS_PUPP = 30033;
constexpr std::int32_t KERNEL_SQUARE_SIDE_PUPP = 30034;
constexpr std::int32_t BORDER_PERCENT_PUPP = 30035;
constexpr std::int32_t BORDER_PERCENT_XMWA = 30036;
// RWOV comes before RNOV here, the reverse of the shape, size and sample count ids, so an offset
// between the two tags does not carry over.
constexpr std::int32_t BORDER_PERCENT_RWOV = 30037;
constexpr std::int32_t BORDER_PERCENT_RNOV = 30038;
constexpr std::int32_t KERNEL_SHAPE_PUPP = 30039;
constexpr std::int32_t UNIPOINTS_PERCENTAGE = 30040;
constexpr std::int32_t UNIPOINTS_BANDWIDTH = 30041;
constexpr std::int32_t UNIPOINTS_CELL_DISTANCE = 30042;
// The two XMWKW ids split the UNIPOINTS group into 30040 to 30042 and 30045 to 30047. The tag is
// spelled XMWK in the option namespace, so a search for XMWKW misses that option.
constexpr std::int32_t XMWKW_BANDWIDTH = 30043;
constexpr std::int32_t XMWKW_KERNEL_SHAPE = 30044;
constexpr std::int32_t UNIPOINTS_KERNEL_FUNCTION = 30045;
constexpr std::int32_t UNIPOINTS_INTENSITY_TYPE = 30046;
constexpr std::int32_t UNIPOINTS_KERNEL_TYPE = 30047;

}  // namespace numeric

namespace text {

// Text ids start at slot 1, as 60000 has no name, and run unbroken to 60013.
constexpr std::int32_t pclTABLE_PATH_EDGE_DEPTH = 60001;
constexpr std::int32_t pclTABLE_PATH_EDGE_CONTRAST = 60002;
constexpr std::int32_t pclTABLE_PATH_SIMILARITY = 60003;
constexpr std::int32_t pclTABLE_PATH_RESISTANCE = 60004;
constexpr std::int32_t pclTABLE_PATH_CLASS_DESCRIPTORS = 60005;
constexpr std::int32_t OUTPUT_FOLDER_PATH = 60006;
constexpr std::int32_t PUPP_GRID_INFO = 60007;
constexpr std::int32_t PUPP_TABLE_PATH = 60008;
constexpr std::int32_t XUPT_GRID_INFO = 60009;
// Table and grid are separate parameters for probability and for resistance. The matching xUSE_
// options have one more entry, for no source probability, so the two lists do not line up by
// number: the resistance table is 60012 here and 50051 there.
constexpr std::int32_t XCELL_CONNECTEDNESS_PROBABILITY_TABLE = 60010;
constexpr std::int32_t XCELL_CONNECTEDNESS_PROBABILITY_GRID = 60011;
constexpr std::int32_t XCELL_CONNECTEDNESS_RESISTANCE_TABLE = 60012;
constexpr std::int32_t XCELL_CONNECTEDNESS_RESISTANCE_GRID = 60013;

}  // namespace text

}  // namespace plx
