#pragma once
// A small particle system: sprite particles emitted from the object's
// position at `emissionRate` per second while playing, each flying off in a
// random direction of the x-y plane at `startSpeed` and living
// `startLifetime` seconds, drawn `startSize` units wide (a flat square
// without sprite) and fading out over the last quarter of its life.
// Particles move in world space: moving the emitter leaves them behind.
//
// It advances by the frame's deltaTime in Update (or by Simulate), so it is
// deterministic under a manual clock; directions come from its own
// generator, seeded by `randomSeed` on each Play.
//
// Play starts emitting from time 0 (playOnAwake plays it when it wakes);
// time runs to `duration` and wraps when looping, else emission ends there.
// Stop ends emission; the particles alive live out their lifetime, and
// isPlaying is false from then on. Clear removes every particle.

#include <cstdint>
#include <string>
#include <vector>

#include "vexora/assets/Sprite.h"
#include "vexora/core/Color.h"
#include "vexora/core/Ref.h"
#include "vexora/core/Vector3.h"
#include "vexora/render/Renderer.h"

namespace vexora {

class ParticleSystem : public Renderer {
 public:
  struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0;
    float lifetime = 1;
  };

  float duration = 5.0f;
  bool looping = true;
  bool playOnAwake = true;
  float startLifetime = 1.0f;
  float startSpeed = 2.0f;
  float startSize = 0.2f;
  Color startColor = Color::white;
  float emissionRate = 10.0f;  // particles per second
  int maxParticles = 1000;
  std::uint32_t randomSeed = 1;

  void Play();
  void Stop();
  void Clear();
  // Advances by `seconds` (Update calls it with the frame's deltaTime).
  void Simulate(float seconds);

  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  float time() const { return time_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }

  Sprite* sprite() const { return sprite_.get(); }
  void SetSprite(Sprite* s) { sprite_ = s; sprite_path_.clear(); }
  const std::string& spritePath() const { return sprite_path_; }
  void SetSpritePath(std::string path);

  void Awake() override;
  void Update() override;
  bool ComputeBounds(Bounds& out) const override;
  void Draw(RenderContext& context, const RenderView& view) override;

 protected:
  bool boundsFollowTransform() const override { return false; }

 private:
  float NextUnit();  // [0, 1)
  void Emit(float age);

  Ref<Sprite> sprite_;
  std::string sprite_path_;
  std::vector<Particle> particles_;
  std::vector<Color> colors_;  // drawing scratch
  bool playing_ = false;
  bool emitting_ = false;
  float time_ = 0;
  float owed_ = 0;  // fractional particles not yet emitted
  std::uint64_t rng_ = 1;
};

}  // namespace vexora
