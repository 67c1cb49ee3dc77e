/*
 * Checks the queue whose handler is set on the queue instead of being passed with each item. An
 * item takes the handler in force when it is added, so SetOnHandle has to come before the AddItem
 * calls it is meant for. The last test loads manifest entries through such a queue, with their
 * sizes as weights.
 */
#include "vexora/launcher/FixedLoading.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "LoadingFixture.h"
#include "vexora/launcher/UpdateItem.h"
#include "vexora/launcher/UpdateManifest.h"

namespace vexora {
namespace {

using test::Journal;
using test::Weight;

using Queue = FixedLoading<std::string, std::string>;

class FixedLoadingTest : public test::LoadingFixture {};

TEST_F(FixedLoadingTest, EachItemKeepsTheHandlerSetWhenItWasAdded) {
  Queue q;
  marks = false;
  Listen(q);
  q.AddItem("a", Weight(1));  // before any handler: one frame, default result
  q.SetOnHandle(Takes(0, "first "));
  q.AddItem("b", Weight(1));
  q.SetOnHandle(Takes(0, "second "));
  q.AddItem("c", Weight(1));
  EXPECT_TRUE(q.OnHandle());
  Run(q.Handle());
  // a has no handler and waits for a frame, so starting the run journals nothing. The single step
  // then finishes a, and b and c follow at once because their handlers need no frame.
  EXPECT_TRUE(j.empty());
  Step();
  EXPECT_EQ(j, (Journal{"update a  0/3 rate=1 total=3", "start first b", "end first b",
                        "update b first b! 1/3 rate=1 total=3", "start second c", "end second c",
                        "update c second c! 2/3 rate=1 total=3", "complete", "run ended"}));
}

TEST_F(FixedLoadingTest, ItsCallbacksAreThoseOfTheInnerQueue) {
  Queue q;
  marks = false;
  Listen(q);
  EXPECT_TRUE(q.OnUpdate());
  EXPECT_TRUE(q.OnComplete());
  EXPECT_TRUE(q.OnCancel());
  q.SetOnHandle(Takes(0));
  q.AddItem("a", Weight(1));
  q.AddItem("b", Weight(1));
  EXPECT_EQ(q.Count(), 2u);
  // Cancelling before any run reports both waiting items, then empties the queue and clears its
  // three callbacks.
  q.Cancel();
  EXPECT_EQ(j, (Journal{"cancel 2"}));
  EXPECT_EQ(q.Count(), 0u);
  EXPECT_FALSE(q.OnUpdate());
  EXPECT_FALSE(q.OnComplete());
  EXPECT_FALSE(q.OnCancel());
}

// Bundles as the updater queues them: the manifest's entries in text order,
// each weighted by its size.
TEST_F(FixedLoadingTest, ManifestEntriesAreLoadedInTheOrderOfTheText) {
  // The entries stand as c, a, b, which is neither name order nor size order, so only the order of
  // the text gives the expected journal.
  auto manifest = UpdateManifest::FromJson(
      R"({"Version":1,"Items":{"c":{"Name":"c","Size":300},"a":{"Name":"a","Size":100},"b":{"Name":"b","Size":20}}})");
  ASSERT_TRUE(manifest);
  marks = false;
  FixedLoading<UpdateItem, std::string> q;
  q.SetOnUpdate([this](const UpdateItem& item, const std::string& bundle, const LoadingItem& p) {
    Note(item.Name + " " + bundle + " " + std::to_string(p.Index + 1) + "/" + std::to_string(p.Length) + " " +
         std::to_string(p.Rate) + "/" + std::to_string(p.TotalRate));
  });
  q.SetOnHandle([this](UpdateItem item, std::function<void(std::string)> done) {
    // The item and callback are passed as parameters, which the coroutine keeps in its own frame.
    // Captures would belong to a closure that is gone before the routine resumes.
    return [](test::LoadingFixture& t, UpdateItem it, std::function<void(std::string)> d) -> Routine {
      t.Note("load " + it.Name);
      co_await NextFrame{};
      d("bundle:" + it.Name);
    }(*this, std::move(item), std::move(done));
  });
  // The size is copied into the counter. The three sizes give the total 300 + 100 + 20 = 420.
  for (const auto& [name, item] : *manifest->Items) q.AddItem(item, [size = item.Size] { return size; });
  Run(q.Handle());
  Steps(3);
  EXPECT_EQ(j, (Journal{"load c", "c bundle:c 1/3 300/420", "load a", "a bundle:a 2/3 100/420", "load b",
                        "b bundle:b 3/3 20/420", "run ended"}));
}

}  // namespace
}  // namespace vexora
