/*
 * Checks when coroutines run, wait, nest and end, by stepping the engine frame by frame. Routines
 * append words to a journal, often with the frame number, and the tests compare the whole journal,
 * so order and timing are checked together. A routine belongs to the component that started it,
 * and much of the file is about what ends it: a stop, destruction, deactivation or an exception.
 */
#include "vexora/core/Routine.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "vexora/core/Behaviour.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/Time.h"
#include "vexora_test/EngineFixture.h"

namespace vexora {
namespace {

using test::Journal;

// Adds nothing of its own; it gives the routines a component to belong to.
class Host : public Behaviour {};

class RoutineTest : public test::EngineFixture {
 public:
  // The initializer runs after the base fixture is constructed and before the test body, so the
  // host exists when a test begins.
  Host* host = GameObject::Create("host")->AddComponent<Host>();
  // The frame in which something happened.
  std::string Mark(const std::string& what) { return what + "@" + std::to_string(Time::frameCount()); }
};

TEST_F(RoutineTest, RunsAtOnceUpToTheFirstWaitThenOncePerFrame) {
  // The fixture is a parameter, not a capture. The lambda object dies at the end of this statement
  // while the coroutine lives on; captures would dangle, but parameters are kept in the coroutine
  // frame.
  host->StartCoroutine([](RoutineTest& t) -> Routine {
    t.j.push_back(t.Mark("a"));
    co_await NextFrame{};
    t.j.push_back(t.Mark("b"));
    co_await NextFrame{};
    t.j.push_back(t.Mark("c"));
  }(*this));
  // No step has been made yet, so "a" was written during StartCoroutine itself.
  EXPECT_EQ(j, (Journal{"a@0"}));
  Steps(3);
  EXPECT_EQ(j, (Journal{"a@0", "b@1", "c@2"}));
}

TEST_F(RoutineTest, AHalfSecondWaitResumesOnTheFirstFrameAtOrPastIt) {
  host->StartCoroutine([](RoutineTest& t) -> Routine {
    co_await WaitForSeconds{0.5f};
    t.j.push_back(t.Mark("scaled"));
  }(*this));
  Steps(4, 0.1);  // time 0.4
  EXPECT_TRUE(j.empty());
  Step(0.1);  // time 0.5: exactly at it
  EXPECT_EQ(j, (Journal{"scaled@5"}));
}

TEST_F(RoutineTest, ScaledWaitsStopWithTimeButRealTimeWaitsDoNot) {
  Time::SetTimeScale(0);
  host->StartCoroutine([](RoutineTest& t) -> Routine {
    co_await WaitForSeconds{0.1f};
    t.j.push_back("scaled");
  }(*this));
  host->StartCoroutine([](RoutineTest& t) -> Routine {
    co_await WaitForSecondsRealtime{0.1f};
    t.j.push_back("real");
  }(*this));
  // Three steps pass 0.3 real seconds, enough for the 0.1 wait, while scaled time stays at 0.
  Steps(3, 0.1);
  EXPECT_EQ(j, (Journal{"real"}));
}

// With frames at 0 the body reaches its end without suspending, which is how the test gets a child
// that ends at once.
Routine Child(RoutineTest& t, Journal& j, int frames) {
  j.push_back("child start@" + std::to_string(Time::frameCount()));
  for (int i = 0; i < frames; ++i) co_await NextFrame{};
  j.push_back("child end@" + std::to_string(Time::frameCount()));
  (void)t;
}

TEST_F(RoutineTest, ANestedRoutineResumesItsParentInTheFrameItEnds) {
  host->StartCoroutine([](RoutineTest& t) -> Routine {
    co_await Child(t, t.j, 2);
    t.j.push_back(t.Mark("parent"));
    co_await Child(t, t.j, 0);  // ends at once: no frame passes
    t.j.push_back(t.Mark("parent again"));
  }(*this));
  Steps(3);
  // The first child waits through frames 1 and 2, and its parent goes on in frame 2. The second
  // child also starts and ends there, so nesting adds no frame of delay.
  EXPECT_EQ(j, (Journal{"child start@0", "child end@2", "parent@2", "child start@2", "child end@2",
                        "parent again@2"}));
}

TEST_F(RoutineTest, WaitUntilAsksOncePerFrameFromTheNextFrameOn) {
  int asked = 0;
  host->StartCoroutine([](RoutineTest& t, int& count) -> Routine {
    co_await WaitUntil{[&] {
      ++count;
      return true;
    }};
    t.j.push_back(t.Mark("go"));
  }(*this, asked));
  // The condition is already true, yet it is not asked at the start; the wait costs at least one
  // frame.
  EXPECT_EQ(asked, 0);
  Step();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(j, (Journal{"go@1"}));
}

TEST_F(RoutineTest, StoppingEndsTheRoutineAndDestroysItsLocals) {
  // The pointer is a probe: the routine holds a copy in its frame, so the use count shows whether
  // that frame was destroyed.
  auto alive = std::make_shared<int>(0);
  Coroutine c = host->StartCoroutine([](std::shared_ptr<int> keep, Journal& j) -> Routine {
    (void)keep;
    for (;;) {
      co_await NextFrame{};
      j.push_back("tick");
    }
  }(alive, j));
  ASSERT_TRUE(c);
  Step();
  host->StopCoroutine(c);
  Step();
  // One tick comes from the step before the stop, and the step after it adds none.
  EXPECT_EQ(j.size(), 1u);
  EXPECT_EQ(alive.use_count(), 1);  // the frame, and the copy in it, are gone
}

TEST_F(RoutineTest, RoutinesEndWithTheirComponentAndWhenTheObjectIsDeactivated) {
  // The name is taken by value so that the frame owns it; a reference to the temporary string
  // would dangle after the first wait.
  auto loop = [](Journal& j, std::string name) -> Routine {
    for (;;) {
      co_await NextFrame{};
      j.push_back(name);
    }
  };
  host->StartCoroutine(loop(j, "deactivated"));
  Host* other = GameObject::Create("other")->AddComponent<Host>();
  other->StartCoroutine(loop(j, "destroyed"));
  Host* disabled = GameObject::Create("disabled")->AddComponent<Host>();
  disabled->StartCoroutine(loop(j, "disabled"));
  Step();
  // Drops the ticks of the first step, so the journal shows only what happens after the three
  // changes.
  j.clear();

  host->gameObject()->SetActive(false);
  // Destroy does not act at once: this routine still ticks in the next step, and then no more.
  Object::Destroy(other->gameObject());
  disabled->SetEnabled(false);  // disabling alone does not stop routines
  Steps(2);
  // Reactivating the object does not bring its routine back; "deactivated" is absent from the
  // journal.
  host->gameObject()->SetActive(true);
  Step();
  EXPECT_EQ(j, (Journal{"destroyed", "disabled", "disabled", "disabled"}));

}

TEST_F(RoutineTest, AnInactiveObjectCannotStartARoutine) {
  host->gameObject()->SetActive(false);
  // The refusal gives an empty handle and one logged error, not an exception.
  Coroutine c = host->StartCoroutine([]() -> Routine { co_return; }());
  EXPECT_FALSE(c);
  EXPECT_EQ(log_.Lines(LogLevel::Error).size(), 1u);
}

TEST_F(RoutineTest, ARoutineMayStopItselfAndDestroyItsOwnObject) {
  host->StartCoroutine([](Host* h, Journal& j) -> Routine {
    co_await NextFrame{};
    h->StopAllCoroutines();  // takes effect at the next wait
    j.push_back("after stop");
    co_await NextFrame{};
    j.push_back("never");
  }(host, j));
  Host* self_destroying = GameObject::Create("self")->AddComponent<Host>();
  self_destroying->StartCoroutine([](Host* h) -> Routine {
    co_await NextFrame{};
    // The host goes away while its own routine is running, so the body must not touch h after this
    // line. The routine ends at the wait that follows.
    Object::DestroyImmediate(h->gameObject());
    co_await NextFrame{};
  }(self_destroying));
  Steps(3);
  EXPECT_EQ(j, (Journal{"after stop"}));
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineAndReachesItsParentFirst) {
  host->StartCoroutine([](Journal& j) -> Routine {
    try {
      // The child waits a frame before it throws, so the exception has to reach the parent through
      // the resumed routine, not through the call that started it.
      co_await []() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("inner");
      }();
    } catch (const std::exception& e) {
      j.push_back(std::string("caught ") + e.what());
    }
    co_await NextFrame{};
    throw std::runtime_error("outer");
  }(j));
  Steps(3);
  EXPECT_EQ(j, (Journal{"caught inner"}));
  // The outer exception has no parent to catch it, so it ends up in the log and does not escape
  // from Steps.
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "Exception in routine: outer"));
}

}  // namespace
}  // namespace vexora
