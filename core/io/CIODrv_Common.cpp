/*
 * Turns a driver's fixed identity texts into its file dialog and into new layer descriptions,
 * which derived drivers hand out under their own library name.
 */
#include "core/io/CIODrv_Common.h"

#include "core/CLayer_INFO.h"
#include "core/IUI.h"

namespace plx_io {

// An empty path means nothing was picked: CIODrv_GDAL::BrowseAndValidate then returns the
// description untouched.
std::wstring CIODrv_Common::Browse(std::shared_ptr<plx::IUI> ui) {
  return ui->PickFile(id_.dialogTitle, L"", L"", id_.dialogFilter, id_.cancelText,
                      plx::PICK_OPEN | plx::PICK_FILE_MUST_EXIST);
}

std::shared_ptr<plx::ILayer_INFO<float>> CIODrv_Common::ToLayerInfoFLT32(const plx::ILayer_INFO<int>& info) {
  return std::shared_ptr<plx::ILayer_INFO<float>>(info.CloneFLT32());
}

std::shared_ptr<plx::ILayer_INFO<int>> CIODrv_Common::MakeInfoINT32(const wchar_t* lib) const {
  auto info = std::make_shared<plx::CLayer_INFO<int>>(id_.guid, id_.name, lib);
  // The constructor call carries no extension, so it is set separately, here and in the float twin
  // below.
  info->SetExtension(id_.extension);
  return info;
}

std::shared_ptr<plx::ILayer_INFO<float>> CIODrv_Common::MakeInfoFLT32(const wchar_t* lib) const {
  auto info = std::make_shared<plx::CLayer_INFO<float>>(id_.guid, id_.name, lib);
  info->SetExtension(id_.extension);
  return info;
}

}  // namespace plx_io
