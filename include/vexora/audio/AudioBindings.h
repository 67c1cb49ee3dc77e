#pragma once
// The script bindings of the audio module (module "audio"). Call once
// before a script host opens its modules.
//
//   AudioSource.Get(gameObject) -> the object's source, or nil
//   source:Play(), :Stop(), :Pause(), :UnPause()
//   source.isPlaying, source.time                               (read-only)
//   source.volume, source.loop, source.playOnAwake
//   source.clip              the clip's resource path; "" clears it
//   source:SetClip(path)     the same, as a call
//   AudioListener.volume, AudioListener.pause

namespace vexora {

void RegisterAudioBindings();

}  // namespace vexora
