#pragma once
// Calls onVisable when its object's renderer becomes visible to a camera
// and onInvisable when it no longer is (the render pass's culling decides).

#include <functional>

#include "vexora/core/Behaviour.h"

namespace vexora {

class ListenVisable : public Behaviour {
 public:
  std::function<void()> onVisable;
  std::function<void()> onInvisable;

  void OnBecameVisible() override;
  void OnBecameInvisible() override;
};

}  // namespace vexora
