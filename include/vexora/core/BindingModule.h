#pragma once
// The declaration of one script binding module (see BindingRegistry): its
// classes and their members, as the script host installs them.
//
// Members and how the scripts reach them (a Lua host; the object first):
//   Function  Class.name(...)               Property  Class.name, Class.name = v
//   Method    object:name(...)              Field     object.name, object.name = v
// A property or field without a setter is read-only.

#include <cstdint>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "vexora/core/BindingRegistry.h"
#include "vexora/core/ScriptCall.h"

namespace vexora {

template <class T>
class BindingClass;

enum class BindingKind : std::uint8_t { Function, Property, Method, Field };

struct BoundMember {
  std::string name;
  BindingKind kind = BindingKind::Function;
  ScriptBinding call = nullptr;  // the function, method or getter
  ScriptBinding set = nullptr;   // a property's or field's setter, if any
};

struct BoundClass {
  std::string name;
  std::vector<BoundMember> members;
};

class BindingModule {
 public:
  // The class `name` (one class may be declared in parts, by several
  // modules). With a native type T, handles of T pushed by the typed
  // members get this class's members.
  template <class T = void>
  BindingClass<T> Class(std::string_view name);

  const std::vector<BoundClass>& classes() const { return classes_; }
  void Add(std::size_t klass, BoundMember member) { classes_[klass].members.push_back(std::move(member)); }

 private:
  std::size_t ClassIndex(std::string_view name);
  std::vector<BoundClass> classes_;
};

}  // namespace vexora

#include "vexora/core/BindingClass.h"
