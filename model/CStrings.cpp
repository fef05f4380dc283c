/*
 * Builds the text parameters from the setting declarations and serves them by id. Set and Get
 * report a status, and the throwing forms SetOrThrow and GetValue are built on them. NameById
 * resolves its argument separately, since a bare index is accepted there too.
 */
#include "model/CStrings.h"

#include <stdexcept>
#include <utility>

#include <boost/format.hpp>

#include "core/PlxConstants.h"
#include "model/ParameterIds.h"
#include "model/SettingDeclaration.h"

namespace plx {

namespace {

[[noreturn]] void ThrowBadStringId(std::int32_t id) {
  throw std::runtime_error((boost::format("Bad string id: %d") % id).str());
}

}  // namespace

std::shared_ptr<IStrings> CreateStrings() { return std::make_shared<CStrings>(); }

// The texts, every one empty, as their declarations give them, in
// their order; the table has a slot for every id declared.
CStrings::CStrings() : strings_(SettingSlots(SettingKind::kText, STRING_ID_BASE)) {
  for (const SettingDeclaration* s = SettingsBegin(); s != SettingsEnd(); ++s) {
    if (s->kind != SettingKind::kText) continue;
    // The table is sized beforehand by SettingSlots, so this subscript relies on that size
    // covering each text id: STRING_ID_BASE + 2 needs at least three slots.
    strings_[s->id - STRING_ID_BASE] = std::make_shared<CParameter_String>(s->name, L"");
    ids_.push_back(s->id);
  }
}

CParameter_String* CStrings::Find(std::int32_t id) const {
  const auto slot = SlotOfId(id, STRING_ID_BASE, strings_.size());
  // Gives null both when the id has no slot and when its slot is empty, so callers need one test.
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
  // The text is moved away here, so the error can report the id alone.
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
