#pragma once
// The table of the samples that a save of a sampled run writes beside its
// result files (<base>.sample): one row for each set that has a place
// (IResultsetSTD::GetSamplePlace), in the order of the sets, so in the order
// of the rows of the other files. The ID grid holds one number a cell and
// cannot show samples that share a centre; this table places every one:
//
//   NAME , MAP , CENTRE_ROW , CENTRE_COL , CENTRE_X , CENTRE_Y ,
//   FIRST_ROW , FIRST_COL , LAST_ROW , LAST_COL , X_MIN , Y_MIN , X_MAX , Y_MAX
//
// NAME is the sample's name as the LID column of the other files gives it,
// MAP the analysed map; rows and columns count from the map's first (0), the
// centre's x and y are the middle of its cell and the last four are the outer
// edges of the sample's bounding box, in map units. Fields are separated by
// " , " and lines end in CR LF, as in the other result files.

#include <iosfwd>
#include <vector>

namespace plx {

class IResultsetSTD;

// Whether one of the sets has a place, so that a save writes the table.
bool HasSamplePlaces(const std::vector<IResultsetSTD*>& sets);

// The header and a row per set with a place. False when the stream failed.
bool WriteSampleTable(const std::vector<IResultsetSTD*>& sets, std::wostream& stream);

}  // namespace plx
