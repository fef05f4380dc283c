#pragma once
// The four model parameters that metric pages show and edit: the share of
// background / boundary interface that counts as edge (area-and-edge pages),
// the search radius (aggregation pages), the threshold distance (class and
// landscape aggregation pages) and the maximum number of classes (landscape
// diversity page). Here are the texts their labels show and their editors,
// so that every page that shows a parameter says the same about it.
//
// A float editor writes only a value the user entered: OK on the text it
// showed (rounded to two decimals) leaves the stored value exactly as it
// was, so 100.004 does not become 100.0, and the document stays unmodified.

#include <cstdint>
#include <string>

class wxStaticText;
class wxString;
class wxWindow;

namespace plx {

class IModel_CAT;

// Label texts. A value below 0 means "not set" for the last three.
std::wstring BackgroundEdgeText(std::int32_t share);
std::wstring SearchRadiusText(double radius);
std::wstring ThresholdDistanceText(double distance);
std::wstring MaxClassNumberText(std::int32_t count);

// Puts a parameter's text into its label and lays the label's row out
// again, so that a longer text pushes its "..." button aside instead of
// running under it.
void ShowParameterText(wxStaticText* label, const std::wstring& text);

// Each editor opens its dialog over parent with the stored value and returns
// whether it wrote a value into the model. The background editor writes the
// dialog's share on every OK; the others write only a typed value that
// differs from the stored one, and show their error message for a text that
// is no number (or, for the classes, no whole number) or a number the
// setting's declared rule refuses (a negative distance, fewer than one
// class), writing nothing.
bool EditBackgroundEdge(wxWindow* parent, IModel_CAT& model);
bool EditSearchRadius(wxWindow* parent, IModel_CAT& model);
bool EditThresholdDistance(wxWindow* parent, IModel_CAT& model);
bool EditMaxClassNumber(wxWindow* parent, IModel_CAT& model);

}  // namespace plx
