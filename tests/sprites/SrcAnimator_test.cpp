/*
 * Tests the timing, callbacks and lifetime of SrcAnimator by stepping the engine in fixed amounts
 * and noting the sprite shown after each step. Clips on a rectangle draw through an Image, others
 * through a SpriteRenderer, and the helpers read whichever is there. Callbacks belong to a frame
 * index and fire when that frame is shown, so the expected sequences depend on both the clip's
 * speed and the step length. The last tests change, destroy or break clips from inside a callback
 * while all of them are being stepped.
 */
#include "vexora/sprites/SrcAnimator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "SpriteFrames.h"
#include "vexora/core/Behaviour.h"
#include "vexora/core/ExecutionOrder.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/SceneManager.h"
#include "vexora/core/Time.h"
#include "vexora/render/Camera.h"
#include "vexora/render/SpriteRenderer.h"
#include "vexora/ui/Image.h"
#include "vexora/ui/RectTransform.h"
#include "vexora_test/EngineFixture.h"

namespace vexora {
namespace {

// Logged as a warning when a callback is run at once because there is no frame to wait for. The
// tests compare the whole text.
constexpr const char* kNoFrames = "frame img length is 0,so this event is happened now";

class SrcAnimatorTest : public test::EngineFixture {
 protected:
  // An animator on an interface rectangle (always visible).
  SrcAnimator* UiClip(const std::string& name = "icon") {
    // The rectangle is added before the animator, which looks for it when it decides between an
    // image and a renderer.
    GameObject* go = GameObject::Create(name);
    go->AddComponent<RectTransform>();
    return go->AddComponent<SrcAnimator>();
  }
  std::string ShownOn(const SrcAnimator* a) {
    // An animator has one of the two outputs, so the renderer is read only when there is no image.
    if (a->image()) return test::Shown(a->image()->sprite().get());
    return test::Shown(a->render()->sprite());
  }
  // Steps `frames` frames of `dt` seconds and notes the frame shown after each.
  std::vector<std::string> Watch(const SrcAnimator* a, int frames, double dt) {
    // Notes the sprite after the whole step, so a clip replaced by a callback within the step
    // shows up as its new sprite.
    std::vector<std::string> seen;
    for (int i = 0; i < frames; ++i) {
      Step(dt);
      seen.push_back(ShownOn(a));
    }
    return seen;
  }
};

TEST_F(SrcAnimatorTest, RateIsFramesPerSecond) {
  test::SpriteFrames eight(8);
  struct Case {
    int speed;
    float interval;
  };
  // A speed of 0 takes the number of frames as the rate: 8 frames give 1 / 8 = 0.125 s, one cycle
  // a second. Other speeds give 1 / speed, whatever the number of frames.
  for (Case c : {Case{0, 0.125f}, Case{16, 0.0625f}, Case{2, 0.5f}}) {
    SrcAnimator* a = UiClip();
    a->SetClips(eight.sprites, c.speed);
    EXPECT_FLOAT_EQ(a->speedTime, c.interval) << "speed " << c.speed;
  }
  // The speed can be set before there are any clips.
  EXPECT_FLOAT_EQ(UiClip()->SetSpeed(4)->speedTime, 0.25f);
}

TEST_F(SrcAnimatorTest, ShowsTheFirstFrameAtOnceThenOneFramePerInterval) {
  test::SpriteFrames four(4);
  SrcAnimator* a = UiClip();
  ASSERT_NE(a->image(), nullptr);  // a rectangle gets an image
  a->SetClips(four.sprites, 4);    // 0.25 s a frame
  EXPECT_EQ(ShownOn(a), "f0");
  // Steps of 0.125 s: a frame at every second step; the first step at 0.25 s
  // shows frame 0 again (the clock starts from 0).
  EXPECT_EQ(Watch(a, 10, 0.125),
            (std::vector<std::string>{"f0", "f0", "f0", "f1", "f1", "f2", "f2", "f3", "f3", "f0"}));
}

TEST_F(SrcAnimatorTest, RunsOnScaledSceneTimeAndGoesOnAfterASceneLoad) {
  SceneManager::AddScene(0, "town", [] {});
  SceneManager::AddScene(1, "field", [] {});
  SceneManager::LoadSceneImmediate(0);
  test::SpriteFrames four(4);
  SrcAnimator* a = UiClip();
  // Without this the scene load would destroy the object, and the clip could not go on.
  SceneManager::DontDestroyOnLoad(a->gameObject());
  a->SetClips(four.sprites, 4);  // 0.25 s of scene time a frame
  Time::SetTimeScale(0.5f);
  // At half speed a step of 0.25 s is 0.125 s of scene time, so only steps 2 and 4 show a frame:
  // f0 and then f1.
  EXPECT_EQ(Watch(a, 4, 0.25), (std::vector<std::string>{"f0", "f0", "f0", "f1"}));
  Time::SetTimeScale(1);
  Watch(a, 8, 0.25);  // 3 s of scene time in all
  SceneManager::LoadScene(1);
  Step(0.25);  // the load happens at the end of this frame
  ASSERT_EQ(SceneManager::GetActiveScene().name(), "field");
  const int before = a->curFrame();
  Watch(a, 2, 0.25);  // within one interval of scene time
  // Two steps can move on by two of the four frames at most, so the number cannot have come round
  // to its old value.
  EXPECT_NE(a->curFrame(), before);
}

TEST_F(SrcAnimatorTest, NonLoopingClipStopsOnItsLastFrame) {
  test::SpriteFrames three(3);
  SrcAnimator* a = UiClip();
  a->SetClips(three.sprites, 4, false);
  // Each step is one interval long. After the last frame the number stays at 2 and does not run
  // past the end.
  EXPECT_EQ(Watch(a, 6, 0.25), (std::vector<std::string>{"f0", "f1", "f2", "f2", "f2", "f2"}));
  EXPECT_EQ(a->curFrame(), 2);
}

TEST_F(SrcAnimatorTest, CompletionFiresPerCycleOrOnce) {
  test::SpriteFrames three(3);
  struct Case {
    bool loop, endDel;
    int fires;  // over 9 steps: three cycles
  };
  // A looping clip of three frames ends three times in nine steps. One that does not loop shows
  // its last frame at step 3 and again at each step up to 9, which makes seven calls. With endDel
  // the record goes after the first call in both modes.
  for (Case c : {Case{true, false, 3}, Case{true, true, 1}, Case{false, false, 7}, Case{false, true, 1}}) {
    SrcAnimator* a = UiClip();
    a->SetClips(three.sprites, 4, c.loop);
    int fires = 0;
    std::string shownAtFire;
    a->OnComplete(
        [&] {
          ++fires;
          shownAtFire = ShownOn(a);
        },
        c.endDel);
    Watch(a, 9, 0.25);
    EXPECT_EQ(fires, c.fires) << "loop " << c.loop << " endDel " << c.endDel;
    EXPECT_EQ(shownAtFire, "f2");
    // Completion is kept as an ordinary event on the last frame, index 2 of three.
    EXPECT_EQ(a->HasEvent(2), !c.endDel);
    // The callback refers to locals of this round, so the clip is destroyed before they go out of
    // scope.
    Object::DestroyImmediate(a->gameObject());
  }
}

TEST_F(SrcAnimatorTest, HalfFiresWhenTheMiddleFrameIsShown) {
  test::SpriteFrames five(5);
  SrcAnimator* a = UiClip();
  a->SetClips(five.sprites, 4);
  std::string shownAtFire;
  // The middle of five frames is 5 / 2 = 2 in whole numbers, and f2 is shown at the third step.
  a->OnHalf([&] { shownAtFire = ShownOn(a); });
  Watch(a, 2, 0.25);
  EXPECT_EQ(shownAtFire, "");
  Watch(a, 1, 0.25);
  EXPECT_EQ(shownAtFire, "f2");
  // The record is gone after one call, although the clip loops and will show the frame again.
  EXPECT_FALSE(a->HasEvent(2));
}

TEST_F(SrcAnimatorTest, HalfOfTwoFramesAndAnythingWithoutFramesRunsAtOnceWithTheWarning) {
  test::SpriteFrames two(2);
  SrcAnimator* a = UiClip();
  a->SetClips(two.sprites);
  int fires = 0;
  // With two frames the callback runs inside OnHalf itself and does not wait for a step.
  a->OnHalf([&] { ++fires; });
  EXPECT_EQ(fires, 1);
  EXPECT_EQ(log_.Lines(LogLevel::Warning), std::vector<std::string>{kNoFrames});

  SrcAnimator* empty = UiClip("empty");
  empty->OnEvent(3, [&] { ++fires; });
  empty->OnComplete([&] { ++fires; });
  empty->OnComplete({});  // absent: only the warning
  // One call came from the two-frame clip and two from the clip without frames. The absent
  // callback adds a warning but no call, which makes four warnings in all.
  EXPECT_EQ(fires, 3);
  EXPECT_EQ(log_.Lines(LogLevel::Warning).size(), 4u);
  EXPECT_FALSE(empty->HasEvent(3));
}

TEST_F(SrcAnimatorTest, ASecondCallbackForTheSameFrameFiresTheFirstAtOnce) {
  test::SpriteFrames four(4);
  SrcAnimator* a = UiClip();
  a->SetClips(four.sprites, 4);
  std::vector<std::string> order;
  a->OnEvent(1, [&] { order.push_back("first"); });
  // A frame holds one record. The callback it replaces is not dropped silently but run at once,
  // before the new one takes its place.
  a->OnEvent(1, [&] { order.push_back("second"); });
  EXPECT_EQ(order, std::vector<std::string>{"first"});
  Watch(a, 2, 0.25);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
  // These steps show f2, f3, f0 and f1, so frame 1 comes up again and nothing is left to fire.
  Watch(a, 4, 0.25);
  EXPECT_EQ(order.size(), 2u);
}

TEST_F(SrcAnimatorTest, ARecordWithoutCallbackLogsEmptyAndGoes) {
  test::SpriteFrames four(4);
  SrcAnimator* a = UiClip();
  a->SetClips(four.sprites, 4);
  // The record asks to be kept, but having no callback outweighs that: it is removed the first
  // time its frame is shown.
  a->OnEvent(0, {}, false);
  Watch(a, 1, 0.25);
  EXPECT_EQ(log_.Lines(LogLevel::Error), std::vector<std::string>{"empty"});
  EXPECT_FALSE(a->HasEvent(0));

  // Invoke tells whether the record should be removed: true for an empty one even though it asked
  // to stay, false for one that ran and stays.
  EXPECT_TRUE(EventFrame::Get({}, false).Invoke());
  int n = 0;
  EXPECT_FALSE(EventFrame::Get([&] { ++n; }, false).Invoke());
  EXPECT_EQ(n, 1);
}

TEST_F(SrcAnimatorTest, SetClipsClearsCallbacksAndAbsentClipsStopThePlay) {
  test::SpriteFrames four(4);
  SrcAnimator* a = UiClip();
  a->SetClips(four.sprites, 4);
  int fires = 0;
  a->OnEvent(1, [&] { ++fires; }, false);
  // Setting the same sprites again still counts as a new clip, so the old callbacks go without
  // being run.
  a->SetClips(four.sprites, 4);
  EXPECT_FALSE(a->HasEvent(1));
  a->OnEvent(1, [&] { ++fires; }, false);
  a->SetClips(nullptr);
  EXPECT_EQ(a->clipsCount(), 0);
  EXPECT_FALSE(a->HasEvent(1));
  Watch(a, 8, 0.25);
  EXPECT_EQ(fires, 0);
  EXPECT_EQ(ShownOn(a), "f0");  // the last frame shown stays
}

// A sequence that yields its sprites on the first pass only.
class OncePass {
 public:
  explicit OncePass(std::vector<Sprite*> s) : s_(std::move(s)) {}
  // Each call of begin starts a pass. From the second one on it returns the end, so the sequence
  // looks empty.
  Sprite* const* begin() {
    passes_++;
    return passes_ == 1 ? s_.data() : s_.data() + s_.size();
  }
  Sprite* const* end() { return s_.data() + s_.size(); }

