#pragma once
// One started routine: the root coroutine, the innermost routine it is
// currently waiting in (the leaf), and the component it belongs to.

#include <cstdint>

#include "vexora/core/Routine.h"

namespace vexora {
class Behaviour;
}

namespace vexora::detail {

struct RoutineTask {
  std::uint64_t id = 0;
  Behaviour* owner = nullptr;
  Routine root;
  Routine::Handle leaf;
  bool running = false;   // its code is on the stack right now
  bool finished = false;  // the root ran to its end
  bool stop_requested = false;
  bool dead = false;      // to be removed at the next safe point

  void Bind() {
    leaf = root.handle_;
    leaf.promise().task = this;
  }
  Routine::Handle rootHandle() const { return root.handle_; }
};

}  // namespace vexora::detail
