/*
 * Writes a header and one text row per set that has a sample place, passing over null sets and
 * sets without one. Each row is built in a local stream and handed over whole, so the caller's
 * locale and precision do not shape the numbers and are not changed. Both functions apply the same
 * test to a set, so rows follow the header just when HasSamplePlaces is true.
 */
#include "analysis/engines/results/SampleTable.h"

#include <locale>
#include <ostream>
#include <sstream>

#include "analysis/engines/results/IResultsetSTD.h"
#include "analysis/scan/SamplePlace.h"

namespace plx {

namespace {

const wchar_t* const kSeparator = L" , ";
const wchar_t* const kLineEnd = L"\r\n";

}  // namespace

bool HasSamplePlaces(const std::vector<IResultsetSTD*>& sets) {
  for (const IResultsetSTD* set : sets)
    if (set && set->GetSamplePlace()) return true;
  return false;
}

bool WriteSampleTable(const std::vector<IResultsetSTD*>& sets, std::wostream& stream) {
  // With a stream that is not ready nothing is written, not even the header.
  if (!IsStreamReady(stream)) return stream.good();
  stream << L"NAME , MAP , CENTRE_ROW , CENTRE_COL , CENTRE_X , CENTRE_Y , FIRST_ROW , FIRST_COL , LAST_ROW , "
            L"LAST_COL , X_MIN , Y_MIN , X_MAX , Y_MAX"
         << kLineEnd;
  // Map units with a point whatever the program's locale, and enough digits
  // for a projected coordinate's fraction of a cell.
  std::wostringstream line;
  line.imbue(std::locale::classic());
  // Twelve significant digits in all: 1234567.125 comes out whole, where the default of six gives
  // 1.23457e+06.
  line.precision(12);
  for (const IResultsetSTD* set : sets) {
    const SamplePlace* p = set ? set->GetSamplePlace() : nullptr;
    if (!p) continue;
    // Empties the text of the last row; the locale and precision set above stay.
    line.str(std::wstring());
    line << set->GetName() << kSeparator << (p->map ? *p->map : std::wstring()) << kSeparator << p->centreRow
         << kSeparator << p->centreCol << kSeparator << p->x << kSeparator << p->y << kSeparator << p->firstRow
         << kSeparator << p->firstCol << kSeparator << p->lastRow << kSeparator << p->lastCol << kSeparator
         << p->xMin << kSeparator << p->yMin << kSeparator << p->xMax << kSeparator << p->yMax << kLineEnd;
    stream << line.str();
  }
  return !stream.fail();
}

}  // namespace plx