 private:
  std::vector<Sprite*> s_;
  int passes_ = 0;
};

TEST_F(SrcAnimatorTest, ASequenceEmptyOnItsSecondPassIsLogged) {
  test::SpriteFrames three(3);
  SrcAnimator* a = UiClip();
  // The first pass finds sprites and the next finds none, so the emptiness has to be caught again
  // after the first look.
  a->SetClips(OncePass(three.sprites));
  EXPECT_EQ(log_.Lines(LogLevel::Error), std::vector<std::string>{"clips length is 0"});
  EXPECT_EQ(a->clipsCount(), 0);
  EXPECT_EQ(ShownOn(a), "none");
  Watch(a, 3, 0.25);  // nothing to step
}

TEST_F(SrcAnimatorTest, ACallbackThatSetsNewClipsRestartsThem) {
  test::SpriteFrames three(3), other(3, 40, 60, "g");
  SrcAnimator* a = UiClip();
  a->SetClips(three.sprites, 4);
  a->OnEvent(1, [&] { a->SetClips(other.sprites, 4); }, false);
  // Step 2 shows f1, whose callback sets the new clip and puts g0 up within the same step. The new
  // clip then starts as any other does: g0 once more at step 3, g1 at step 4.
  EXPECT_EQ(Watch(a, 4, 0.25), (std::vector<std::string>{"f0", "g0", "g0", "g1"}));
  EXPECT_FALSE(a->HasEvent(1));
}

TEST_F(SrcAnimatorTest, NativeSizeOnAnImageAndScaleOnARenderer) {
  test::SpriteFrames frames(2, 40, 60);
  SrcAnimator* ui = UiClip();
  ui->SetClips(frames.sprites)->setNativeSize(2);
  auto* rt = static_cast<RectTransform*>(ui->transform());
  // The rectangle takes the sprite's size in pixels, and the factor goes into the scale, not into
  // the size.
  EXPECT_EQ(rt->sizeDelta(), Vector2(40, 60));
  EXPECT_EQ(rt->localScale(), Vector3(2, 2, 2));

  SrcAnimator* world = GameObject::Create("fx")->AddComponent<SrcAnimator>();
  ASSERT_NE(world->render(), nullptr);
  EXPECT_EQ(world->image(), nullptr);
  world->setNativeSize(Vector3(1, 3, 1));
  EXPECT_EQ(world->transform()->localScale(), Vector3(1, 3, 1));
}

TEST_F(SrcAnimatorTest, PathLoadsTheClipFromTheResourceFolderAtTwoCyclesASecond) {
  test::ResourceStrip strip("fx/spark", "spark", 10);
  GameObject* go = GameObject::Create("spark");
  go->AddComponent<RectTransform>();
  // An inactive object delays Awake, so the path is already set when the set-up runs.
  go->SetActive(false);
  auto* a = go->AddComponent<SrcAnimator>();
  a->SetPath("fx/spark");
  go->SetActive(true);  // Awake: the set-up loads the path
  EXPECT_EQ(a->clipsCount(), 10);
  // Ten frames at two cycles a second are twenty frames a second, and 1 / 20 = 0.05 s each.
  EXPECT_FLOAT_EQ(a->speedTime, 0.05f);
  EXPECT_EQ(ShownOn(a), "spark0");
}

class SrcAnimatorOnScreen : public SrcAnimatorTest {
 protected:
  SrcAnimatorOnScreen() {
    GameObject* cam = GameObject::Create("Camera");
    // Placed back along z so that objects at the origin lie in front of the camera. Size 5 is half
    // the height of the view, so x = 100 is far outside it.
    cam->transform()->SetPosition(Vector3(0, 0, -10));
    cam->AddComponent<Camera>();  // orthographic, size 5
  }
};

TEST_F(SrcAnimatorOnScreen, AnOffScreenWorldClipStepsOnlyWhileACallbackIsPending) {
  test::SpriteFrames four(4);
  SrcAnimator* a = GameObject::Create("fx")->AddComponent<SrcAnimator>();
  EXPECT_FALSE(a->visible());
  a->SetClips(four.sprites, 4);
  // Seen from the end of the first frame (the render pass comes after LateUpdate).
  EXPECT_EQ(Watch(a, 3, 0.25), (std::vector<std::string>{"f0", "f0", "f1"}));
  EXPECT_TRUE(a->visible());

  a->transform()->SetPosition(Vector3(100, 0, 0));  // out of view
  Step(0.25);                                        // steps once more; the pass then sees it gone
  EXPECT_FALSE(a->visible());
  const std::string parked = ShownOn(a);
  // Without a pending callback the clip keeps its sprite for a whole cycle's worth of steps.
  EXPECT_EQ(Watch(a, 4, 0.25), std::vector<std::string>(4, parked));

  int fires = 0;
  a->OnEvent(1, [&] { ++fires; });
  const int frame = a->curFrame();
  // The clip was parked after f2. The pending callback keeps it stepping through f3 and f0 to f1,
  // where it fires and is removed; the fourth step then shows f1 still.
  EXPECT_EQ(Watch(a, 4, 0.25), (std::vector<std::string>{"f3", "f0", "f1", "f1"}));
  EXPECT_EQ(fires, 1);
  EXPECT_FALSE(a->HasEvent(1));
  const int after = a->curFrame();
  EXPECT_NE(after, frame);
  Watch(a, 4, 0.25);
  EXPECT_EQ(a->curFrame(), after);  // parked again

  a->transform()->SetPosition(Vector3(0, 0, 0));
  Step(0.25);  // the pass sees it again at the end of this frame
  EXPECT_TRUE(a->visible());
  Step(0.25);
  EXPECT_NE(a->curFrame(), after);
}

// ---- stepping from the engine's clip table

template <int Order>
class LateNote : public Behaviour {
 public:
  // Has to be set right after the component is added, since LateUpdate writes to it without a
  // check.
  test::Journal* journal = nullptr;
  // The order is part of the type, so that each instance of the template can be given its own
  // place in the execution order.
  void LateUpdate() override { journal->push_back("late " + std::to_string(Order)); }
};

TEST_F(SrcAnimatorTest, StepsAfterEveryLateUpdateWhateverItsOrder) {
  ExecutionOrder::Set<LateNote<-1000>>(-1000);
  ExecutionOrder::Set<LateNote<1000>>(1000);
  test::SpriteFrames two(2);
  SrcAnimator* a = UiClip();
  a->SetClips(two.sprites, 100);
  // Both frames get a callback that stays, so the clip leaves a note whichever of the two a step
  // shows.
  for (int f : {0, 1}) a->OnEvent(f, [this] { j.push_back("clip"); }, false);
  // Made after the clip, so joining order cannot explain the result.
  GameObject::Create("late")->AddComponent<LateNote<1000>>()->journal = &j;
  GameObject::Create("mid")->AddComponent<LateNote<0>>()->journal = &j;
  GameObject::Create("early")->AddComponent<LateNote<-1000>>()->journal = &j;
  Step();  // Start
  // Drops the notes of the first step, in which the components were still starting.
  j.clear();
  Step();
  // The order table outlasts the test, so it is reset before the check and no later test inherits
  // these entries.
  ExecutionOrder::Reset();
  EXPECT_EQ(j, (test::Journal{"late -1000", "late 0", "late 1000", "clip"}));
}

// Clips enabled, disabled and destroyed by another clip's callback while the
// clips step: none is skipped or stepped twice; one enabled again joins from
// the next frame, as components joining a pass do.
TEST_F(SrcAnimatorTest, CallbacksChangingOtherClipsNeitherSkipNorRepeatAny) {
  // A clip of one frame shows frame 0 at each of its steps, so a callback on that frame counts the
  // steps.
  test::SpriteFrames one(1);
  std::vector<SrcAnimator*> clips;
  std::vector<int> steps(6, 0);
  for (int i = 0; i < 6; ++i) {
    clips.push_back(UiClip("c" + std::to_string(i)));
    clips.back()->SetClips(one.sprites, 1000);
  }
  bool armed = false, acted = false;
  for (int i = 0; i < 6; ++i)
    clips[static_cast<std::size_t>(i)]->OnEvent(0, [&, i] {
      ++steps[static_cast<std::size_t>(i)];
      // Only clip 2 acts, and only once: not during the first step, where armed is still false,
      // and not again after acted is set.
      if (i != 2 || !armed || acted) return;
      acted = true;
      Object::DestroyImmediate(clips[0]->gameObject());  // stepped already
      clips[1]->SetEnabled(false);                        // stepped already
      clips[3]->SetEnabled(false);                        // not yet
      clips[4]->SetEnabled(false);                        // not yet, back at once
      clips[4]->SetEnabled(true);
      // Removes the component whose callback is running at this moment, so the stepping must not
      // touch it once the callback returns.
      Object::DestroyImmediate(clips[2]);                 // itself
    }, false);
  Step();  // Start, and the first step
  std::fill(steps.begin(), steps.end(), 0);
  armed = true;
  Step();
  // Clips 0, 1 and 2 had stepped before the changes took effect. Clip 3 was off when its turn
  // came, clip 4 had left and waits for the next frame, and clip 5 steps once as usual.
  EXPECT_EQ(steps, (std::vector<int>{1, 1, 1, 0, 0, 1}));
  Step();
  // Clip 4 is back from this frame on, and clip 5 has kept its count. The others are destroyed or
  // disabled and stay as they were.
  EXPECT_EQ(steps, (std::vector<int>{1, 1, 1, 0, 1, 2}));
  clips[3]->SetEnabled(true);
  Step();
  EXPECT_EQ(steps, (std::vector<int>{1, 1, 1, 1, 2, 3}));
}

TEST_F(SrcAnimatorTest, AThrowingCallbackIsLoggedAndTheOtherClipsStillStep) {
  test::SpriteFrames one(1);
  SrcAnimator* bad = UiClip("bad");
  SrcAnimator* good = UiClip("good");
  int goodSteps = 0;
  // The failing clip is made first, so the good one has its turn after the exception.
  bad->SetClips(one.sprites, 1000)->OnEvent(0, [] { throw std::runtime_error("boom"); }, false);
  good->SetClips(one.sprites, 1000)->OnEvent(0, [&] { ++goodSteps; }, false);
  Step();  // Start, and the first step
  EXPECT_EQ(goodSteps, 1);
  Step();
  // The count goes up by one again, so an exception in each frame does not cost the other clip a
  // step.
  EXPECT_EQ(goodSteps, 2);
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "SrcAnimator.LateUpdate on 'bad': boom"));
}

}  // namespace
}  // namespace vexora
