/*
 * Captures a tree of game objects as JSON, or parses such JSON from text, and builds new copies
 * from it. Capture first numbers the objects, then writes them, so that a reference inside the
 * tree becomes an index and one to anything else an instance ID. Building runs in two passes: all
 * objects and components are created first, then placement and fields are read, since a field may
 * point to an object later in the tree. The numbering in TreeWriter::Index and the creation order
 * in BuildObject must stay the same, or references land on the wrong objects.
 */
#include "vexora/core/Template.h"

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <vector>

#include "core/detail/EngineState.h"
#include "vexora/core/Behaviour.h"
#include "vexora/core/ComponentFields.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/JsonBounds.h"
#include "vexora/core/Logger.h"

namespace vexora {

struct Template::Impl {
  Json tree;
  // In-process references to objects outside the captured tree.
  std::map<std::int64_t, Ref<Object>> external;
};

namespace {

constexpr const char* kTransform = "Transform";

// ---- writing

class TreeWriter final : public ObjectReferences {
 public:
  explicit TreeWriter(Template::Impl& impl) : impl_(impl) {}

  // Numbers each object by its place in the walk: a root with children A and B, where A has child
  // C, gives root 0, A 1, C 2, B 3. Component 0 is the transform, so a reference to a transform is
  // stored as a component reference.
  void Index(const GameObject& root) {
    // Depth-first, parents before children, children in sibling order.
    auto visit = [&](auto&& self, const GameObject& go) -> void {
      object_index_[&go] = static_cast<int>(object_index_.size());
      for (int k = 0; k < go.componentCount(); ++k) component_index_[go.GetComponentAt(k)] = {object_index_[&go], k};
      for (Transform* child : go.transform()->children()) self(self, *child->gameObject());
    };
    visit(visit, root);
  }

  Json Write(const Object* object) const override {
    if (!object) return nullptr;
    if (auto it = object_index_.find(object); it != object_index_.end()) return Json{{"object", it->second}};
    if (auto it = component_index_.find(object); it != component_index_.end())
      return Json{{"object", it->second.first}, {"component", it->second.second}};
    // An outside object is kept in the map under its instance ID, because the JSON holds just the
    // number and TreeReader needs the map to turn it back into a pointer.
    impl_.external[object->GetInstanceID()] = Ref<Object>(const_cast<Object*>(object));
    return Json{{"external", object->GetInstanceID()}};
  }
  Object* Read(const Json&) const override { return nullptr; }

 private:
  Template::Impl& impl_;
  std::map<const Object*, int> object_index_;
  std::map<const Object*, std::pair<int, int>> component_index_;
};

Json WriteFields(const Component& c, const ComponentType* type, const ObjectReferences& refs) {
  Json fields = Json::object();
  if (!type) return fields;
  for (const ComponentField& f : type->fields) {
    Json value;
    f.write(c, value, refs);
    fields[f.name] = std::move(value);
  }
  return fields;
}

Json WriteObject(const GameObject& go, const TreeWriter& refs) {
  Json j = Json::object();
  j["name"] = go.name();
  j["active"] = go.activeSelf();
  j["tag"] = go.tag();
  j["layer"] = go.layer();
  const Transform& t = *go.transform();
  Json tj = Json::object();
  std::string ttype = ComponentRegistry::NameOf(t);
  // An unregistered transform type is written as the plain one, so BuildObject leaves the created
  // transform in place.
  tj["type"] = ttype.empty() ? kTransform : ttype;
  tj["position"] = fields::Write(t.localPosition(), refs);
  tj["rotation"] = fields::Write(t.localRotation(), refs);
  tj["scale"] = fields::Write(t.localScale(), refs);
  tj["fields"] = WriteFields(t, ComponentRegistry::Find(ttype), refs);
  j["transform"] = std::move(tj);
  Json comps = Json::array();
  // Starts at 1 because component 0, the transform, has its own entry above; array position k - 1
  // therefore stands for component k.
  for (int k = 1; k < go.componentCount(); ++k) {
    const Component& c = *go.GetComponentAt(k);
    std::string type = ComponentRegistry::NameOf(c);
    Json cj = Json::object();
    if (type.empty()) {
      Logger::Error("Template: a component of '" + go.name() + "' has no registered type; it is not copied");
      cj["type"] = nullptr;  // keeps component positions stable for references
    } else {
      cj["type"] = type;
    }
    if (auto* b = dynamic_cast<const Behaviour*>(&c)) cj["enabled"] = b->enabled();
    cj["fields"] = WriteFields(c, ComponentRegistry::Find(type), refs);
    comps.push_back(std::move(cj));
  }
  j["components"] = std::move(comps);
  Json children = Json::array();
  for (Transform* child : t.children()) children.push_back(WriteObject(*child->gameObject(), refs));
  j["children"] = std::move(children);
  return j;
}

// ---- validation

// The names from the root down to the object being checked; joined into a
// path only for an error, so a deep tree costs no path per level.
class TreePath {
 public:
  // The views point into the JSON being validated, which must outlive the path and keep its
  // strings unchanged.
  void Push(std::string_view name) { names_.push_back(name); }
  void Pop() { names_.pop_back(); }
  std::string Text() const {
    std::string out = "template";
    for (std::string_view n : names_) (out += '/') += n;
    return out;
  }

