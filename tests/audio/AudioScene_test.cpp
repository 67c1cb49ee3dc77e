// Sources named in templates and driven by scripts, with their clips taken
// by resource path from a resources bundle built here.

#include <gtest/gtest.h>

#include "AudioFixture.h"
#include "ScriptTestSupport.h"
#include "vexora/assets/AssetBundleBuilder.h"
#include "vexora/audio/AudioBindings.h"
#include "vexora/audio/AudioComponents.h"
#include "vexora/audio/AudioListener.h"
#include "vexora/audio/AudioSource.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/Template.h"
#include "vexora/render/Resources.h"
#include "vexora_test/EngineFixture.h"

namespace vexora {
namespace {

// Puts the two sample sounds into a bundle and installs it as the global Resources bundle, from
// which templates and scripts fetch clips by path. The tests open no audio output, so play state
// and time follow the engine's clock alone.
class AudioScene : public test::EngineFixture {
 protected:
  AudioScene() {
    // Component types and script bindings are registered first, because the templates and Lua code
    // below refer to them by name.
    RegisterAudioComponents();
    RegisterAudioBindings();
    AssetBundleBuilder b("resources");
    // Asset names carry a "resources/" prefix that callers leave out: "sounds/click" finds
    // "resources/sounds/click".
    EXPECT_TRUE(b.AddAsset("resources/sounds/click", "click", "AudioClip", test::SampleSound("click.wav")));
    EXPECT_TRUE(b.AddAsset("resources/sounds/chime", "chime", "AudioClip", test::SampleSound("chime.ogg")));
    std::string error;
    auto bytes = b.Build(&error);
    EXPECT_TRUE(bytes) << error;
    if (bytes) Resources::SetBundle(AssetBundle::LoadFromMemory(*bytes, &error));
  }
  // The bundle, the listener's volume and its pause flag are global, so they are put back for the
  // next test.
  ~AudioScene() override {
    Resources::SetBundle(nullptr);
    AudioListener::SetVolume(1);
    AudioListener::SetPause(false);
  }
};

TEST_F(AudioScene, TemplatesCarrySourcesAndListenersAndSurviveACapture) {
  // "Sounds/Click" differs in case from the stored asset name on purpose: the lookup must still
  // find the clip.
  auto scene = Template::Parse(R"({"name": "World", "children": [
      {"name": "Main Camera", "components": [{"type": "AudioListener"}]},
      {"name": "Music", "components": [{"type": "AudioSource", "fields": {"clip": "sounds/chime",
                        "volume": 0.5, "loop": true, "playOnAwake": true}}]},
      {"name": "ClickSoundObj", "components": [{"type": "AudioSource", "fields": {"clip": "Sounds/Click",
                                "playOnAwake": false}}]}]})");
  ASSERT_TRUE(scene);
  GameObject* world = scene->Instantiate();
  ASSERT_TRUE(world);
  EXPECT_TRUE(world->transform()->Find("Main Camera")->gameObject()->GetComponent<AudioListener>());
  auto* music = world->transform()->Find("Music")->gameObject()->GetComponent<AudioSource>();
  auto* click = world->transform()->Find("ClickSoundObj")->gameObject()->GetComponent<AudioSource>();
  ASSERT_TRUE(music && click);
  ASSERT_TRUE(music->clip());
  EXPECT_EQ(music->clip()->name(), "chime");
  // No step has run yet, so playOnAwake must take effect during Instantiate().
  EXPECT_TRUE(music->isPlaying());
  EXPECT_EQ(music->volume(), 0.5f);
  EXPECT_TRUE(music->loop());
  ASSERT_TRUE(click->clip());
  EXPECT_EQ(click->clip()->name(), "click");
  EXPECT_FALSE(click->isPlaying());

