#include "analysis/scan/SampleIdGrid.h"

#include <filesystem>

#include "analysis/scan/t_fill.h"
#include "core/FilePath.h"
#include "core/Format.h"
#include "core/IIO_Services.h"
#include "core/ILayer_INT32.h"
#include "core/ILog.h"
#include "core/ISession.h"
#include "core/NumberedGridName.h"
#include "core/PathText.h"
#include "core/PlxConstants.h"
#include "core/SaveLayerCatching.h"
#include "core/ScopedNoData.h"
#include "core/plx_exception.h"

namespace plx {

namespace {

// The writers copy georeferencing from the reference path; the loaded input
// may have none, so it is the input itself while the grid is saved.
class ReferenceToItself {
 public:
  explicit ReferenceToItself(ILayer_INFO<int>& info) : info_(info), old_(info.GetReferencePath()) {
    info_.SetReferencePath(info_.GetNameExternal());
  }
  ~ReferenceToItself() { info_.SetReferencePath(old_.c_str()); }
  ReferenceToItself(const ReferenceToItself&) = delete;
  ReferenceToItself& operator=(const ReferenceToItself&) = delete;

 private:
  ILayer_INFO<int>& info_;
  std::wstring old_;
};

}  // namespace

bool WriteSampleIdGrid(const std::shared_ptr<ILayer_INT32>& input, const IdGridTexts& texts,
                       const std::function<void(ILayer_INT32&)>& mark) {
  std::shared_ptr<ISession> session = GetSession();
  if (!session) throw plx_exception(L"Model error: ", L"no session to write the ID grid through");
  IIO_Services& io = session->GetIOServices();
  std::shared_ptr<ILayer_INFO<int>> info = input->GetInfo();
  // The number is this run's until the grid is under its name: a run beside
  // it takes another, also while the save replaces the file made here.
  std::unique_ptr<TempFileHold> hold;
  bool made = false;
  const std::wstring path =
      ClaimNumberedGridName(io, ParentPathText(info->GetNameExternal()), texts.pattern, *info, hold, made);
  if (!made) {
    Log(LOG_ERROR, texts.createError);
    return false;
  }

  try {
    input->SetRawMode(true);
    t_fill<-1> fill;
    input->Transform(fill);
    mark(*input);
  } catch (...) {
    plx_io::RemovePartialFile(path);  // a stop asked for meanwhile
    throw;
  }

  int status = STATUS_FAILED;
  std::wstring reason;
  {
    ReferenceToItself reference(*info);
    const ScopedNoData<int> fill(*info, -1);  // the cells outside every sample
    status = SaveLayerCatching(io, input, path, reason);
  }
  if (status == STATUS_OK) {
    Log(LOG_INFO, FormatText(texts.saved, path));
    return true;
  }
  // The file made for the name is this run's, whatever the save left of it.
  plx_io::RemovePartialFile(path);
  Log(LOG_INFO, FormatText(texts.failed, path));
  if (!reason.empty()) Log(LOG_INFO, reason);
  return false;
}

}  // namespace plx
