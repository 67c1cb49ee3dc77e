/*
 * Checks that an event calls its handlers in the order they were added, and that handlers may add,
 * remove or clear handlers while the event is being raised.
 */
#include "vexora/core/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vexora {
namespace {

TEST(Event, HandlersRunInOrderAndCanBeRemovedByToken) {
  Event<int> e;
  std::vector<std::string> calls;
  EventToken a = e += [&](int v) { calls.push_back("a" + std::to_string(v)); };
  e += [&](int v) { calls.push_back("b" + std::to_string(v)); };
  e.Invoke(1);
  EXPECT_TRUE(e.Remove(a));
  EXPECT_FALSE(e.Remove(a));
  e(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "b2"}));
}

TEST(Event, ChangesDuringARaiseApplyFromTheNextRaise) {
  Event<> e;
  std::vector<std::string> calls;
  // Declared first because the first handler captures it by reference, before the second handler
  // has a token to store.
  EventToken second = 0;
  e += [&] {
    calls.push_back("first");
    e.Remove(second);         // removed before it runs: not called
    e += [&] { calls.push_back("added"); };  // first called on the next raise
  };
  second = e += [&] { calls.push_back("second"); };
  e.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
  calls.clear();
  e.Invoke();
  // The second raise subscribes "added" once more, but only the copy from the first raise is
  // called, so it appears once.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST(Event, AHandlerMayClearTheEventItIsCalledFrom) {
  Event<> e;
  int calls = 0;
  e += [&] {
    ++calls;
    e.Clear();
  };
  e += [&] { ++calls; };
  e.Invoke();
  e.Invoke();
  // Clearing also stops the second handler within the same raise, so the count stays at 1 through
  // both raises.
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(e.empty());
}

}  // namespace
}  // namespace vexora
