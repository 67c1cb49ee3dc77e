/*
 * Decodes sounds from memory into AudioClip objects, first directly and then through an asset
 * bundle. The direct tests compare the rate, channels and length of real and generated sounds, and
 * expect damaged bytes to give no clip but an error text. The bundle test packs good and bad
 * sounds together, loads them by asset path and expects the bad one to show up as a logged error.
 * No audio device is opened here.
 */
#include "vexora/audio/AudioClip.h"

#include <gtest/gtest.h>

#include "AudioFixture.h"
#include "vexora/assets/AssetBundle.h"
#include "vexora/assets/AssetBundleBuilder.h"
#include "vexora/audio/AudioComponents.h"
#include "vexora/core/LogCapture.h"

namespace vexora {
namespace {

struct SampleCase {
  const char* file;
  int frequency;
  int channels;
  std::int64_t samples;  // as soxi reports them
  float length;
};

class SampleClips : public ::testing::TestWithParam<SampleCase> {};

TEST_P(SampleClips, DecodeWithTheirAuthoredFormat) {
  const SampleCase& c = GetParam();
  std::string error;
  auto clip = AudioClip::Decode(test::SampleSound(c.file), c.file, &error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->name(), c.file);
  EXPECT_EQ(clip->frequency(), c.frequency);
  EXPECT_EQ(clip->channels(), c.channels);
  // One frame of slack is allowed in the count. For click.wav a frame is 1/22050 s, about 0.05 ms,
  // so it also fits the 1 ms tolerance on the length.
  EXPECT_NEAR(static_cast<double>(clip->samples()), static_cast<double>(c.samples), 1.0);
  EXPECT_NEAR(clip->length(), c.length, 1e-3);
  EXPECT_TRUE(clip->chunk());
}

// The first five letters of the file name become the test name ("click", "chime"), since gtest
// does not accept the dot of a full file name. Names must also be unique, so a new file has to
// differ within those five letters.
INSTANTIATE_TEST_SUITE_P(Files, SampleClips,
                         ::testing::Values(SampleCase{"click.wav", 22050, 1, 1764, 0.08f},
                                           SampleCase{"chime.ogg", 44100, 2, 22050, 0.5f}),
                         [](const auto& p) { return std::string(p.param.file).substr(0, 5); });

TEST(AudioClip, LengthOfAWrittenWaveAtAnyRate) {
  // 11,025 frames at 11,025 Hz is one second, whatever the mixer's rate.
  auto clip = AudioClip::Decode(test::WaveBytes(11025, 2, 11025), "second");
  ASSERT_TRUE(clip);
  EXPECT_NEAR(clip->length(), 1.0f, 1e-3);
  EXPECT_EQ(clip->samples(), 11025);
}

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(AudioClip, BadBytesGiveNoClipAndAReason) {
  auto wave = test::WaveBytes(22050, 1, 100);
  auto noFormat = Bytes("RIFF\x24\x00\x00\x00WAVEdata\x04\x00\x00\x00\x01\x02\x03\x04");
  auto badData = wave;
  // Byte 20 is the low byte of the encoding field: 12 bytes of RIFF header, then 8 bytes of chunk
  // tag and size come before it. WaveBytes writes 1 there for PCM.
  badData[20] = 0x55;  // an unknown encoding in "fmt "
  auto notVorbis = test::SampleSound("chime.ogg");
  notVorbis[29] = 'X';  // "\x01vorbis" -> "\x01vXrbis"
  auto cutOgg = test::SampleSound("chime.ogg");
  cutOgg.resize(200);
  const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> cases = {
      {"empty", {}},
      {"text", Bytes("not a sound at all")},
      {"wave without fmt", noFormat},
      {"wave of an unknown encoding", badData},
      {"ogg but not vorbis", notVorbis},
      {"ogg cut short", cutOgg},
  };
  for (const auto& [what, bytes] : cases) {
    // A fresh string for each case, so a message left by an earlier one cannot satisfy the check
    // below.
    std::string error;
    EXPECT_FALSE(AudioClip::Decode(bytes, what, &error)) << what;
    EXPECT_FALSE(error.empty()) << what;
  }
}

TEST(AudioClip, BundlesGiveClipsAndLogAnUnreadableOne) {
  RegisterAudioAssetTypes();
  AssetBundleBuilder b("sounds");
  ASSERT_TRUE(b.AddAsset("sounds/click", "click", "AudioClip", test::SampleSound("click.wav"))) << b.error();
  ASSERT_TRUE(b.AddAsset("sounds/chime", "chime", "AudioClip", test::SampleSound("chime.ogg"))) << b.error();
  // The builder accepts these bytes without decoding them as a sound, so the failure appears only
  // when the asset is loaded.
  ASSERT_TRUE(b.AddAsset("sounds/broken", "broken", "AudioClip", Bytes("RIFF junk"))) << b.error();
  std::string error;
  auto bytes = b.Build(&error);
  ASSERT_TRUE(bytes) << error;
  auto bundle = AssetBundle::LoadFromMemory(*bytes, &error);
  ASSERT_TRUE(bundle) << error;

  auto* click = bundle->LoadAsset<AudioClip>("sounds/click");
  ASSERT_TRUE(click);
  EXPECT_EQ(click->name(), "click");
  EXPECT_EQ(click->frequency(), 22050);
  auto* chime = bundle->LoadAsset<AudioClip>("sounds/chime");
  ASSERT_TRUE(chime);
  EXPECT_EQ(chime->channels(), 2);

  // Capture starts after the good clips have loaded, just before the failing load, which must log
  // exactly one error.
  LogCapture log;
  EXPECT_FALSE(bundle->LoadAsset<AudioClip>("sounds/broken"));
  ASSERT_EQ(log.Lines(LogLevel::Error).size(), 1u);
  EXPECT_EQ(log.Lines(LogLevel::Error)[0],
            "AssetBundle 'sounds': cannot load AudioClip 'sounds/broken': not a WAV or Ogg Vorbis file");
}

}  // namespace
}  // namespace vexora
