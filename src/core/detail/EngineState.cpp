/*
 * Runs the engine's object world: it owns the game objects, groups them into scenes, drives
 * behaviours through their moments and tears them down. Tick is the frame loop, and its numbered
 * steps must keep their order. Behaviours enter the start list when enabled, move to the per-frame
 * lists after Start, and leave them when disabled. Since user code can destroy, move or disable
 * nearly anything, the walks take snapshots of Ref handles and test them again after a call.
 * Destruction is queued and carried out at the end of the frame, and a pending scene load follows
 * it.
 */
#include "core/detail/EngineState.h"

#include <algorithm>
#include <cmath>
#include <typeindex>
#include <typeinfo>
#include <unordered_set>

#include "core/detail/SystemRegistry.h"
#include "core/detail/TypeName.h"
#include "vexora/core/ExecutionOrder.h"
#include "vexora/core/Logger.h"

namespace vexora::detail {

EngineState* EngineState::current = nullptr;

EngineState::EngineState(EngineOptions opts)
    : options(std::move(opts)), systems(std::make_shared<SystemRegistry>()) {
  // The body reads the member options, as opts has already been moved from. A ManualClock given as
  // the clock also serves as the wall clock unless a separate one was supplied, so both advance
  // together.
  clock = options.clock ? options.clock : std::make_shared<RealClock>();
  if (options.wall_clock) {
    wall_clock = options.wall_clock;
  } else if (auto manual = std::dynamic_pointer_cast<ManualClock>(clock)) {
    wall_clock = manual;
  } else {
    wall_clock = std::make_shared<SystemWallClock>();
  }
  start_real = clock->Now();
  // The first Tick therefore measures its delta from construction.
  last_frame_real = start_real;
  // Objects made before any scene loads live in an unnamed scene, which the
  // first single-mode load replaces.
  active_scene = NewScene("", -1);
}

EngineState::~EngineState() = default;

EngineState* EngineState::ForEntry(const char* entry) {
  // Callers must handle a null result, which means that no engine exists and that the error has
  // been logged under the entry's name.
  if (!current) {
    Logger::Error(std::string(entry) + " called with no engine");
    return nullptr;
  }
  current->CheckThread();
  return current;
}

// ---------------------------------------------------------------- scenes

EngineState::SceneData* EngineState::FindScene(int handle) {
  auto it = scenes.find(handle);
  return it == scenes.end() ? nullptr : &it->second;
}

int EngineState::NewScene(std::string name, int build_index) {
  // Handles only count upwards here, so a handle kept from an unloaded scene is not given to a
  // newer one.
  int handle = next_scene_handle++;
  SceneData& s = scenes[handle];
  s.name = std::move(name);
  s.build_index = build_index;
  return handle;
}

void EngineState::AddRoot(GameObject& go) { RootsOf(go.scene_).push_back(&go); }

// Looks in the list of the object's present scene, so it has to run before scene_ is changed, and
// AddRoot after.
void EngineState::RemoveRoot(GameObject& go) {
  auto& roots = RootsOf(go.scene_);
  roots.erase(std::remove(roots.begin(), roots.end(), &go), roots.end());
}

// Changes the scene handles only; the root lists are left to the caller.
void EngineState::SetSceneOfTree(GameObject& go, int scene) {
  go.scene_ = scene;
  for (Transform* child : go.transform_->children_) SetSceneOfTree(*child->gameObject(), scene);
}

// ---------------------------------------------------------------- objects

GameObject* EngineState::CreateObject(std::string name, Transform* parent) {
  auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  GameObject* go = owned.get();
  // The map owns the object and is keyed by its address; parents, scenes and components hold plain
  // pointers to it.
  objects.emplace(go, std::move(owned));
  auto transform = std::make_unique<Transform>();
  go->transform_ = transform.get();
  transform->game_object_ = go;
  // The transform goes in first, so it sits at components_[0], the slot ReplaceTransform relies
  // on.
  go->components_.push_back(std::move(transform));
  if (parent) {
    go->scene_ = parent->gameObject()->scene_;
    go->active_in_hierarchy_ = parent->gameObject()->active_in_hierarchy_;
    go->transform_->parent_ = parent;
    parent->children_.push_back(go->transform_);
  } else {
    // Zero in building_scene means that no scene is being built, and the object then joins the
    // active scene.
    go->scene_ = building_scene ? building_scene : active_scene;
    AddRoot(*go);
  }
  // Inside a construction scope the object is only remembered; EndConstruction wakes it once its
  // tree is complete.
  if (construction_depth > 0) constructed.emplace_back(go);
  return go;
}

void EngineState::AttachComponent(GameObject& go, std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->game_object_ = &go;
  go.components_.push_back(std::move(component));
  auto* b = dynamic_cast<Behaviour*>(c);
  // A behaviour on an inactive object, or one added during construction, gets its Awake later from
  // ActivateOwn.
  if (!b || construction_depth > 0 || !go.activeInHierarchy()) return;
  Ref<Behaviour> alive(b);
  b->awoken_ = true;
  Guard(*b, "Awake", [&] { b->Awake(); });
  // Awake may have destroyed the component, disabled it or deactivated its object. It may also
  // have led to Enable already, which the live_ test keeps from happening twice.
  if (alive && b->enabled_ && !b->live_ && go.activeInHierarchy()) Enable(*b);
}

void EngineState::ReplaceTransform(GameObject& go, std::unique_ptr<Transform> t) {
  // The new transform takes over the local values, parent and children, and nothing may still
  // point at the old one when it is deleted in the last line.
  Transform* old = go.transform_;
  t->game_object_ = &go;
  t->local_position_ = old->local_position_;
  t->local_rotation_ = old->local_rotation_;
  t->local_scale_ = old->local_scale_;
  t->parent_ = old->parent_;
  t->children_ = std::move(old->children_);
  for (Transform* child : t->children_) child->parent_ = t.get();
  // Replacing in place keeps the object's position among its siblings.
  if (t->parent_) std::replace(t->parent_->children_.begin(), t->parent_->children_.end(), old, t.get());
  go.transform_ = t.get();
  // Everything below now hangs from a new transform: recompute it all.
  t->world_dirty_ = false;
  t->InvalidateWorld();
  old->MarkDestroyed();
  go.components_[0] = std::move(t);  // deletes the old transform
}

void EngineState::SetActive(GameObject& go, bool active) {
  if (go.active_self_ == active || go.destroying_) return;
  // Under an inactive parent the own flag changes but the effective state doesn't, so no callbacks
  // run. Otherwise the flags of the whole subtree are settled before the first callback can read
  // them.
  bool was = go.activeInHierarchy();
  go.active_self_ = active;
  RefreshActiveInHierarchy(go);
  bool now = go.activeInHierarchy();
  if (was == now) return;
  if (now)
    ActivateTree(go);
  else
    DeactivateTree(go);
}

void EngineState::RefreshActiveInHierarchy(GameObject& top) {
  // Only the part of the tree whose flag changes is visited.
  std::vector<GameObject*> stack{&top};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    const Transform* parent = g->transform_->parent_;
    const bool now = g->active_self_ && (!parent || parent->gameObject()->active_in_hierarchy_);
    // A child's flag depends only on its own setting and its parent's flag, so an unchanged object
    // ends the walk on that branch. Deactivating a root leaves out whatever lies below a child
    // that was already inactive.
    if (now == g->active_in_hierarchy_) continue;
    g->active_in_hierarchy_ = now;
    for (Transform* child : g->transform_->children_) stack.push_back(child->gameObject());
  }
}

