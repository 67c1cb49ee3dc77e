#pragma once
// The frame's render pass, run after LateUpdate: every enabled renderer is
// culled against every enabled camera, OnBecameVisible / OnBecameInvisible
// go to the objects whose visibility to any camera changed, then the
// attached FrameRenderer (if any) draws the frame. Without an attached
// target the pass culls for the Screen's size.

namespace vexora {

class RenderPass {
 public:
  static void Run();
};

}  // namespace vexora
