/*
 * Declares the option set: entries sit in a table indexed by id offset, with a separate list of
 * the declared ids.
 */
#pragma once

#include <memory>
#include <vector>

#include "model/CParameter_Option.h"
#include "model/IOptions.h"

namespace plx {

class COptions : public IOptions {
 public:
  COptions();

  bool IsModified() override;
  int Set(std::int32_t id, bool value) override;
  int Get(std::int32_t id, bool& value) override;
  void SetOrThrow(std::int32_t id, bool value) override;
  bool GetValue(std::int32_t id) override;
  std::wstring NameById(std::int32_t id) override;
  const std::vector<std::int32_t>& GetIds() override;

 private:
  CParameter_Option* Find(std::int32_t id) const;

  bool modified_ = false;
  // Holds declared ids only, in declaration order, whereas options_ may have null slots between
  // them.
  std::vector<std::int32_t> ids_;
  std::vector<std::shared_ptr<CParameter_Option>> options_;
};

}  // namespace plx