// The caller passes the effective state from before the move; only a difference between it and the
// new state sets off callbacks.
void EngineState::OnParentChanged(GameObject& go, bool was_active) {
  RefreshActiveInHierarchy(go);
  bool now = go.activeInHierarchy();
  if (was_active == now) return;
  if (now)
    ActivateTree(go);
  else
    DeactivateTree(go);
}

bool EngineState::ActivateOwn(GameObject& go) {
  // Returns false when the walk below this object should stop. The behaviours are copied as Refs
  // because an Awake or OnEnable may add or remove components, which would invalidate iteration
  // over components_.
  Ref<GameObject> self(&go);
  std::vector<Ref<Behaviour>> behaviours;
  for (auto& c : go.components_)
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) behaviours.emplace_back(b);
  for (auto& ref : behaviours) {
    if (!self || !go.activeInHierarchy()) return false;  // deactivated by a moment
    Behaviour* b = ref.get();
    if (!b) continue;
    if (!b->awoken_) {
      // Set before the call, so that a nested activation from inside Awake can't run it a second
      // time.
      b->awoken_ = true;
      Guard(*b, "Awake", [&] { b->Awake(); });
    }
    if (ref && b->enabled_ && !b->live_ && self && go.activeInHierarchy()) Enable(*b);
  }
  return static_cast<bool>(self);
}

