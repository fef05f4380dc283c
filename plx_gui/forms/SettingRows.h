#pragma once
// The rows of a sampling strategy's window settings on the analysis page.
// Each row shows a value in its first column, as a window-shape radio
// button (whose label carries the window's size) or as a label, and the
// "..." button that changes it in its second. Every strategy of the page
// builds its window shapes, tile side, sample count and border share with
// these rows, so the strategies differ only in which rows they have.

#include <wx/defs.h>

#include "plx_gui/forms/FormParts.h"

class wxButton;
class wxFlexGridSizer;
class wxGridBagSizer;
class wxRadioButton;
class wxSizer;
class wxStaticText;
class wxWindow;

// A control of a form: its id, its window name and the member that keeps
// it (none for a control the panel never reaches).
template <typename Control>
struct FormSlot {
  wxWindowID id = wxID_ANY;
  const char* name = nullptr;
  Control** member = nullptr;

  // Whether the form has this control at all.
  bool Given() const { return name != nullptr; }
  // Keeps control in the member, if there is one; returns control.
  template <typename Made>
  Made* Keep(Made* control) const {
    if (member != nullptr) *member = control;
    return control;
  }
};

// A strategy's window shapes with their buttons: round and square, and a
// hexagon where the hexagon's slots are given.
struct ShapeSlots {
  FormSlot<wxRadioButton> round;
  FormSlot<wxButton> roundButton;
  FormSlot<wxRadioButton> square;
  FormSlot<wxButton> squareButton;
  FormSlot<wxRadioButton> hexagon;
  FormSlot<wxButton> hexagonButton;
};

class SettingRows {
 public:
  // How a row's cells sit on its line: a label, a radio button (which takes
  // its column's width), the button at the column's right.
  static constexpr int kLabelFlags = wxALL | wxALIGN_CENTER_VERTICAL;
  static constexpr int kRadioFlags = wxALL | wxEXPAND | wxALIGN_CENTER_VERTICAL;
  static constexpr int kButtonFlags = wxALL | wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL;

  // Rows in a new flexible grid of two columns whose column growable takes
  // the spare width, placed in box with flags.
  static SettingRows Flexible(const FormControls& c, wxSizer* box, int growable, int flags);
  // Rows in a new grid-bag grid (each cell given by its row and column)
  // whose first column takes the spare width, placed in box with flags.
  static SettingRows GridBag(const FormControls& c, wxSizer* box, int flags);

  // The shapes as one group of radio buttons: round checked and 200 pixels
  // wide, square, and the hexagon hidden and disabled with its button (no
  // analysis computes hexagonal windows). The group's companion
  // (ClearableRadioButton) follows its last radio button.
  void Shapes(const ShapeSlots& slots);
  // A value shown by a label (text until the panel shows the value) and its
  // button.
  void Value(const FormSlot<wxStaticText>& label, const char* text, const FormSlot<wxButton>& button);
  // The share of border or nodata cells a window may hold, in lines no wider
  // than the page's narrowest pane allows, with its button, which takes the
  // spare room where the grid hands it out.
  void Border(const FormSlot<wxStaticText>& label, const char* text, const FormSlot<wxButton>& button);
  // Any row of two cells with their flags; the proportion of the second.
  void Row(wxWindow* first, int firstFlags, wxWindow* second, int secondProportion, int secondFlags);

 private:
  SettingRows(const FormControls& c, wxFlexGridSizer* grid, wxGridBagSizer* bag);
  // Places window in the next cell, left to right and row by row.
  void Cell(wxWindow* window, int proportion, int flags);
  wxButton* Button(const FormSlot<wxButton>& slot) const;

  FormControls c_;
  wxFlexGridSizer* grid_;
  // The same grid when it is a grid-bag one, which places by position.
  wxGridBagSizer* bag_;
  int cell_ = 0;
};
