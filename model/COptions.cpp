#include "model/COptions.h"

#include <stdexcept>

#include <boost/format.hpp>

#include "core/PlxConstants.h"
#include "model/ParameterIds.h"

namespace plx {

namespace {

constexpr std::size_t kOptionSlots = 55;

struct OptionRow {
  std::int32_t id;
  const wchar_t* name;
};

// Every option starts false. Registration order is ascending id order.
const OptionRow kOptionRows[] = {
    {50003, L"clBGND_NO_EDGE"},
    {50004, L"clBGND_ALL_EDGE"},
    {50005, L"clBGND_PART_EDGE"},
    {50009, L"pclEDGE_DEPTH_FIXED_USE"},
    {50010, L"DO_STD_CELL_LEVEL_STATS"},
    {50011, L"DO_STD_PATCH_LEVEL_STATS"},
    {50012, L"DO_STD_CLASS_LEVEL_STATS"},
    {50013, L"DO_STD_LANDS_LEVEL_STATS"},
    {50014, L"DO_MWA_CELL_LEVEL_STATS"},
    {50015, L"DO_MWA_CLASS_LEVEL_STATS"},
    {50016, L"DO_MWA_LANDS_LEVEL_STATS"},
    {50017, L"AUTO_SAVE_RESULTS"},
    {50018, L"GENERATE_PATCH_ID_FILE"},
    {50019, L"DO_NSTD_CELL_LEVEL_STATS"},
    {50020, L"DO_NSTD_PATCH_LEVEL_STATS"},
    {50021, L"DO_NSTD_CLASS_LEVEL_STATS"},
    {50022, L"DO_NSTD_LANDS_LEVEL_STATS"},
    {50023, L"DO_XUPT_CELL_LEVEL_STATS"},
    {50024, L"DO_XUPT_PATCH_LEVEL_STATS"},
    {50025, L"DO_XUPT_CLASS_LEVEL_STATS"},
    {50026, L"DO_XUPT_LANDS_LEVEL_STATS"},
    {50027, L"DO_XUNI_CELL_LEVEL_STATS"},
    {50028, L"DO_XUNI_PATCH_LEVEL_STATS"},
    {50029, L"DO_XUNI_CLASS_LEVEL_STATS"},
    {50030, L"DO_XUNI_LANDS_LEVEL_STATS"},
    {50031, L"DO_XMWA_CELL_LEVEL_STATS"},
    {50032, L"DO_XMWA_CLASS_LEVEL_STATS"},
    {50033, L"DO_PUPP_CELL_LEVEL_STATS"},
    {50034, L"DO_XMWA_LANDS_LEVEL_STATS"},
    {50035, L"DO_PUPP_PATCH_LEVEL_STATS"},
    {50036, L"DO_PUPP_CLASS_LEVEL_STATS"},
    {50037, L"DO_PUPP_LANDS_LEVEL_STATS"},
    {50038, L"DO_RNOV_CELL_LEVEL_STATS"},
    {50039, L"DO_RNOV_PATCH_LEVEL_STATS"},
    {50040, L"DO_RNOV_CLASS_LEVEL_STATS"},
    {50041, L"DO_RNOV_LANDS_LEVEL_STATS"},
    {50042, L"DO_RWOV_CELL_LEVEL_STATS"},
    {50043, L"DO_RWOV_PATCH_LEVEL_STATS"},
    {50044, L"DO_RWOV_CLASS_LEVEL_STATS"},
    {50045, L"DO_RWOV_LANDS_LEVEL_STATS"},
    {50046, L"PUPP_USE_GRID"},
    {50047, L"UNAVAILABLE_LEVEL_STATS"},
    {50048, L"xUSE_SOURCE_PROBABILITY_TABLE"},
    {50049, L"xUSE_SOURCE_PROBABILITY_GRID"},
    {50050, L"xUSE_SOURCE_PROBABILITY_NONE"},
    {50051, L"xUSE_RESISTANCE_TABLE"},
    {50052, L"xUSE_RESISTANCE_GRID"},
    {50053, L"DO_UNIK_CELL_LEVEL_STATS"},
    {50054, L"DO_XMWK_CELL_LEVEL_STATS"},
};

[[noreturn]] void ThrowBadOptionId(std::int32_t id) {
  throw std::runtime_error((boost::format("Bad option id: %d") % id).str());
}

}  // namespace

std::shared_ptr<IOptions> CreateOptions() { return std::make_shared<COptions>(); }

COptions::COptions() : options_(kOptionSlots) {
  for (const OptionRow& row : kOptionRows) {
    options_[row.id - OPTION_ID_BASE] = std::make_shared<CParameter_Option>(row.name, false);
    ids_.push_back(row.id);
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
