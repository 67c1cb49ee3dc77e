#include "script/detail/LuaRoutine.h"

#include <utility>

#include "script/detail/LuaRuntime.h"

namespace vexora::detail {
namespace {

// A registry anchor released with its holder.
class Anchor {
 public:
  Anchor(std::shared_ptr<LuaRuntime> runtime, int ref) : runtime_(std::move(runtime)), ref_(ref) {}
  ~Anchor() {
    if (ref_ != LUA_NOREF) luaL_unref(runtime_->state(), LUA_REGISTRYINDEX, ref_);
  }
  Anchor(const Anchor&) = delete;
  Anchor& operator=(const Anchor&) = delete;
  int ref() const { return ref_; }
  LuaRuntime& runtime() const { return *runtime_; }

 private:
  std::shared_ptr<LuaRuntime> runtime_;
  int ref_;
};

// The predicate of a WaitUntil/WaitWhile; a failing one ends the routine.
struct Predicate {
  Predicate(std::shared_ptr<LuaRuntime> runtime, int ref, std::string where)
      : function(std::move(runtime), ref), where(std::move(where)) {}
  bool Test() {
    lua_State* L = function.runtime().state();
    StackGuard guard(L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, function.ref());
    if (!function.runtime().Call(0, 1, where)) {
      failed = true;
      return true;
    }
    return lua_toboolean(L, -1) != 0;
  }
  Anchor function;
  std::string where;
  bool failed = false;
};

// A WaitWhile is a WaitUntil of the negation; a failed predicate ends the
// wait either way.
WaitUntil WaitFor(std::shared_ptr<Predicate> predicate, bool until) {
  return WaitUntil{[predicate, until] {
    const bool holds = predicate->Test();
    return predicate->failed || holds == until;
  }};
}

}  // namespace

// Kept free of temporaries and of locals inside branches: the coroutine
// frame holds every value at function scope.
Routine DriveLuaThread(std::shared_ptr<LuaRuntime> runtime, int thread, int nargs, std::string where) {
  Anchor anchor(runtime, thread);
  std::shared_ptr<Predicate> predicate;
  WaitForSeconds seconds{0};
  WaitForSecondsRealtime realtime{0};
  WaitUntil condition;
  for (;;) {
    const LuaRuntime::Step step = runtime->Resume(thread, nargs, where);
    nargs = 0;
    switch (step.kind) {
      case LuaRuntime::Step::Done:
        co_return;
      case LuaRuntime::Step::Seconds:
        seconds.seconds = static_cast<float>(step.seconds);
        co_await seconds;
        break;
      case LuaRuntime::Step::Realtime:
        realtime.seconds = static_cast<float>(step.seconds);
        co_await realtime;
        break;
      case LuaRuntime::Step::Until:
      case LuaRuntime::Step::While:
        predicate = std::make_shared<Predicate>(runtime, step.predicate, where + " (wait)");
        condition = WaitFor(predicate, step.kind == LuaRuntime::Step::Until);
        co_await std::move(condition);
        if (predicate->failed) co_return;
        predicate.reset();
        break;
      case LuaRuntime::Step::Frame:
        co_await NextFrame{};
        break;
    }
  }
}

}  // namespace vexora::detail
