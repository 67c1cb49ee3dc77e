/*
 * Runs a render pass: an attached FrameRenderer draws the frame, and without one RenderWorld still
 * gets its CullAndNotify with the screen size.
 */
#include "vexora/render/RenderPass.h"

#include "render/detail/RenderWorld.h"
#include "vexora/render/FrameRenderer.h"
#include "vexora/render/Screen.h"

namespace vexora {

void RenderPass::Run() {
  if (FrameRenderer* frame = FrameRenderer::attached()) {
    frame->Render();
    return;
  }
  detail::RenderWorld::Instance().CullAndNotify(Screen::width(), Screen::height());
}

}  // namespace vexora
