/*
 * Gives the form base its fixed id, size and style, and picks the caption.
 */
#include "plx_gui/CDLG_ChangeValue.h"

#include <wx/intl.h>

namespace plx {

namespace {
constexpr int ID_TDLG_CHANGEVALUE = 10253;
}

// Only the default caption is translated here; a caller's own is used as passed.
CDLG_ChangeValue::CDLG_ChangeValue(wxWindow* parent, const wxString& caption)
    : CDLG_ChangeValueBASE(parent, ID_TDLG_CHANGEVALUE, caption.empty() ? wxGetTranslation("Change value ") : caption,
                           wxDefaultPosition,
                           wxSize(400, 300), wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL) {}

}  // namespace plx
