/*
 * Exercises a list that works as a std::vector and also reports Add and Remove to the callbacks in
 * myListChangedEvent. Each test attaches recording lambdas, changes the list and compares the
 * notes with an exact sequence, so both the calls and their order are pinned. The lambdas hold
 * references to locals of the test, so the list must not be changed once those locals are gone.
 */
#include "vexora/collections/MyList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vexora {
namespace {

using Calls = std::vector<std::string>;

// Adds a listener that notes "<name>:+item" or "<name>:-item".
void Listen(MyList<std::string>& list, Calls& calls, const std::string& name) {
  // calls is held by reference and must outlive the list's use of the listener, while name is
  // copied because the argument may be a temporary made from a literal.
  list.myListChangedEvent.push_back([&calls, name](bool added, const std::string& item) {
    calls.push_back(name + (added ? ":+" : ":-") + item);
  });
}

TEST(MyList, AddAppendsThenCallsEveryListenerInOrder) {
  MyList<std::string> list;
  EXPECT_TRUE(list.myListChangedEvent.empty());
  Calls calls;
  Listen(list, calls, "a");
  list.myListChangedEvent.push_back(nullptr);  // absent: skipped
  Listen(list, calls, "b");
  list.myListChangedEvent.push_back([&](bool, const std::string&) {
    calls.push_back("size " + std::to_string(list.size()));  // the item is already in
  });
  list.Add("x");
  list.Add("y");
  EXPECT_EQ(list, (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(calls, (Calls{"a:+x", "b:+x", "size 1", "a:+y", "b:+y", "size 2"}));
}

TEST(MyList, RemoveTakesTheFirstOccurrenceAndNotifiesEvenWhenAbsent) {
  MyList<std::string> list{"p", "q", "p"};
  Calls calls;
  Listen(list, calls, "a");
  Listen(list, calls, "b");
  EXPECT_TRUE(list.Remove("p"));
  EXPECT_EQ(list, (std::vector<std::string>{"q", "p"}));
  // A miss returns false and leaves both items in place, yet the listeners still get "-zz".
  EXPECT_FALSE(list.Remove("zz"));
  EXPECT_EQ(list.size(), 2u);
  // An item of the list itself is reported as it was, not as what moved in.
  EXPECT_TRUE(list.Remove(list[0]));
  EXPECT_EQ(calls, (Calls{"a:-p", "b:-p", "a:-zz", "b:-zz", "a:-q", "b:-q"}));
}

TEST(MyList, OtherOperationsAreSilent) {
  MyList<std::string> list;
  Calls calls;
  Listen(list, calls, "a");
  list.push_back("x");
  list.insert(list.begin(), "y");
  list.erase(list.begin());
  list.clear();
  EXPECT_TRUE(calls.empty());
}

TEST(MyList, ListenersMayChangeTheListenerListWhileCalled) {
  MyList<int> list;
  std::vector<std::string> calls;
  list.myListChangedEvent.push_back([&](bool, int) {
    calls.push_back("first");
    // Grows the listener list while Add(1) is walking it; the new listener is first called by
    // Add(2).
    list.myListChangedEvent.push_back([&](bool, int) { calls.push_back("late"); });
  });
  list.myListChangedEvent.push_back([&](bool, int) {
    calls.push_back("second");
    // During Add(1) this drops "first", which leaves "second" and "late". During Add(2) it drops
    // "second" itself while that is running, and "late" must still be called.
    list.myListChangedEvent.erase(list.myListChangedEvent.begin());
  });
  list.Add(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  calls.clear();
  list.Add(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"second", "late"}));
}

}  // namespace
}  // namespace vexora
