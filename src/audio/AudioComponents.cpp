/*
 * Registers the clip decoder and the audio components with the engine's tables. Each registration
 * is skipped when the name or type is already known, so both functions can be called more than
 * once.
 */
#include "vexora/audio/AudioComponents.h"

#include <stdexcept>
#include <typeindex>

#include "vexora/assets/AssetTypeTable.h"
#include "vexora/audio/AudioClip.h"
#include "vexora/audio/AudioListener.h"
#include "vexora/audio/AudioSource.h"
#include "vexora/core/ComponentFields.h"

namespace vexora {

namespace {

// AudioClip::Decode reports failure by a null clip and a reason; here that becomes an exception
// carrying the same text.
DecodedAsset DecodeClip(const AssetSource& source) {
  std::string reason;
  auto clip = AudioClip::Decode(source.data, std::string(source.name), &reason);
  if (!clip) throw std::runtime_error(reason);
  DecodedAsset out;
  out.asset = std::move(clip);
  return out;
}

}  // namespace

void RegisterAudioAssetTypes() {
  if (!AssetTypeTable::IsRegistered(AudioClip::kAssetTypeName))
    AssetTypeTable::Register(std::string(AudioClip::kAssetTypeName), DecodeClip);
}

void RegisterAudioComponents() {
  RegisterAudioAssetTypes();
  if (!ComponentRegistry::Find(std::type_index(typeid(AudioSource)))) {
    // Values are written through the component's setters, not into its fields, so they get the
    // same checks as calls from code: a volume of 1.5 ends up as 1.
    ComponentRegistry::Register<AudioSource>("AudioSource")
        .Property(
            "clip", [](const AudioSource& s) { return s.clipPath(); },
            [](AudioSource& s, std::string v) { s.SetClipPath(std::move(v)); })
        .Property(
            "volume", [](const AudioSource& s) { return s.volume(); }, [](AudioSource& s, float v) { s.SetVolume(v); })
        .Property(
            "loop", [](const AudioSource& s) { return s.loop(); }, [](AudioSource& s, bool v) { s.SetLoop(v); })
        .Property(
            "playOnAwake", [](const AudioSource& s) { return s.playOnAwake(); },
            [](AudioSource& s, bool v) { s.SetPlayOnAwake(v); });
  }
  if (!ComponentRegistry::Find(std::type_index(typeid(AudioListener))))
    ComponentRegistry::Register<AudioListener>("AudioListener");
}

}  // namespace vexora
