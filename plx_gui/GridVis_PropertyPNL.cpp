/*
 * Lists metrics and properties with their values and exports the metric of a right-clicked row as
 * a GeoTIFF surface. The right click selects the row and opens a menu; the menu's handler reads
 * that selection back and passes the row's name and metric id to ExportSurface. From there the
 * path runs through the destination dialog, the checks of target and folder, the question about
 * replacing a file, the export and the viewer. Destination serves both the dialog's check and its
 * result, so the path judged while typing is the path written.
 */
#include "plx_gui/GridVis_PropertyPNL.h"

#include <exception>

#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include "analysis/engines/results/ExportMetricSurface.h"
#include "analysis/engines/results/IResultsetSTD.h"
#include "core/Format.h"
#include "core/ILog.h"
#include "core/IActiveModel.h"
#include "core/IModel_CAT.h"
#include "core/ISession.h"
#include "core/OutputFolder.h"
#include "core/PlxConstants.h"
#include "core/TextUtil.h"
#include "core/io/CIODrv_GDAL.h"
#include "model/PlxIds.h"
#include "plx_gui/GridVis_SelectSetricSurfaceFileDLG.h"
#include "plx_gui/ViewerLauncher.h"

namespace {

const wxString kSurfaceExtension = ".tif";

// False for a missing set as well as for one without patch-ID information, so a true result also
// means the set can be dereferenced.
bool IsGeoTiffGrid(const plx::IResultsetSTD* set) {
  const auto info = set != nullptr ? set->GetPatchIdInfo() : nullptr;
  return info && std::wstring(info->GetDriverId()) == plx_io::GEOTIFF_DRIVER_ID;
}

void ShowError(const wxString& message) { wxMessageBox(message, "Error", wxOK | wxCENTRE | wxICON_ERROR, nullptr); }

}  // namespace

GridVis_PropertyPNL::GridVis_PropertyPNL(wxWindow* parent, int level, const plx::IResultsetSTD* set, wxWindowID id,
                                         const wxPoint& pos, const wxSize& size)
    : wxPanel(parent, id, pos, size, wxTAB_TRAVERSAL | wxNO_BORDER, "panel"), level_(level), set_(set) {
  list_ = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_SINGLE_SEL,
                         wxDefaultValidator, "listCtrl");
  list_->Bind(wxEVT_RIGHT_DOWN, &GridVis_PropertyPNL::OnItemRightClick, this);
  list_->AppendColumn("Metric/Property", wxLIST_FORMAT_LEFT, 150);
  list_->AppendColumn("Value", wxLIST_FORMAT_LEFT, 150);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(list_, 1, wxEXPAND | wxALL, 5);
  SetSizer(sizer);
}

GridVis_PropertyPNL::~GridVis_PropertyPNL() = default;

void GridVis_PropertyPNL::AddRow(const wxString& name, const wxString& value, int metricId) {
  const long index = list_->InsertItem(list_->GetItemCount(), name);
  // The metric id travels with the row as item data; GetSelected and the right-click handler read
  // it from there. A negative id marks a row that cannot be exported.
  list_->SetItemData(index, metricId);
  list_->SetItem(index, 1, value);
}

void GridVis_PropertyPNL::Clear() { list_->DeleteAllItems(); }

// On false both outputs are left as they were, so callers must test the result before using them.
bool GridVis_PropertyPNL::GetSelected(long& index, int& metricId) const {
  const long selected = list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
  if (selected < 0) return false;
  index = selected;
  metricId = static_cast<int>(list_->GetItemData(selected));
  return true;
}

