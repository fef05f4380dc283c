#include "core/io/CIODrv_Common.h"

#include <exception>

#include "core/CLayer_INFO.h"
#include "core/Format.h"
#include "core/IUI.h"
#include "core/PlxConstants.h"
#include "core/TextUtil.h"
#include "core/io/ValidateLayerInfo.h"

namespace plx_io {

std::wstring CIODrv_Common::Browse(std::shared_ptr<plx::IUI> ui) {
  return ui->PickFile(id_.dialogTitle, L"", L"", id_.dialogFilter, id_.cancelText,
                      plx::PICK_OPEN | plx::PICK_FILE_MUST_EXIST);
}

MessageList CIODrv_Common::ValidateFile(const plx::ILayer_INFO<int>& info) { return ValidateLayerInfo(info); }

MessageList CIODrv_Common::LayerRefusals(const plx::ILayer_INFO<int>& info) {
  try {
    const MessageList found = ValidateFile(info);
    return found.empty() ? RasterRefusals(info) : found;
  } catch (const std::exception& e) {
    MessageList undecided;
    undecided.AddIf(plx::LOG_ERROR, plx::FormatText(L"The file %s cannot be checked: %s", info.GetNameExternal(),
                                                    WidenString(e.what())));
    return undecided;
  }
}

std::shared_ptr<plx::ILayer_INFO<float>> CIODrv_Common::ToLayerInfoFLT32(const plx::ILayer_INFO<int>& info) {
  return std::shared_ptr<plx::ILayer_INFO<float>>(info.CloneFLT32());
}

std::shared_ptr<plx::ILayer_INFO<int>> CIODrv_Common::MakeInfoINT32(const wchar_t* lib) const {
  auto info = std::make_shared<plx::CLayer_INFO<int>>(id_.guid, id_.name, lib);
  info->SetExtension(id_.extension);
  return info;
}

std::shared_ptr<plx::ILayer_INFO<float>> CIODrv_Common::MakeInfoFLT32(const wchar_t* lib) const {
  auto info = std::make_shared<plx::CLayer_INFO<float>>(id_.guid, id_.name, lib);
  info->SetExtension(id_.extension);
  return info;
}

}  // namespace plx_io
