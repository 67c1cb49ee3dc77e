/*
 * Plays a half-second clip through one AudioSource on an object named Speaker and checks its
 * position, state and warnings. The fixture decodes the clip in memory and attaches it. The tests
 * then call the source and advance the clock with Step or Steps, so expected positions follow from
 * the frame steps. The time scale and the listener's pause are static and outlive a test, which is
 * why the destructor restores both.
 */
#include "vexora/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "AudioFixture.h"
#include "vexora/audio/AudioListener.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/Time.h"
#include "vexora_test/EngineFixture.h"

namespace vexora {
namespace {

// Frames step 0.1 s of clock time; the clip lasts exactly half a second
// (22,050 frames at 44,100 Hz).
class AudioSourceTest : public test::EngineFixture {
 protected:
  AudioSourceTest() : clip_(AudioClip::Decode(test::WaveBytes(44100, 2, 22050), "half")) {
    go_ = GameObject::Create("Speaker");
    source_ = go_->AddComponent<AudioSource>();
    source_->SetClip(clip_.get());
  }
  ~AudioSourceTest() override {
    Time::SetTimeScale(1);
    AudioListener::SetPause(false);
  }

  std::unique_ptr<AudioClip> clip_;
  GameObject* go_;
  AudioSource* source_;
};

TEST_F(AudioSourceTest, TimeFollowsTheFramesFromTheOneAfterPlay) {
  ASSERT_TRUE(clip_);
  ASSERT_NEAR(clip_->length(), 0.5f, 1e-6);
  // The source was added before it had a clip, so play-on-awake had nothing to start and this
  // frame passes in silence.
  Step(0.1);
  EXPECT_FALSE(source_->isPlaying());
  source_->Play();
  EXPECT_TRUE(source_->isPlaying());
  EXPECT_EQ(source_->time(), 0.0f);
  Step(0.1);
  EXPECT_NEAR(source_->time(), 0.1f, 1e-5);
  Steps(2, 0.1);
  EXPECT_NEAR(source_->time(), 0.3f, 1e-5);
}

TEST_F(AudioSourceTest, ANonLoopingClipStopsAtItsEnd) {
  source_->Play();
  // Four frames reach 0.4 s. The fifth reaches 0.5 s, the clip's full length, which ends play and
  // rewinds to exactly zero.
  Steps(4, 0.1);
  EXPECT_TRUE(source_->isPlaying());
  EXPECT_NEAR(source_->time(), 0.4f, 1e-5);
  Step(0.1);
  EXPECT_FALSE(source_->isPlaying());
  EXPECT_EQ(source_->time(), 0.0f);
}

TEST_F(AudioSourceTest, ALoopingClipWraps) {
  source_->SetLoop(true);
  source_->Play();
  Steps(6, 0.1);
  Step(0.05);
  EXPECT_TRUE(source_->isPlaying());
  EXPECT_NEAR(source_->time(), 0.15f, 1e-5);  // 0.65 s into a 0.5 s loop
}

TEST_F(AudioSourceTest, PlayCalledInsideAFrameStartsCountingNextFrame) {
  struct Trigger : Behaviour {
    AudioSource* source = nullptr;
    void Update() override {
      if (Time::frameCount() == 2) source->Play();
    }
  };
  // Both components sit on one object, so either may update first. In both orders the 0.1 s of the
  // frame that called Play must not count.
  go_->AddComponent<Trigger>()->source = source_;
  Steps(2, 0.1);  // played during frame 2, whichever runs first
  EXPECT_TRUE(source_->isPlaying());
  EXPECT_EQ(source_->time(), 0.0f);
  Step(0.1);
  EXPECT_NEAR(source_->time(), 0.1f, 1e-5);
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndStopRewinds) {
  source_->Play();
  Steps(2, 0.1);
  source_->Pause();
  EXPECT_FALSE(source_->isPlaying());
  EXPECT_TRUE(source_->isPaused());
  // A full second, twice the clip's length, so a position that kept counting would have run past
  // the end.
  Steps(10, 0.1);
  EXPECT_NEAR(source_->time(), 0.2f, 1e-5);
  source_->UnPause();
  EXPECT_TRUE(source_->isPlaying());
  Step(0.1);
  EXPECT_NEAR(source_->time(), 0.3f, 1e-5);
  source_->Stop();
  EXPECT_FALSE(source_->isPlaying());
  EXPECT_FALSE(source_->isPaused());
  EXPECT_EQ(source_->time(), 0.0f);
  source_->UnPause();  // nothing to go on with
  EXPECT_FALSE(source_->isPlaying());
}

TEST_F(AudioSourceTest, SoundIgnoresTimeScaleButStopsForTheListenersPause) {
  source_->Play();
  // Scaled time now stands still, so the 0.1 s gained below must come from unscaled time.
  Time::SetTimeScale(0);
  Step(0.1);
  EXPECT_NEAR(source_->time(), 0.1f, 1e-5);
  AudioListener::SetPause(true);
  Steps(3, 0.1);
  EXPECT_NEAR(source_->time(), 0.1f, 1e-5);
  // Unlike the source's own Pause, the listener's pause freezes the position but leaves isPlaying
  // true.
  EXPECT_TRUE(source_->isPlaying());
  AudioListener::SetPause(false);
  Step(0.1);
  EXPECT_NEAR(source_->time(), 0.2f, 1e-5);
}

TEST_F(AudioSourceTest, PlayWithoutAClipLogsOnceAndDoesNothing) {
  source_->SetClip(nullptr);
  source_->Play();
  source_->Play();
  EXPECT_FALSE(source_->isPlaying());
  const auto warnings = log_.Lines(LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], "AudioSource on 'Speaker' has no clip to play");
  // A new clip, then none again: the next empty Play is worth a line again.
  source_->SetClip(clip_.get());
  source_->SetClip(nullptr);
  source_->Play();
  EXPECT_EQ(log_.Lines(LogLevel::Warning).size(), 2u);
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWhenEnabledAndDisablingStops) {
  GameObject* other = GameObject::Create("Other");
  // Kept inactive until the clip is set, because play-on-awake acts on activation and needs a clip
  // by then.
  other->SetActive(false);
  auto* s = other->AddComponent<AudioSource>();
  s->SetClip(clip_.get());
  EXPECT_FALSE(s->isPlaying());
  other->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
  Step(0.1);
  s->SetEnabled(false);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->time(), 0.0f);
  s->SetPlayOnAwake(false);
  s->SetEnabled(true);
  EXPECT_FALSE(s->isPlaying());
  // A source added at run time has no clip yet: it neither plays nor warns.
  EXPECT_FALSE(go_->AddComponent<AudioSource>()->isPlaying());
  EXPECT_TRUE(log_.Lines(LogLevel::Warning).empty());
}

