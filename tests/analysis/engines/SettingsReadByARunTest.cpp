// What a whole run of each analysis type reads of its model, as a model that
// notes every option, numeric and text it is asked for sees it, and every
// file its table factory is asked to load: each setting read is one the
// type's declarations list (model/SettingDeclaration, SettingsOfType) with a
// rule, so the check judged it before the run, and each file loaded is named
// by a text setting the type declares with the kind of its file. A setting
// or a file an engine came to read without being declared for the type fails
// here, whatever the declarations say. The runs take the roads that read the
// most: the metrics that need a search radius, a threshold, a class count,
// the edge depth, contrast and similarity tables, conductance on its
// lattice, kernel sources from tables and from grids, the class descriptors.
// What a run reads that is no setting of its type is named below, with why.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EngineTestFixture.h"
#include "analysis/engines/IPLX_Engine.h"
#include "files/CGrd_Batch.h"
#include "files/CTable_Factory.h"
#include "model/AnalysisTypeTable.h"
#include "core/TextUtil.h"
#include "model/CModel_CAT.h"
#include "model/ParameterIds.h"
#include "model/PlxIds.h"
#include "model/SettingDeclaration.h"
#include "model/SettingFile.h"

namespace {

using namespace plx;

// A model that notes the id of every option, numeric and text it is asked
// for while noting is on.
class NotingModel : public CModel_CAT {
 public:
  using CModel_CAT::CModel_CAT;

  void StartNoting() {
    std::lock_guard<std::mutex> lock(mutex_);
    noting_ = true;
    read_.clear();
  }
  std::set<std::int32_t> StopNoting() {
    std::lock_guard<std::mutex> lock(mutex_);
    noting_ = false;
    return read_;
  }

  int GetOption(std::int32_t id, bool& value) override { return Note(id), CModel_CAT::GetOption(id, value); }
  int GetNumericInt(std::int32_t id, std::int32_t& value) override {
    return Note(id), CModel_CAT::GetNumericInt(id, value);
  }
  int GetNumeric(std::int32_t id, double& value) override { return Note(id), CModel_CAT::GetNumeric(id, value); }
  int GetString(std::int32_t id, std::wstring& value) override { return Note(id), CModel_CAT::GetString(id, value); }
  bool IsOptionSet(std::int32_t id, std::int32_t unused) override {
    return Note(id), CModel_CAT::IsOptionSet(id, unused);
  }
  std::int32_t GetNumericIntValue(std::int32_t id, std::int32_t unused) override {
    return Note(id), CModel_CAT::GetNumericIntValue(id, unused);
  }
  double GetNumericValue(std::int32_t id, std::int32_t unused) override {
    return Note(id), CModel_CAT::GetNumericValue(id, unused);
  }
  std::wstring GetStringValue(std::int32_t id, std::int32_t unused) override {
    return Note(id), CModel_CAT::GetStringValue(id, unused);
  }

 private:
  void Note(std::int32_t id) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (noting_) read_.insert(id);
  }
  std::mutex mutex_;
  bool noting_ = false;
  std::set<std::int32_t> read_;
};

