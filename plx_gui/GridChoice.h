#pragma once
// Choosing a source that the model keeps in a text parameter, and showing it.
// A raster layer (the tile grid, the point grid, the resistance and
// probability grids) is kept as a batch line: the input dataset dialog
// describes the layer and the session's batch liner turns the description
// into the line. A table (the point table, the resistance and probability
// tables) is kept as the path of its file.

#include <cstdint>
#include <optional>
#include <string>

class wxString;
class wxTextCtrl;

namespace plx {

// Shows the input dataset dialog (no parent, no description to start from).
// Returns the batch line of the chosen layer, or nothing when the user
// cancelled or when the layer gives no line (its driver is not registered);
// that failure is logged at level 2, so the caller keeps the grid it had
// instead of storing an empty line.
std::optional<std::wstring> ChooseGridLine();

// Shows the GUI library's file dialog for an existing file (no parent,
// window name "filedlg", changing the working folder) under message, with
// wildcard. Returns the chosen path, or nothing when the user cancelled.
std::optional<std::wstring> ChooseTableFile(const wxString& message, const wxString& wildcard);

// Chooses the table file of the text setting `textId` as ChooseTableFile
// does, with the wildcard of the file kind the setting's declaration names
// (model/SettingFile). A file the declaration refuses (a table of another
// kind, values its rule refuses) is named in a message box (ShowEntryError)
// and nothing is returned, so the table chosen before is kept.
std::optional<std::wstring> ChooseSettingTable(std::int32_t textId, const wxString& message);

// The path of the raster a batch line describes: the text before its first
// ",", the whole line when it has none.
std::wstring BatchLinePath(const std::wstring& line);

// Shows a source in its read-only field: shown as the value, whole as the
// tooltip (also when empty).
void ShowSourceField(wxTextCtrl* field, const std::wstring& whole, const std::wstring& shown);

}  // namespace plx
