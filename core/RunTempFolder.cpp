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

namespace {

constexpr int kMostFolders = 10000;
constexpr int kMostRetries = 100;

}  // namespace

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
  int gone = 0;
  for (int n = 1; n <= kMostFolders; ++n) {
    const fs::path candidate = *temp / (kPrefix + std::to_string(n));
    // The folder's creation is the claim: another user's or run's folder of
    // the number sends this one to the next.
    if (auto made = FreshOutputFolder::Make(candidate, ec, 0700))
      return std::shared_ptr<RunTempFolder>(new RunTempFolder(std::move(made), candidate));
    // Another run's sweep took the new folder for an empty one left behind
    // before it was marked: the number is tried again.
    if (ec == std::errc::no_such_file_or_directory && ++gone < kMostRetries) {
      --n;
      continue;
    }
    if (ec != std::errc::file_exists) break;
  }
  throw plx_exception(L"IO error: ", L"cannot create the run's temporary folder in " +
                                         WidenString(temp->u8string()) +
                                         (ec ? L": " + WidenString(ec.message()) : std::wstring()));
}

}  // namespace plx