  // Turns the live objects back into JSON and builds a second copy from it. A field that the
  // capture dropped would be missing from that copy.
  auto again = Template::Parse(Template::FromObject(*world)->ToJson());
  ASSERT_TRUE(again);
  GameObject* copy = again->Instantiate();
  auto* copied = copy->transform()->Find("Music")->gameObject()->GetComponent<AudioSource>();
  ASSERT_TRUE(copied);
  // The capture has to write the clip as its resource path, since JSON cannot hold the clip
  // itself. Loading that path again gives the same clip object, not a second decoded one.
  EXPECT_EQ(copied->clipPath(), "sounds/chime");
  EXPECT_EQ(copied->clip(), music->clip());
  EXPECT_TRUE(copied->loop());
  EXPECT_FALSE(copy->transform()->Find("ClickSoundObj")->gameObject()->GetComponent<AudioSource>()->playOnAwake());
}

TEST_F(AudioScene, AClipPathWithNothingBehindItLogsAndLeavesNoClip) {
  auto scene = Template::Parse(R"({"name": "Speaker", "components": [
      {"type": "AudioSource", "fields": {"clip": "sounds/missing"}}]})");
  GameObject* go = scene->Instantiate();
  auto* source = go->GetComponent<AudioSource>();
  ASSERT_TRUE(source);
  EXPECT_FALSE(source->clip());
  EXPECT_FALSE(source->isPlaying());
  // The message names the object as instantiated, with "(Clone)" added to the template's name. A
  // missing clip is reported but does not stop the component from being created.
  EXPECT_TRUE(log_.Contains(LogLevel::Error,
                            "audio clip 'sounds/missing' of 'Speaker(Clone)' not found; the source has no clip"))
      << testing::PrintToString(log_.Lines());
}

TEST_F(AudioScene, ScriptsPlayAndStopSourcesAndSetTheirClipsByPath) {
  // Created before the script runs, because the script finds the object by name. The C++ pointer
  // then shows whether the script's changes reached the same component.
  auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
  test::SignedScripts lua;
  // Assigning s.clip takes a resource path and loads the clip behind it, and reading it gives the
  // path back. Results go into Lua globals without "local", so that Global() can read them as
  // text.
  lua.MustRun(R"lua(
    local s = AudioSource.Get(GameObject.Find("Speaker"))
    s.clip = "sounds/chime"
    s.volume = 0.25
    s.loop = true
    s:Play()
    playing = s.isPlaying
    path = s.clip
    AudioListener.volume = 0.5
    listener = AudioListener.volume
  )lua");
  EXPECT_EQ(lua.Global("playing"), "true");
  EXPECT_EQ(lua.Global("path"), "sounds/chime");
  EXPECT_EQ(lua.Global("listener"), "0.5");
  ASSERT_TRUE(source->clip());
  EXPECT_EQ(source->clip()->name(), "chime");
  EXPECT_EQ(source->volume(), 0.25f);
  EXPECT_TRUE(source->loop());
  // The time wraps at the clip's end: 0.75 - 0.5 = 0.25. These values are exact in binary, which
  // lets the check below compare without a tolerance.
  Steps(3, 0.25);  // 0.75 s into a 0.5 s loop
  // The same source is taken up again in a second script, now with SetClip() in place of the
  // assignment. Pausing must make isPlaying false, just as stopping does.
  lua.MustRun(R"lua(
    local s = AudioSource.Get(GameObject.Find("Speaker"))
    t = s.time
    s:Pause()
    paused = s.isPlaying
    s:UnPause()
    s:SetClip("sounds/click")
    s:Play()
    s:Stop()
    stopped = s.isPlaying
  )lua");
  EXPECT_EQ(std::stod(lua.Global("t")), 0.25);
  EXPECT_EQ(lua.Global("paused"), "false");
  EXPECT_EQ(lua.Global("stopped"), "false");
  // Stopping ends the sound but keeps the clip that was set last.
  EXPECT_EQ(source->clip()->name(), "click");
  // The volume set by the first script is still in force and visible from C++, as it belongs to
  // the listener class and not to a script.
  EXPECT_EQ(AudioListener::volume(), 0.5f);
}

}  // namespace
}  // namespace vexora