void EngineState::ActivateTree(GameObject& go) {
  // While objects are being built, waking is left to EndConstruction.
  if (construction_depth > 0) return;
  Ref<GameObject> self(&go);
  if (!ActivateOwn(go)) return;
  std::vector<Ref<GameObject>> children;
  for (Transform* t : go.transform_->children_) children.emplace_back(t->gameObject());
  for (auto& child : children) {
    if (!self || !go.activeInHierarchy()) return;
    // An earlier sibling's callback may have destroyed, deactivated or reparented this child; one
    // that was moved away no longer belongs to this walk.
    if (child && child->active_self_ && child->transform_->parent_ == go.transform_) ActivateTree(*child);
  }
}

void EngineState::DeactivateTree(GameObject& go) {
  // The routines of the whole subtree end in one pass over the routines;
  // none can start again, the subtree being inactive already.
  std::unordered_set<const Behaviour*> owners;
  std::vector<GameObject*> stack{&go};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    for (auto& c : g->components_)
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) owners.insert(b);
    for (Transform* t : g->transform_->children_)
      if (t->gameObject()->active_self_) stack.push_back(t->gameObject());
  }
  routines.StopAllOf(owners);
  DisableTree(go);
}

// Disables the object's own behaviours before those of its children. Refs guard both loops, since
// an OnDisable may destroy the object or its neighbours.
void EngineState::DisableTree(GameObject& go) {
  Ref<GameObject> self(&go);
  std::vector<Ref<Behaviour>> behaviours;
  for (auto& c : go.components_)
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) behaviours.emplace_back(b);
  for (auto& ref : behaviours) {
    Behaviour* b = ref.get();
    if (b && b->live_) Disable(*b);
  }
  if (!self) return;
  std::vector<Ref<GameObject>> children;
  for (Transform* t : go.transform_->children_) children.emplace_back(t->gameObject());
  for (auto& child : children)
    if (child && child->active_self_) DisableTree(*child);
}

void EngineState::SetEnabled(Behaviour& b, bool enabled) {
  if (b.enabled_ == enabled) return;
  b.enabled_ = enabled;
  GameObject* go = b.gameObject();
  if (!go || go->destroying_ || !go->activeInHierarchy() || construction_depth > 0) return;
  // A behaviour that has not had its Awake only records the flag, and ActivateOwn acts on it
  // later. One that enables itself inside its own Awake passes this test, as awoken_ is set
  // beforehand.
  if (enabled && !b.live_ && b.awoken_)
    Enable(b);
  else if (!enabled && b.live_)
    Disable(b);
}

