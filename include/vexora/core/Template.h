#pragma once
// A template is a tree of scene objects stored as JSON: names, tags,
// layers, active flags, transforms, components and their fields (see
// ComponentRegistry). Instantiate builds a live tree from it; a live object
// can be captured as a template, which is also how objects are cloned.
//
// JSON form (members other than "name" are optional):
//   {"name": "Canvas", "active": true, "tag": "Untagged", "layer": 5,
//    "transform": {"type": "Transform", "position": [0,0,0],
//                  "rotation": [0,0,0,1], "scale": [1,1,1], "fields": {}},
//    "components": [{"type": "HotUpdate", "enabled": true, "fields": {...}}],
//    "children": [ ...objects... ]}
// A reference field holds {"object": i} (the i-th object of the tree in
// depth-first order, the root being 0) or {"object": i, "component": k}
// (k-th component of that object, the transform being 0), or null.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "vexora/core/Object.h"

namespace vexora {

class GameObject;
class Transform;

class TemplateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Template : public Object {
 public:
  // Throws TemplateError naming what is wrong with the text.
  static std::unique_ptr<Template> Parse(std::string_view json, std::string name = {});
  // Captures `root` and everything below it. References to objects outside
  // the tree are kept (as long as those objects live) for in-process clones.
  static std::unique_ptr<Template> FromObject(const GameObject& root);
  ~Template() override;

  std::string ToJson() const;  // compact
  const std::string& rootName() const;

  // Builds the tree as the last child of `parent` (nullptr: a root of the
  // active scene). The root is named after the template with "(Clone)"
  // appended. Without world_position_stays the stored placement becomes the
  // local placement under the parent; with it, the world placement. Every
  // field is filled before any Awake or OnEnable runs. Unknown component
  // types and bad field values are logged as errors and skipped.
  GameObject* Instantiate(Transform* parent = nullptr, bool world_position_stays = false) const;

  struct Impl;

 private:
  explicit Template(std::unique_ptr<Impl> impl, std::string name);
  std::unique_ptr<Impl> impl_;
  friend GameObject* Instantiate(const GameObject&, Transform*, bool);
};

// Clones a live object: with instantiate_in_world_space the clone keeps
// the original's world placement, otherwise its local values apply under
// `parent`.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr,
                        bool instantiate_in_world_space = false);
inline GameObject* Instantiate(const Template& original, Transform* parent = nullptr,
                               bool instantiate_in_world_space = false) {
  return original.Instantiate(parent, instantiate_in_world_space);
}

}  // namespace vexora
