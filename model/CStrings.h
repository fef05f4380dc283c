/*
 * Declares the text parameter set, which owns its entries and hands out copies of their texts.
 */
#pragma once

#include <memory>
#include <vector>

#include "model/CParameter_String.h"
#include "model/IStrings.h"

namespace plx {

class CStrings : public IStrings {
 public:
  CStrings();

  int Set(std::int32_t id, std::wstring value) override;
  int Get(std::int32_t id, std::wstring& value) override;
  void SetOrThrow(std::int32_t id, std::wstring value) override;
  std::wstring GetValue(std::int32_t id) override;
  std::wstring NameById(std::int32_t id) override;
  const std::vector<std::int32_t>& GetIds() override;

 private:
  // Borrowed from strings_; null when the id names no text.
  CParameter_String* Find(std::int32_t id) const;

  // Follows declaration order and skips the empty slots of strings_.
  std::vector<std::int32_t> ids_;
  std::vector<std::shared_ptr<CParameter_String>> strings_;
};

}  // namespace plx
