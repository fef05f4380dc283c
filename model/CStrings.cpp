#include "model/CStrings.h"

#include <stdexcept>
#include <utility>

#include <boost/format.hpp>

#include "core/PlxConstants.h"
#include "model/ParameterIds.h"

namespace plx {

namespace {

constexpr std::size_t kStringSlots = 14;

struct StringRow {
  std::int32_t id;
  const wchar_t* name;
};

// Registration order; every text starts empty.
const StringRow kStringRows[] = {
    {60001, L"pclTABLE_PATH_EDGE_DEPTH"},
    {60002, L"pclTABLE_PATH_EDGE_CONTRAST"},
    {60003, L"pclTABLE_PATH_SIMILARITY"},
    {60004, L"pclTABLE_PATH_RESISTANCE"},
    {60005, L"pclTABLE_PATH_CLASS_DESCRIPTORS"},
    {60006, L"OUTPUT_FOLDER_PATH"},
    {60007, L"PUPP_GRID_INFO"},
    {60008, L"PUPP_TABLE_PATH"},
    {60009, L"XUPT_GRID_INFO"},
    {60010, L"XCELL_CONNECTEDNESS_PROBABILITY_TABLE"},
    {60011, L"XCELL_CONNECTEDNESS_PROBABILITY_GRID"},
    {60012, L"XCELL_CONNECTEDNESS_RESISTANCE_TABLE"},
    {60013, L"XCELL_CONNECTEDNESS_RESISTANCE_GRID"},
};

[[noreturn]] void ThrowBadStringId(std::int32_t id) {
  throw std::runtime_error((boost::format("Bad string id: %d") % id).str());
}

}  // namespace

std::shared_ptr<IStrings> CreateStrings() { return std::make_shared<CStrings>(); }

CStrings::CStrings() : strings_(kStringSlots) {
  for (const StringRow& row : kStringRows) {
    strings_[row.id - STRING_ID_BASE] = std::make_shared<CParameter_String>(row.name, L"");
    ids_.push_back(row.id);
  }
}

CParameter_String* CStrings::Find(std::int32_t id) const {
  const auto slot = SlotOfId(id, STRING_ID_BASE, strings_.size());
  return slot ? strings_[*slot].get() : nullptr;
}

int CStrings::Set(std::int32_t id, std::wstring value) {
  CParameter_String* text = Find(id);
  if (!text) return STATUS_BAD_ID;
  try {
    text->SetValue(std::move(value));
  } catch (...) {
    return STATUS_BAD_ID;
  }
  return STATUS_OK;
}

int CStrings::Get(std::int32_t id, std::wstring& value) {
  const CParameter_String* text = Find(id);
  if (!text) return STATUS_BAD_ID;
  value = text->GetValue();
  return STATUS_OK;
}

void CStrings::SetOrThrow(std::int32_t id, std::wstring value) {
  if (Set(id, std::move(value)) != STATUS_OK) ThrowBadStringId(id);
}

std::wstring CStrings::GetValue(std::int32_t id) {
  std::wstring value;
  if (Get(id, value) != STATUS_OK) ThrowBadStringId(id);
  return value;
}

std::wstring CStrings::NameById(std::int32_t id) {
  const std::int32_t index = IndexOfIdOrIndex(id, STRING_ID_BASE);
  if (!IndexInTable(index, strings_.size()) || !strings_[index]) return BAD_ID_TEXT;
  return strings_[index]->GetName();
}

const std::vector<std::int32_t>& CStrings::GetIds() { return ids_; }

}  // namespace plx
