// Notes on an input's own content, logged once within a run however often the
// input is read again, and every time outside one.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/LogOncePerRun.h"
#include "core/PlxConstants.h"
#include "support/RecordingLog.h"

using plxtest::LogRecord;
using plxtest::TestLog;

namespace {

TEST(LogOncePerRun, ATextComesOnceInARunAndEveryTimeOutsideOne) {
  plx::LogOncePerRun(plx::LOG_WARNING, L"a");
  plx::LogOncePerRun(plx::LOG_WARNING, L"a");
  EXPECT_EQ(TestLog().Records(), (std::vector<LogRecord>{{3, L"a"}, {3, L"a"}}));

  for (int run = 0; run < 2; ++run) {
    TestLog().Clear();
    {
      const plx::RunMessageScope scope;
      for (int raster = 0; raster < 3; ++raster) {
        plx::LogOncePerRun(plx::LOG_WARNING, L"a");
        plx::LogOncePerRun(plx::LOG_WARNING, L"b");
        {
          // A scope inside the run's forgets nothing when it ends.
          const plx::RunMessageScope inner;
          plx::LogOncePerRun(plx::LOG_WARNING, L"a");
        }
      }
    }
    // Each run says each text once: the texts of the first are forgotten.
    EXPECT_EQ(TestLog().Records(), (std::vector<LogRecord>{{3, L"a"}, {3, L"b"}})) << run;
  }
}

}  // namespace

namespace {

// A note that holds for some of a run's rasters comes once when the run ends,
// with the count of rasters it held for out of those its group was read for;
// outside a run nothing is counted (the caller logs the note itself).
TEST(LogOncePerRun, ACountedNoteComesOnceAtTheRunsEndWithItsCount) {
  const auto text = [](const std::wstring& what) {
    return [what](int count, int of) { return what + L" " + std::to_wstring(count) + L"/" + std::to_wstring(of); };
  };
  EXPECT_FALSE(plx::CountRunItem(L"t.kcd"));
  EXPECT_FALSE(plx::CountInRun(plx::LOG_INFO, L"t.kcd", L"7", text(L"seven")));
  EXPECT_TRUE(TestLog().Records().empty());
  for (int run = 0; run < 2; ++run) {
    TestLog().Clear();
    {
      const plx::RunMessageScope scope;
      for (int raster = 0; raster < 6; ++raster) {
        ASSERT_TRUE(plx::CountRunItem(L"t.kcd"));
        if (raster % 2 == 0) plx::CountRunItem(L"u.kcd");
        ASSERT_TRUE(plx::CountInRun(plx::LOG_INFO, L"t.kcd", L"7", text(L"seven")));
        if (raster >= 4) plx::CountInRun(plx::LOG_INFO, L"t.kcd", L"9", text(L"nine"));
        // The same key in another group is another note.
        if (raster == 0) plx::CountInRun(plx::LOG_WARNING, L"u.kcd", L"7", text(L"u seven"));
      }
      EXPECT_TRUE(TestLog().Records().empty()) << "nothing before the run ends";
    }
    EXPECT_EQ(TestLog().Records(),
              (std::vector<LogRecord>{{4, L"seven 6/6"}, {3, L"u seven 1/3"}, {4, L"nine 2/6"}}))
        << run;
  }
}

}  // namespace

namespace {

// Notes about a map, said by its samples on several threads in whatever
// order they come, are logged once each when the map is done, in the order
// of their texts; outside a map nothing is kept (the caller logs the note).
TEST(LogOncePerRun, AMapsNotesComeOnceWhenItIsDoneWhateverTheThreads) {
  EXPECT_EQ(plx::ScopedMapName(), L"");
  EXPECT_FALSE(plx::NoteOncePerMap(plx::LOG_WARNING, L"outside"));
  EXPECT_TRUE(TestLog().Records().empty());
  const std::vector<std::wstring> texts = {L"c in m.asc", L"a in m.asc", L"b in m.asc"};
  for (int round = 0; round < 3; ++round) {
    TestLog().Clear();
    {
      const plx::MapMessageScope map(L"/in/m.asc");
      EXPECT_EQ(plx::ScopedMapName(), L"/in/m.asc");
      std::vector<std::thread> samples;
      for (int s = 0; s < 8; ++s)
        samples.emplace_back([&texts, s, round] {
          // Each sample says the notes in its own order, some twice.
          for (std::size_t k = 0; k < texts.size(); ++k) {
            const std::wstring& text = texts[(k + s + round) % texts.size()];
            EXPECT_TRUE(plx::NoteOncePerMap(plx::LOG_WARNING, text));
            if (s % 2) plx::NoteOncePerMap(plx::LOG_WARNING, text);
          }
        });
      for (std::thread& t : samples) t.join();
      EXPECT_TRUE(TestLog().Records().empty()) << "nothing before the map is done";
    }
    EXPECT_EQ(TestLog().Records(),
              (std::vector<LogRecord>{{3, L"a in m.asc"}, {3, L"b in m.asc"}, {3, L"c in m.asc"}}))
        << round;
    EXPECT_EQ(plx::ScopedMapName(), L"");
  }
  // The same map again in a batch is told of again; a run's once-per-run
  // texts do not hide it.
  TestLog().Clear();
  {
    const plx::RunMessageScope run;
    for (int entry = 0; entry < 2; ++entry) {
      const plx::MapMessageScope map(L"/in/m.asc");
      plx::NoteOncePerMap(plx::LOG_WARNING, L"a in m.asc");
    }
  }
  EXPECT_EQ(TestLog().Records(), (std::vector<LogRecord>{{3, L"a in m.asc"}, {3, L"a in m.asc"}}));
}

}  // namespace
