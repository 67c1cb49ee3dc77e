#pragma once
// A script function kept by native code to be called later: the handlers
// that scripts register with native classes (message handlers, button
// clicks). Copies share the function. It does not keep the scripts' state
// alive: once its host and every script component are gone, Call does
// nothing and returns false.
//
// Main thread only: call it where the engine ticks (network handlers are
// dispatched there by their Updater).

#include <functional>
#include <memory>
#include <string>
#include <string_view>

struct lua_State;

namespace vexora {

class ScriptCallback {
 public:
  ScriptCallback() = default;

  // The function at `idx`; empty for nil; a script error for anything else.
  // `where` names it in error lines ("TcpNet handler 1001").
  static ScriptCallback From(lua_State* L, int idx, std::string where);

  explicit operator bool() const { return impl_ != nullptr; }

  // Calls it, protected. `push_arguments` pushes the arguments and returns
  // their count. False when empty, when its state is gone, or when it
  // failed; a failure is logged at error level with the script's traceback.
  bool Call(const std::function<int(lua_State*)>& push_arguments = {}) const;
  // The same with one result kept: `read_result` sees it at the top of the
  // stack (-1) after a successful call, before the stack is restored.
  bool Call(const std::function<int(lua_State*)>& push_arguments,
            const std::function<void(lua_State*)>& read_result) const;

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace vexora
