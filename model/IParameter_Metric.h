#pragma once
// One metric of the catalogue inside a metric selection set: its identity and
// its selection state. A metric is selected while at least one of its two
// selection sources (the user, and one other source) selects it.

#include <cstdint>
#include <string>

namespace plx {

class IParameter_Metric {
 public:
  // The catalogue index, 1 to 382 (the id minus 10000).
  virtual std::int32_t GetIndex() = 0;
  // The internal name: level prefix and acronym, such as "pAREA".
  virtual std::wstring GetName() = 0;
  virtual std::wstring GetAcronym() = 0;
  // MetricLevel: 1 cell, 2 patch, 3 class, 4 landscape.
  virtual std::int32_t GetLevel() = 0;
  // Selected by either source.
  virtual bool IsSelected() = 0;
  // False only for the identifier columns (LID, PID, TYPE).
  virtual bool IsMeasure() = 0;
  // The same as IsSelected.
  virtual bool IsActive() = 0;
  // Selected, with the user among the sources.
  virtual bool IsSelectedByUser() = 0;
  virtual void GetSelection(bool& selected, bool& selectedByUser) = 0;
  // Sets or clears one source (the user's when fromUser is true). A value that
  // differs from the combined selection is announced to the process-wide
  // change tracker first.
  virtual void SetSelected(bool value, bool fromUser) = 0;
  virtual ~IParameter_Metric() = default;
};

}  // namespace plx
