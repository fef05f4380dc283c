/*
 * Declares the table set of a scenario. LoadTables fills it from a factory using the paths in the
 * shared strings, and the getters then hand out what was loaded. Before the first load, or where
 * the factory returned null, they give null.
 */
#pragma once

#include <memory>

#include "model/INumerics.h"
#include "model/IOptions.h"
#include "model/IStrings.h"
#include "model/ITables.h"

namespace plx {

class CTables : public ITables {
 public:
  CTables(std::shared_ptr<IOptions> options, std::shared_ptr<INumerics> numerics, std::shared_ptr<IStrings> strings);

  bool IsModified() override { return false; }
  // The argument is ignored; the fixed-depth option picks the table at each call.
  ITable_SquarePLX* GetEdgeDepthTable(std::int32_t unused) override;
  int SelectEdgeDepthTable(std::int32_t kind) override;
  std::shared_ptr<ITable_ClassDescriptors> GetClassDescriptors() override { return class_descriptors_; }
  ITable_SquarePLX* GetEdgeContrastTable() override { return edge_contrast_.get(); }
  ITable_SquarePLX* GetSimilarityTable() override { return similarity_.get(); }
  ITable_SquarePLX* GetResistanceTable() override { return resistance_.get(); }
  ITable_SquarePLX* GetSourceProbabilityTable() override { return source_probability_.get(); }
  // Replaces this set's hold on the old tables, so raw pointers obtained earlier should be fetched
  // again afterwards.
  void LoadTables(std::shared_ptr<ITable_Factory> factory) override;

 private:
  std::shared_ptr<IOptions> options_;
  std::shared_ptr<IStrings> strings_;
  std::shared_ptr<INumerics> numerics_;
  std::shared_ptr<ITable_SquarePLX> fixed_edge_depth_;
  std::shared_ptr<ITable_SquarePLX> variable_edge_depth_;
  std::shared_ptr<ITable_SquarePLX> edge_contrast_;
  std::shared_ptr<ITable_SquarePLX> similarity_;
  std::shared_ptr<ITable_ClassDescriptors> class_descriptors_;
  std::shared_ptr<ITable_SquarePLX> resistance_;
  std::shared_ptr<ITable_SquarePLX> source_probability_;
};

}  // namespace plx