 private:
  std::vector<std::string_view> names_;
};

void Check(bool ok, const TreePath& where, const char* what) {
  if (!ok) throw TemplateError(where.Text() + ": " + what);
}

using fields::IsIntegerIn;

// Checks the shape that BuildObject relies on when it reads values without testing their types,
// and recurses into the children. The name is checked before it is pushed, so an error about a
// missing name carries the parent's path, such as template/Root. Field and placement values are
// not checked here; those are tested when they are read.
void Validate(const Json& j, TreePath& path) {
  Check(j.is_object(), path, "an object must be a JSON object");
  Check(j.contains("name") && j["name"].is_string(), path, "\"name\" must be a text");
  path.Push(j["name"].get_ref<const std::string&>());
  if (j.contains("active")) Check(j["active"].is_boolean(), path, "\"active\" must be true or false");
  if (j.contains("tag")) Check(j["tag"].is_string(), path, "\"tag\" must be a text");
  if (j.contains("layer"))
    Check(IsIntegerIn(j["layer"], 0, 31), path, "\"layer\" must be an integer from 0 to 31");
  if (j.contains("transform")) Check(j["transform"].is_object(), path, "\"transform\" must be an object");
  if (j.contains("components")) {
    Check(j["components"].is_array(), path, "\"components\" must be an array");
    for (const Json& c : j["components"]) {
      Check(c.is_object(), path, "a component must be an object");
      // Null is allowed because WriteObject stores it for an unregistered component.
      Check(c.contains("type") && (c["type"].is_string() || c["type"].is_null()), path,
            "a component needs a \"type\" text");
      if (c.contains("fields")) Check(c["fields"].is_object(), path, "\"fields\" must be an object");
    }
  }
  if (j.contains("children")) {
    Check(j["children"].is_array(), path, "\"children\" must be an array");
    for (const Json& child : j["children"]) Validate(child, path);
  }
  path.Pop();
}

// ---- reading

struct Built {
  GameObject* object;
  std::vector<Component*> components;  // [0] the transform; nullptr where skipped
  // Points into the template's tree, which must stay unchanged until the build has finished.
  const Json* json;
};

class TreeReader final : public ObjectReferences {
 public:
  TreeReader(const std::vector<Built>& built, const Template::Impl& impl) : built_(built), impl_(impl) {}
  Json Write(const Object*) const override { return nullptr; }
  // Turns a stored reference back into a pointer. Null stays null, while a malformed or
  // out-of-range reference throws, which ReadFields logs before it goes on with the next field.
  Object* Read(const Json& v) const override {
    if (v.is_null()) return nullptr;
    if (!v.is_object()) throw std::invalid_argument("expected a reference");
    if (v.contains("external")) {
      const Json& id = v["external"];
      if (!IsIntegerIn(id, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()))
        throw std::invalid_argument("expected a reference");
      auto it = impl_.external.find(id.get<std::int64_t>());
      // An unknown ID gives null; this is the case for any template made by Parse, whose map
      // starts empty and is never filled.
      return it == impl_.external.end() ? nullptr : it->second.get();
    }
    if (!v.contains("object") || !v["object"].is_number_integer()) throw std::invalid_argument("expected a reference");
    const std::int64_t objects = static_cast<std::int64_t>(built_.size());
    if (!IsIntegerIn(v["object"], 0, objects - 1)) throw std::invalid_argument("reference out of range");
    const Built& b = built_[v["object"].get<std::size_t>()];
    if (!v.contains("component")) return b.object;
    const Json& k = v["component"];
    if (!k.is_number_integer()) throw std::invalid_argument("expected a reference");
    if (!IsIntegerIn(k, 0, static_cast<std::int64_t>(b.components.size()) - 1))
      throw std::invalid_argument("reference out of range");
    // Can be null even for a valid index, where the component was skipped during the build.
    return b.components[k.get<std::size_t>()];
  }

