#pragma once
// Windows at random centres (RandomInt), with overlap (RWOV) or without
// (RNOV). A centre is usable when it lies on a landscape cell (background
// included) and, without overlap, keeps its distance from every accepted
// centre; a usable window is accepted when the share of its cells outside the
// landscape is at most the border percentage. Every unusable centre and
// every refused window counts as one attempt; after 50 attempts per sample
// asked for, the partitioner gives up.
//
// A window wider or taller than the landscape has no centre at all: that is
// logged once and no sample is drawn.

#include <cstdint>
#include <memory>
#include <vector>

#include "analysis/scan/ILayerPartitioner_INT32.h"
#include "analysis/scan/SampleCut.h"

namespace plx {

class CStencil;
class ILayer_INT32;

class CLayerPartitioner_RAND : public ILayerPartitioner_INT32 {
 public:
  struct Sample {
    std::int32_t id;
    std::int32_t row;  // total-grid row and column of the centre
    std::int32_t col;
  };

  CLayerPartitioner_RAND(std::shared_ptr<ILayer_INT32> layer, std::shared_ptr<CStencil> stencil, std::int32_t count,
                         double borderPercent, bool overlap);

  // The next accepted window "point_%04d" (numbered from 1 in acceptance
  // order); null once the count is reached or the attempts are used up ("Maximum
  // number of point generation attempts reached [%d];" at level 4).
  std::shared_ptr<ILayerPartition_INT32> Next() override;
  // "points%05d": the centre of each accepted window holds its number.
  void WriteIdGrid(std::int32_t unused) override;
  std::int32_t GetCount() const override { return count_; }
  std::int32_t GetCurrent() const override { return static_cast<std::int32_t>(samples_.size()); }
  const std::vector<Sample>& GetSamples() const { return samples_; }

  // With overlap: IsNewCentre; without: IsApart.
  virtual bool IsFree(std::int32_t row, std::int32_t col) const;
  // No accepted window has this centre.
  virtual bool IsNewCentre(std::int32_t row, std::int32_t col) const;
  // No accepted centre is too near, for radius r and e = 2r: squares conflict
  // when both |row difference| < e and |column difference| < e, circles when
  // the squared distance is below e x e.
  virtual bool IsApart(std::int32_t row, std::int32_t col) const;

 private:
  bool overlap_;
  std::shared_ptr<ILayer_INT32> layer_;
  std::int32_t count_;
  double border_;
  std::vector<Sample> samples_;
  std::shared_ptr<CStencil> stencil_;
  CentreLimits limits_;
  std::int64_t attempts_ = 0;
  std::int64_t maxAttempts_;
};

}  // namespace plx
