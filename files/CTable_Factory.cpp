#include "files/CTable_Factory.h"

#include <boost/numeric/conversion/cast.hpp>

#include "core/ILog.h"
#include "core/plx_exception.h"
#include "files/CTable_ClassDescriptors.h"
#include "files/CTable_EdgeContrast.h"
#include "files/CTable_EdgeDepthFIXED.h"
#include "files/CTable_EdgeDepthVARIABLE.h"
#include "files/CTable_Resistance.h"
#include "files/CTable_Similarity.h"
#include "files/CTable_SourceProbability.h"

namespace plx {

CTable_Factory::CTable_Factory(std::shared_ptr<ILayer_INT32> layer, const std::wstring& classDescriptorPath,
                               bool alwaysCreate)
    : always_create_(alwaysCreate), layer_(std::move(layer)) {
  if (!layer_) throw plx_exception(L"A table factory needs a dataset layer.", L"");
  std::shared_ptr<ILayer_INFO<int>> info = layer_->GetInfo();
  std::shared_ptr<ICensus> census = layer_->GetCensus();
  descriptors_ = std::make_shared<CTable_ClassDescriptors>(census, info);
  if (!classDescriptorPath.empty()) {
    // The generated names serve when the file cannot be used; its status is
    // left to the loader's own messages.
    try {
      descriptors_->Load(classDescriptorPath);
    } catch (...) {
      Log(LOG_INFO, L"Importing class descriptor table failed, using internaly generated class names.");
    }
  }
}

void CTable_Factory::ClassRange(std::int32_t& first, std::int32_t& end) const {
  std::shared_ptr<ICensus> census = layer_->GetCensus();
  if (!census) throw plx_exception(L"The dataset layer has no class census.", L"");
  first = census->GetFirstIndex(false);
  end = boost::numeric_cast<std::int32_t>(census->GetEndIndex());
}

template <typename Table>
std::shared_ptr<ITable_SquarePLX> CTable_Factory::MakeLoaded(const std::wstring& path) {
  // A square table holds a value for every class pair: a raster with tens of
  // thousands of classes asks for gigabytes. Without a file and without
  // always-create the table would be thrown away unused, so it is not built:
  // such a raster can still be analysed with metrics that need no table.
  if (path.empty() && !always_create_) return nullptr;
  std::int32_t first = 0, end = 0;
  ClassRange(first, end);
  std::shared_ptr<ITable_SquarePLX> table = std::make_shared<Table>(first, end);
  if (!path.empty() && table->Load(path, descriptors_) == STATUS_OK) return table;
  if (always_create_) return table;
  return nullptr;
}

std::shared_ptr<ITable_SquarePLX> CTable_Factory::CreateEdgeDepthTable(std::wstring path, bool fixed) {
  if (fixed) {
    std::int32_t first = 0, end = 0;
    ClassRange(first, end);
    return std::make_shared<CTable_EdgeDepthFIXED>(first, end);
  }
  return MakeLoaded<CTable_EdgeDepthVARIABLE>(path);
}

std::shared_ptr<ITable_SquarePLX> CTable_Factory::CreateEdgeContrastTable(std::wstring path) {
  return MakeLoaded<CTable_EdgeContrast>(path);
}

std::shared_ptr<ITable_SquarePLX> CTable_Factory::CreateResistanceTable(std::wstring path) {
  return MakeLoaded<CTable_Resistance>(path);
}

std::shared_ptr<ITable_SquarePLX> CTable_Factory::CreateSimilarityTable(std::wstring path) {
  return MakeLoaded<CTable_Similarity>(path);
}

std::shared_ptr<ITable_ClassDescriptors> CTable_Factory::GetClassDescriptors(std::wstring) { return descriptors_; }

std::shared_ptr<ITable_SquarePLX> CTable_Factory::CreateSourceProbabilityTable(std::wstring path) {
  return MakeLoaded<CTable_SourceProbability>(path);
}

std::shared_ptr<ITable_Factory> CreateTableFactory(std::shared_ptr<ILayer_INT32> layer,
                                                   std::wstring classDescriptorPath, bool alwaysCreate) {
  return std::make_shared<CTable_Factory>(std::move(layer), classDescriptorPath, alwaysCreate);
}

}  // namespace plx
