#pragma once
// A part attached to one scene object. The object owns its components; a
// component lives until it or its object is destroyed.

#include <string_view>
#include <vector>

#include "vexora/core/Object.h"

namespace vexora {

class GameObject;
class Transform;

class Component : public Object {
 public:
  ~Component() override;

  GameObject* gameObject() const { return game_object_; }
  Transform* transform() const;
  // The object's tag; compares without allocating.
  bool CompareTag(std::string_view tag) const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class detail::EngineState;
  GameObject* game_object_ = nullptr;
};

}  // namespace vexora
