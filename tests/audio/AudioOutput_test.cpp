/*
 * Plays sources through a real SDL_mixer device on the dummy driver and compares the engine's
 * state with the mixer's own. Two clocks are at work: Step() moves the engine's manual clock,
 * which decides whether a source is playing, while the device consumes sound in real time. The
 * tests open the output themselves, because some need a source to play before it opens or after it
 * closes. The output is a local of the test body, so it closes before the fixture's clip is
 * destroyed.
 */
#include "vexora/audio/AudioOutput.h"

#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "AudioFixture.h"
#include "vexora/audio/AudioListener.h"
#include "vexora/audio/AudioSource.h"
#include "vexora/core/GameObject.h"
#include "vexora_test/EngineFixture.h"

namespace vexora {
namespace {

// The dummy driver: a real SDL device that consumes sound in real time
// with no sound card.
class AudioOutputTest : public test::EngineFixture {
 protected:
  // The driver variable must be set before a test opens the output, since SDL reads it when audio
  // starts. The clip has 22050 frames at 44100 Hz, so it lasts 0.5 s, and it is decoded while no
  // output is open.
  AudioOutputTest() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    clip_ = AudioClip::Decode(test::WaveBytes(44100, 2, 22050), "half");
    source_ = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    source_->SetClip(clip_.get());
  }
  // The listener's volume is global and would carry over into the next test.
  ~AudioOutputTest() override { AudioListener::SetVolume(1); }

  std::unique_ptr<AudioClip> clip_;
  AudioSource* source_;
};

TEST_F(AudioOutputTest, APlayingSourceSoundsOnAMixerChannel) {
  std::string error;
  auto output = AudioOutput::Open(&error);
  ASSERT_TRUE(output) << error;
  EXPECT_TRUE(AudioOutput::isOpen());
  EXPECT_EQ(output->driver(), "dummy");

  source_->SetLoop(true);  // so the device cannot finish it while we look
  source_->SetVolume(0.5f);
  source_->Play();
  // Kept in a local because channel() gives -1 once the source has stopped.
  const int channel = source_->channel();
  ASSERT_GE(channel, 0);
  EXPECT_TRUE(Mix_Playing(channel));
  EXPECT_EQ(Mix_GetChunk(channel), clip_->chunk());
  // A volume of -1 asks the mixer for the current value without changing it.
  EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 2);
  EXPECT_EQ(AudioOutput::playingChannels(), 1);

  source_->Pause();
  EXPECT_TRUE(Mix_Paused(channel));
  source_->UnPause();
  EXPECT_FALSE(Mix_Paused(channel));

  AudioListener::SetVolume(0.25f);
  // The listener's volume goes to the mixer's master volume, not to the channel: 0.25 of
  // MIX_MAX_VOLUME (128) is 32.
  EXPECT_EQ(Mix_MasterVolume(-1), 32);

  source_->Stop();
  EXPECT_EQ(source_->channel(), -1);
  EXPECT_EQ(AudioOutput::playingChannels(), 0);
}

TEST_F(AudioOutputTest, ThePlayStateEndsTheSoundNotTheOtherWayRound) {
  auto output = AudioOutput::Open();
  ASSERT_TRUE(output);
  source_->Play();
  ASSERT_GE(source_->channel(), 0);
  Step(0.6);  // past the clip's end on the manual clock, long before the device
  EXPECT_FALSE(source_->isPlaying());
  EXPECT_EQ(AudioOutput::playingChannels(), 0);
}

TEST_F(AudioOutputTest, ASourceNeverHaltsAChannelLentToAnotherSince) {
  auto output = AudioOutput::Open();
  ASSERT_TRUE(output);
  source_->Play();
  const int channel = source_->channel();
  ASSERT_GE(channel, 0);
  // The source still counts as playing on the engine's clock, but its channel is free again, so
  // the next Play() can receive the same number.
  Mix_HaltChannel(channel);  // as when the device finishes first
  auto* other = GameObject::Create("Other")->AddComponent<AudioSource>();
  other->SetClip(clip_.get());
  other->SetLoop(true);
  other->Play();
  ASSERT_EQ(other->channel(), channel);
  EXPECT_EQ(source_->channel(), -1);
  // Neither an explicit stop nor the source's own end at 0.5 s may halt the channel, which now
  // belongs to the other source. That one loops, so it is still sounding after the step.
  source_->Stop();
  Step(0.6);
  EXPECT_TRUE(Mix_Playing(channel));
  EXPECT_EQ(other->channel(), channel);
}