void EngineState::EndConstruction() {
  VEXORA_CHECK(construction_depth > 0, "EndConstruction without BeginConstruction");
  // Only the outermost scope wakes objects. The count is already zero by then, so ActivateTree
  // isn't held back and objects made by an Awake are handled at once.
  if (--construction_depth > 0) return;
  auto made = std::move(constructed);
  constructed.clear();
  // One walk from each object whose parent was not made in this scope covers
  // the rest; a walk per object would be quadratic in the depth.
  std::unordered_set<const GameObject*> made_here;
  for (auto& ref : made)
    if (ref) made_here.insert(ref.get());
  // With a chain A, B, C made in one scope, only A is walked from here, and ActivateTree reaches B
  // and C through it.
  for (auto& ref : made) {
    if (!ref || !ref->activeInHierarchy()) continue;
    const Transform* parent = ref->transform_->parent_;
    if (parent && made_here.contains(parent->gameObject())) continue;
    ActivateTree(*ref);
  }
  // An object moved by an Awake out of the part already walked.
  for (auto& ref : made)
    if (ref && ref->activeInHierarchy()) ActivateOwn(*ref);
}

// ---------------------------------------------------------------- ticking

EngineState::Run& EngineState::RunOf(List l, int order) {
  auto& runs = lists[l];
  auto it = std::lower_bound(runs.begin(), runs.end(), order,
                             [](const std::unique_ptr<Run>& r, int o) { return r->order < o; });
  // Runs stay sorted by order. They are held by pointer, so inserting a new one doesn't move those
  // that a pass is reading.
  if (it == runs.end() || (*it)->order != order) it = runs.insert(it, std::make_unique<Run>(Run{order, {}}));
  return **it;
}

int EngineState::OrderOf(List l, Behaviour& b) {
  if (l == kStart) return 0;
  // The order is looked up once and kept, so ListRemove finds the same run in which ListAdd stored
  // the slot.
  if (!b.order_known_) {
    b.order_ = ExecutionOrder::Of(std::type_index(typeid(b)));
    b.order_known_ = true;
  }
  return b.order_;
}

void EngineState::ListAdd(List l, Behaviour& b) {
  // A slot of -1 means not listed; adding twice has no effect.
  if (b.slots_[l] >= 0) return;
  auto& items = RunOf(l, OrderOf(l, b)).items;
  b.slots_[l] = static_cast<int>(items.size());
  items.push_back(&b);
}

void EngineState::ListRemove(List l, Behaviour& b) {
  int slot = b.slots_[l];
  if (slot < 0) return;
  // The entry is blanked, not erased, because a pass may be indexing this run and the other
  // behaviours' slots must stay valid. Compact closes the gaps afterwards.
  RunOf(l, OrderOf(l, b)).items[static_cast<std::size_t>(slot)] = nullptr;
  b.slots_[l] = -1;
  list_dirty[l] = true;
}

void EngineState::Compact(List l) {
  if (!list_dirty[l]) return;
  for (auto& run : lists[l]) {
    auto& v = run->items;
    std::size_t out = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (!v[i]) continue;
      // Entries slide down in their old order and their slots follow: [A, null, B] becomes [A, B],
      // with B's slot going from 2 to 1.
      v[out] = v[i];
      v[out]->slots_[l] = static_cast<int>(out);
      ++out;
    }
    v.resize(out);
  }
  list_dirty[l] = false;
}

// Only started components are in the per-frame lists, so the passes need
// no check; a component joins them right after its Start.
void EngineState::JoinTickLists(Behaviour& b) {
  if (!(b.unimplemented_ & Behaviour::kFixedUpdate)) ListAdd(kFixed, b);
  if (!(b.unimplemented_ & Behaviour::kUpdate)) ListAdd(kUpdate, b);
  if (!(b.unimplemented_ & Behaviour::kLateUpdate)) ListAdd(kLate, b);
}

void EngineState::Enable(Behaviour& b) {
  // The state and lists are settled before the callback, so OnEnable may disable or destroy the
  // behaviour. Nothing touches b after that call.
  b.live_ = true;
  if (b.started_)
    JoinTickLists(b);
  else
    ListAdd(kStart, b);
  Guard(b, "OnEnable", [&] { b.OnEnable(); });
}

