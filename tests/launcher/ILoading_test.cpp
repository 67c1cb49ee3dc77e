// What both queue kinds do alike, run through the interface.
#include "vexora/launcher/ILoading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>

#include "LoadingFixture.h"
#include "vexora/core/LogCapture.h"
#include "vexora/launcher/CustomLoading.h"
#include "vexora/launcher/FixedLoading.h"

namespace vexora {
namespace {

using test::Counter;
using test::Handler;
using test::Journal;
using test::Weight;

using Custom = CustomLoading<std::string, std::string>;
using Fixed = FixedLoading<std::string, std::string>;

// Adds one item with its own handler, whichever the queue kind.
void Add(Custom& q, std::string v, Handler h, Counter c) { q.AddItem(std::move(v), std::move(h), std::move(c)); }
void Add(Fixed& q, std::string v, Handler h, Counter c) {
  // The handler is set before the item is added because a queue of this kind takes it separately
  // from the item. The tests give successive items different handlers, so an item has to run with
  // the one in force when it was added.
  q.SetOnHandle(std::move(h));
  q.AddItem(std::move(v), std::move(c));
}

// The fixture is a base that depends on Q, so its members are reached through this-> in the tests
// below.
template <class Q>
class QueueTest : public test::LoadingFixture {};

using QueueKinds = ::testing::Types<Custom, Fixed>;
TYPED_TEST_SUITE(QueueTest, QueueKinds);

TYPED_TEST(QueueTest, RunsItemsOneAfterAnotherAndReportsAfterEach) {
  TypeParam q;
  ILoading<std::string, std::string>& iq = q;
  this->Listen(iq);
  std::set<const LoadingItem*> records;
  // The listener that Listen installed is copied and wrapped, so the journal is still written
  // while the record addresses are gathered.
  auto note = iq.OnUpdate();
  iq.SetOnUpdate([&, note](const std::string& v, const std::string& r, const LoadingItem& p) {
    records.insert(&p);
    note(v, r, p);
  });
  // Over two frames, in the frame it starts, over one frame.
  Add(q, "a", this->Takes(2), Weight(10));
  Add(q, "b", this->Takes(0), Weight(20));
  Add(q, "c", this->Takes(1), Weight(30));
  iq.Start();
  EXPECT_TRUE(this->j.empty());  // Start() alone runs nothing

  this->Run(iq.Handle());
  this->Steps(5);
  EXPECT_EQ(this->j, (Journal{"start a@0", "end a@2", "update a a! 0/3 rate=10 total=60@2",  //
                              "start b@2", "end b@2", "update b b! 1/3 rate=20 total=60@2",  //
                              "start c@2", "end c@3", "update c c! 2/3 rate=30 total=60@3",  //
                              "complete@3", "run ended@3"}));
  // A listener that needs the values later has to copy them, as the next report reuses the same
  // object.
  EXPECT_EQ(records.size(), 1u);  // one record serves the whole run
}

TYPED_TEST(QueueTest, AnEmptyQueueCompletesAtOnce) {
  TypeParam q;
  this->Listen(q);
  // No frame is stepped here: both entries must be written while the run is being started.
  this->Run(q.Handle());
  EXPECT_EQ(this->j, (Journal{"complete@0", "run ended@0"}));

  TypeParam silent;  // no callbacks at all
  this->Run(silent.Handle());
  // Two entries come from the first queue and one is the "run ended" of the silent one.
  EXPECT_EQ(this->j.size(), 3u);
}

TYPED_TEST(QueueTest, CancelCountsTheWaitingItemsAndSilencesTheRest) {
  struct Case {
    // The item in progress is not counted but still runs to its end, without an update or a
    // completion. With 2, b is running and c, d and e wait, so the cancel reports 3; with 5
    // nothing waits and it still reports 0.
    int cancelDuring;  // 1-based item in progress at the cancel; 0 before the run
    Journal expected;
  };
  // Five items of one frame each: item k runs during frame k-1.
  const Case cases[] = {
      {0, {"cancel 5", "run ended"}},
      {2, {"start a", "end a", "update a a! 0/5 rate=1 total=5", "start b", "cancel 3", "end b", "run ended"}},
      {5,
       {"start a", "end a", "update a a! 0/5 rate=1 total=5", "start b", "end b", "update b b! 1/5 rate=1 total=5",
        "start c", "end c", "update c c! 2/5 rate=1 total=5", "start d", "end d", "update d d! 3/5 rate=1 total=5",
        "start e", "cancel 0", "end e", "run ended"}},
  };
  for (const Case& c : cases) {
    this->j.clear();
    TypeParam q;
    this->marks = false;
    this->Listen(q);
    for (const char* v : {"a", "b", "c", "d", "e"}) Add(q, v, this->Takes(1), Weight(1));
    if (c.cancelDuring == 0) q.Cancel();
    this->Run(q.Handle());
    if (c.cancelDuring > 0) {
      this->Steps(c.cancelDuring - 1);
      q.Cancel();
    }
    // Enough frames for the current item to end and for a wrongly kept one to show up in the
    // journal.
    this->Steps(3);
    EXPECT_EQ(this->j, c.expected) << "cancel during item " << c.cancelDuring;
    // Cancel drops the callbacks too, which is why a run started after it ends without "complete".
    EXPECT_FALSE(q.OnUpdate());
    EXPECT_FALSE(q.OnComplete());
    EXPECT_FALSE(q.OnCancel());
  }
}

TYPED_TEST(QueueTest, AnExceptionInAHandlerEndsTheRunAndReachesItsRunner) {
  // Thrown by the handler's routine after a frame, or by the handler itself
  // before it returns a routine.
  const Handler throwing[] = {
      this->Throws(1),
      [](std::string v, std::function<void(std::string)>) -> Routine { throw std::runtime_error("boom in " + v); },
  };
  for (const Handler& h : throwing) {
    this->j.clear();
    TypeParam q;
    this->marks = false;
    this->Listen(q);
    Add(q, "a", this->Takes(0), Weight(1));
    Add(q, "b", h, Weight(1));
    Add(q, "c", this->Takes(0), Weight(1));
    // The fixture and the run are passed as parameters, not captured: the coroutine keeps its
    // parameters, while the lambda object is gone after this statement.
    this->host->StartCoroutine([](test::LoadingFixture& t, Routine run) -> Routine {
      try {
        co_await std::move(run);
        t.Note("run ended");
      } catch (const std::runtime_error& e) {
        t.Note(std::string("caught ") + e.what());
      }
    }(*this, q.Handle()));
    this->Steps(2);
    // Only the routine that throws after a frame notes its start, so the entry is removed to let
    // one expected journal serve both handlers.
    this->j.erase(std::remove(this->j.begin(), this->j.end(), "start b"), this->j.end());
    EXPECT_EQ(this->j, (Journal{"start a", "end a", "update a a! 0/3 rate=1 total=3", "caught boom in b"}));
    EXPECT_EQ(q.Count(), 1u);  // c was never taken
  }
}

TYPED_TEST(QueueTest, AnExceptionThatReachesTheTopIsLoggedByTheEngine) {
  TypeParam q;
  this->Listen(q);
  Add(q, "a", this->Throws(1), Weight(1));
  this->Run(q.Handle());
  this->Steps(3);
  // The exception also ends the routine that awaits the run, so "run ended" is absent.
  EXPECT_EQ(this->j, (Journal{"start a@0"}));
  EXPECT_EQ(this->log_.Lines(LogLevel::Error), (std::vector<std::string>{"Exception in routine: boom in a"}));
}

}  // namespace
}  // namespace vexora
