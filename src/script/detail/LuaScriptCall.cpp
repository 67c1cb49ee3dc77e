#include "script/detail/LuaScriptCall.h"

#include <cstring>
#include <exception>
#include <string>

#include "script/detail/LuaSupport.h"
#include "vexora/script/ScriptCallback.h"
#include "vexora/script/ScriptStack.h"

namespace vexora::detail {
namespace {

// A script function kept by a module's bindings.
class LuaFunction final : public ScriptFunctionRef::Target {
 public:
  explicit LuaFunction(ScriptCallback callback) : callback_(std::move(callback)) {}
  bool Call(const std::function<void(ScriptCall&)>& push) const override {
    return callback_.Call([&push](lua_State* S) {
      if (!push) return 0;
      LuaScriptCall arguments(S);
      push(arguments);
      return arguments.pushed();
    });
  }

 private:
  ScriptCallback callback_;
};

int CallBinding(lua_State* L) {
  ScriptBinding binding = nullptr;
  std::memcpy(&binding, lua_touserdata(L, lua_upvalueindex(1)), sizeof binding);
  std::string error;
  try {
    LuaScriptCall call(L);
    binding(call);
    return call.pushed();
  } catch (const std::exception& e) {
    error = e.what();
  }
  // Raised outside the handler: Lua errors are C++ exceptions in this build.
  luaL_where(L, 1);
  lua_pushlstring(L, error.data(), error.size());
  lua_concat(L, 2);
  return lua_error(L);
}

}  // namespace

void PushBinding(lua_State* L, ScriptBinding binding) {
  void* slot = lua_newuserdatauv(L, sizeof binding, 0);
  std::memcpy(slot, &binding, sizeof binding);
  lua_pushcclosure(L, &CallBinding, 1);
}

int LuaScriptCall::argumentCount() const { return lua_gettop(L_) - pushed_; }
bool LuaScriptCall::IsNil(int index) const { return lua_isnoneornil(L_, index); }
std::int32_t LuaScriptCall::Int32(int index) { return ScriptStack::CheckInt32(L_, index); }
std::int64_t LuaScriptCall::Integer(int index) { return luaL_checkinteger(L_, index); }
double LuaScriptCall::Number(int index) { return luaL_checknumber(L_, index); }
bool LuaScriptCall::Boolean(int index) { return lua_toboolean(L_, index) != 0; }

std::string_view LuaScriptCall::Text(int index) {
  std::size_t size = 0;
  const char* text = luaL_checklstring(L_, index, &size);
  return {text, size};
}

std::span<const std::uint8_t> LuaScriptCall::Bytes(int index) { return ScriptStack::CheckBytes(L_, index); }
Object* LuaScriptCall::ObjectAt(int index) { return ScriptStack::ToObject(L_, index); }
std::shared_ptr<void> LuaScriptCall::SharedAt(int index, std::type_index type) {
  return ScriptStack::SharedAt(L_, index, type);
}

ScriptFunctionRef LuaScriptCall::Function(int index, std::string where) {
  ScriptCallback callback = ScriptCallback::From(L_, index, std::move(where));
  if (!callback) return {};
  return ScriptFunctionRef(std::make_shared<LuaFunction>(std::move(callback)));
}

void LuaScriptCall::Fail(int index, const char* expected) { ScriptStack::CheckFailed(L_, index, expected); }

void LuaScriptCall::PushNil() {
  lua_pushnil(L_);
  ++pushed_;
}
void LuaScriptCall::PushInteger(std::int64_t value) {
  lua_pushinteger(L_, value);
  ++pushed_;
}
void LuaScriptCall::PushNumber(double value) {
  lua_pushnumber(L_, value);
  ++pushed_;
}
void LuaScriptCall::PushBoolean(bool value) {
  lua_pushboolean(L_, value);
  ++pushed_;
}
void LuaScriptCall::PushText(std::string_view text) {
  lua_pushlstring(L_, text.data(), text.size());
  ++pushed_;
}
void LuaScriptCall::PushBytes(std::span<const std::uint8_t> bytes) {
  ScriptStack::PushBytes(L_, bytes);
  ++pushed_;
}
void LuaScriptCall::PushObject(Object* object, std::string_view className) {
  ScriptStack::PushObject(L_, object, className);
  ++pushed_;
}
void LuaScriptCall::PushShared(std::shared_ptr<void> value, std::type_index type, std::string_view className) {
  ScriptStack::PushShared(L_, std::move(value), type, className);
  ++pushed_;
}

}  // namespace vexora::detail