void EngineState::Disable(Behaviour& b) {
  // Leaving the lists first means that an OnDisable which enables the behaviour again finds
  // consistent state and can rejoin them.
  b.live_ = false;
  for (int l = 0; l < 4; ++l) ListRemove(static_cast<List>(l), b);
  Guard(b, "OnDisable", [&] { b.OnDisable(); });
}

template <class F>
void EngineState::RunList(List l, F&& call) {
  auto& lengths = pass_lengths[l];
  lengths.clear();
  // Lengths are taken up front, so a behaviour joining during the pass waits for the next one. If
  // a run holds three items and the first call adds a fourth in slot 3, the loop still ends at
  // slot 2.
  for (auto& run : lists[l]) lengths.emplace_back(run.get(), run->items.size());
  for (const auto& [run, count] : lengths)
    for (std::size_t i = 0; i < count; ++i)
      if (Behaviour* b = run->items[i]) call(*b);
  Compact(l);
}

void EngineState::DropMoment(Behaviour& b, std::uint8_t moment) {
  // The bit is remembered so that JoinTickLists doesn't add the behaviour again when it is next
  // enabled.
  b.unimplemented_ |= moment;
  ListRemove(moment == Behaviour::kFixedUpdate ? kFixed : moment == Behaviour::kUpdate ? kUpdate : kLate, b);
}

void EngineState::Tick() {
  VEXORA_CHECK(!in_tick, "Engine::Tick is not reentrant");
  in_tick = true;

  // 1. time
  double now = clock->Now();
  // A clock that steps backwards counts as a frame of no length. Scaling comes after: 0.02 real
  // seconds at a time_scale of 0.5 advance time by 0.01.
  unscaled_delta = std::max(0.0, now - last_frame_real);
  last_frame_real = now;
  delta = unscaled_delta * time_scale;
  time += delta;
  unscaled_time += unscaled_delta;
  ++frame_count;

  // 2. input
  systems->Run(EnginePhase::Input);

  // 3. per-frame services
  RaiseEvent("frameStarted", frame_started);

  // 4. fixed steps
  const int max_steps = std::max(1, static_cast<int>(std::ceil(maximum_delta / fixed_delta - 1e-9)));
  int steps = 0;
  const double saved_time = time;
  while (fixed_time + fixed_delta <= saved_time + 1e-9) {
    if (steps == max_steps) {
      // Past the limit, the whole steps still owed are skipped without being run. With a step of
      // 0.02, a limit of 5 and 0.15 owed, five steps leave 0.05; two more are skipped and 0.01
      // carries over.
      fixed_time += std::floor((saved_time - fixed_time) / fixed_delta + 1e-9) * fixed_delta;
      break;
    }
    fixed_time += fixed_delta;
    ++steps;
    in_fixed_step = true;
    RunList(kFixed, [](Behaviour& b) { Guard(b, "FixedUpdate", [&] { b.FixedUpdate(); }); });
    systems->Run(EnginePhase::AfterFixedUpdate);
    in_fixed_step = false;
  }

  // 5. Start, including components enabled by another's Start
  auto& starting = RunOf(kStart, 0).items;
  // Reads the size on each turn, so behaviours appended by a Start are reached in this same loop.
  for (std::size_t i = 0; i < starting.size(); ++i) {
    Behaviour* b = starting[i];
    if (!b) continue;
    // Removed before Start runs, which frees the slot; the list is compacted only after the loop,
    // so the index stays right.
    ListRemove(kStart, *b);
    if (b->live_ && !b->started_) {
      b->started_ = true;
      Ref<Behaviour> alive(b);
      Guard(*b, "Start", [&] { b->Start(); });
      // If Start disabled and re-enabled the behaviour, Enable has already listed it, and ListAdd
      // ignores the second request.
      if (alive && b->live_) JoinTickLists(*b);
    }
  }
  Compact(kStart);

  // 6.-11.
  systems->Run(EnginePhase::PreUpdate);
  RunList(kUpdate, [](Behaviour& b) { Guard(b, "Update", [&] { b.Update(); }); });
  // Routines advance between the Update and LateUpdate passes, so LateUpdate sees what they
  // changed this frame.
  routines.Tick(frame_count, time, RealTime());
  systems->Run(EnginePhase::AfterRoutines);
  RunList(kLate, [](Behaviour& b) { Guard(b, "LateUpdate", [&] { b.LateUpdate(); }); });
  systems->Run(EnginePhase::AfterLateUpdate);

  // 12. end of frame; destroys requested by OnDestroy also happen in it
  while (!destroy_queue.empty()) {
    // The queue is moved out because callbacks can append to destroy_queue while the batch is
    // processed; the loop then takes the additions as another batch.
    auto queue = std::move(destroy_queue);
    destroy_queue.clear();
    DestroyQueued(std::move(queue));
  }
  ApplyPendingLoad();
  systems->Run(EnginePhase::EndOfFrame);
  // The second flag limits OnApplicationQuit to a single delivery, however many more ticks follow.
  if (quit_requested && !quit_delivered) {
    quit_delivered = true;
    DeliverToLive([](Behaviour& b, bool) { Guard(b, "OnApplicationQuit", [&] { b.OnApplicationQuit(); }); }, false);
  }
  in_tick = false;
}

