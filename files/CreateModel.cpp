/*
 * Hands the new model two callbacks that capture nothing, one for batch lists and one for table
 * factories; the factory callback moves its layer and path onward.
 */
#include "files/CreateModel.h"

#include "files/CGrd_Batch.h"
#include "files/CTable_Factory.h"
#include "model/CModel_CAT.h"

namespace plx {

std::shared_ptr<IModel_CAT> CreateModel(std::int32_t kind) {
  ModelMakers makers;
  makers.batch = [] { return CreateGrd_Batch(); };
  makers.tableFactory = [](std::shared_ptr<ILayer_INT32> layer, std::wstring path, bool alwaysCreate) {
    return CreateTableFactory(std::move(layer), std::move(path), alwaysCreate);
  };
  return std::make_shared<CModel_CAT>(kind, std::move(makers));
}

}  // namespace plx
