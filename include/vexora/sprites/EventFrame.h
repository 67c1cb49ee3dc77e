#pragma once
// A frame callback of SrcAnimator: the callback and whether the record goes
// away once it has fired.

#include <functional>

namespace vexora {

class EventFrame {
 public:
  std::function<void()> a;
  bool invokeDel = true;

  static EventFrame Get(std::function<void()> a, bool del = true);
  // Calls `a` and returns invokeDel. A record without a callback logs the
  // error "empty" and returns true, so that it is removed.
  bool Invoke() const;
};

}  // namespace vexora