void EngineState::DeliverToLive(void (*call)(Behaviour&, bool), bool arg) {
  // The list is complete before any callback runs, so the sort can dereference its Refs. Each is
  // tested again before its call, since an earlier one may have destroyed or disabled it.
  std::vector<Ref<Behaviour>> live;
  for (auto& [key, go] : objects)
    for (auto& c : go->components_)
      if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->live_) live.emplace_back(b);
  // Stable order for callers that care: by instance id (creation order).
  std::sort(live.begin(), live.end(),
            [](const Ref<Behaviour>& a, const Ref<Behaviour>& b) { return a->GetInstanceID() < b->GetInstanceID(); });
  for (auto& ref : live)
    if (Behaviour* b = ref.get(); b && b->live_) call(*b, arg);
}

// ---------------------------------------------------------------- scene loads

void EngineState::ApplyPendingLoad() {
  if (!pending_load) return;
  auto [index, mode] = *pending_load;
  // Cleared before loading, so a load requested by a callback during this one is kept for a later
  // tick.
  pending_load.reset();
  LoadNow(index, mode);
}

void EngineState::LoadNow(int build_index, LoadSceneMode mode) {
  auto entry = registry.find(build_index);
  if (entry == registry.end()) {
    Logger::Error("Scene with build index: " + std::to_string(build_index) +
                  " couldn't be loaded because it has not been added to the build settings");
    return;
  }
  if (mode == LoadSceneMode::Single) {
    // The handles are collected first, because callbacks during unloading may change the scenes
    // map.
    std::vector<int> unload;
    for (auto& [handle, s] : scenes)
      if (s.loaded && handle != dont_destroy_scene) unload.push_back(handle);
    for (int handle : unload) {
      // A copy, since DestroyGameObjectsNow erases from the scene's own root list.
      auto roots = scenes.at(handle).roots;
      DestroyGameObjectsNow(roots);
      scenes.at(handle).loaded = false;
      scenes.at(handle).roots.clear();
      RaiseEvent("sceneUnloaded", scene_unloaded, Scene(handle));
    }
  }
  int handle = NewScene(entry->second.name, build_index);
  if (mode == LoadSceneMode::Single) active_scene = handle;
  SceneManager::Builder builder = entry->second.builder;  // the builder may re-register
  // Saved and restored, so that a load made inside another builder gives the outer scene back to
  // the rest of that builder.
  int saved = building_scene;
  building_scene = handle;
  // Objects made by the builder stay asleep until EndConstruction, so their Awake sees the
  // finished scene. Those made before a logged exception are kept and woken too.
  BeginConstruction();
  try {
    if (builder) builder();
  } catch (const std::exception& e) {
    Logger::Error("Exception while building scene " + entry->second.name + ": " + e.what());
  }
  EndConstruction();
  building_scene = saved;
  level_load_time = time;
  RaiseEvent("sceneLoaded", scene_loaded, Scene(handle), mode);
}

