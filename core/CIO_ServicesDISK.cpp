#include "core/CIO_ServicesDISK.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include <boost/format.hpp>

#include "core/CLayer_FLT32MEM.h"
#include "core/CLayer_INT32MEM.h"
#include "core/FilePath.h"
#include "core/Format.h"
#include "core/ICensus.h"
#include "core/ILayer_FLT32.h"
#include "core/ILayer_INT32.h"
#include "core/ILog.h"
#include "core/ISession.h"
#include "core/TextUtil.h"
#include "core/LayerRefusals.h"
#include "core/CInputPallette.h"
#include "core/GridMapMismatch.h"

namespace plx {

namespace fs = std::filesystem;

namespace io_detail {

namespace {

// True when the folder holds a file named after the grid stem `stem` (the
// stem, a full stop and more) other than the main file of a grid of a
// registered format: a header or projection file of that name would be
// replaced by the save of a grid of that stem and removed with it. A grid of
// another format under the same stem (~pid_tmp1v.asc beside ~pid_tmp1v.raw)
// shares no file with it. Throws for a folder that cannot be listed, as the
// existence tests do, unless it does not exist.
bool CompanionNameTaken(plx_io::IIODrv_Registry* registry, const fs::path& folder, const std::wstring& stem) {
  std::error_code ec;
  const std::vector<fs::path> named = plx_io::FilesStartingWith(folder, NarrowString(stem + L"."), ec);
  if (ec && ec != std::errc::no_such_file_or_directory) throw fs::filesystem_error("directory_iterator", folder, ec);
  if (named.empty()) return false;
  std::vector<std::wstring> grids;
  for (std::uint64_t i = 0; registry && i < registry->Count(); ++i) {
    if (auto driver = registry->GetByIndex(static_cast<std::int32_t>(i)))
      grids.push_back(stem + driver->GetExtension());
  }
  return std::any_of(named.begin(), named.end(), [&](const fs::path& file) {
    const std::wstring name = WidenString(file.filename().u8string());
    return std::find(grids.begin(), grids.end(), name) == grids.end();
  });
}

}  // namespace

std::wstring MakeUniqueFileName(plx_io::IIODrv_Registry* registry, const std::wstring& path,
                                const std::wstring& pattern, const ILayer_INFO<int>* info) {
  const fs::path given = plx_io::FsPath(path);
  // The existence tests throw for every error but "not found".
  fs::path folder = given;
  if (fs::exists(given) && !fs::is_directory(fs::status(given))) folder = given.parent_path();

  std::wstring fullPattern = pattern;
  if (info && registry) {
    if (auto driver = registry->FindByGUID(info->GetDriverId())) fullPattern += driver->GetExtension();
  }
  for (long long n = 1;; ++n) {
    // Throws for a pattern without exactly one directive.
    const std::wstring name = (boost::wformat(fullPattern) % n).str();
    const fs::path candidate = folder.empty() ? plx_io::FsPath(name) : folder / plx_io::FsPath(name);
    // A link takes its name even when it leads nowhere: a save under the name
    // would follow it and write wherever it points (the temporary folder is
    // shared with every user of the machine).
    if (fs::exists(fs::symlink_status(candidate))) continue;
    if (info && CompanionNameTaken(registry, folder, (boost::wformat(pattern) % n).str())) continue;
    return WidenString(candidate.u8string());
  }
}

std::shared_ptr<ILayer_INT32> CreateLayerINT32(const std::shared_ptr<ILayer_INFO<int>>& info) {
  return CreateLayerINT32MEM(info);
}

std::shared_ptr<ILayer_FLT32> CreateLayerFLT32(const std::shared_ptr<ILayer_INFO<float>>& info) {
  return CreateLayerFLT32MEM(info);
}

namespace {
// One palette item per registered driver, in the registry's order.
template <typename Palette>
std::shared_ptr<Palette> MakePalette(plx_io::IIODrv_Registry& registry) {
  auto palette = std::make_shared<Palette>();
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(registry.Count()); ++i)
    palette->AddDriver(registry.GetByIndex(i));
  return palette;
}
}  // namespace

std::shared_ptr<plx_io::IInputPallette_INT32> MakePaletteINT32(plx_io::IIODrv_Registry& registry) {
  return MakePalette<plx_io::CInputPalletteINT32>(registry);
}

std::shared_ptr<plx_io::IInputPallette_FLT32> MakePaletteFLT32(plx_io::IIODrv_Registry& registry) {
  return MakePalette<plx_io::CInputPalletteFLT32>(registry);
}

}  // namespace io_detail

CIO_ServicesDISK::CIO_ServicesDISK() : registry_(plx_io::CreateIODrvRegistry()) {}

CIO_ServicesDISK::~CIO_ServicesDISK() {
  palette_flt_.reset();
  palette_int_.reset();
  registry_.reset();
}

std::shared_ptr<IIO_Services> CreateIOServicesDISK() { return std::make_shared<CIO_ServicesDISK>(); }

std::wstring CIO_ServicesDISK::MakeUniqueFileName(const std::wstring& path, const std::wstring& pattern,
                                                  const ILayer_INFO<int>* info) {
  return io_detail::MakeUniqueFileName(registry_.get(), path, pattern, info);
}

