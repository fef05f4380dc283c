/*
 * Supplies the names, suffixes and id runs of a statistics grid, in the one order MN, AM, MD, RA,
 * SD, CV that these arrays share by index.
 */
#include "plx_gui/forms/StatisticsPages.h"

#include <wx/statbox.h>
#include <wx/stattext.h>

const std::array<const char*, kStatisticCount> kStatisticHeaderNames = {
    "IDC_STATIC_MEAN", "IDC_STATIC_AMN", "IDC_STATIC_MD", "IDC_STATIC_RA", "IDC_STATIC_SD", "IDC_STATIC_CV"};
const std::array<const char*, kStatisticCount> kStatisticSuffixes = {"MN", "AM", "MD", "RA", "SD", "CV"};

// ConsecutiveIds(10154) gives 10154 to 10159; a row with gaps in its ids, such as 10112, 10118,
// 10121, must be listed by hand.
std::array<wxWindowID, kStatisticCount> ConsecutiveIds(wxWindowID first) {
  return {first, first + 1, first + 2, first + 3, first + 4, first + 5};
}

void AddNote(const MetricPageFrame& frame, const char* title, wxWindowID id, const char* text, int textFlags) {
  wxStaticBoxSizer* note = frame.controls.Box(wxID_ANY, title, wxHORIZONTAL);
  Place(frame.column, note, 0, wxALL | wxEXPAND);
  Place(note, frame.controls.Text(id, " IDC_STATIC_NOTE", text), 0, textFlags);
}
