/*
 * Sets up a run's temporary folder in a fixed order: the parent is chosen, leftovers there are
 * cleared, then the new folder is made and handed out under shared ownership, so the last owner to
 * let go sets off the clearing in the destructor.
 */
#include "core/RunTempFolder.h"

#include <system_error>

#include "core/FreshOutputFolder.h"
#include "core/ILog.h"
#include "core/TempFolder.h"
#include "core/TempGridName.h"
#include "core/TextUtil.h"
#include "core/plx_exception.h"

namespace plx {

namespace fs = std::filesystem;

RunTempFolder::RunTempFolder(std::unique_ptr<FreshOutputFolder> folder, fs::path path)
    : folder_(std::move(folder)), path_(std::move(path)) {}

RunTempFolder::~RunTempFolder() { folder_->Clear(); }

std::shared_ptr<RunTempFolder> RunTempFolder::Make() {
  std::wstring passedOver;
  const std::optional<fs::path> temp = ChooseTempFolder(passedOver);
  if (!temp) throw plx_exception(L"IO error: ", NoTempFolderText());
  if (!passedOver.empty()) Log(LOG_WARNING, passedOver);
  FreshOutputFolder::RemoveUnfinishedTemporary(*temp, kPrefix);
  RemoveUnheldTempGrids(*temp);
  std::error_code ec;
  if (auto made = FreshOutputFolder::MakeTemporary(*temp, kPrefix, ec)) {
    // Copied before `made` is moved: constructor arguments have no fixed order of evaluation, so
    // reading the path inside that call could meet an emptied pointer.
    fs::path path = made->Path();
    return std::shared_ptr<RunTempFolder>(new RunTempFolder(std::move(made), std::move(path)));
  }
  throw plx_exception(L"IO error: ", L"cannot create the run's temporary folder in " +
                                         WidenString(temp->u8string()) +
                                         (ec ? L": " + WidenString(ec.message()) : std::wstring()));
}

}  // namespace plx
