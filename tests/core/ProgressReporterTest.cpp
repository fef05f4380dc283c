#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "core/CProgressReporter.h"
#include "core/CProgressReporterPassThrough.h"
#include "core/plx_exception.h"

using plx::CProgressReporter;

TEST(ProgressReporter, NewReporterIsIdleAndEmpty) {
  CProgressReporter r;
  EXPECT_EQ(r.GetState(), 0);
  EXPECT_EQ(r.GetRange(), 0);
  EXPECT_EQ(r.GetPos(), 0);
  EXPECT_FALSE(r.IsChanged());
  EXPECT_EQ(r.GetText(), L"");
  EXPECT_EQ(r.GetSubText(), L"");
}

TEST(ProgressReporter, StateMachineOnlyLeavesCancelForFinished) {
  struct Step {
    int set;
    int state_after;
    bool result;
  };
  const std::vector<Step> steps = {
      {1, 1, false}, {3, 3, true}, {1, 3, true}, {0, 3, true}, {3, 3, true}, {4, 4, false}, {1, 1, false},
  };
  CProgressReporter r;
  for (const auto& s : steps) {
    EXPECT_EQ(r.SetState(s.set), s.result) << "set " << s.set;
    EXPECT_EQ(r.GetState(), s.state_after) << "set " << s.set;
  }
  CProgressReporter fresh;
  EXPECT_TRUE(fresh.SetState(3));
}

// The run's finish tells whether a stop was pending until then, in the same
// step that ends the run: no stop requested before it is lost.
TEST(ProgressReporter, FinishSaysWhetherAStopWasPending) {
  struct Case {
    int before;
    bool stopPending;
  };
  for (const Case c : {Case{0, false}, Case{1, false}, Case{3, true}, Case{4, false}}) {
    CProgressReporter r;
    r.SetState(c.before);
    EXPECT_EQ(r.Finish(), c.stopPending) << "from " << c.before;
    EXPECT_EQ(r.GetState(), 4) << "from " << c.before;
    EXPECT_NO_THROW(r.SetText(L"after")) << "from " << c.before;
    EXPECT_FALSE(r.Finish()) << "again from " << c.before;
  }
  EXPECT_FALSE(plx::CreateProgressReporter(true)->Finish());
}

// Stops requested from another thread while the run finishes: each one is
// either seen by the finish or comes after it, never both or neither.
TEST(ProgressReporter, AStopRacingTheFinishIsSeenOrComesAfter) {
  for (int round = 0; round < 2000; ++round) {
    CProgressReporter r;
    r.SetState(1);
    std::atomic<bool> go{false};
    bool stopAccepted = false;
    std::thread dialog([&] {
      while (!go.load()) std::this_thread::yield();
      // The dialog asks for a stop only while the run is still running.
      if (r.GetState() == 1) stopAccepted = r.SetState(3);
    });
    go = true;
    const bool seen = r.Finish();
    dialog.join();
    // A stop that found the run finished turned the state back to 3 only
    // after the finish had answered.
    EXPECT_TRUE(seen || !stopAccepted || r.GetState() == 3) << "round " << round;
    EXPECT_TRUE(!seen || stopAccepted) << "round " << round;
  }
}

TEST(ProgressReporter, PercentOfRange) {
  struct Case {
    int min, max, pos, percent, range;
  };
  const std::vector<Case> cases = {
      {0, 200, 50, 25, 200},
      {0, 3, 1, 33, 3},
      {10, 20, 15, 140, 10},  // the minimum is not subtracted from the position
      {0, 0, 5, 0, 0},        // empty range: 0 percent, no division by zero
      {7, 7, 7, -7, 0},
      // 100 x 30,000,000 does not fit 32 bits: computed in 64.
      {0, 100000000, 30000000, 30, 100000000},
  };
  for (const auto& c : cases) {
    CProgressReporter r;
    r.SetRange(c.min, c.max);
    r.SetPos(c.pos);
    EXPECT_EQ(r.GetPos(), c.percent) << c.min << ".." << c.max << " at " << c.pos;
    EXPECT_EQ(r.GetRange(), c.range);
  }
}