 private:
  const std::vector<Built>& built_;
  const Template::Impl& impl_;
};

std::string PathOf(const GameObject& go) {
  std::string path = go.name();
  for (Transform* t = go.transform()->parent(); t; t = t->parent()) path = t->gameObject()->name() + "/" + path;
  return path;
}

// Looks the type up from the live component, not from the JSON. A field absent from the JSON keeps
// the value it has, and one that throws is logged without stopping the rest.
void ReadFields(Component& c, const Json* fields, const ObjectReferences& refs) {
  if (!fields || !fields->is_object()) return;
  std::string type_name = ComponentRegistry::NameOf(c);
  const ComponentType* type = ComponentRegistry::Find(type_name);
  if (!type) return;
  for (const ComponentField& f : type->fields) {
    auto it = fields->find(f.name);
    if (it == fields->end()) continue;
    try {
      f.read(c, *it, refs);
    } catch (const std::exception& e) {
      Logger::Error("Template: field '" + f.name + "' of " + type_name + " on '" + PathOf(*c.gameObject()) +
                    "': " + e.what());
    }
  }
}

void ApplyPlacement(Transform& t, const Json& tj, const ObjectReferences& refs) {
  auto read = [&](const char* key, auto& value) {
    if (!tj.contains(key)) return;
    try {
      fields::Read(tj[key], value, refs);
    } catch (const std::exception& e) {
      Logger::Error(std::string("Template: transform ") + key + " of '" + PathOf(*t.gameObject()) + "': " + e.what());
    }
  };
  Vector3 p = t.localPosition(), s = t.localScale();
  Quaternion r = t.localRotation();
  read("position", p);
  read("rotation", r);
  read("scale", s);
  t.SetLocalPosition(p);
  t.SetLocalRotation(r);
  t.SetLocalScale(s);
}

// Creates one object with its components, then its children under it; fields wait until the whole
// tree exists. Needs a validated or captured tree, since the name and component types are read
// unchecked.
GameObject* BuildObject(const Json& j, Transform* parent, std::vector<Built>& built) {
  GameObject* go = GameObject::Create(j["name"].get<std::string>(), parent);
  if (j.contains("tag")) go->SetTag(j["tag"].get<std::string>());
  if (j.contains("layer")) go->SetLayer(j["layer"].get<int>());
  if (j.contains("active")) go->SetActive(j["active"].get<bool>());
  const Json* tj = j.contains("transform") ? &j["transform"] : nullptr;
  if (tj && tj->contains("type") && (*tj)["type"].is_string() && (*tj)["type"].get<std::string>() != kTransform) {
    std::string type = (*tj)["type"].get<std::string>();
    const ComponentType* ct = ComponentRegistry::Find(type);
    if (ct && ct->create) {
      // A throwaway instance shows whether the type derives from Transform before it is added to
      // the object.
      std::unique_ptr<Component> c = ct->create();
      if (dynamic_cast<Transform*>(c.get()))
        go->AddComponent(type);
      else
        Logger::Error("Template: '" + type + "' is not a transform type");
    } else {
      Logger::Error("Template: unknown transform type '" + type + "'");
    }
  }
  // Read after any AddComponent above, so slot 0 is the transform the object ends up with.
  Built b{go, {go->transform()}, &j};
  if (j.contains("components")) {
    for (const Json& cj : j["components"]) {
      Component* c = nullptr;
      if (cj["type"].is_string()) {
        std::string type = cj["type"].get<std::string>();
        c = go->AddComponent(type);  // logs unknown types
        if (auto* beh = dynamic_cast<Behaviour*>(c); beh && cj.contains("enabled") && cj["enabled"].is_boolean())
          beh->SetEnabled(cj["enabled"].get<bool>());
      }
      // Null is pushed too, so JSON component k is found at index k + 1 and later references keep
      // their positions.
      b.components.push_back(c);
    }
  }
  // Pushed before the children are built, which gives the parents-first order of
  // TreeWriter::Index. b is moved from here on.
  built.push_back(std::move(b));
  if (j.contains("children"))
    for (const Json& child : j["children"]) BuildObject(child, go->transform(), built);
  return go;
}

}  // namespace

Template::Template(std::unique_ptr<Impl> impl, std::string name) : Object(std::move(name)), impl_(std::move(impl)) {}
Template::~Template() = default;

std::unique_ptr<Template> Template::Parse(std::string_view text, std::string name) {
  auto impl = std::make_unique<Impl>();
  try {
    impl->tree = ParseJsonBounded<Json>(text);
  } catch (const Json::exception& e) {  // parse_error, and out_of_range for 1e400
    throw TemplateError(std::string("template is not valid JSON: ") + e.what());
  }
  TreePath path;
  Validate(impl->tree, path);
  if (name.empty()) name = impl->tree["name"].get<std::string>();
  return std::unique_ptr<Template>(new Template(std::move(impl), std::move(name)));
}

std::unique_ptr<Template> Template::FromObject(const GameObject& root) {
  auto impl = std::make_unique<Impl>();
  TreeWriter writer(*impl);
  // Must come before writing: an object without a number would be stored as external, even one
  // inside the tree.
  writer.Index(root);
  impl->tree = WriteObject(root, writer);
  return std::unique_ptr<Template>(new Template(std::move(impl), root.name()));
}

// The text carries outside references just as instance IDs; the pointers behind them stay in this
// template.
std::string Template::ToJson() const { return impl_->tree.dump(); }

const std::string& Template::rootName() const { return impl_->tree["name"].get_ref<const std::string&>(); }

namespace {

// With world set, a null position, rotation or scale means that the value loaded from the template
// is itself taken as the world value.
GameObject* Build(const Template::Impl& impl, Transform* parent, bool world, const Vector3* world_pos,
                  const Quaternion* world_rot, const Vector3* world_scale) {
  detail::EngineState* state = detail::EngineState::ForEntry("Instantiate");
  if (!state) return nullptr;
  detail::EngineState& s = *state;
  std::vector<Built> built;
  s.BeginConstruction();
  GameObject* root = nullptr;
  try {
    root = BuildObject(impl.tree, parent, built);
    root->SetName(root->name() + "(Clone)");
    TreeReader refs(built, impl);
    for (const Built& b : built) {
      const Json& j = *b.json;
      if (j.contains("transform")) {
        ApplyPlacement(*b.object->transform(), j["transform"], refs);
        ReadFields(*b.object->transform(), j["transform"].contains("fields") ? &j["transform"]["fields"] : nullptr,
                   refs);
      }
      if (!j.contains("components")) continue;
      const Json& comps = j["components"];
      for (std::size_t k = 0; k < comps.size(); ++k) {
        Component* c = b.components[k + 1];
        if (c && comps[k].contains("fields")) ReadFields(*c, &comps[k]["fields"], refs);
      }
    }
    if (world) {
      Transform& t = *root->transform();
      Vector3 p = world_pos ? *world_pos : t.localPosition();
      Quaternion r = world_rot ? *world_rot : t.localRotation();
      Vector3 sc = world_scale ? *world_scale : t.localScale();
      t.SetPosition(p);
      t.SetRotation(r);
      if (parent) {
        Vector3 ps = parent->lossyScale();
        // Turns a world scale into a local one: 2 under a parent scaled 4 becomes 0.5. A zero
        // parent scale leaves the value undivided to avoid dividing by zero.
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        t.SetLocalScale(Vector3(div(sc.x, ps.x), div(sc.y, ps.y), div(sc.z, ps.z)));
      }
    }
  } catch (...) {
    // BeginConstruction needs its matching EndConstruction, so a throw out of the build closes it
    // before passing on.
    s.EndConstruction();
    throw;
  }
  s.EndConstruction();
  return root;
}

}  // namespace

GameObject* Template::Instantiate(Transform* parent, bool world_position_stays) const {
  return Build(*impl_, parent, world_position_stays, nullptr, nullptr, nullptr);
}

// The original is captured whole before anything is built, so parent may lie inside the original
// without the copy including itself. World values come from the original, not from the captured
// tree, because the tree holds only local ones.
GameObject* Instantiate(const GameObject& original, Transform* parent, bool instantiate_in_world_space) {
  auto captured = Template::FromObject(original);
  if (!instantiate_in_world_space) return Build(*captured->impl_, parent, false, nullptr, nullptr, nullptr);
  const Transform& t = *original.transform();
  Vector3 p = t.position(), sc = t.lossyScale();
  Quaternion r = t.rotation();
  return Build(*captured->impl_, parent, true, &p, &r, &sc);
}

}  // namespace vexora
