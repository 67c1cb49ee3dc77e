#pragma once
// The ears of the scene. Its class-wide volume scales every source, and
// pause holds every source (play state and sound) until it is lifted.
// Sources sound whether or not a listener exists; a scene normally has
// one, on its main camera.

#include "vexora/core/Behaviour.h"

namespace vexora {

class AudioListener : public Behaviour {
 public:
  // Clamped to [0, 1]; 1 at start.
  static float volume();
  static void SetVolume(float volume);
  static bool pause();
  static void SetPause(bool pause);
};

}  // namespace vexora
