/*
 * Simulates particles in world space and draws them as flat squares, textured when a sprite is
 * loaded. Play resets the clock and the random sequence, and Update passes the frame time to
 * Simulate, which ages and moves living particles before it emits new ones. Draw and ComputeBounds
 * then read the resulting list.
 */
#include "vexora/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "vexora/core/GameObject.h"
#include "vexora/core/Logger.h"
#include "vexora/core/Time.h"
#include "vexora/render/RenderContext.h"
#include "vexora/render/RenderView.h"
#include "vexora/render/Resources.h"

namespace vexora {

namespace {
constexpr float kTwoPi = 6.28318530718f;
}

void ParticleSystem::SetSpritePath(std::string path) {
  sprite_path_ = std::move(path);
  sprite_ = sprite_path_.empty() ? nullptr : Resources::Load<Sprite>(sprite_path_);
  if (!sprite_ && !sprite_path_.empty())
    Logger::Error("particle sprite '" + sprite_path_ + "' of '" + gameObject()->name() +
                  "' not found; particles are drawn as squares");
}

void ParticleSystem::Awake() {
  if (playOnAwake) Play();
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::Play() {
  // Particles already alive are kept; call Clear as well for an empty start.
  playing_ = emitting_ = true;
  time_ = 0;
  owed_ = 0;
  // The low bit is forced on because xorshift never leaves a state of zero. Seed 0 gives state 1,
  // seed 3 gives 7.
  rng_ = (static_cast<std::uint64_t>(randomSeed) << 1) | 1;
}

void ParticleSystem::Stop() {
  // Only emission ends here. Simulate goes on moving and ageing the living particles until they
  // expire.
  emitting_ = false;
  playing_ = false;
}

void ParticleSystem::Clear() { particles_.clear(); }

float ParticleSystem::NextUnit() {
  // xorshift64*: small, fast, and the same sequence on every platform.
  rng_ ^= rng_ >> 12;
  rng_ ^= rng_ << 25;
  rng_ ^= rng_ >> 27;
  const std::uint64_t r = rng_ * 2685821657736338717ull;
  // The top 24 bits fit a float exactly, so the result lies in [0, 1) and cannot round up to 1.
  return static_cast<float>(r >> 40) / static_cast<float>(1ull << 24);
}

void ParticleSystem::Emit(float age) {
  if (static_cast<int>(particles_.size()) >= std::max(maxParticles, 0)) return;
  const float angle = NextUnit() * kTwoPi;
  Particle p;
  p.velocity = Vector3(std::cos(angle), std::sin(angle), 0) * startSpeed;
  p.lifetime = std::max(startLifetime, 0.0f);
  p.age = age;
  // The particle is placed where it would be after flying for its age. One already past its
  // lifetime is not stored, though it has used up a random number.
  p.position = transform()->position() + p.velocity * age;
  if (p.age < p.lifetime) particles_.push_back(p);
}

void ParticleSystem::Simulate(float seconds) {
  // Written as a negated test so that NaN is refused along with zero and negative steps.
  if (!(seconds > 0) || !std::isfinite(seconds)) return;
  // Old particles advance before emission, as new ones are created with their age already counted.
  for (Particle& p : particles_) {
    p.age += seconds;
    p.position += p.velocity * seconds;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!emitting_) return;
  // Emission over [time, time + seconds], wrapping or ending at duration.
  // Each particle is born at its own moment inside the step and has aged
  // since, so the result does not depend on the frame rate.
  float left = seconds;
  const float span = duration > 0 ? duration : 0.0f;
  const float rate = std::max(emissionRate, 0.0f);
  while (left > 0 && emitting_) {
    const float until_end = span - time_;
    const float step = span > 0 ? std::min(left, until_end) : left;
    const float start = seconds - left;  // of this step within the call
    if (rate > 0) {
      // Only the newest maxParticles births can still be alive at the end.
      const double births = std::floor(static_cast<double>(owed_) + static_cast<double>(step) * rate);
      const double first = std::max(1.0, births - std::max(maxParticles, 0) + 1);
      // owed_ carries the fraction of a birth left from earlier steps. With 0.5 owed, a rate of 20
      // and a step of 0.1 there are floor(2.5) = 2 births, 0.025 and 0.075 into the step, and 0.5
      // is owed again.
      for (double k = first; k <= births; k += 1)
        Emit(seconds - (start + static_cast<float>((k - owed_) / rate)));
      owed_ = std::fmod(owed_ + step * rate, 1.0f);
    }
    time_ += step;
    left -= step;
    // A looping system restarts its clock and spends the rest of the step in the next cycle;
    // otherwise emission ends at the duration.
    if (span > 0 && time_ >= span) {
      if (looping) {
        time_ = 0;
      } else {
        time_ = span;
        emitting_ = false;
        playing_ = false;
      }
    }
    // Without a positive duration the whole call is one step, and emission runs until Stop.
    if (span <= 0) break;
  }
}

bool ParticleSystem::ComputeBounds(Bounds& out) const {
  if (particles_.empty()) return false;
  const float half = std::fabs(startSize) / 2;
  Bounds b(particles_[0].position, Vector3(0, 0, 0));
  for (const Particle& p : particles_) b.Encapsulate(p.position);
  // Positions alone would cut off the outer squares, so the box grows by half a square in x and y.
  b.extents += Vector3(half, half, 0);
  out = b;
  return true;
}

void ParticleSystem::Draw(RenderContext& context, const RenderView& view) {
  if (particles_.empty()) return;
  Sprite* s = sprite_.get();
  Texture2D* t = s ? s->texture().get() : nullptr;
  const Rect uv = t ? SpriteGeometry::UvRect(*s) : Rect(0, 0, 1, 1);
  const float half = startSize / 2;
  std::vector<SpriteVertex>& v = context.scratch();
  v.clear();
  colors_.clear();
  for (const Particle& p : particles_) {
    SpriteGeometry::Simple(Rect(-half, -half, startSize, startSize), uv, v);
    Color c = startColor;
    const float left = p.lifetime > 0 ? 1 - p.age / p.lifetime : 0;
    // Alpha fades over the last quarter of the lifetime: with 0.1 left it is multiplied by 0.4.
    if (left < 0.25f) c.a *= std::max(left, 0.0f) * 4;
    for (int i = 0; i < 6; ++i) colors_.push_back(c);
  }
  // Particles live in world space: each quad is moved to its particle.
  std::size_t i = 0;
  for (const Particle& p : particles_) {
    // Relies on Simple adding six vertices per square, in particle order, so that vertices,
    // colours and particles stay in step.
    for (int k = 0; k < 6; ++k, ++i)
      v[i].position = view.ToPixels(p.position + Vector3(v[i].position.x, v[i].position.y, 0));
  }
  context.DrawTriangles(t, v, colors_);
}

}  // namespace vexora