TEST(ProgressReporter, ChangedFlagFollowsTextWritesAndReads) {
  CProgressReporter r;
  r.SetSubText(L"file.tif");
  EXPECT_TRUE(r.IsChanged());
  EXPECT_EQ(r.GetSubText(), L"file.tif");
  EXPECT_FALSE(r.IsChanged());
  r.SetText(L"Loading dataset.");
  EXPECT_TRUE(r.IsChanged());
  EXPECT_EQ(r.GetText(), L"Loading dataset.");
  EXPECT_FALSE(r.IsChanged());
}

TEST(ProgressReporter, SettersStoreThenThrowWhenCancelRequested) {
  CProgressReporter r;
  r.SetState(3);
  try {
    r.SetText(L"last words");
    FAIL() << "no user_interruption";
  } catch (const user_interruption& e) {
    EXPECT_EQ(e.wtext(), L"Analysis interrupted by user.");
  }
  EXPECT_TRUE(r.IsChanged());
  EXPECT_EQ(r.GetText(), L"last words");
  EXPECT_FALSE(r.IsChanged());
  EXPECT_THROW(r.SetSubText(L"x"), user_interruption);
  EXPECT_THROW(r.SetRange(0, 10), user_interruption);
  EXPECT_EQ(r.GetRange(), 10);
  EXPECT_THROW(r.SetPos(5), user_interruption);
  EXPECT_EQ(r.GetPos(), 50);
  // The mutex is free after a throw: the state can still be finished.
  EXPECT_FALSE(r.SetState(4));
  EXPECT_NO_THROW(r.SetPos(6));
}

TEST(ProgressReporter, StopRequestedFromAnotherThreadEndsTheWorker) {
  auto r = plx::CreateProgressReporter(false);
  r->SetRange(0, 1000000);
  r->SetState(1);
  std::atomic<bool> interrupted{false};
  std::atomic<int> reached{0};
  std::thread worker([&] {
    try {
      for (int i = 0; i < 1000000000; ++i) {
        r->SetPos(i % 1000000);
        if (i % 64 == 0) r->SetSubText(L"working");
        reached = i;
      }
    } catch (const user_interruption&) {
      interrupted = true;
    }
    r->SetState(4);
  });
  // Poll like the run dialog does while the worker writes.
  while (reached < 1000) {
    r->GetPos();
    if (r->IsChanged()) r->GetSubText();
    std::this_thread::yield();
  }
  EXPECT_TRUE(r->SetState(3));
  worker.join();
  EXPECT_TRUE(interrupted);
  EXPECT_EQ(r->GetState(), 4);
}

TEST(ProgressReporter, PassThroughLooksFinishedAndDoesNothing) {
  auto r = plx::CreateProgressReporter(true);
  ASSERT_NE(dynamic_cast<plx::CProgressReporterPassThrough*>(r.get()), nullptr);
  EXPECT_FALSE(r->SetState(3));
  EXPECT_NO_THROW(r->SetText(L"x"));
  EXPECT_EQ(r->GetState(), 4);
  EXPECT_EQ(r->GetRange(), 100);
  EXPECT_EQ(r->GetPos(), 100);
  EXPECT_FALSE(r->IsChanged());
  EXPECT_EQ(r->GetText(), L"");
}

TEST(Exceptions, WideTextIsMessageFollowedByDetails) {
  EXPECT_EQ(plx_exception(L"Bad grid: ", L"rows").wtext(), L"Bad grid: rows");
  EXPECT_EQ(user_interruption().wtext(), L"Analysis interrupted by user.");
  EXPECT_EQ(too_many_classes_in_layer(L"70000").wtext(), L"Too many classes in layer: 70000");
  EXPECT_EQ(duplicate_class_in_census(L"999").wtext(),
            L"Class census error. Most likely caused by NODATA and BACKGROUND having the same value.999");
  try {
    throw too_many_classes_in_layer(L"3");
  } catch (const plx_exception& e) {
    EXPECT_EQ(e.wtext(), L"Too many classes in layer: 3");
  }
}
