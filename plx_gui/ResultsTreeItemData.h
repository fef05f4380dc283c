#pragma once
// What the results tree keeps with its items: every run item and every
// result-set item carries the run id; a run item its checked flag, a
// result-set item its set. The tree owns the data and deletes it with the
// item.
//
// A result-set item shares ownership of its set, so the grids and the
// visualiser frames it opens get a set that stays valid for as long as they
// show it, whatever happens to the run in the store meanwhile.

#include <memory>
#include <utility>

#include <wx/string.h>
#include <wx/treebase.h>

namespace plx {

class IResultsetSTD;

// The text of a run's item: "RUN-" and the run id, at least three digits
// (RUN-007, RUN-1234). Messages about a run name it so too.
inline wxString RunItemText(int runId) { return wxString::Format("RUN-%03d", runId); }

class ItemData_BASE : public wxTreeItemData {
 public:
  static constexpr int TYPE_RUN = 1;
  static constexpr int TYPE_GRID = 2;

  explicit ItemData_BASE(int runId) : run_id_(runId) {}
  ~ItemData_BASE() override = default;
  virtual int GetType() const = 0;
  int GetRunId() const { return run_id_; }

 private:
  int run_id_;
};

class ItemData_RUN : public ItemData_BASE {
 public:
  explicit ItemData_RUN(int runId) : ItemData_BASE(runId) {}
  int GetType() const override { return TYPE_RUN; }
  bool IsChecked() const { return checked_; }
  void SetChecked(bool checked) { checked_ = checked; }

 private:
  bool checked_ = false;
};

class ItemData_GRID : public ItemData_BASE {
 public:
  ItemData_GRID(int runId, std::shared_ptr<IResultsetSTD> set) : ItemData_BASE(runId), set_(std::move(set)) {}
  int GetType() const override { return TYPE_GRID; }
  const std::shared_ptr<IResultsetSTD>& GetResultset() const { return set_; }

 private:
  std::shared_ptr<IResultsetSTD> set_;
};

}  // namespace plx
