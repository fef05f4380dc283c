#pragma once
// Option importer of files of the current model version: ids pass unchanged.

#include "files/IOptionImporter.h"

namespace plx {

class COptionImporter_SAME : public IOptionImporter {
 public:
  std::int32_t GetId() override { return id_; }
  std::wstring GetName() override { return name_; }
  void Import(IOptions&, std::int32_t storedId, const std::wstring& storedName) override {
    id_ = storedId;
    name_ = storedName;
  }

 private:
  std::int32_t id_ = 0;
  std::wstring name_;
};

}  // namespace plx
