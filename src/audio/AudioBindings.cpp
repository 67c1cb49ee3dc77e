/*
 * Binds audio playback into the script module "audio". AudioSource members act on one component,
 * which a script gets through Get, while the listener's volume and pause are one state for the
 * whole program and are bound without an instance.
 */
#include "vexora/audio/AudioBindings.h"

#include "vexora/audio/AudioListener.h"
#include "vexora/audio/AudioSource.h"
#include "vexora/core/BindingClass.h"
#include "vexora/core/GameObject.h"

namespace vexora {

namespace {
// Typed, where GetComponent("AudioSource") gives the plain Component.
AudioSource* SourceOf(GameObject* go) { return go->GetComponent<AudioSource>(); }
}  // namespace

void RegisterAudioBindings() {
  BindingRegistry::Register("audio", 1, [](BindingModule& m) {
    // Scripts name clips by path: the SetClip method and the clip field both end in SetClipPath,
    // which stops the source before the swap. isPlaying and time have no setter here, so scripts
    // can only read them.
    m.Class<AudioSource>("AudioSource")
        .Function<&SourceOf>("Get")
        .Method<&AudioSource::Play>("Play")
        .Method<&AudioSource::Stop>("Stop")
        .Method<&AudioSource::Pause>("Pause")
        .Method<&AudioSource::UnPause>("UnPause")
        .Method<&AudioSource::SetClipPath>("SetClip")
        .Field<&AudioSource::isPlaying>("isPlaying")
        .Field<&AudioSource::time>("time")
        .Field<&AudioSource::volume, &AudioSource::SetVolume>("volume")
        .Field<&AudioSource::loop, &AudioSource::SetLoop>("loop")
        .Field<&AudioSource::playOnAwake, &AudioSource::SetPlayOnAwake>("playOnAwake")
        .Field<&AudioSource::clipPath, &AudioSource::SetClipPath>("clip");
    m.Class("AudioListener")
        .Property<&AudioListener::volume, &AudioListener::SetVolume>("volume")
        .Property<&AudioListener::pause, &AudioListener::SetPause>("pause");
  });
}

}  // namespace vexora
