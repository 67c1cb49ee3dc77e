/*
 * Lets C++ keep a Lua function and call it later. From stores the function in the registry, and
 * both Call overloads fetch it back and run it through the runtime.
 */
#include "vexora/script/ScriptCallback.h"

#include <utility>

#include "script/detail/LuaRuntime.h"
#include "vexora/core/Logger.h"

namespace vexora {

struct ScriptCallback::Impl {
  // Weak, so a stored callback does not keep the runtime alive; once it is gone, Call returns
  // false and the destructor has nothing to release.
  std::weak_ptr<detail::LuaRuntime> runtime;
  int function = LUA_NOREF;
  std::string where;

  ~Impl() {
    if (auto r = runtime.lock()) luaL_unref(r->state(), LUA_REGISTRYINDEX, function);
  }
};

ScriptCallback ScriptCallback::From(lua_State* L, int idx, std::string where) {
  ScriptCallback callback;
  // A missing or nil argument gives an empty callback, while another non-function raises a Lua
  // error.
  if (lua_isnoneornil(L, idx)) return callback;
  luaL_checktype(L, idx, LUA_TFUNCTION);
  auto impl = std::make_shared<Impl>();
  impl->runtime = detail::LuaRuntime::From(L).weak_from_this();
  lua_pushvalue(L, idx);
  impl->function = luaL_ref(L, LUA_REGISTRYINDEX);
  impl->where = std::move(where);
  callback.impl_ = std::move(impl);
  return callback;
}

bool ScriptCallback::Call(const std::function<int(lua_State*)>& push_arguments) const {
  return Call(push_arguments, {});
}

bool ScriptCallback::Call(const std::function<int(lua_State*)>& push_arguments,
                          const std::function<void(lua_State*)>& read_result) const {
  if (!impl_) return false;
  auto runtime = impl_->runtime.lock();
  if (!runtime) return false;
  lua_State* L = runtime->state();
  detail::StackGuard guard(L);
  lua_rawgeti(L, LUA_REGISTRYINDEX, impl_->function);
  const int nargs = push_arguments ? push_arguments(L) : 0;
  // Asks for a result only when there is a reader.
  if (!runtime->Call(nargs, read_result ? 1 : 0, impl_->where)) return false;
  if (read_result) read_result(L);
  return true;
}

}  // namespace vexora
