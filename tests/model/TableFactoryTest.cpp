// The table factory: tables sized to the dataset's classes, loaded from the
// paths given, and one shared class descriptor table.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/ILog.h"
#include "core/plx_exception.h"
#include "model/ITable_Factory.h"
#include "ModelTestSupport.h"
#include "ParameterTestSupport.h"
#include "files/CTable_Factory.h"

namespace {

using plxtest::Err;
using plxtest::Records;
using plxtest::Info;
using Make = std::function<std::shared_ptr<plx::ITable_SquarePLX>(plx::ITable_Factory&, const std::wstring&)>;

// One way to make a table. The common signature of make hides the different factory methods, so a
// test can run the same checks over each row of Kinds().
struct Kind {
  const char* name;
  Make make;
  std::string goodFile;  // a file that loads for classes 1, 2, 3
};

// While it lives, the first message posted to the log throws instead of being
// recorded; later messages go to the test log as usual. It makes the class
// descriptor loader throw at the point where it first reports something.
class LogThrowingOnce : public plx::ILog {
 public:
  // Takes the log in place at construction as the target for later messages, so make this object
  // before a LogScope swaps it in.
  LogThrowingOnce() : previous_(plx::GetLog()) {}
  void Add(std::uint32_t level, std::wstring text) override {
    if (!thrown_) {
      // Set before the throw, so that a message posted by whoever catches the exception is passed
      // on instead of throwing again.
      thrown_ = true;
      throw std::runtime_error("log failure");
    }
    previous_->Add(level, std::move(text));
  }
  bool thrown() const { return thrown_; }

