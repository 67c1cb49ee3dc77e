#pragma once
// A scene object: name, tag, layer, active flag, one Transform and its
// components. The engine owns every object; keep a Ref<GameObject> to hold on
// to one across frames. Pointers returned here are valid until the object is
// destroyed.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "vexora/core/Component.h"
#include "vexora/core/Ref.h"
#include "vexora/core/Scene.h"
#include "vexora/core/Transform.h"

namespace vexora {

class GameObject final : public Object {
 public:
  // A new active root object in the active scene (or in the scene being
  // loaded, while a scene is being built).
  static GameObject* Create(std::string name = "New Game Object");
  // The same, as a child of `parent` with identity local placement.
  static GameObject* Create(std::string name, Transform* parent);
  ~GameObject() override;

  Transform* transform() const { return transform_; }
  Scene scene() const;

  bool activeSelf() const { return active_self_; }
  // Kept up to date by SetActive and SetParent, so reading it is free.
  bool activeInHierarchy() const { return active_in_hierarchy_; }
  // Takes effect at once: OnEnable/OnDisable of every component below that
  // changes state, and the routines of deactivated components end.
  void SetActive(bool active);

  const std::string& tag() const { return tag_; }
  // An undefined tag is refused with an error in the log.
  void SetTag(std::string_view tag);
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer);  // 0..31

  // Adds a component of type T (default constructed, or from `args`).
  // Transform subclasses replace the current Transform, keeping placement,
  // parent and children. Awake and OnEnable run at once when the object is
  // active in the hierarchy.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    if constexpr (std::is_base_of_v<Transform, T>) {
      ReplaceTransform(std::move(component));
    } else {
      Attach(std::move(component));
    }
    return raw;
  }
  // Adds a component by its registered type name; nullptr (and an error in
  // the log) for an unknown name.
  Component* AddComponent(std::string_view type_name);

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Depth first, this object first; inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool include_inactive = false) const {
    T* found = nullptr;
    VisitTree(include_inactive, [&](const GameObject& go) {
      found = go.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool include_inactive = false) const {
    std::vector<T*> out;
    VisitTree(include_inactive, [&](const GameObject& go) {
      for (T* t : go.GetComponents<T>()) out.push_back(t);
      return true;
    });
    return out;
  }
  // This object, then its parents.
  template <class T>
  T* GetComponentInParent() const;

  int componentCount() const { return static_cast<int>(components_.size()); }
  Component* GetComponentAt(int index) const;

  // Calls the method `method` with `argument` on every component of this
  // object whose registered type declares a message of that name (see
  // ComponentRegistry), in component order. Returns how many were called;
  // with none, an error is logged (a message nobody declared is refused).
  // A method that throws is logged and the others still run.
  int SendMessage(std::string_view method, const std::string& argument = {});

  // Finds an active object by name, or by a path from a root ("Canvas/Dialog").
  static GameObject* Find(std::string_view name_or_path);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

 private:
  friend class detail::EngineState;
  friend class Transform;
  explicit GameObject(std::string name);

  void Attach(std::unique_ptr<Component> component);
  void ReplaceTransform(std::unique_ptr<Transform> transform);
  template <class F>
  void VisitTree(bool include_inactive, F&& visit) const;

  std::vector<std::unique_ptr<Component>> components_;  // [0] is the Transform
  Transform* transform_ = nullptr;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  int scene_ = 0;  // handle of the scene this object belongs to
  bool active_self_ = true;
  bool active_in_hierarchy_ = true;  // active_self_ of this object and every parent
  bool destroying_ = false;
};

template <class F>
void GameObject::VisitTree(bool include_inactive, F&& visit) const {
  if (!include_inactive && !activeInHierarchy()) return;
  if (!visit(*this)) return;
  bool go_on = true;
  auto walk = [&](auto&& self, const Transform* t) -> void {
    for (Transform* child : t->children()) {
      if (!go_on) return;
      const GameObject* g = child->gameObject();
      if (!include_inactive && !g->activeSelf()) continue;
      if (!visit(*g)) {
        go_on = false;
        return;
      }
      self(self, child);
    }
  };
  walk(walk, transform_);
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = transform_; t; t = t->parent())
    if (T* c = t->gameObject()->GetComponent<T>()) return c;
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return game_object_->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
  return game_object_->GetComponents<T>();
}

}  // namespace vexora