TEST_F(AudioOutputTest, SetTimeSoundsTheRestOfTheClip) {
  auto output = AudioOutput::Open();
  ASSERT_TRUE(output);
  source_->Play();
  source_->SetTime(0.25f);
  const int channel = source_->channel();
  ASSERT_GE(channel, 0);
  // Starting at 0.25 s of a 0.5 s clip leaves half of its bytes to play.
  EXPECT_EQ(Mix_GetChunk(channel)->alen, clip_->chunk()->alen / 2);
}

TEST_F(AudioOutputTest, DestroyingAClipSilencesEveryChannelSoundingIt) {
  auto output = AudioOutput::Open();
  ASSERT_TRUE(output);
  auto* whole = GameObject::Create("Whole")->AddComponent<AudioSource>();
  whole->SetClip(clip_.get());
  whole->SetLoop(true);
  whole->Play();
  source_->Play();
  source_->SetTime(0.25f);  // a view into the clip's samples
  const int a = whole->channel(), b = source_->channel();
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  // One channel plays the clip's whole chunk and the other a part of it. Both must be halted
  // before the samples are freed, or the mixer would go on reading released memory.
  clip_.reset();
  EXPECT_FALSE(Mix_Playing(a));
  EXPECT_FALSE(Mix_Playing(b));
  Step(0.1);
  EXPECT_FALSE(source_->isPlaying());
  EXPECT_FALSE(whole->isPlaying());
}

TEST_F(AudioOutputTest, ASourcePlayingBeforeTheDeviceOpensSoundsTheRestOfItsClip) {
  source_->Play();
  Step(0.1);
  Step(0.15);
  auto output = AudioOutput::Open();
  ASSERT_TRUE(output);
  EXPECT_EQ(source_->channel(), -1);
  // Opening the device does not start the sound by itself; the next step does, from the position
  // the source has reached by then.
  Step(0.1);  // 0.35 s in
  const int channel = source_->channel();
  ASSERT_GE(channel, 0);
  const int frame = 2 * AudioOutput::kChannels;
  // 0.35 s of a 0.5 s clip is 35/50 of its 22050 frames, so 15435 frames are skipped and 6615
  // remain. Multiplying before dividing keeps the integer result exact, and frame turns frames
  // into bytes of 16-bit samples.
  EXPECT_EQ(Mix_GetChunk(channel)->alen, clip_->chunk()->alen - (22050 * 35 / 50) * frame);
  Step(0.1);
  EXPECT_EQ(source_->channel(), channel);  // not started again
}

TEST_F(AudioOutputTest, TheStateGoesOnWithoutTheDevice) {
  auto output = AudioOutput::Open();
  ASSERT_TRUE(output);
  std::string error;
  // A second output is refused while the first is held, and the first keeps working.
  EXPECT_FALSE(AudioOutput::Open(&error));
  EXPECT_EQ(error, "an audio output is open already");

  source_->SetLoop(true);
  source_->Play();
  // Closing the output takes the channel away but leaves the source playing on the engine's clock.
  output.reset();
  EXPECT_FALSE(AudioOutput::isOpen());
  EXPECT_EQ(source_->channel(), -1);
  Step(0.1);
  EXPECT_TRUE(source_->isPlaying());
  EXPECT_NEAR(source_->time(), 0.1f, 1e-5);
  // Clips still decode (and earlier ones still play) after the device closed.
  EXPECT_TRUE(AudioClip::Decode(test::WaveBytes(22050, 1, 100), "after"));
  output = AudioOutput::Open();
  ASSERT_TRUE(output);
  source_->Play();
  EXPECT_GE(source_->channel(), 0);
}

}  // namespace
}  // namespace vexora