// A table factory that notes every file it is asked to load (the class
// descriptors when it is made, each table as it is made), then makes the
// tables as the program's own does.
class NotingFactory : public ITable_Factory {
 public:
  NotingFactory(std::shared_ptr<ITable_Factory> inner, std::set<std::wstring>* files, std::mutex* mutex)
      : inner_(std::move(inner)), files_(files), mutex_(mutex) {}
  std::shared_ptr<ITable_SquarePLX> CreateEdgeDepthTable(std::wstring path, bool fixed) override {
    if (!fixed) Note(path);
    return inner_->CreateEdgeDepthTable(path, fixed);
  }
  std::shared_ptr<ITable_SquarePLX> CreateEdgeContrastTable(std::wstring path) override {
    return Note(path), inner_->CreateEdgeContrastTable(path);
  }
  std::shared_ptr<ITable_SquarePLX> CreateResistanceTable(std::wstring path) override {
    return Note(path), inner_->CreateResistanceTable(path);
  }
  std::shared_ptr<ITable_SquarePLX> CreateSimilarityTable(std::wstring path) override {
    return Note(path), inner_->CreateSimilarityTable(path);
  }
  std::shared_ptr<ITable_ClassDescriptors> GetClassDescriptors(std::wstring path) override {
    return inner_->GetClassDescriptors(path);
  }
  std::shared_ptr<ITable_SquarePLX> CreateSourceProbabilityTable(std::wstring path) override {
    return Note(path), inner_->CreateSourceProbabilityTable(path);
  }
  void Note(const std::wstring& path) {
    std::lock_guard<std::mutex> lock(*mutex_);
    if (!path.empty()) files_->insert(path);
  }

 private:
  std::shared_ptr<ITable_Factory> inner_;
  std::set<std::wstring>* files_;
  std::mutex* mutex_;
};

// The files the table factories of a model were asked to load.
struct LoadedFiles {
  std::mutex mutex;
  std::set<std::wstring> paths;
};

std::shared_ptr<NotingModel> MakeNotingModel(LoadedFiles* loaded) {
  ModelMakers makers;
  makers.batch = [] { return CreateGrd_Batch(); };
  makers.tableFactory = [loaded](std::shared_ptr<ILayer_INT32> layer, std::wstring path, bool alwaysCreate) {
    auto noting = std::make_shared<NotingFactory>(CreateTableFactory(std::move(layer), path, alwaysCreate),
                                                  &loaded->paths, &loaded->mutex);
    noting->Note(path);  // the class descriptors, read as the factory is made
    return noting;
  };
  return std::make_shared<NotingModel>(1, std::move(makers));
}

// What a run reads that is no setting of its type's list: what the run is
// (its type, its levels).
bool NoSettingOfTheType(const AnalysisTypeEntry& entry, std::int32_t id) {
  if (id == numeric::ANALYSIS_TYPE || id == option::UNAVAILABLE_LEVEL_STATS) return true;
  for (std::int32_t level = LEVEL_CELL; level <= LEVEL_LANDSCAPE; ++level)
    if (id == LevelOption(entry, level)) return true;
  return false;
}

class SettingsReadByARun : public plxtest::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    noting_ = MakeNotingModel(&loaded_);
    model_ = noting_;
    session_->SetModel(model_);
  }

  // The map, 6 rows by 8 columns of 10 m, three classes in blocks.
  std::wstring Map() {
    std::string rows;
    for (int r = 0; r < 6; ++r)
      for (int c = 0; c < 8; ++c) rows += std::to_string(1 + (r / 2 + c / 3) % 3) + (c == 7 ? "\n" : " ");
    plxtest::WriteBytes(dir_.path() / "map.asc", rows);
    return (dir_.path() / "map.asc").wstring();
  }
  std::wstring File(const std::string& name, const std::string& text) {
    plxtest::WriteBytes(dir_.path() / name, text);
    return (dir_.path() / name).wstring();
  }

  // The ids read by a run of the model as it stands, with its levels on.
  std::set<std::int32_t> ReadByRun(const AnalysisTypeEntry& entry) {
    for (std::int32_t level = LEVEL_CELL; level <= LEVEL_LANDSCAPE; ++level)
      if (HasLevel(entry, level) && model_->CountSelectedMetrics(level, true) > 0)
        model_->SetOption(LevelOption(entry, level), true);
    EXPECT_TRUE(model_->CheckConsistency());
    std::shared_ptr<IPLX_Engine> engine = session_->GetEngineFactory().CreateEngine();
    {
      std::lock_guard<std::mutex> lock(loaded_.mutex);
      loaded_.paths.clear();
    }
    noting_->StartNoting();
    engine->Run();
    const std::set<std::int32_t> read = noting_->StopNoting();
    EXPECT_EQ(engine->GetOutcome().analysed, 1);
    return read;
  }

  std::shared_ptr<NotingModel> noting_;
  LoadedFiles loaded_;
};

