#pragma once
// The engine's internal state and the object-model operations that keep
// it consistent. Only the core's own sources include this.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/detail/RoutineScheduler.h"
#include "vexora/core/Check.h"
#include "vexora/core/Behaviour.h"
#include "vexora/core/Engine.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/SceneManager.h"

namespace vexora {
class BuildSettings;
}

namespace vexora::detail {

class SystemRegistry;

class EngineState {
 public:
  explicit EngineState(EngineOptions options);
  ~EngineState();

  static EngineState* current;
  // The state for an engine entry point: nullptr, after one error line
  // naming `entry`, when no engine exists. Checks the calling thread.
  static EngineState* ForEntry(const char* entry);
  // The engine is single-threaded: every entry point runs on the thread
  // that made it (checked, also in release builds).
  std::thread::id thread = std::this_thread::get_id();
  void CheckThread() const {
    VEXORA_CHECK(std::this_thread::get_id() == thread, "the engine was called from a thread other than its own");
  }

  // ---- time
  EngineOptions options;
  std::shared_ptr<Clock> clock;
  std::shared_ptr<WallClock> wall_clock;
  double start_real = 0;
  double last_frame_real = 0;
  double time = 0, unscaled_time = 0, delta = 0, unscaled_delta = 0;
  double fixed_time = 0, fixed_delta = 0.02, maximum_delta = 1.0 / 3.0;
  double time_scale = 1;
  double level_load_time = 0;
  std::int64_t frame_count = 0;
  bool in_fixed_step = false;
  int target_frame_rate = 0;  // Engine::Run's pacing; 0: none
  double RealTime() const { return clock->Now() - start_real; }

  // ---- objects and scenes
  struct SceneData {
    std::string name;
    int build_index = -1;
    bool loaded = true;
    std::vector<GameObject*> roots;
  };
  struct SceneEntry {
    std::string name;
    SceneManager::Builder builder;
  };
  std::unordered_map<const GameObject*, std::unique_ptr<GameObject>> objects;
  std::map<int, SceneData> scenes;
  std::map<int, SceneEntry> registry;
  int next_scene_handle = 1;
  int active_scene = 0;
  int dont_destroy_scene = 0;
  int building_scene = 0;
  std::optional<std::pair<int, LoadSceneMode>> pending_load;
  Event<Scene, LoadSceneMode> scene_loaded;
  Event<Scene> scene_unloaded;
  Event<> frame_started;

  SceneData* FindScene(int handle);
  int NewScene(std::string name, int build_index);
  std::vector<GameObject*>& RootsOf(int scene) { return scenes.at(scene).roots; }
  void AddRoot(GameObject& go);
  void RemoveRoot(GameObject& go);
  void SetSceneOfTree(GameObject& go, int scene);

  GameObject* CreateObject(std::string name, Transform* parent);
  void AttachComponent(GameObject& go, std::unique_ptr<Component> component);
  void ReplaceTransform(GameObject& go, std::unique_ptr<Transform> transform);
  void SetActive(GameObject& go, bool active);
  void SetEnabled(Behaviour& b, bool enabled);
  void ActivateTree(GameObject& go);
  // Awake and OnEnable of the object's own components; false when a moment
  // destroyed the object.
  bool ActivateOwn(GameObject& go);
  void DeactivateTree(GameObject& go);
  void DisableTree(GameObject& go);
  // Recomputes the cached active-in-hierarchy flag below `go` after its
  // own flag or its parent changed.
  void RefreshActiveInHierarchy(GameObject& go);
  void OnParentChanged(GameObject& go, bool was_active);

  // ---- construction scopes: components added while one is open wake only
  // when the outermost scope closes, after all fields were filled.
  int construction_depth = 0;
  std::vector<Ref<GameObject>> constructed;
  void BeginConstruction() { ++construction_depth; }
  void EndConstruction();

  // ---- destruction
  std::vector<Ref<Object>> destroy_queue;
  void Destroy(Object* object);
  void DestroyNow(Object* object);
  void DestroyGameObjectNow(GameObject& go);
  void DestroyGameObjectsNow(std::span<GameObject* const> tops);
  void DestroyQueued(std::vector<Ref<Object>> queue);
  void DestroyComponentNow(Component& c);
  void DestroyAll();

  // ---- ticking
  enum List { kFixed = 0, kUpdate = 1, kLate = 2, kStart = 3 };
  // Each list is one run per execution order, sorted by order; usually a
  // single run. The Start list has only order 0 (components start in the
  // order they were enabled).
  struct Run {
    int order;
    std::vector<Behaviour*> items;
  };
  std::vector<std::unique_ptr<Run>> lists[4];  // runs stay in place while a pass walks them
  bool list_dirty[4] = {false, false, false, false};
  // Each run and its length when a pass began: components that join during
  // the pass wait for the next frame. Reused to avoid allocating.
  std::vector<std::pair<Run*, std::size_t>> pass_lengths[4];
  Run& RunOf(List l, int order);
  int OrderOf(List l, Behaviour& b);
  void ListAdd(List l, Behaviour& b);
  void ListRemove(List l, Behaviour& b);
  void Compact(List l);
  void Enable(Behaviour& b);
  void Disable(Behaviour& b);
  void JoinTickLists(Behaviour& b);
  // Called by the base versions of the per-frame moments.
  void DropMoment(Behaviour& b, std::uint8_t moment);
  template <class F>
  void RunList(List l, F&& call);

  RoutineScheduler routines;
  // Shared so that a SystemHandle can outlive the engine.
  std::shared_ptr<SystemRegistry> systems;
  bool in_tick = false;
  bool quit_requested = false;
  bool quit_delivered = false;
  bool focused = true;
  std::shared_ptr<BuildSettings> build_settings;  // loaded on first use

  void Tick();
  void ApplyPendingLoad();
  void LoadNow(int build_index, LoadSceneMode mode);
  void DeliverToLive(void (*call)(Behaviour&, bool), bool arg);

  // Runs one moment, logging anything it throws.
  template <class F>
  static void Guard(const Component& c, const char* moment, F&& f);
  static void LogException(const Component& c, const char* moment, const char* what);
  // Raises an engine event; a handler that throws is logged and the others
  // still run.
  template <class E, class... A>
  static void RaiseEvent(const char* name, E& event, A&&... args) {
    event.InvokeEach(
        [name](std::exception_ptr ex) {
          try {
            std::rethrow_exception(ex);
          } catch (const std::exception& e) {
            LogEventException(name, e.what());
          } catch (...) {
            LogEventException(name, "unknown exception");
          }
        },
        std::forward<A>(args)...);
  }
  static void LogEventException(const char* event, const char* what);
};

// For entry points that cannot return absent (references, events): no
// engine is a checked programmer error.
inline EngineState& State() {
  EngineState& s = Engine::Current().state();
  s.CheckThread();
  return s;
}

template <class F>
void EngineState::Guard(const Component& c, const char* moment, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    LogException(c, moment, e.what());
  } catch (...) {
    LogException(c, moment, "unknown exception");
  }
}

}  // namespace vexora::detail
