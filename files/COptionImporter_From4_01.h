#pragma once
// Option importer of model files of version "4.01", which stored the five
// level options of the whole-landscape and moving-window analyses under other
// ids: 50011 -> 50020, 50012 -> 50021, 50013 -> 50022, 50015 -> 50032,
// 50016 -> 50034. Every other id passes unchanged with its stored name.

#include "files/IOptionImporter.h"

namespace plx {

class COptionImporter_From4_01 : public IOptionImporter {
 public:
  std::int32_t GetId() override { return id_; }
  std::wstring GetName() override { return name_; }
  void Import(IOptions& options, std::int32_t storedId, const std::wstring& storedName) override;

 private:
  std::int32_t id_ = 0;
  std::wstring name_;
};

}  // namespace plx
