#include "analysis/engines/results/COutputMWA.h"

#include <cwctype>

#include "core/Format.h"
#include "core/IIO_Services.h"
#include "core/ILayer_FLT32.h"
#include "core/ILog.h"
#include "core/ISession.h"
#include "core/SaveLayerCatching.h"
#include "model/IClassDescriptor.h"

namespace plx {

namespace {

void LogSaveFailure(const std::wstring& path, const std::wstring& reason) {
  LogError(FormatText(L"Failed to save moving window output file: %s", path));
  if (!reason.empty()) LogError(reason);
}

}  // namespace

COutputMWA::COutputMWA(std::shared_ptr<IClassDescriptor> descriptor, std::int32_t metricIndex,
                       const std::wstring& name)
    : descriptor_(std::move(descriptor)), metricIndex_(metricIndex), name_(name) {}

std::shared_ptr<IOutputMWA> MakeOutputMWA(std::shared_ptr<IClassDescriptor> descriptor, std::int32_t metricIndex,
                                          const std::wstring& name) {
  return std::make_shared<COutputMWA>(std::move(descriptor), metricIndex, name);
}

void COutputMWA::SetValue(std::int32_t row, std::int32_t col, float value) {
  if (attached_) attached_->Set(row, col, value);
}

std::wstring COutputMWA::MakeFileName(const std::wstring& extension) const {
  if (descriptor_ && descriptor_->GetId() != -1) return FormatText(L"%s_%d%s", name_, descriptor_->GetId(), extension);
  return name_ + extension;
}

void COutputMWA::Prepare(std::shared_ptr<ILayer_FLT32> grid, const std::wstring& folder) {
  grid_ = std::move(grid);
  attached_ = grid_.get();
  if (!grid_) return;
  // The cells no window gives a value keep this fill, declared as the grid's
  // nodata value. It is -999 whatever the input's background: the negated
  // background would be 0 for a background of 0 (or a small negative number
  // for others), values a metric takes, so empty windows would read as data.
  grid_->Fill(kNoWindowValue);
  const auto info = grid_->GetInfo();
  if (info) info->SetNoDataValue(kNoWindowValue);
  std::wstring name = MakeFileName(info ? std::wstring(info->GetExtension()) : std::wstring());
  // Only the name the analysis adds is lowered: on a file system that tells
  // letter cases apart, lowering the folder as well would name a folder that
  // does not exist.
  for (wchar_t& ch : name) ch = static_cast<wchar_t>(std::towlower(static_cast<std::wint_t>(ch)));
  path_ = folder.empty() ? name : folder + L"/" + name;
}

std::shared_ptr<ILayer_FLT32> COutputMWA::TakeLayer() {
  attached_ = nullptr;
  return std::move(grid_);
}

bool COutputMWA::Save() {
  std::wstring reason;
  bool written = false;
  std::shared_ptr<ISession> session = GetSession();
  if (!grid_)
    reason = L"no grid is attached to the output";
  else if (!session)
    reason = L"no session to save the grid through";
  else
    written = SaveLayerCatching(session->GetIOServices(), grid_, path_, reason) == STATUS_OK;
  if (!written) {
    LogSaveFailure(path_, reason);
    return false;
  }
  saved_ = 1;
  return true;
}

}  // namespace plx
