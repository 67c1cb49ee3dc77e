/*
 * Runs loading queues frame by frame and compares the journal of handler and callback entries with
 * an exact sequence. A test attaches callbacks, adds items with an optional handler and weight,
 * starts the routine from Handle() with Run and advances it with Steps. Besides plain runs, the
 * tests fix what happens on late results, items added midway, cancelling, destroying the queue and
 * weights that overflow.
 */
#include "vexora/launcher/CustomLoading.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "LoadingFixture.h"

namespace vexora {
namespace {

using test::Journal;
using test::Weight;

using Queue = CustomLoading<std::string, std::string>;

class CustomLoadingTest : public test::LoadingFixture {};

TEST_F(CustomLoadingTest, AnItemWithoutHandlerTakesOneFrameAndIsReportedLikeTheOthers) {
  Queue q;
  Listen(q);
  // With no handler the result is the default, an empty string, hence the two spaces in "update a
  // 0/3".
  q.AddItem("a", nullptr, Weight(4));
  q.AddItem("b", Takes(0), nullptr);  // no counter: counts 0
  q.AddItem("c", nullptr, nullptr);
  Run(q.Handle());
  // a ends on step 1, and b, which needs no frame, starts and ends in that same step. c takes one
  // more, so the run ends on step 2 and the third step adds nothing.
  Steps(3);
  EXPECT_EQ(j, (Journal{"update a  0/3 rate=4 total=4@1", "start b@1", "end b@1", "update b b! 1/3 rate=0 total=4@1",
                        "update c  2/3 rate=0 total=4@2", "complete@2", "run ended@2"}));
}

TEST_F(CustomLoadingTest, TheResultIsTheLastReportedOrTheDefault) {
  using RefQueue = CustomLoading<std::string, std::shared_ptr<int>>;
  using Done = std::function<void(std::shared_ptr<int>)>;
  // With a pointer as the result type, an item that never reported shows as null and can't be
  // confused with a reported value.
  RefQueue q;
  std::vector<std::shared_ptr<int>> results;
  q.SetOnUpdate([&](const std::string&, const std::shared_ptr<int>& r, const LoadingItem&) { results.push_back(r); });

  Done kept;  // item a's callback, called again after a has ended
  q.AddItem("a", [&](std::string, Done done) -> Routine {
    done(std::make_shared<int>(1));
    done(std::make_shared<int>(2));
    kept = done;
    return {};
  }, nullptr);
  q.AddItem("b", [&](std::string, Done) {
    // The inner lambda captures nothing and takes the callback as a parameter. Its closure is gone
    // once this statement returns, so a capture would dangle when the routine resumes, whereas
    // kept lives until the test ends.
    return [](Done& late) -> Routine {
      co_await NextFrame{};
      late(std::make_shared<int>(99));  // must not become b's result
    }(kept);
  }, nullptr);
  Run(q.Handle());
  Steps(2);
  ASSERT_EQ(results.size(), 2u);
  ASSERT_TRUE(results[0]);
  EXPECT_EQ(*results[0], 2);
  EXPECT_EQ(results[1], nullptr);  // b never reported: none
  kept(std::make_shared<int>(7));  // after the run: harmless
  EXPECT_EQ(results.size(), 2u);
}

TEST_F(CustomLoadingTest, ItemsAddedDuringTheRunAreRunButNotCountedAndTheRunDoesNotComplete) {
  Queue q;
  marks = false;
  Listen(q);
  q.AddItem("a", Takes(1), Weight(1));
  q.AddItem("b", Takes(1), Weight(2));
  Run(q.Handle());
  // The total of 3 (1 + 2) and the length of 2 are fixed when the run starts. c is therefore
  // reported as 2/2 with rate 100, and no "complete" follows.
  q.AddItem("c", Takes(0), Weight(100));  // while a is in progress
  Steps(3);
  EXPECT_EQ(j, (Journal{"start a", "end a", "update a a! 0/2 rate=1 total=3", "start b", "end b",
                        "update b b! 1/2 rate=2 total=3", "start c", "end c", "update c c! 2/2 rate=100 total=3",
                        "run ended"}));
}

TEST_F(CustomLoadingTest, ACancelFromInsideAReportStopsTheRestSafely) {
  Queue q;
  marks = false;
  Listen(q);
  // Takes a copy of the journaling callback, so the wrapper that replaces it in the queue can
  // still call it.
  auto note = q.OnUpdate();
  q.SetOnUpdate([&, note](const std::string& v, const std::string& r, const LoadingItem& p) {
    note(v, r, p);
    q.Cancel();  // clears the very callback that is running
  });
  for (const char* v : {"a", "b", "c"}) q.AddItem(v, Takes(0), Weight(1));
  Run(q.Handle());
  // "cancel 2" counts b and c, which were still waiting; a had already left the queue.
  EXPECT_EQ(j, (Journal{"start a", "end a", "update a a! 0/3 rate=1 total=3", "cancel 2", "run ended"}));
}

TEST_F(CustomLoadingTest, ACancelledQueueReportsNothingUntilNewCallbacksAreSet) {
  Queue q;
  marks = false;
  Listen(q);
  // Cancelling an empty queue still reports, with 0, and drops the callbacks. The next run then
  // journals only the handler's own start and end.
  q.Cancel();
  q.AddItem("a", Takes(0), Weight(1));
  Run(q.Handle());
  EXPECT_EQ(j, (Journal{"cancel 0", "start a", "end a", "run ended"}));

  j.clear();
  marks = false;
  Listen(q);
  q.AddItem("b", Takes(0), Weight(1));
  Run(q.Handle());
  // Index and length start afresh with the second run: b is item 0 of 1.
  EXPECT_EQ(j, (Journal{"start b", "end b", "update b b! 0/1 rate=1 total=1", "complete", "run ended"}));
}

TEST_F(CustomLoadingTest, TheRunOutlivesTheQueueObject) {
  auto q = std::make_unique<Queue>();
  marks = false;
  Listen(*q);
  q->AddItem("a", Takes(1), Weight(1));
  q->AddItem("b", Takes(1), Weight(1));
  Run(q->Handle());
  // The queue object goes while a is in progress, so the run can't rely on it for the remaining
  // items or the callbacks.
  q.reset();
  Steps(3);
  EXPECT_EQ(j, (Journal{"start a", "end a", "update a a! 0/2 rate=1 total=2", "start b", "end b",
                        "update b b! 1/2 rate=1 total=2", "complete", "run ended"}));
}

TEST_F(CustomLoadingTest, TheTotalOfHugeCountersStopsAtTheEndOfTheRange) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  struct Case {
    std::vector<std::int64_t> counters;
    std::int64_t total;
  };
  // Sums that leave the range stop at its end, as kMax + 1 stays kMax. A sum that fits is exact:
  // kMax + (-1) gives kMax - 1.
  for (const Case& c : {Case{{kMax, 1}, kMax}, Case{{kMax, kMax, 5}, kMax}, Case{{kMin, -1}, kMin}, Case{{kMax, -1}, kMax - 1}}) {
    Queue q;
    std::vector<std::int64_t> totals;
    q.SetOnUpdate([&](const std::string&, const std::string&, const LoadingItem& p) { totals.push_back(p.TotalRate); });
    for (std::int64_t counter : c.counters) q.AddItem("x", nullptr, Weight(counter));
    Run(q.Handle());
    // Items without a handler take one frame each, and one step is added to spare.
    Steps(static_cast<int>(c.counters.size()) + 1);
    ASSERT_EQ(totals.size(), c.counters.size());
    EXPECT_EQ(totals.front(), c.total);
  }
}

}  // namespace
}  // namespace vexora
