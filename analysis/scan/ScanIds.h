#pragma once
// Parameter and metric ids that the scanner and the landscape phases read from
// the model.

#include <cstdint>

namespace plx {
namespace scanid {

// Numeric parameters.
constexpr std::int32_t kBackgroundEdgePercent = 30000;  // clBGND_PART_EDGE_VAL
constexpr std::int32_t kSearchRadius = 30003;           // pclSEARCH_RADIUS
constexpr std::int32_t kThresholdDistance = 30006;      // clTHRESHOLD_DISTANCE
constexpr std::int32_t kNeighbourhoodRule = 30010;      // NEIGHBORHOOD_RULE

// Metrics whose selection switches optional work on.
constexpr std::int32_t kPatchCircle = 10039;
constexpr std::int32_t kClassCircleFirst = 10145;  // cCIRCLE_MN .. cCIRCLE_CV
constexpr std::int32_t kClassCircleLast = 10150;
constexpr std::int32_t kLandCircleFirst = 10277;  // lCIRCLE_MN .. lCIRCLE_CV
constexpr std::int32_t kLandCircleLast = 10282;
constexpr std::int32_t kClassLSI = 10108;
constexpr std::int32_t kClassClumpy = 10224;
constexpr std::int32_t kClassConnect = 10227;
constexpr std::int32_t kLandContag = 10356;
constexpr std::int32_t kLandIJI = 10358;
constexpr std::int32_t kLandConnect = 10359;
constexpr std::int32_t kLandSHDI = 10368;
constexpr std::int32_t kLandSIDI = 10369;
constexpr std::int32_t kLandMSIDI = 10370;
constexpr std::int32_t kLandSHEI = 10371;
constexpr std::int32_t kLandSIEI = 10372;
constexpr std::int32_t kLandMSIEI = 10373;
constexpr std::int32_t kClassAI = 10374;
constexpr std::int32_t kLandAI = 10375;
constexpr std::int32_t kClassNLSI = 10376;

}  // namespace scanid
}  // namespace plx
