/*
 * Builds the boolean options from the setting declarations and serves them by id. Set and Get go
 * through Find and report a status; SetOrThrow and GetValue wrap them and turn a failure status
 * into an exception. NameById does its own lookup because it also takes a bare index.
 */
#include "model/COptions.h"

#include <stdexcept>

#include <boost/format.hpp>

#include "core/PlxConstants.h"
#include "model/ParameterIds.h"
#include "model/SettingDeclaration.h"

namespace plx {

namespace {

[[noreturn]] void ThrowBadOptionId(std::int32_t id) {
  throw std::runtime_error((boost::format("Bad option id: %d") % id).str());
}

}  // namespace

std::shared_ptr<IOptions> CreateOptions() { return std::make_shared<COptions>(); }

// The options, every one false, as their declarations give them, in
// their order; the table has a slot for every id declared.
COptions::COptions() : options_(SettingSlots(SettingKind::kOption, OPTION_ID_BASE)) {
  for (const SettingDeclaration* s = SettingsBegin(); s != SettingsEnd(); ++s) {
    if (s->kind != SettingKind::kOption) continue;
    // The slot is the id less the base, so OPTION_ID_BASE + 3 lands in slot 3. Ids without a
    // declaration keep a null slot, which lookups have to test for.
    options_[s->id - OPTION_ID_BASE] = std::make_shared<CParameter_Option>(s->name, false);
    ids_.push_back(s->id);
  }
}

CParameter_Option* COptions::Find(std::int32_t id) const {
  const auto slot = SlotOfId(id, OPTION_ID_BASE, options_.size());
  return slot ? options_[*slot].get() : nullptr;
}

bool COptions::IsModified() { return modified_; }

int COptions::Set(std::int32_t id, bool value) {
  CParameter_Option* option = Find(id);
  if (!option) return STATUS_BAD_ID;
  try {
    // The change is announced before the value is stored, so if the announcement throws, the old
    // value stands and the caller gets a failure status.
    option->SetValue(value);
  } catch (...) {
    return STATUS_BAD_ID;
  }
  return STATUS_OK;
}

int COptions::Get(std::int32_t id, bool& value) {
  const CParameter_Option* option = Find(id);
  if (!option) return STATUS_BAD_ID;
  value = option->GetValue();
  return STATUS_OK;
}

void COptions::SetOrThrow(std::int32_t id, bool value) {
  if (Set(id, value) != STATUS_OK) ThrowBadOptionId(id);
}

bool COptions::GetValue(std::int32_t id) {
  bool value = false;
  if (Get(id, value) != STATUS_OK) ThrowBadOptionId(id);
  return value;
}

std::wstring COptions::NameById(std::int32_t id) {
  const std::int32_t index = IndexOfIdOrIndex(id, OPTION_ID_BASE);
  if (!IndexInTable(index, options_.size()) || !options_[index]) return BAD_ID_TEXT;
  return options_[index]->GetName();
}

const std::vector<std::int32_t>& COptions::GetIds() { return ids_; }

}  // namespace plx
