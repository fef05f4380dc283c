/*
 * Declares the catalogue-backed metric selection: names lead to ids through ids_by_name_, and ids
 * lead to the entries in table_, which hold the selection itself.
 */
#pragma once

#include "model/IMetrics.h"

namespace plx {

class CMetrics : public IMetrics {
 public:
  CMetrics();

  bool IsModified() override;
  bool HasMetric(const std::wstring& name) override;
  bool HasMetricId(std::int32_t id) override;
  std::int32_t CountSelected(std::int32_t level, bool userOnly) override;
  std::int32_t SetSelected(std::int32_t id, bool value) override;
  std::int32_t GetSelected(std::int32_t id, bool& selected) override;
  std::int32_t FirstId() override;
  std::int32_t EndId() override;
  std::shared_ptr<IParameter_Metric> GetMetric(std::int32_t id) override;
  std::int32_t IdByName(const std::wstring& name) override;
  std::map<std::int32_t, std::wstring> GetAcronyms() override;
  bool IsActive(std::int32_t id) override;
  bool IsSelectedByUser(std::int32_t id) override;
  std::wstring NameById(std::int32_t id) override;
  const std::vector<std::int32_t>& GetIds() override;

 private:
  void BuildMetricCatalogue();
  // The entry an id or bare index addresses, or null; throws "Bad id or index".
  IParameter_Metric* Entry(std::int32_t id) const;

  // Raised by a successful SetSelected; no method of the class lowers it again.
  bool modified_ = false;
  // In catalogue order. GetIds hands out a reference to it, valid only as long as this object.
  std::vector<std::int32_t> ids_;
  std::map<std::wstring, std::int32_t> ids_by_name_;
  // Addressed by catalogue index, METRIC_SLOT_COUNT long, null where no row fills the slot.
  std::vector<std::shared_ptr<IParameter_Metric>> table_;
};

}  // namespace plx
