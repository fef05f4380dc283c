#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/ILayer_INT32.h"
#include "model/ITable_Factory.h"

namespace plx {

class CTable_Factory : public ITable_Factory {
 public:
  CTable_Factory(std::shared_ptr<ILayer_INT32> layer, const std::wstring& classDescriptorPath, bool alwaysCreate);

  std::shared_ptr<ITable_SquarePLX> CreateEdgeDepthTable(std::wstring path, bool fixed) override;
  std::shared_ptr<ITable_SquarePLX> CreateEdgeContrastTable(std::wstring path) override;
  std::shared_ptr<ITable_SquarePLX> CreateResistanceTable(std::wstring path) override;
  std::shared_ptr<ITable_SquarePLX> CreateSimilarityTable(std::wstring path) override;
  std::shared_ptr<ITable_ClassDescriptors> GetClassDescriptors(std::wstring path) override;
  std::shared_ptr<ITable_SquarePLX> CreateSourceProbabilityTable(std::wstring path) override;

 private:
  // First class index and one past the last, from the layer's census as it is
  // now.
  void ClassRange(std::int32_t& first, std::int32_t& end) const;
  template <typename Table>
  std::shared_ptr<ITable_SquarePLX> MakeLoaded(const std::wstring& path);

  bool always_create_;
  std::shared_ptr<ILayer_INT32> layer_;
  std::shared_ptr<ITable_ClassDescriptors> descriptors_;
};

// A factory bound to an integer layer with a census. The class descriptor
// table is made from the census and the layer description; a non-empty path
// names a class descriptor file applied on top of it (a failure to read it
// keeps the generated descriptors). An exception from making the class
// descriptor table reaches the caller.
std::shared_ptr<ITable_Factory> CreateTableFactory(std::shared_ptr<ILayer_INT32> layer,
                                                   std::wstring classDescriptorPath, bool alwaysCreate);

}  // namespace plx
