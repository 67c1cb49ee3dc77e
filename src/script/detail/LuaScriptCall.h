#pragma once
// ScriptCall over a Lua stack: the arguments of a call into a binding
// declared through BindingModule, and the values it pushes. Checked readers
// raise the same errors as the luaL_check functions.

#include "vexora/core/ScriptCall.h"
#include "vexora/script/ScriptModuleBuilder.h"

struct lua_State;

namespace vexora::detail {

class LuaScriptCall final : public ScriptCall {
 public:
  explicit LuaScriptCall(lua_State* L) : L_(L) {}

  int argumentCount() const override;
  bool IsNil(int index) const override;
  std::int32_t Int32(int index) override;
  std::int64_t Integer(int index) override;
  double Number(int index) override;
  bool Boolean(int index) override;
  std::string_view Text(int index) override;
  std::span<const std::uint8_t> Bytes(int index) override;
  Object* ObjectAt(int index) override;
  std::shared_ptr<void> SharedAt(int index, std::type_index type) override;
  ScriptFunctionRef Function(int index, std::string where) override;
  ScriptType TypeOf(int index) const override;
  ScriptDatum Datum(int index) override;
  [[noreturn]] void Fail(int index, const char* expected) override;
  [[noreturn]] void ArgumentError(int index, const char* message) override;

  void PushNil() override;
  void PushInteger(std::int64_t value) override;
  void PushNumber(double value) override;
  void PushBoolean(bool value) override;
  void PushText(std::string_view text) override;
  void PushBytes(std::span<const std::uint8_t> bytes) override;
  void PushObject(Object* object, std::string_view className) override;
  void PushShared(std::shared_ptr<void> value, std::type_index type, std::string_view className) override;
  void PushDatum(const ScriptDatum& value) override;

  int pushed() const { return pushed_; }

 private:
  lua_State* L_;
  int pushed_ = 0;
};

// Pushes `binding` as a Lua function; a std::exception it throws becomes a
// script error with its message.
void PushBinding(lua_State* L, ScriptBinding binding);

}  // namespace vexora::detail