// ---------------------------------------------------------------- destruction

void EngineState::Destroy(Object* object) {
  if (!object) return;
  // The queue holds a Ref, so an object destroyed by other means before the frame ends is simply
  // passed over.
  destroy_queue.emplace_back(object);
}

// The object must not be null; Destroy filters that out for the queued path.
void EngineState::DestroyNow(Object* object) {
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    DestroyGameObjectNow(*go);
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    DestroyComponentNow(*c);
  } else {
    object->MarkDestroyed();
  }
}

void EngineState::DestroyGameObjectNow(GameObject& go) {
  GameObject* one[] = {&go};
  DestroyGameObjectsNow(one);
}

// Linear in the number of objects: the routines of every tree end in one
// pass before and one after the moments (OnDisable or OnDestroy may start
// routines on objects still being destroyed), and each parent's child list
// or scene's root list is compacted once.
void EngineState::DestroyGameObjectsNow(std::span<GameObject* const> tops) {
  // Each tree, parents first, fixed before any user code runs.
  std::vector<std::vector<GameObject*>> trees;
  std::unordered_set<const Behaviour*> owners;
  for (GameObject* top : tops) {
    // A duplicate in tops, or a top already gathered under an earlier one, is skipped here, so no
    // object lands in two trees.
    if (top->destroying_) continue;
    std::vector<GameObject*>& tree = trees.emplace_back();
    // Depth-first, children in sibling order; an object already being
    // destroyed (queued earlier, or by an outer call) is left to that call.
    top->destroying_ = true;
    std::vector<GameObject*> stack{top};
    while (!stack.empty()) {
      GameObject* g = stack.back();
      stack.pop_back();
      tree.push_back(g);
      for (auto& c : g->components_)
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) owners.insert(b);
      auto& children = g->transform_->children_;
      // Pushed in reverse because the stack hands back the last one first: children A, B, C go in
      // as C, B, A and are visited as A, B, C.
      for (auto it = children.rbegin(); it != children.rend(); ++it) {
        GameObject* child = (*it)->gameObject();
        if (child->destroying_) continue;
        child->destroying_ = true;
        stack.push_back(child);
      }
    }
  }
  if (trees.empty()) return;
  routines.StopAllOf(owners);

  for (auto& tree : trees) {
    for (GameObject* g : tree) {
      // Goes by index and reads the size again each time, since a callback may add components and
      // reallocate the vector.
      for (std::size_t i = 0; i < g->components_.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(g->components_[i].get());
        if (!b) continue;
        if (b->live_) Disable(*b);
        // A behaviour that never had its Awake gets no OnDestroy either.
        if (b->awoken_) Guard(*b, "OnDestroy", [&] { b->OnDestroy(); });
      }
    }
  }
  routines.StopAllOf(owners);

  std::unordered_set<const GameObject*> top_set;
  std::vector<std::vector<Transform*>*> child_lists;
  std::vector<int> root_lists;
  for (auto& tree : trees) {
    GameObject* top = tree.front();
    top_set.insert(top);
    // Only the tops need unlinking from a list that outlives them. This has to come before the
    // objects are erased, as a top's parent may itself belong to another tree in this batch.
    if (Transform* parent = top->transform_->parent_)
      child_lists.push_back(&parent->children_);
    else
      root_lists.push_back(top->scene_);
  }
  // Sorting brings equal entries together for unique, so a hundred siblings destroyed together
  // cost one pass over their parent's list.
  std::sort(child_lists.begin(), child_lists.end());
  child_lists.erase(std::unique(child_lists.begin(), child_lists.end()), child_lists.end());
  for (auto* list : child_lists)
    std::erase_if(*list, [&](Transform* t) { return top_set.contains(t->gameObject()); });
  std::sort(root_lists.begin(), root_lists.end());
  root_lists.erase(std::unique(root_lists.begin(), root_lists.end()), root_lists.end());
  for (int scene : root_lists)
    if (SceneData* data = FindScene(scene))
      std::erase_if(data->roots, [&](GameObject* g) { return top_set.contains(g); });

  for (auto& tree : trees) {
    for (GameObject* g : tree) {
      for (auto& c : g->components_) {
        if (auto* b = dynamic_cast<Behaviour*>(c.get()))
          for (int l = 0; l < 4; ++l) ListRemove(static_cast<List>(l), *b);
        // Everything is marked before the first object is freed below, so a destructor in one tree
        // finds the others already marked as destroyed.
        c->MarkDestroyed();
      }
      g->MarkDestroyed();
    }
  }
  for (auto& tree : trees)
    for (GameObject* g : tree) objects.erase(g);
}

