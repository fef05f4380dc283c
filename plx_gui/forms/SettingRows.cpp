/*
 * Fills a two-column grid with window settings, one cell after another. Flexible or GridBag makes
 * the grid, puts it in the caller's box and returns the builder; the row methods then create
 * controls, hand them to the form through its slots and place them with Cell, which hides the
 * difference between the two grids. Rows appear in the order of the calls.
 */
#include "plx_gui/forms/SettingRows.h"

#include <wx/button.h>
#include <wx/gbsizer.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "plx_gui/forms/ClearableRadioButton.h"
#include "plx_gui/forms/WrappedLabel.h"

namespace {

constexpr int kColumns = 2;
// The widest a border share's label may be: its text in one line, with the
// button beside it and the boxes around, was wider than the options pane.
constexpr int kBorderLabelWidth = 300;

}  // namespace

SettingRows::SettingRows(const FormControls& c, wxFlexGridSizer* grid, wxGridBagSizer* bag)
    : c_(c), grid_(grid), bag_(bag) {}

SettingRows SettingRows::Flexible(const FormControls& c, wxSizer* box, int growable, int flags) {
  // Zero rows lets the sizer add as many as its cells need; the column count alone decides where a
  // row ends.
  auto* grid = new wxFlexGridSizer(0, kColumns, 0, 0);
  grid->AddGrowableCol(growable, 0);
  Place(box, grid, 1, flags);
  return SettingRows(c, grid, nullptr);
}

SettingRows SettingRows::GridBag(const FormControls& c, wxSizer* box, int flags) {
  auto* bag = new wxGridBagSizer(0, 0);
  bag->AddGrowableCol(0, 0);
  Place(box, bag, 1, flags);
  // The bag is passed twice: as the plain grid it derives from, and as the bag whose presence
  // makes Cell place by position.
  return SettingRows(c, bag, bag);
}

void SettingRows::Cell(wxWindow* window, int proportion, int flags) {
  // A grid-bag item has no proportion: only its position counts.
  if (bag_ != nullptr)
    bag_->Add(window, wxGBPosition(cell_ / kColumns, cell_ % kColumns), wxGBSpan(1, 1), flags, 5);
  else
    Place(grid_, window, proportion, flags);
  // The count turns into a position by division: cell 3 lands in row 3 / 2 = 1, column 3 % 2 = 1.
  // Every row must therefore add two cells, or all later ones shift.
  ++cell_;
}

wxButton* SettingRows::Button(const FormSlot<wxButton>& slot) const { return slot.Keep(c_.Dots(slot.id, slot.name)); }

void SettingRows::Row(wxWindow* first, int firstFlags, wxWindow* second, int secondProportion, int secondFlags) {
  Cell(first, 0, firstFlags);
  Cell(second, secondProportion, secondFlags);
}

void SettingRows::Shapes(const ShapeSlots& s) {
  ClearableRadioButton* round =
      s.round.Keep(c_.Radio(s.round.id, s.round.name, "Round with a radius of ? m.", wxRB_GROUP, wxSize(200, -1)));
  round->SetValue(true);
  Cell(round, 0, kRadioFlags);
  Cell(Button(s.roundButton), 0, kButtonFlags);
  ClearableRadioButton* square =
      s.square.Keep(c_.Radio(s.square.id, s.square.name, "Square with a side length of ? m."));
  Cell(square, 0, kRadioFlags);
  // Without a hexagon the square is the last radio button, so the group has to end here, before
  // the next control is created.
  if (!s.hexagon.Given()) ClearableRadioButton::EndGroup({round, square}, false);
  Cell(Button(s.squareButton), 0, kButtonFlags);
  if (!s.hexagon.Given()) return;
  ClearableRadioButton* hexagon =
      s.hexagon.Keep(c_.Radio(s.hexagon.id, s.hexagon.name, "Hexagon with  a radius of ? m."));
  // The hidden pair still takes two cells, so a row added later starts in the first column again.
  hexagon->Hide();
  hexagon->Disable();
  Cell(hexagon, 0, kRadioFlags);
  ClearableRadioButton::EndGroup({round, square, hexagon}, false);
  wxButton* hexagonButton = Button(s.hexagonButton);
  hexagonButton->Hide();
  hexagonButton->Disable();
  Cell(hexagonButton, 0, wxALL | wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL);
}

void SettingRows::Value(const FormSlot<wxStaticText>& label, const char* text, const FormSlot<wxButton>& button) {
  // The label first: the order of creation is the order of the Tab key.
  wxStaticText* shown = label.Keep(c_.Text(label.id, label.name, text));
  Row(shown, kLabelFlags, Button(button), 0, kButtonFlags);
}

void SettingRows::Border(const FormSlot<wxStaticText>& label, const char* text, const FormSlot<wxButton>& button) {
  wxStaticText* shown =
      label.Keep(Named(new WrappedLabel(c_.parent, label.id, wxGetTranslation(text), kBorderLabelWidth), label.name));
  // Proportion 1 counts only in the flexible grid; the grid-bag branch of Cell ignores it.
  Row(shown, kLabelFlags, Button(button), 1, kButtonFlags);
}
