#pragma once
// A component with an enabled flag, driven by the engine's moments.
//
// Moments (override the ones you need; never call the base version, which
// only tells the engine that the moment is not implemented):
//   Awake              once, when the object is first active in the hierarchy
//                      (after every field of a template was filled)
//   OnEnable/OnDisable when the component becomes active-and-enabled / stops being so
//   Start              once, before the first Update, in the frame's Start phase
//   FixedUpdate        each fixed step (0.02 s of scaled time)
//   Update             each frame
//   LateUpdate         each frame, after every Update and the routines
//   OnDestroy          when destroyed, if Awake ran
//   OnBecameVisible/OnBecameInvisible, OnApplicationFocus(bool), OnApplicationQuit
//
// Ticking is opt-in: a component whose class does not override Update,
// LateUpdate or FixedUpdate is dropped from that list after its first call,
// so it costs nothing per frame. The order within a frame is documented in
// Engine.h. An exception thrown from a moment is logged and the frame goes on.

#include <cstdint>

#include "vexora/core/Component.h"
#include "vexora/core/Routine.h"

namespace vexora {

class Behaviour : public Component {
 public:
  ~Behaviour() override;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, and its object active in the hierarchy.
  bool isActiveAndEnabled() const { return live_; }

  // Runs the routine at once up to its first wait, then once per frame.
  // It ends with this component, and when its object is deactivated (not
  // when the component is only disabled). On an inactive object nothing
  // starts: an error is logged and the result is empty.
  Coroutine StartCoroutine(Routine routine);
  void StopCoroutine(const Coroutine& routine);
  void StopAllCoroutines();

  // Also called by the engine; public so that wrappers (script components)
  // can forward to them.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate();
  virtual void Update();
  virtual void LateUpdate();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnBecameVisible() {}
  virtual void OnBecameInvisible() {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}

 protected:
  Behaviour() = default;

 private:
  friend class detail::EngineState;
  enum Moment : std::uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4 };

  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;               // OnEnable ran without a matching OnDisable
  std::uint8_t unimplemented_ = 0;  // moments found to be the base version
  int slots_[4] = {-1, -1, -1, -1}; // positions in the engine's tick lists
  int order_ = 0;                   // its type's ExecutionOrder, read when first ticked
  bool order_known_ = false;
};

}  // namespace vexora
