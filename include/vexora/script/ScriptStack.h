#pragma once
// Helpers for binding functions: engine objects, shared native objects,
// bytes and checked integers on the Lua stack. Binding files include
// <lua.hpp> themselves for everything else.
//
// Engine objects are pushed as handles that hold a Ref: a handle of a
// destroyed object reads as absent (ToObject gives nullptr), and there is
// one handle per object per state, so == compares identity. A script
// component is pushed as its own table.

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <typeindex>

struct lua_State;

namespace vexora {

class Object;

class ScriptStack {
 public:
  // nil for nullptr; a script component of this state as its table;
  // otherwise a handle with the members of class `className` (empty: by
  // type, "GameObject", "Transform" or "Component").
  static void PushObject(lua_State* L, Object* object, std::string_view className = {});
  // The engine object at `idx` (a handle or a script component's table);
  // nullptr for anything else and for a destroyed object.
  static Object* ToObject(lua_State* L, int idx);
  // As ToObject, of type T; otherwise a script error ("<expected>
  // expected", or that the object was destroyed).
  template <class T>
  static T* CheckObject(lua_State* L, int idx, const char* expected) {
    if (T* t = dynamic_cast<T*>(ToObject(L, idx))) return t;
    CheckFailed(L, idx, expected);
  }

  // A native object kept alive by its handle; `className` gives it members.
  static void PushShared(lua_State* L, std::shared_ptr<void> value, std::type_index type,
                         std::string_view className);
  template <class T>
  static void PushShared(lua_State* L, std::shared_ptr<T> value, std::string_view className) {
    PushShared(L, std::shared_ptr<void>(std::move(value)), typeid(T), className);
  }
  // The object a PushShared handle at `idx` holds, when it is a T.
  template <class T>
  static std::shared_ptr<T> ToShared(lua_State* L, int idx) {
    return std::static_pointer_cast<T>(SharedAt(L, idx, typeid(T)));
  }

  // Bytes travel as Lua strings (which may hold any byte).
  static void PushBytes(lua_State* L, std::span<const std::uint8_t> bytes);
  // The bytes of the string at `idx` (a script error for another type);
  // valid while the value stays on the stack.
  static std::span<const std::uint8_t> CheckBytes(lua_State* L, int idx);
  // An integer in the 32-bit range (a script error otherwise).
  static std::int32_t CheckInt32(lua_State* L, int idx);

  [[noreturn]] static void CheckFailed(lua_State* L, int idx, const char* expected);

  // The object a PushShared handle at `idx` holds when it is a `type`.
  static std::shared_ptr<void> SharedAt(lua_State* L, int idx, std::type_index type);
};

}  // namespace vexora
