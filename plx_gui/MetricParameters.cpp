/*
 * Turns four model parameters into label sentences and lets the user change them through modal
 * dialogs. The two distance editors share one routine, the class count has its own because it must
 * stay a whole number, and the background share uses a dialog of its own. An editor reads the
 * stored value from the model passed in and writes back to it, but leaves the labels alone, so a
 * changed value shows only after its sentence is built again and handed to ShowParameterText.
 */
#include "plx_gui/MetricParameters.h"

#include <wx/stattext.h>

#include "core/Format.h"
#include "core/IModel_CAT.h"
#include "model/PlxIds.h"
#include "plx_gui/CDLG_BackgroundProportion.h"
#include "plx_gui/NumericEditor.h"

namespace plx {

namespace {

// Edits a distance parameter shown with two decimals; an unset one (below
// 0) starts from an empty text.
bool EditDistance(wxWindow* parent, IModel_CAT& model, std::int32_t id, const wxString& title,
                  const wxString& errorText) {
  const double old = model.GetNumericValue(id, 0);
  // A NaN fails this comparison too and so also starts from an empty text.
  const wxString shown = old >= 0 ? wxString(FormatText(L"%.2f", old)) : wxString();
  const EditedNumber edit = EditNumberInDialog(parent, title, shown, errorText, ParseTypedNumber, id);
  // An empty text is no distance, even the one the dialog opened with.
  if (edit.outcome == NumberEdit::Unchanged && shown.empty()) ShowEntryError(errorText);
  // A NaN on either side compares unequal and is written.
  if (edit.outcome != NumberEdit::Entered || edit.value == old) return false;
  // A stored 100.004 shows as "100.00": typing 100.0 is another text and another number, so it is
  // written, while typing 100.004 equals the stored value and stops above.
  model.PutNumeric(id, edit.value);
  return true;
}

}  // namespace

std::wstring BackgroundEdgeText(std::int32_t share) {
  // The two ends get sentences of their own; a share of 30 reads "Count only 30% background /
  // boundary interface as edge."
  if (share == 0) return L"Do not count any background / boundary interface as edge.";
  if (share == 100) return L"Count all background / boundary interface as edge.";
  return FormatText(L"Count only %d%% background / boundary interface as edge.", share);
}

std::wstring SearchRadiusText(double radius) {
  return radius < 0 ? L"Search radius is unknown." : FormatText(L"Search radius is %0.2f.", radius);
}

std::wstring ThresholdDistanceText(double distance) {
  return distance < 0 ? L"Threshold distance is unknown." : FormatText(L"Threshold distance is %0.2f.", distance);
}

std::wstring MaxClassNumberText(std::int32_t count) {
  return count < 0 ? L"The maximum number of classes is unknown."
                   : FormatText(L"The maximum number of classes is %d.", count);
}

void ShowParameterText(wxStaticText* label, const std::wstring& text) {
  label->SetLabel(text);
  wxWindow* page = label->GetParent();
  // The parent's scrollable area is measured again first, as the new text may need more room, and
  // then its children are placed.
  page->FitInside();
  page->Layout();
}

bool EditBackgroundEdge(wxWindow* parent, IModel_CAT& model) {
  CDLG_BackgroundProportion dialog(parent);
  dialog.SetProportion(model.GetNumericIntValue(numeric::clBGND_PART_EDGE_VAL, 0));
  if (dialog.ShowModal() != wxID_OK) return false;
  model.PutNumericInt(numeric::clBGND_PART_EDGE_VAL, dialog.GetProportion());
  return true;
}

bool EditSearchRadius(wxWindow* parent, IModel_CAT& model) {
  return EditDistance(parent, model, numeric::pclSEARCH_RADIUS, "Changing search radius",
                      "Wrong entry for Search radius: please try again");
}

bool EditThresholdDistance(wxWindow* parent, IModel_CAT& model) {
  return EditDistance(parent, model, numeric::clTHRESHOLD_DISTANCE, "Changing threshold distance",
                      "Wrong entry for Threshold distance: please try again");
}

bool EditMaxClassNumber(wxWindow* parent, IModel_CAT& model) {
  const wxString error = "Wrong entry for Maximum number of classes: please try again";
  const std::int32_t old = model.GetNumericIntValue(numeric::lMAX_CLASS_NUMBER, 0);
  const wxString shown = old < 0 ? wxString() : wxString::Format("%d", old);
  const EditedNumber edit =
      EditNumberInDialog(parent, "Changing maximum number of classes", shown, error, ParseTypedInteger,
                         numeric::lMAX_CLASS_NUMBER);
  if (edit.outcome == NumberEdit::Unchanged && shown.empty()) ShowEntryError(error);
  if (edit.outcome != NumberEdit::Entered) return false;
  // ParseTypedInteger let through only whole numbers in the 32-bit range, which a double holds
  // exactly, so the cast loses nothing.
  const auto count = static_cast<std::int32_t>(edit.value);
  // Typing "05" over "5" is another text but the same number, and writes nothing.
  if (count == old) return false;
  model.PutNumericInt(numeric::lMAX_CLASS_NUMBER, count);
  return true;
}

}  // namespace plx
