#pragma once
// A Lua coroutine driven as an engine Routine: resumed at once up to its
// first yield, then whenever what it yielded is over (see LuaScriptHost.h
// for what a script may yield). It ends when the coroutine returns or fails
// (logged), or when the routine is stopped.

#include <memory>
#include <string>

#include "vexora/core/Routine.h"

namespace vexora::detail {

class LuaRuntime;

// `thread` is the coroutine's registry anchor, released when the routine
// ends; `nargs` values wait on its stack for the first resume.
Routine DriveLuaThread(std::shared_ptr<LuaRuntime> runtime, int thread, int nargs, std::string where);

}  // namespace vexora::detail