namespace {
const wchar_t kNoDriver[] = L"IO driver failure (not found).";

// A nodata value of 0 or more takes a value and its negation alike. A map
// that holds both (a file whose nodata value is -v and which holds class v,
// described with v, which a line's negative number not the file's own comes
// to) loses the one to the other: never without a word.
void ReportNoDataOfBothSigns(ILayer_INT32& layer) {
  const std::shared_ptr<ICensus> census = layer.GetCensus();
  const std::int32_t noData = layer.GetInfo()->GetNoDataValue();
  if (!census || noData <= 0) return;
  const std::int64_t positive = census->GetNoDataCells(false), negative = census->GetNoDataCells(true);
  if (positive == 0 || negative == 0) return;
  Log(LOG_WARNING, FormatText(L"The map %s holds %d (cells: %d) and %d (cells: %d): its nodata value %d takes a value "
                              L"and its negation alike, so the cells of both are nodata (none of them is class %d).",
                              std::wstring(layer.GetInfo()->GetNameExternal()), noData, positive, -noData, negative,
                              noData, noData));
}
}  // namespace

std::shared_ptr<ILayer_INT32> CIO_ServicesDISK::LoadLayer(std::shared_ptr<ILayer_INFO<int>> info) {
  auto driver = info ? registry_->FindByGUID(info->GetDriverId()) : nullptr;
  if (!driver) {
    Log(LOG_ERROR, kNoDriver);
    return nullptr;
  }
  std::shared_ptr<ILayer_INT32> layer = driver->LoadLayer(info, GetSession());
  if (layer) ReportNoDataOfBothSigns(*layer);
  return layer;
}

MessageList CIO_ServicesDISK::LayerRefusals(const ILayer_INFO<int>& info) {
  auto driver = registry_->FindByGUID(info.GetDriverId());
  if (driver) return plx_io::LayerRefusals(*driver, info);
  MessageList refusals;
  refusals.AddIf(LOG_ERROR, kNoDriver);
  return refusals;
}

std::wstring CIO_ServicesDISK::GridMapMismatch(const ILayer_INFO<int>& grid, const ILayer_INFO<int>& map) {
  return plx_io::GridMapMismatch(registry_->FindByGUID(grid.GetDriverId()).get(), grid,
                                 registry_->FindByGUID(map.GetDriverId()).get(), map);
}

namespace {
// The driver of the description (none: logged, empty) and the path a save
// goes to: `path`, or the description's own path when `path` is empty.
template <typename T>
std::shared_ptr<plx_io::IIODrv> SaveDriver(plx_io::IIODrv_Registry& registry, const ILayer_INFO<T>& info,
                                           const std::wstring& path, std::wstring& target) {
  auto driver = registry.FindByGUID(info.GetDriverId());
  if (!driver) Log(LOG_ERROR, kNoDriver);
  target = path.empty() ? std::wstring(info.GetNameExternal()) : path;
  return driver;
}
}  // namespace

int CIO_ServicesDISK::SaveLayerINT32(std::shared_ptr<ILayer_INT32> layer, const std::wstring& path) {
  std::wstring target;
  auto driver = SaveDriver(*registry_, *layer->GetInfo(), path, target);
  return driver && driver->SaveINT32(layer, target, 0) ? STATUS_OK : STATUS_FAILED;
}

int CIO_ServicesDISK::SaveLayerFLT32(std::shared_ptr<ILayer_FLT32> layer, const std::wstring& path) {
  std::wstring target;
  auto driver = SaveDriver(*registry_, *layer->GetInfo(), path, target);
  return driver && driver->SaveFLT32(layer, target, 0) ? STATUS_OK : STATUS_FAILED;
}

std::shared_ptr<ILayer_INT32> CIO_ServicesDISK::CreateLayerINT32(std::shared_ptr<ILayer_INFO<int>> info) {
  return io_detail::CreateLayerINT32(info);
}

std::shared_ptr<ILayer_FLT32> CIO_ServicesDISK::CreateLayerFLT32(std::shared_ptr<ILayer_INFO<float>> info) {
  return io_detail::CreateLayerFLT32(info);
}

std::shared_ptr<ILayer_FLT32> CIO_ServicesDISK::CreateLayerFLT32Like(const ILayer_INFO<int>& info) {
  std::shared_ptr<ILayer_INFO<float>> flt;
  if (auto driver = registry_->FindByGUID(info.GetDriverId())) flt = driver->ToLayerInfoFLT32(info);
  else flt.reset(info.CloneFLT32());
  flt->SetReferencePath(info.GetNameExternal());
  return CreateLayerFLT32(flt);
}

std::shared_ptr<ILayer_FLT32> CIO_ServicesDISK::CreateLayerFLT32Like(std::shared_ptr<ILayer_INFO<int>> info) {
  return CreateLayerFLT32Like(*info);
}

std::shared_ptr<plx_io::IInputPallette_INT32> CIO_ServicesDISK::GetInputPalletteINT32() {
  if (!palette_int_) palette_int_ = io_detail::MakePaletteINT32(*registry_);
  return palette_int_;
}

std::shared_ptr<plx_io::IInputPallette_FLT32> CIO_ServicesDISK::GetInputPalletteFLT32() {
  if (!palette_flt_) palette_flt_ = io_detail::MakePaletteFLT32(*registry_);
  return palette_flt_;
}

}  // namespace plx