void GridVis_PropertyPNL::OnItemRightClick(wxMouseEvent& event) {
  int flags = 0;
  // The handler is bound to the list itself, so the event's position is already in the coordinates
  // HitTest expects.
  const long hit = list_->HitTest(event.GetPosition(), flags);
  if (hit < 0 || (flags & wxLIST_HITTEST_ONITEM) == 0) {
    event.Skip();
    return;
  }
  // The menu handler receives no row of its own and asks GetSelected, so the clicked row has to be
  // selected before the menu opens.
  list_->SetItemState(hit, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                      wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
  const wxString name = list_->GetItemText(hit, 0);
  // The identity rows are no metric to spread over a map, and the row of a
  // cell without values (metric id -1) names none at all.
  if (name == "TYPE" || name == "PID" || static_cast<int>(list_->GetItemData(hit)) < 0) {
    event.Skip();
    return;
  }
  if (!IsGeoTiffGrid(set_)) {
    wxMessageBox("Only GeoTIFFs can be processed at this time.", "Message", wxOK | wxCENTRE, nullptr);
    event.Skip();
    return;
  }
  wxMenu menu;
  menu.Append(ID_EXPORT_SURFACE, "Export metric surface for " + name, wxEmptyString);
  menu.Bind(wxEVT_MENU, &GridVis_PropertyPNL::OnMenuSaveSurface, this, ID_EXPORT_SURFACE);
  // PopupMenu returns after the menu has closed, so a menu on the stack lives long enough for its
  // handler to run.
  PopupMenu(&menu);
}

void GridVis_PropertyPNL::OnMenuSaveSurface(wxCommandEvent&) {
  try {
    long index = 0;
    int metricId = 0;
    if (!GetSelected(index, metricId) || metricId < 0) return;
    ExportSurface(list_->GetItemText(index, 0), metricId);
  } catch (const std::exception& e) {  // the export reports its own failures; this is the unforeseen
    plx::LogError(WidenString(e.what()));
  }
}

wxString GridVis_PropertyPNL::AskDestination(const wxString& name) {
  GridVis_SelectSetricSurfaceFileDLG dialog(this, "Choose a destination file for: " + name + kSurfaceExtension,
                                           "*" + kSurfaceExtension, name + kSurfaceExtension);
  // The check gets the name as typed and completes it through Destination first, so a bare name is
  // judged by the folder it would really go to.
  dialog.SetCheck([](const wxString& typed) { return FolderProblem(Destination(typed)); });
  if (dialog.ShowModal() != wxID_OK) return wxString();
  return Destination(dialog.GetPath());
}

// Turns a typed name into the full path of the surface: "area" becomes "area.tif" in
// SurfaceFolder(), while an absolute path keeps its own folder. An empty name stays empty, which
// FolderProblem passes and ExportSurface takes as cancelled.
wxString GridVis_PropertyPNL::Destination(const wxString& typed) {
  wxString path = typed;
  if (path.empty()) return path;
  // The surface goes where the message and the viewer say: the GeoTIFF
  // writer adds ".tif" to a name without it, and a bare name would land in
  // whatever folder the program was started from.
  if (!path.EndsWith(kSurfaceExtension)) path += kSurfaceExtension;
  wxFileName file(path);
  file.MakeAbsolute(SurfaceFolder());
  return file.GetFullPath();
}

wxString GridVis_PropertyPNL::FolderProblem(const wxString& destination) {
  if (destination.empty()) return wxString();
  // The reason comes back as the end of a sentence, to which the folder's name is put in front
  // below; an empty reason means the folder can be written.
  const std::wstring folder = plx::OutputFolderOf(destination.ToStdWstring());
  const std::wstring why = plx::WhyFolderCannotBeWritten(folder);
  if (why.empty()) return wxString();
  return wxString(plx::FormatText(L"The folder '%s' %s.", folder, why));
}

wxString GridVis_PropertyPNL::SurfaceFolder() {
  const auto session = plx::GetSession();
  const auto model = session ? session->GetActiveModel().GetModel() : nullptr;
  if (model) {
    // The base as the run's result files take it: a bare one lies beside
    // the model file (or in the home folder for a model never saved).
    const std::wstring base = plx::ResolveOutputBase(model->GetStringValue(plx::text::OUTPUT_FOLDER_PATH, 0));
    if (!base.empty()) {
      const wxString folder(plx::OutputFolderOf(base));
      // A relative folder would depend on the working folder, and a missing one cannot take the
      // file. In both cases, as without a session, model or base, the home folder is used.
      if (wxFileName::DirName(folder).IsAbsolute() && wxFileName::DirExists(folder)) return folder;
    }
  }
  return wxGetHomeDir();
}

// Every early return leaves the disk untouched. The set is dereferenced without a test because the
// menu that leads here opens only after IsGeoTiffGrid has found one.
void GridVis_PropertyPNL::ExportSurface(const wxString& name, int metricId) {
  const wxString path = AskDestination(name);
  if (path.empty()) return;
  wxLogMessage("Selected file: %s", path);
  // Asked before the question about replacing a file, so the user is not asked to confirm a target
  // that is refused anyway.
  const std::wstring refusal = plx::RefusedSurfaceTarget(*set_, path.ToStdWstring());
  if (!refusal.empty()) {
    plx::LogError(refusal);
    ShowError(refusal);
    return;
  }
  // Checked again here: the folder may have gone since the dialog closed,
  // and the writer's own failure would say no more than "Cannot create
  // file" in the log.
  const wxString problem = FolderProblem(path);
  if (!problem.empty()) {
    plx::LogError(problem.ToStdWstring());
    ShowError(problem);
    return;
  }
  // "No" is the default button, so pressing Enter without reading keeps the existing file.
  if (wxFileName::Exists(path) &&
      wxMessageBox(wxString::Format("The file %s already exists.\nDo you want to replace it?", path), "Message",
                   wxYES_NO | wxNO_DEFAULT | wxCENTRE | wxICON_QUESTION, nullptr) != wxYES)
    return;
  if (!plx::ExportMetricSurface(level_ == plx::LEVEL_CLASS, *set_, metricId, name.ToStdWstring(),
                                path.ToStdWstring())) {
    ShowError(wxString::Format("The metric surface for %s could not be exported, see the log window for more info.",
                               name));
    return;
  }
  wxMessageBox(wxString::Format("Metric surface for %s has been exported as : %s", name, path), "Info",
               wxOK | wxICON_INFORMATION, this);
  // Reached only after a successful export, once the message box is closed, so the viewer is given
  // a finished file.
  plx::StartViewer(path);
}
