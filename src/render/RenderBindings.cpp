/*
 * Exposes screen, camera and sprite renderer members to scripts as the module "render". Properties
 * and fields bind straight to getters and setters, while the camera's point conversions go through
 * small adapters. These check the camera argument, build a vector from plain numbers and push the
 * result back as plain numbers.
 */
#include "vexora/render/RenderBindings.h"

#include "vexora/core/BindingModule.h"
#include "vexora/render/Camera.h"
#include "vexora/render/Screen.h"
#include "vexora/render/SpriteRenderer.h"

namespace vexora {

namespace {

// Argument 1 is the camera, so coordinates start at 2. A nil z counts as 0, so two numbers are
// enough for a screen point.
Vector3 PointArgument(ScriptCall& c) {
  return {static_cast<float>(c.Number(2)), static_cast<float>(c.Number(3)),
          c.IsNil(4) ? 0.0f : static_cast<float>(c.Number(4))};
}

void PushPoint(ScriptCall& c, const Vector3& p) {
  c.PushNumber(p.x);
  c.PushNumber(p.y);
  c.PushNumber(p.z);
}

// The member function is a template argument, so each instantiation is a plain function that needs
// only the ScriptCall. Passing a camera, 1 and 2 converts the point (1, 2, 0) and returns three
// numbers.
template <Vector3 (Camera::*F)(const Vector3&) const>
void Convert(ScriptCall& c) {
  Camera* camera = c.CheckObject<Camera>(1, "Camera");
  PushPoint(c, (camera->*F)(PointArgument(c)));
}

// Apart from Convert because it yields a Ray: scripts receive six numbers, the origin's x, y, z
// and then the direction's.
void ScreenPointToRay(ScriptCall& c) {
  Camera* camera = c.CheckObject<Camera>(1, "Camera");
  const Ray ray = camera->ScreenPointToRay(PointArgument(c));
  PushPoint(c, ray.origin);
  PushPoint(c, ray.direction);
}

// These wrappers give Property free functions to take as template arguments, one signature for
// each value.
int ScreenWidth() { return Screen::width(); }
int ScreenHeight() { return Screen::height(); }
float ScreenDpi() { return Screen::dpi(); }
Camera* MainCamera() { return Camera::main(); }
int CameraCount() { return Camera::allCamerasCount(); }

}  // namespace

void RegisterRenderBindings() {
  BindingRegistry::Register("render", 1, [](BindingModule& m) {
    m.Class("Screen")
        .Property<&ScreenWidth>("width")
        .Property<&ScreenHeight>("height")
        .Property<&ScreenDpi>("dpi");
    // The aspect field is bound with a getter alone, unlike the other fields of this class. The
    // conversion methods share Convert and differ only in the member function they name.
    m.Class<Camera>("Camera")
        .Property<&MainCamera>("main")
        .Property<&CameraCount>("allCamerasCount")
        .Field<&Camera::orthographic, &Camera::SetOrthographic>("orthographic")
        .Field<&Camera::orthographicSize, &Camera::SetOrthographicSize>("orthographicSize")
        .Field<&Camera::fieldOfView, &Camera::SetFieldOfView>("fieldOfView")
        .Field<&Camera::nearClipPlane, &Camera::SetNearClipPlane>("nearClipPlane")
        .Field<&Camera::farClipPlane, &Camera::SetFarClipPlane>("farClipPlane")
        .Field<&Camera::depth, &Camera::SetDepth>("depth")
        .Field<&Camera::cullingMask, &Camera::SetCullingMask>("cullingMask")
        .Field<&Camera::aspect>("aspect")
        .Method("WorldToScreenPoint", &Convert<&Camera::WorldToScreenPoint>)
        .Method("ScreenToWorldPoint", &Convert<&Camera::ScreenToWorldPoint>)
        .Method("WorldToViewportPoint", &Convert<&Camera::WorldToViewportPoint>)
        .Method("ViewportToWorldPoint", &Convert<&Camera::ViewportToWorldPoint>)
        .Method("ScreenPointToRay", &ScreenPointToRay);
    // isVisible has a getter only. SetSprite takes what SetSpritePath takes, so scripts name a
    // sprite by its path and not by an object.
    m.Class<SpriteRenderer>("SpriteRenderer")
        .Field<&SpriteRenderer::isVisible>("isVisible")
        .Field<&SpriteRenderer::sortingOrder, &SpriteRenderer::SetSortingOrder>("sortingOrder")
        .Field<&SpriteRenderer::sortingLayerName, &SpriteRenderer::SetSortingLayerName>("sortingLayerName")
        .Field<&SpriteRenderer::flipX, &SpriteRenderer::SetFlipX>("flipX")
        .Field<&SpriteRenderer::flipY, &SpriteRenderer::SetFlipY>("flipY")
        .Method<&SpriteRenderer::SetSpritePath>("SetSprite");
  });
}

}  // namespace vexora
