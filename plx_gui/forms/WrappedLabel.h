#pragma once
// A label whose text is shown in lines of at most a given width. The
// analysis page's longest labels ("Accept windows with a maximum 12.50% of
// border / nodata.") are wider, with their "..." button beside them, than the
// pane the page opens in, which made the whole page scroll sideways. The
// panel sets the text as for any label; the lines are made anew from each
// text, and GetLabel gives the text as it was set, without the line breaks.

#include <wx/stattext.h>

class WrappedLabel : public wxStaticText {
 public:
  WrappedLabel(wxWindow* parent, wxWindowID id, const wxString& label, int width);

  void SetLabel(const wxString& label) override;
  wxString GetLabel() const override { return text_; }

 private:
  int width_;
  wxString text_;
  bool wrapping_ = false;
};
