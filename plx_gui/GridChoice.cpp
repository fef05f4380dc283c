#include "plx_gui/GridChoice.h"

#include "core/IBatchLiner.h"
#include "core/ILog.h"
#include "core/ISession.h"
#include "plx_gui/CDLG_SelectInputLayer.h"

namespace plx {

std::optional<std::wstring> ChooseGridLine() {
  CDLG_SelectInputLayer dialog(nullptr, nullptr);
  if (dialog.ShowModal() != wxID_OK || !dialog.m_layerInfo) return std::nullopt;
  std::wstring line;
  if (auto session = GetSession()) line = session->GetBatchLiner().LineFromLayerInfo(dialog.m_layerInfo);
  if (line.empty()) {
    LogError(L"The chosen grid cannot be described (its data type is not registered); the grid chosen before is "
             L"kept.");
    return std::nullopt;
  }
  return line;
}

}  // namespace plx