TEST_F(SettingsReadByARun, EverySettingARunReadsIsDeclaredForItsTypeWithARule) {
  const std::wstring map = Map();
  const std::wstring line = TextGridLine(map, 6, 8);
  const std::wstring points = File("points.kpt", "KPT_TABLE\r\n[1 : 2 : 2][2 : 4 : 5]\r\n");
  const std::wstring probabilities = File("p.kln", "KLN_TABLE\r\nCLASS_LIST_NUMERIC(1, 2, 3)\r\n0.5, 0.25, 1\r\n");
  const std::wstring resistances =
      File("r.ksq", "KSQ_TABLE\r\nCLASS_LIST_NUMERIC(1, 2, 3)\r\n1, 2, 3\r\n2, 1, 3\r\n3, 3, 1\r\n");
  const std::wstring weights =
      File("w.ksq", "KSQ_TABLE\r\nCLASS_LIST_NUMERIC(1, 2, 3)\r\n1, 0.5, 0\r\n0.5, 1, 0.25\r\n0, 0.25, 1\r\n");
  const std::wstring similarities =
      File("s.ksq", "KSQ_TABLE\r\nCLASS_LIST_NUMERIC(1, 2, 3)\r\n1, 0.5, 0\r\n0.5, 1, 0.25\r\n0, 0.25, 1\r\n");
  const std::wstring depths =
      File("d.ksq", "KSQ_TABLE\r\nCLASS_LIST_NUMERIC(1, 2, 3)\r\n0, 10, 20\r\n10, 0, 10\r\n20, 10, 0\r\n");
  const std::wstring classes = File("c.kcd", "ID, Name, Enabled, IsBackground\r\n1, Field, true, false\r\n");
  for (const AnalysisTypeEntry* entry = AnalysisTypesBegin(); entry != AnalysisTypesEnd(); ++entry) {
    SCOPED_TRACE(NarrowString(entry->name));
    noting_->GetBatch()->Clear();
    ASSERT_EQ(noting_->GetBatch()->AddLine(line, true), STATUS_OK);
    model_->SetAnalysisType(entry->type);
    for (std::int32_t id = METRIC_ID_BASE; id < METRIC_ID_BASE + 400; ++id) model_->SetMetricSelected(id, false);
    // Every class property table a metric may read, each in a file of its own.
    model_->SetString(text::pclTABLE_PATH_CLASS_DESCRIPTORS, classes);
    model_->SetString(text::pclTABLE_PATH_EDGE_CONTRAST, weights);
    model_->SetString(text::pclTABLE_PATH_SIMILARITY, similarities);
    model_->SetString(text::pclTABLE_PATH_EDGE_DEPTH, depths);
    if (ComputesKernelMetrics(*entry)) {
      for (std::int32_t id : {metric::xCONDUCTANCE, metric::xKDIVI, metric::xKSIMI, metric::xKCWEDI})
        model_->SetMetricSelected(id, true);
      model_->SetNumeric(numeric::UNIPOINTS_BANDWIDTH, 20);
      model_->SetNumeric(numeric::UNIPOINTS_INTENSITY_TYPE, 1);
      model_->SetNumeric(numeric::UNIPOINTS_PERCENTAGE, 50);
      model_->SetNumeric(numeric::UNIPOINTS_KERNEL_TYPE, 1);
      // Tables for the uniform points, grids for the moving kernel.
      const bool tables = entry->type == ANALYSIS_UNIK;
      model_->SetOption(option::xUSE_SOURCE_PROBABILITY_TABLE, tables);
      model_->SetOption(option::xUSE_SOURCE_PROBABILITY_GRID, !tables);
      model_->SetOption(option::xUSE_RESISTANCE_TABLE, tables);
      model_->SetOption(option::xUSE_RESISTANCE_GRID, !tables);
      model_->SetString(text::XCELL_CONNECTEDNESS_PROBABILITY_TABLE, probabilities);
      model_->SetString(text::XCELL_CONNECTEDNESS_RESISTANCE_TABLE, resistances);
      model_->SetString(text::XCELL_CONNECTEDNESS_PROBABILITY_GRID, line);
      model_->SetString(text::XCELL_CONNECTEDNESS_RESISTANCE_GRID, line);
    } else {
      // Metrics that need a search radius, a threshold and a class count.
      for (std::int32_t id : {metric::pAREA, metric::pPROX, metric::cPLAND, metric::cCONNECT, metric::lTA,
                              metric::lRPR, metric::lTE, metric::lTCA, metric::lCWED, metric::lSIMI_MN})
        model_->SetMetricSelected(id, true);
      model_->SetNumeric(numeric::pclSEARCH_RADIUS, 30);
      model_->SetNumeric(numeric::clTHRESHOLD_DISTANCE, 30);
      model_->SetNumeric(numeric::lMAX_CLASS_NUMBER, 5);
      model_->SetNumeric(numeric::clBGND_PART_EDGE_VAL, 50);
      for (std::int32_t id : {numeric::KERNEL_SQUARE_SIDE_XMWA, numeric::KERNEL_SQUARE_SIDE_PUPP,
                              numeric::KERNEL_SQUARE_SIDE_RWOV, numeric::KERNEL_SQUARE_SIDE_RNOV})
        model_->SetNumeric(id, 30);
      model_->SetNumeric(numeric::TILE_SIZE_XUNI, 20);
      model_->SetNumeric(numeric::SAMPLE_COUNT_RWOV, 2);
      model_->SetNumeric(numeric::SAMPLE_COUNT_RNOV, 2);
      model_->SetString(text::XUPT_GRID_INFO, line);
      model_->SetString(text::PUPP_TABLE_PATH, points);
    }
    const std::set<std::int32_t> read = ReadByRun(*entry);
    std::set<std::int32_t> declared;
    for (const SettingDeclaration* setting : SettingsOfType(entry->type)) {
      declared.insert(setting->id);
      EXPECT_NE(setting->rule, nullptr) << NarrowString(setting->name);
    }
    for (const std::int32_t id : read) {
      if (id >= METRIC_ID_BASE && id < NUMERIC_ID_BASE) continue;  // the selection of metrics
      if (NoSettingOfTheType(*entry, id)) continue;
      const SettingDeclaration* setting = FindSetting(id);
      EXPECT_TRUE(declared.count(id)) << "a run reads " << (setting ? NarrowString(setting->name) : std::to_string(id))
                                      << ", which its type does not declare";
    }
    // The run took the roads it was set on.
    for (const std::int32_t id : {numeric::NEIGHBORHOOD_RULE, numeric::clBGND_PART_EDGE_VAL})
      EXPECT_TRUE(read.count(id)) << id;
    // Every file the run's tables were loaded from is named by a text
    // setting the type declares with the kind of its file.
    std::lock_guard<std::mutex> lock(loaded_.mutex);
    for (const std::wstring& table : {classes, weights, similarities}) EXPECT_TRUE(loaded_.paths.count(table));
    EXPECT_EQ(loaded_.paths.count(depths), ComputesKernelMetrics(*entry) ? 0u : 1u);
    for (const std::wstring& path : loaded_.paths) {
      bool named = false;
      for (const SettingDeclaration* setting : SettingsOfType(entry->type))
        named = named || (setting->kind == SettingKind::kText && setting->rule &&
                          setting->rule->file != SettingFile::kNone && model_->GetStringValue(setting->id, 0) == path);
      EXPECT_TRUE(named) << "a run reads " << NarrowString(path) << ", which no file setting of its type names";
    }
  }
}

}  // namespace
