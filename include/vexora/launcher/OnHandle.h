#pragma once
// The handler of a loading queue item: given the item's value and a result
// callback, it returns the routine that does the work for that value. The
// routine reports its result by calling the callback before it ends; the
// last call counts, and without a call the result is a default TR. Calls
// made after the routine ended change nothing.
//
// The value is passed by value, so a handler written as a coroutine owns its
// copy for as long as it runs.

#include <functional>

#include "vexora/core/Routine.h"

namespace vexora {

template <class TA, class TR>
using OnHandle = std::function<Routine(TA value, std::function<void(TR)> result)>;

}  // namespace vexora
