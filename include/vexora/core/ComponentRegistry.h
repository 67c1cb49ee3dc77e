#pragma once
// Component types by name, each with a small field table. The same table
// fills components from scenes and templates and copies them when a live
// object is cloned. Registration is explicit (a module's Register...()
// function, or the script host for script-defined types): static
// initialisers in static libraries would be dropped by the linker.
//
// Declaring a type with fields (in a .cpp; see ComponentFields.h):
//   ComponentRegistry::Register<Spinner>("Spinner")
//       .Field("speed", &Spinner::speed)
//       .Field("target", &Spinner::target);   // a Ref<Transform>

#include <cstddef>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace vexora {

class Component;
class Object;

// Maps objects to their JSON form and back while a tree is written or
// read: objects inside the tree by position, objects outside it (kept only
// when cloning a live object) by identity.
class ObjectReferences {
 public:
  virtual ~ObjectReferences() = default;
  virtual nlohmann::ordered_json Write(const Object* object) const = 0;
  virtual Object* Read(const nlohmann::ordered_json& value) const = 0;
};

struct ComponentField {
  std::string name;
  std::function<void(const Component&, nlohmann::ordered_json& out, const ObjectReferences&)> write;
  // Throws on a value of the wrong shape; the caller reports it.
  std::function<void(Component&, const nlohmann::ordered_json& in, const ObjectReferences&)> read;
};

// A method that GameObject::SendMessage may call by name, with one text
// argument. Only methods declared this way can be reached by a message.
struct ComponentMessage {
  std::string name;
  std::function<void(Component&, const std::string& argument)> call;
};

// An editor heading ("Item settings") shown above the field at index
// `before` of the type's fields. Grouping only: reading and writing fields
// ignore it.
struct ComponentHeader {
  std::size_t before = 0;
  std::string text;
};

struct ComponentType {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  std::vector<ComponentField> fields;
  std::vector<ComponentMessage> messages;
  std::vector<ComponentHeader> headers;
  // For types whose instances carry their own type (script components):
  // maps an instance to its registered name; empty means `name`.
  std::function<std::string(const Component&)> instance_name;
};

template <class T>
class ComponentTypeBuilder;

class ComponentRegistry {
 public:
  // Registers (or replaces) a type. The returned entry stays valid until
  // the type is unregistered.
  static ComponentType& Register(ComponentType type);
  template <class T>
  static ComponentTypeBuilder<T> Register(std::string name);  // in ComponentFields.h
  static bool Unregister(std::string_view name);

  static const ComponentType* Find(std::string_view name);
  static const ComponentType* Find(std::type_index type);
  // The registered name of a component's type, or empty when unregistered.
  static std::string NameOf(const Component& component);
  static std::unique_ptr<Component> Create(std::string_view name);
};

}  // namespace vexora
