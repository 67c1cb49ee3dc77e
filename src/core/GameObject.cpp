/*
 * Creates game objects, changes their state and finds them by name, path or tag. Creation,
 * activation and attaching components are passed on to the engine state, which does the actual
 * work. The searches share one depth-first walk over the active objects of the loaded scenes, so
 * they agree on order and on what is hidden. The path form of Find is the exception: it picks
 * roots itself and lets Transform::Find descend.
 */
#include "vexora/core/GameObject.h"

#include <cassert>

#include "core/detail/EngineState.h"
#include "vexora/core/ComponentRegistry.h"
#include "vexora/core/Logger.h"
#include "vexora/core/TagManager.h"

namespace vexora {

GameObject::GameObject(std::string name) : Object(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) {
  detail::EngineState* s = detail::EngineState::ForEntry("GameObject::Create");
  return s ? s->CreateObject(std::move(name), nullptr) : nullptr;
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
  detail::EngineState* s = detail::EngineState::ForEntry("GameObject::Create");
  return s ? s->CreateObject(std::move(name), parent) : nullptr;
}

Scene GameObject::scene() const { return Scene(scene_); }

void GameObject::SetActive(bool active) {
  if (Engine* engine = Engine::TryCurrent()) {
    engine->state().CheckThread();
    engine->state().SetActive(*this, active);
  } else {
    active_self_ = active;
    active_in_hierarchy_ = active;  // without an engine there is no tree to update
  }
}

void GameObject::SetTag(std::string_view tag) {
  // An undefined tag is logged and the old one stays in place.
  if (!TagManager::IsDefined(tag)) {
    Logger::Error("Tag: " + std::string(tag) + " is not defined.");
    return;
  }
  tag_ = std::string(tag);
}

void GameObject::SetLayer(int layer) {
  // Debug builds stop here; with asserts compiled out, the test below logs the error and keeps the
  // old layer.
  assert(layer >= 0 && layer < 32);
  if (layer < 0 || layer > 31) {
    Logger::Error("A game object can only be in one layer. The layer needs to be in the range [0...31]");
    return;
  }
  layer_ = layer;
}

Component* GameObject::AddComponent(std::string_view type_name) {
  auto component = ComponentRegistry::Create(type_name);
  if (!component) {
    Logger::Error("AddComponent: no component type named '" + std::string(type_name) + "'");
    return nullptr;
  }
  Component* raw = component.get();
  // A transform replaces the one the object has instead of joining the component list through
  // Attach.
  if (auto* t = dynamic_cast<Transform*>(raw)) {
    component.release();
    ReplaceTransform(std::unique_ptr<Transform>(t));
  } else {
    Attach(std::move(component));
  }
  return raw;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  detail::State().AttachComponent(*this, std::move(component));
}

void GameObject::ReplaceTransform(std::unique_ptr<Transform> transform) {
  detail::State().ReplaceTransform(*this, std::move(transform));
}

int GameObject::SendMessage(std::string_view method, const std::string& argument) {
  // References are gathered first, because a handler may add or destroy components while the loop
  // runs. One whose component has gone yields null and is skipped.
  std::vector<Ref<Component>> targets;
  for (auto& c : components_) targets.emplace_back(c.get());
  int called = 0;
  for (auto& ref : targets) {
    Component* c = ref.get();
    if (!c) continue;
    // Goes through NameOf, so a component with its own instance name gets the messages registered
    // under that name.
    const ComponentType* type = ComponentRegistry::Find(ComponentRegistry::NameOf(*c));
    if (!type) continue;
    for (const ComponentMessage& m : type->messages) {
      if (m.name != method) continue;
      // Counted before the call, so a handler that throws still counts as a receiver.
      ++called;
      try {
        m.call(*c, argument);
      } catch (const std::exception& e) {
        Logger::Error("SendMessage " + std::string(method) + " to '" + name() + "': " + e.what());
      }
    }
  }
  if (called == 0)
    Logger::Error("SendMessage " + std::string(method) + " has no receiver on '" + name() + "'");
  return called;
}

Component* GameObject::GetComponentAt(int index) const {
  if (index < 0 || index >= componentCount()) return nullptr;
  return components_[static_cast<std::size_t>(index)].get();
}

namespace {

// Loaded scenes in load order, the kept-across-loads scene last.
std::vector<int> SearchOrder(detail::EngineState& s) {
  std::vector<int> order;
  for (auto& [handle, scene] : s.scenes)
    if (scene.loaded && handle != s.dont_destroy_scene) order.push_back(handle);
  // Zero means there is no such scene.
  if (s.dont_destroy_scene) order.push_back(s.dont_destroy_scene);
  return order;
}

// Visits a parent before its children. An inactive object hides its whole subtree but returns
// true, so its siblings are still visited; false from visit ends the walk at all levels.
template <class F>
bool WalkActive(Transform* t, F&& visit) {
  GameObject* go = t->gameObject();
  if (!go->activeSelf()) return true;
  if (!visit(*go)) return false;
  for (Transform* child : t->children())
    if (!WalkActive(child, visit)) return false;
  return true;
}

template <class F>
void WalkAllActive(detail::EngineState& s, F&& visit) {
  for (int handle : SearchOrder(s))
    for (GameObject* root : s.RootsOf(handle))
      if (!WalkActive(root->transform(), visit)) return;
}

}  // namespace

// A plain name matches at any depth and the first hit in walk order wins. A name with a slash is a
// path that starts at a root.
GameObject* GameObject::Find(std::string_view name_or_path) {
  detail::EngineState* state = detail::EngineState::ForEntry("GameObject::Find");
  if (!state) return nullptr;
  detail::EngineState& s = *state;
  if (name_or_path.find('/') == std::string_view::npos) {
    GameObject* found = nullptr;
    WalkAllActive(s, [&](GameObject& go) {
      if (go.name() == name_or_path) found = &go;
      return found == nullptr;
    });
    return found;
  }
  std::string_view path = name_or_path;
  // The slash found above guarantees that front() has a character to read. "/A/B/C" splits into
  // the root A and the rest B/C, and "A/" has an empty rest, so it means the root itself.
  if (path.front() == '/') path.remove_prefix(1);
  auto slash = path.find('/');
  std::string_view root_name = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  for (int handle : SearchOrder(s)) {
    for (GameObject* root : s.RootsOf(handle)) {
      // Roots may share a name, so a path that fails under one is tried under the next.
      if (root->name() != root_name || !root->activeSelf()) continue;
      Transform* t = rest.empty() ? root->transform() : root->transform()->Find(rest);
      // The root is active, but something further down the path may not be.
      if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
    }
  }
  return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  detail::EngineState* s = detail::EngineState::ForEntry("GameObject::FindWithTag");
  if (!s) return nullptr;
  GameObject* found = nullptr;
  WalkAllActive(*s, [&](GameObject& go) {
    if (go.CompareTag(tag)) found = &go;
    return found == nullptr;
  });
  return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  detail::EngineState* s = detail::EngineState::ForEntry("GameObject::FindGameObjectsWithTag");
  if (!s) return out;
  WalkAllActive(*s, [&](GameObject& go) {
    if (go.CompareTag(tag)) out.push_back(&go);
    // Keeps the walk going to collect further matches, where FindWithTag stops at the first.
    return true;
  });
  return out;
}

}  // namespace vexora
