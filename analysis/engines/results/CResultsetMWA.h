#pragma once
// The moving-window result set (see IResultsetMWA.h): the outputs of one
// dataset, their folder and their passes, and the sink of the window-by-window
// sweep, which stores each real value through a map lookup at the current
// cell. The parallel sweep writes through cursors instead (CResultCursorMWA.h),
// whose table CollectTargets fills for the current pass.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "analysis/engines/results/IResultsetMWA.h"
#include "analysis/engines/results/IOutputMWA.h"

namespace plx {

class FreshOutputFolder;
class MovingWindowTargets;

class CResultsetMWA : public IResultsetMWA {
 public:
  explicit CResultsetMWA(std::shared_ptr<IModel_CAT> model);
  ~CResultsetMWA() override;

  // IResultSink: only real values are stored, at the current cell of the
  // output of the metric and scope (class code, or -1 for the landscape); a
  // value without such an output is dropped. A metric id outside both id
  // ranges throws the bare text "Bad id or index".
  void PutNoValue(int, int, int) override {}
  void PutCode(int, int, int, int) override {}
  void PutText(int, int, int, std::wstring) override {}
  void PutReal(int scope, int record, int metricId, double value) override;
  void PutCount(int, int, int, int) override {}
  int AddString(std::wstring) override { return 0; }

  bool PrepareFolder(const std::wstring& inputPath) override;
  bool FinishFolder() override;
  bool NextPass() override;
  void EndPass() override;
  void SetProgress(std::shared_ptr<IProgressReporter> progress) override { progress_ = std::move(progress); }
  std::wstring AbandonFolder() override;
  void Plan(std::shared_ptr<ILayer_INT32> dataset, const MovingWindowSizes& sizes, bool classLevel,
            bool landscapeLevel) override;
  bool HasClassOutputs() const override { return hasClassOutputs_; }
  bool HasLandscapeOutputs() const override { return hasLandscapeOutputs_; }
  std::int32_t GetPassNumber() const override { return passNumber_; }
  std::int32_t GetPassCount() const override { return passCount_; }
  void SetCell(std::int32_t row, std::int32_t col) override {
    currentRow_ = row;
    currentCol_ = col;
  }
  std::wstring GetFolder() const override { return folder_; }

  // The outputs in planning order (their place in the pass sequence).
  const std::vector<std::shared_ptr<IOutputMWA>>& GetOutputs() const { return outputs_; }
  std::int32_t GetOutputsPerPass() const { return perPass_; }
  // The grids of the current pass's outputs, for the cursors of a parallel
  // sweep.
  void CollectTargets(MovingWindowTargets& targets) const;

 private:
  void AddOutput(std::shared_ptr<IOutputMWA> output, std::int32_t key);
  void ListOutputs(bool classLevel, bool landscapeLevel);

  std::int32_t currentRow_ = 0;
  std::int32_t currentCol_ = 0;
  std::int32_t passFirst_ = 0;
  std::int32_t passEnd_ = 0;
  std::int32_t perPass_ = 0;
  bool firstPass_ = true;
  bool hasClassOutputs_ = false;
  bool hasLandscapeOutputs_ = false;
  std::int32_t passNumber_ = 0;
  std::int32_t passCount_ = 1;
  std::wstring folder_;
  std::unique_ptr<FreshOutputFolder> fresh_folder_;
  std::vector<std::shared_ptr<IOutputMWA>> outputs_;
  // metric catalogue index -> class key (class index, -1 for the landscape) -> output
  std::map<std::int32_t, std::map<std::int32_t, std::shared_ptr<IOutputMWA>>> outputIndex_;
  std::shared_ptr<IModel_CAT> model_;
  std::shared_ptr<IProgressReporter> progress_;
};

}  // namespace plx
