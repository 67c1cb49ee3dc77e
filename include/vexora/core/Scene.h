#pragma once
// A value handle to a scene, valid after the scene was unloaded (it then
// reports isLoaded() == false and no root objects).

#include <string>
#include <vector>

namespace vexora {

class GameObject;

class Scene {
 public:
  Scene() = default;
  explicit Scene(int handle) : handle_(handle) {}

  int handle() const { return handle_; }
  bool IsValid() const;
  const std::string& name() const;
  int buildIndex() const;  // -1 for scenes not built from the registry
  bool isLoaded() const;
  int rootCount() const;
  // The scene's root objects in sibling order.
  std::vector<GameObject*> GetRootGameObjects() const;

  bool operator==(const Scene&) const = default;

 private:
  int handle_ = 0;
};

}  // namespace vexora