TEST_F(AudioSourceTest, ADisabledSourceDoesNotPlay) {
  source_->SetEnabled(false);
  source_->Play();
  EXPECT_FALSE(source_->isPlaying());
  source_->SetEnabled(true);
  // The component is enabled again, but an inactive object refuses Play too. Each refusal logs its
  // own line here, unlike the missing-clip warning.
  go_->SetActive(false);
  source_->Play();
  EXPECT_FALSE(source_->isPlaying());
  EXPECT_EQ(log_.Lines(LogLevel::Warning),
            std::vector<std::string>(2, "AudioSource on 'Speaker' is disabled and cannot play"));
}

TEST_F(AudioSourceTest, AClipDestroyedUnderAPlayingSourceStopsIt) {
  source_->Play();
  Step(0.1);
  // The fixture owns the clip and the source only refers to it. By the next frame the source has
  // stopped and its clip reads as null.
  clip_.reset();
  Step(0.1);
  EXPECT_FALSE(source_->isPlaying());
  EXPECT_FALSE(source_->clip());
}

TEST_F(AudioSourceTest, SetTimeMovesInsideTheClip) {
  source_->Play();
  // 0.45 s plus one 0.1 s frame passes the 0.5 s end.
  source_->SetTime(0.45f);
  Step(0.1);
  EXPECT_FALSE(source_->isPlaying());
  source_->Play();
  // A time past the end is clamped to the clip's length, not wrapped.
  source_->SetTime(9.0f);
  EXPECT_NEAR(source_->time(), 0.5f, 1e-6);
}

}  // namespace
}  // namespace vexora