void EngineState::DestroyQueued(std::vector<Ref<Object>> queue) {
  // Runs of objects go in one batch; a component waits for the objects
  // queued before it, keeping the order of the calls.
  std::vector<GameObject*> run;
  auto flush = [&] {
    DestroyGameObjectsNow(run);
    run.clear();
  };
  for (auto& ref : queue) {
    Object* o = ref.get();
    if (!o) continue;
    if (auto* go = dynamic_cast<GameObject*>(o)) {
      run.push_back(go);
    } else {
      flush();
      // The flush may have destroyed this component along with its object, so the Ref is read
      // again.
      if (ref) DestroyNow(ref.get());
    }
  }
  flush();
}

void EngineState::DestroyComponentNow(Component& c) {
  GameObject* go = c.gameObject();
  // On an object already being destroyed, the component is left to DestroyGameObjectsNow, which
  // calls its OnDestroy.
  if (!go || go->destroying_) return;
  if (dynamic_cast<Transform*>(&c)) {
    Logger::Error("Can't destroy Transform component of '" + go->name() +
                  "'. If you want to destroy the game object, please call 'Destroy' on the game object "
                  "instead. Destroying the transform component is not allowed.");
    return;
  }
  if (auto* b = dynamic_cast<Behaviour*>(&c)) {
    Ref<Behaviour> alive(b);
    routines.StopAll(b);
    if (b->live_) Disable(*b);
    if (alive && b->awoken_) Guard(*b, "OnDestroy", [&] { b->OnDestroy(); });
    // A callback may have destroyed the component by another route, after which neither b nor c
    // may be touched.
    if (!alive) return;
    routines.StopAll(b);  // one started by its own OnDisable or OnDestroy
    for (int l = 0; l < 4; ++l) ListRemove(static_cast<List>(l), *b);
  }
  auto& comps = go->components_;
  auto it = std::find_if(comps.begin(), comps.end(), [&](const auto& p) { return p.get() == &c; });
  // The component is looked up only now, as the callbacks may have changed the vector. It is
  // marked before erase deletes it.
  if (it == comps.end()) return;
  c.MarkDestroyed();
  comps.erase(it);
}

void EngineState::DestroyAll() {
  // An OnDestroy can create new objects, which the next pass collects. The limit of eight ends the
  // loop even if they keep coming, and objects.clear() frees what is left.
  for (int pass = 0; pass < 8 && !objects.empty(); ++pass) {
    std::vector<GameObject*> roots;
    for (auto& [handle, s] : scenes) roots.insert(roots.end(), s.roots.begin(), s.roots.end());
    DestroyGameObjectsNow(roots);
  }
  routines.Clear();
  objects.clear();
}

// ---------------------------------------------------------------- errors

void EngineState::LogEventException(const char* event, const char* what) {
  Logger::Error(std::string("Exception in a ") + event + " handler: " + what);
}

void EngineState::LogException(const Component& c, const char* moment, const char* what) {
  // A component not attached to an object is logged with "?" as the object's name.
  std::string object = c.gameObject() ? c.gameObject()->name() : std::string("?");
  Logger::Error(TypeName(typeid(c)) + "." + moment + " on '" + object + "': " + what);
}

}  // namespace vexora::detail