 private:
  std::shared_ptr<plx::ILog> previous_;
  bool thrown_ = false;
};

struct LogScope {
  // SetLog hands back the log it replaces, which the destructor puts back even when a failed
  // ASSERT leaves the test early.
  explicit LogScope(std::shared_ptr<plx::ILog> log) : previous(plx::SetLog(std::move(log))) {}
  ~LogScope() { plx::SetLog(previous); }
  // A copy would restore the old log a second time, possibly over one installed since.
  LogScope(const LogScope&) = delete;
  LogScope& operator=(const LogScope&) = delete;
  std::shared_ptr<plx::ILog> previous;
};

// Rows and columns both follow the class list: the second number of the first row, 0.5, is the
// value for classes 1 and 2.
const std::string kSquare =
    "KSQ_TABLE\r\nCLASS_LIST_NUMERIC(1, 2, 3)\r\n0, 0.5, 1\r\n0.5, 0, 0.25\r\n1, 0.25, 0\r\n";

// The source probability row has to stay last, because LoadedValuesAreMatchedByClass takes its
// file text through back(). Its file lists only classes 3 and 1, so a linear table loads without
// naming class 2. Edge depth passes false for the fixed flag, since a fixed table would ignore the
// file.
const std::vector<Kind>& Kinds() {
  static const std::vector<Kind> kinds = {
      {"edge depth", [](plx::ITable_Factory& f, const std::wstring& p) { return f.CreateEdgeDepthTable(p, false); },
       kSquare},
      {"edge contrast", [](plx::ITable_Factory& f, const std::wstring& p) { return f.CreateEdgeContrastTable(p); },
       kSquare},
      {"resistance", [](plx::ITable_Factory& f, const std::wstring& p) { return f.CreateResistanceTable(p); },
       kSquare},
      {"similarity", [](plx::ITable_Factory& f, const std::wstring& p) { return f.CreateSimilarityTable(p); },
       kSquare},
      {"source probability",
       [](plx::ITable_Factory& f, const std::wstring& p) { return f.CreateSourceProbabilityTable(p); },
       "KLN_TABLE\r\nCLASS_LIST_NUMERIC(3, 1)\r\n0.75, 0.25\r\n"},
  };
  return kinds;
}

TEST(TableFactoryTest, WithoutAlwaysCreateOnlyLoadedTables) {
  for (const Kind& kind : Kinds()) {
    SCOPED_TRACE(kind.name);
    plxtest::TempDir dir;
    const std::wstring good = dir.File(L"good.tbl");
    const std::wstring bad = dir.File(L"bad.tbl");
    plxtest::WriteText(good, kind.goodFile);
    plxtest::WriteText(bad, "# nothing but a comment\r\n1, 2, 3\r\n");
    auto factory = plx::CreateTableFactory(plxtest::ThreeClassMap(), L"", false);

    // Cleared here so that the exact comparisons below see only what these calls log.
    plxtest::TestLog().Clear();
    // An empty path means no table was asked for: the result is null and nothing is logged.
    EXPECT_FALSE(kind.make(*factory, L""));
    EXPECT_EQ(Records{}, plxtest::TestLog().Records());
    EXPECT_FALSE(kind.make(*factory, bad));
    // Two messages in this order: the reason for the refusal, then the path of the file that was
    // not loaded.
    EXPECT_EQ((Records{Err(L"Table files require signature."), Err(L"The class table file " + bad + L" was not loaded.")}),
              plxtest::TestLog().Records());
    EXPECT_FALSE(kind.make(*factory, dir.File(L"missing.tbl")));

    auto table = kind.make(*factory, good);
    ASSERT_TRUE(table);
    EXPECT_EQ(good, table->GetPath());
    EXPECT_EQ(2, table->FirstIndex());
    // The end is exclusive: background takes index 2 and the three classes take 3, 4 and 5.
    EXPECT_EQ(6, table->EndIndex());
  }
}

TEST(TableFactoryTest, LoadedValuesAreMatchedByClass) {
  plxtest::TempDir dir;
  auto factory = plx::CreateTableFactory(plxtest::ThreeClassMap(), L"", false);
  const std::wstring square = dir.File(L"c.ksq");
  plxtest::WriteText(square, kSquare);
  auto contrast = factory->CreateEdgeContrastTable(square);
  ASSERT_TRUE(contrast);
  // With this map a class sits at its number plus 2, so indexes 3 and 4 read the first row, second
  // column of kSquare: 0.5.
  EXPECT_EQ(0.5, contrast->Get(3, 4));   // classes 1 and 2
  EXPECT_EQ(0.25, contrast->Get(5, 4));  // classes 3 and 2
  const std::wstring linear = dir.File(L"p.kln");
  plxtest::WriteText(linear, Kinds().back().goodFile);
  auto probability = factory->CreateSourceProbabilityTable(linear);
  ASSERT_TRUE(probability);
  // The file lists class 3 before class 1, so reading by position would swap the values: 0.25 is
  // second in the file but belongs to index 3.
  EXPECT_EQ(0.25, probability->Get(3, 0));  // class 1
  EXPECT_EQ(0.75, probability->Get(5, 0));  // class 3
}

TEST(TableFactoryTest, AlwaysCreateGivesDefaultTables) {
  for (const Kind& kind : Kinds()) {
    SCOPED_TRACE(kind.name);
    plxtest::TempDir dir;
    const std::wstring bad = dir.File(L"bad.tbl");
    plxtest::WriteText(bad, "not a table\r\n");
    auto factory = plx::CreateTableFactory(plxtest::ThreeClassMap(), L"", true);
    // No path and a file that fails to load must end in the same default table.
    for (const std::wstring& path : {std::wstring(), bad}) {
      auto table = kind.make(*factory, path);
      ASSERT_TRUE(table);
      // The path stays empty even for the bad file, so a default table cannot be mistaken for one
      // loaded from it.
      EXPECT_EQ(L"", table->GetPath());
      EXPECT_EQ(0.0, table->Get(3, 4));
    }
  }
  auto factory = plx::CreateTableFactory(plxtest::ThreeClassMap(), L"", true);
  auto similarity = factory->CreateSimilarityTable(L"");
  // Similarity differs from the other defaults on its diagonal: a class compared with itself gives
  // 1, while the pair 3 and 4 above gives 0.
  EXPECT_EQ(1.0, similarity->Get(4, 4));
}

TEST(TableFactoryTest, FixedEdgeDepthNeverReadsAFile) {
  plxtest::TempDir dir;
  const std::wstring good = dir.File(L"d.ksq");
  plxtest::WriteText(good, kSquare);
  auto factory = plx::CreateTableFactory(plxtest::ThreeClassMap(), L"", false);
  plxtest::TestLog().Clear();
  // The loadable file is in the list on purpose: even then the path stays empty, and the missing
  // file leaves no message, because the fixed flag wins over the path.
  for (const std::wstring& path : {std::wstring(), dir.File(L"missing.ksq"), good}) {
    auto table = factory->CreateEdgeDepthTable(path, true);
    ASSERT_TRUE(table);
    // The cast to a reference throws std::bad_cast if the factory returns another table type,
    // which fails the test.
    EXPECT_TRUE(dynamic_cast<plx::ITable_EdgeDepth&>(*table).IsFixed());
    EXPECT_EQ(L"", table->GetPath());
    EXPECT_EQ(2, table->FirstIndex());
    EXPECT_EQ(6, table->EndIndex());
  }
  EXPECT_EQ(Records{}, plxtest::TestLog().Records());
}

TEST(TableFactoryTest, TablesCoverBackgroundAndEveryClass) {
  // Five classes: indexes 3 to 7 after nodata (1) and background (2).
  auto layer = plxtest::MakeMap({{10, 20, 30}, {40, 50, 9999}});
  auto factory = plx::CreateTableFactory(layer, L"", true);
  for (const Kind& kind : Kinds()) {
    SCOPED_TRACE(kind.name);
    auto table = kind.make(*factory, L"");
    EXPECT_EQ(2, table->FirstIndex());
    // Background at 2 and five classes at 3 to 7 put the exclusive end at 8.
    EXPECT_EQ(8, table->EndIndex());
  }
  auto descriptors = factory->GetClassDescriptors(L"");
  EXPECT_EQ(2, descriptors->FirstIndex());
  EXPECT_EQ(8, descriptors->EndIndex());
}

TEST(TableFactoryTest, OneClassDescriptorTableForEveryCaller) {
  auto factory = plx::CreateTableFactory(plxtest::ThreeClassMap(), L"", false);
  auto first = factory->GetClassDescriptors(L"");
  // The path given here has no effect, since the factory already holds its table.
  auto second = factory->GetClassDescriptors(L"/ignored.kcd");
  ASSERT_TRUE(first);
  EXPECT_EQ(first, second);
  // A rename through one pointer shows through the other, so callers share edits as well as data.
  first->At(3)->SetName(L"Meadow");
  EXPECT_EQ(L"Meadow", second->At(3)->GetName());
  // The table outlives the factory.
  factory.reset();
  EXPECT_EQ(L"cls_2", first->At(4)->GetName());
}

TEST(TableFactoryTest, DescriptorFileIsApplied) {
  plxtest::TempDir dir;
  const std::wstring kcd = dir.File(L"n.kcd");
  // The rows are out of class order and leave out class 1, so they must be matched by ID: class 3
  // goes to index 5 and class 2 to index 4.
  plxtest::WriteText(kcd, "ID, Name, Enabled, IsBackground\n3, Forest, false, false\n2, Water, true, true\n");
  auto factory = plx::CreateTableFactory(plxtest::ThreeClassMap(), kcd, false);
  auto descriptors = factory->GetClassDescriptors(L"");
  EXPECT_EQ(L"Forest", descriptors->At(5)->GetName());
  EXPECT_FALSE(descriptors->At(5)->IsEnabled());
  EXPECT_EQ(L"Water", descriptors->At(4)->GetName());
  // Index 2 is the built-in background; index 4 joins it through the IsBackground column of Water.
  EXPECT_EQ((std::vector<std::int32_t>{2, 4}), descriptors->GetBackgroundIndexes());
  // Forest is disabled and Water, though enabled, is background, which leaves class 1 as the only
  // one counted.
  EXPECT_EQ(1, descriptors->CountEnabledClasses());
}

TEST(TableFactoryTest, UnreadableDescriptorFileKeepsGeneratedNames) {
  plxtest::TempDir dir;
  const std::wstring wrongHeader = dir.File(L"w.kcd");
  plxtest::WriteText(wrongHeader, "Class, Label\n1, Field\n");
  for (const std::wstring& path : {dir.File(L"missing.kcd"), wrongHeader}) {
    auto factory = plx::CreateTableFactory(plxtest::ThreeClassMap(), path, false);
    auto descriptors = factory->GetClassDescriptors(L"");
    EXPECT_EQ(L"cls_1", descriptors->At(3)->GetName());
    EXPECT_EQ(3, descriptors->CountEnabledClasses());
    // The path is kept only for a file that was applied.
    EXPECT_EQ(L"", descriptors->GetPath());
  }
}

// A loader that throws (here at its first message: the file is missing, or
// the first row names a class the map lacks, before any row is applied) is
// caught: one level-4 message, and the generated names stay.
TEST(TableFactoryTest, DescriptorLoaderThatThrowsKeepsGeneratedNames) {
  plxtest::TempDir dir;
  const std::wstring unknownFirst = dir.File(L"u.kcd");
  // Class 9 is not in the map; the row for class 1 after it would rename it.
  plxtest::WriteText(unknownFirst, "ID, Name, Enabled, IsBackground\n9, Nowhere, t, f\n1, Field, f, f\n");
  for (const std::wstring& path : {dir.File(L"missing.kcd"), unknownFirst}) {
    SCOPED_TRACE(NarrowString(path));
    plxtest::TestLog().Clear();
    auto log = std::make_shared<LogThrowingOnce>();
    std::shared_ptr<plx::ITable_Factory> factory;
    {
      // The throwing log is in place only while the factory is created, which is when the
      // descriptor file is read. The block ends before the checks, so they run with the test log
      // back in place.
      LogScope scope(log);
      factory = plx::CreateTableFactory(plxtest::ThreeClassMap(), path, false);
    }
    // Without this check the test could pass with no exception raised at all.
    ASSERT_TRUE(log->thrown());
    // The message that threw is lost; the single record is the one posted after the catch, passed
    // on by LogThrowingOnce.
    EXPECT_EQ(Records{Info(L"Importing class descriptor table failed, using internaly generated class names.")},
              plxtest::TestLog().Records());
    auto descriptors = factory->GetClassDescriptors(L"");
    EXPECT_EQ(L"cls_1", descriptors->At(3)->GetName());
    EXPECT_EQ(L"cls_2", descriptors->At(4)->GetName());
    EXPECT_EQ(L"cls_3", descriptors->At(5)->GetName());
    EXPECT_EQ(3, descriptors->CountEnabledClasses());
    EXPECT_EQ(L"", descriptors->GetPath());
  }
}

TEST(TableFactoryTest, NoLayerIsAnError) {
  // The class list comes from the layer, so a factory cannot be made without one, and the caller
  // gets an exception rather than a null pointer.
  EXPECT_THROW(plx::CreateTableFactory(nullptr, L"", false), plx_exception);
}

}  // namespace
