/*
 * Exposes the camera components to scripts as the module "cameras". Plain getters and setters are
 * wrapped by templates, while functions that take or return vectors, accept nil or store callbacks
 * work on the ScriptCall directly. In those, a call on a component has the object as argument 1
 * and its values from 2 on; a class-wide call has its values from 1 on.
 */
#include "vexora/cameras/CamerasBindings.h"

#include "vexora/cameras/AlwayLookMainCamera.h"
#include "vexora/cameras/AlwaySamePosition.h"
#include "vexora/cameras/LookAt.h"
#include "vexora/cameras/LookAt3D.h"
#include "vexora/cameras/RootMark.h"
#include "vexora/core/BindingModule.h"
#include "vexora/core/ScriptArguments.h"

namespace vexora {

namespace {

// Only nil selects the fallback; other values go through Number.
float NumberOr(ScriptCall& c, int index, float fallback) {
  return c.IsNil(index) ? fallback : static_cast<float>(c.Number(index));
}
// Reads up to three arguments in a row, with z optional: (3, 4) gives (3, 4, 0).
Vector3 VectorAt(ScriptCall& c, int first) {
  return {static_cast<float>(c.Number(first)), static_cast<float>(c.Number(first + 1)), NumberOr(c, first + 2, 0)};
}
// Scripts receive a vector as three separate results, in the order x, y, z.
void PushVector(ScriptCall& c, const Vector3& v) {
  c.PushNumber(v.x);
  c.PushNumber(v.y);
  c.PushNumber(v.z);
}

using Args = ScriptArguments;

// --- LookAt
Transform* LookAtTarget(LookAt* a) { return a->target(); }
// Shared by the target setters, so a script can pass nil to clear a target.
Transform* TransformOrNil(ScriptCall& c, int index) {
  return Args::ObjectOrNilAt<Transform>(c, index, "Transform");
}
void LookAtSetTarget(ScriptCall& c) {
  c.CheckObject<LookAt>(1, "LookAt")->SetTarget(TransformOrNil(c, 2));
}
// The size limits belong to the class, not to one LookAt, so there is no object argument and the
// vector starts at 1.
void SetMinSize(ScriptCall& c) { LookAt::SetMinSize(VectorAt(c, 1)); }
void SetMaxSize(ScriptCall& c) { LookAt::SetMaxSize(VectorAt(c, 1)); }
void GetMinSize(ScriptCall& c) { PushVector(c, LookAt::minSize()); }
void GetMaxSize(ScriptCall& c) { PushVector(c, LookAt::maxSize()); }
void GetCameraSize(ScriptCall& c) { PushVector(c, LookAt::cameraSize()); }
void Flash() { LookAt::Flash(); }
// Takes a position and returns the corrected one as results, leaving the script to apply it.
void CameraPositionFix(ScriptCall& c) { PushVector(c, LookAt::CameraPositionFix(VectorAt(c, 1))); }

// --- LookAt3D
void LookAt3DSetTarget(ScriptCall& c) {
  c.CheckObject<LookAt3D>(1, "LookAt3D")->SetTarget(TransformOrNil(c, 2));
}
std::int32_t Tp() { return static_cast<std::int32_t>(LookAt3D::tp()); }
// The view type crosses as a plain integer. Scripts get the values to pass here from the
// ThirdPartView and VideoView properties.
void SetTp(std::int32_t type) { LookAt3D::SetTp(static_cast<LookAt3D::LookType>(type)); }
float Smooth() { return LookAt3D::smooth(); }
bool OpenFade() { return LookAt3D::openFade; }
void SetOpenFade(bool on) { LookAt3D::openFade = on; }
std::int32_t ThirdPartView() { return static_cast<std::int32_t>(LookAt3D::LookType::ThirdPartView); }
std::int32_t VideoView() { return static_cast<std::int32_t>(LookAt3D::LookType::VideoView); }
float YaxisMul(LookAt3D* l) { return l->Yaxis_mul; }
void SetYaxisMul(LookAt3D* l, float v) { l->Yaxis_mul = v; }
// The zone is two numbers, so it is bound as a pair of methods instead of a field: the getter
// returns x and y, and the setter takes them as arguments 2 and 3.
void GetDeadZone(ScriptCall& c) {
  const Vector2 v = c.CheckObject<LookAt3D>(1, "LookAt3D")->deadZoneSizePercent;
  c.PushNumber(v.x);
  c.PushNumber(v.y);
}
void SetDeadZone(ScriptCall& c) {
  c.CheckObject<LookAt3D>(1, "LookAt3D")->deadZoneSizePercent =
      Vector2(static_cast<float>(c.Number(2)), static_cast<float>(c.Number(3)));
}

// --- AlwayLookMainCamera
AlwayLookMainCamera& Facing(ScriptCall& c) { return *c.CheckObject<AlwayLookMainCamera>(1, "AlwayLookMainCamera"); }
void FacingSetTarget(ScriptCall& c) { Facing(c).SetTarget(TransformOrNil(c, 2)); }
bool NeedVisable(AlwayLookMainCamera* a) { return a->needVisable; }
void SetNeedVisable(AlwayLookMainCamera* a, bool v) { a->needVisable = v; }
bool Look(AlwayLookMainCamera* a) { return a->look(); }
// Argument 2 is the new value of the field. It replaces the handler stored before, so each
// component has one handler per event; the text names the callback's origin.
void SetOnVisable(ScriptCall& c) {
  Facing(c).onVisable = Args::CallbackAt(c, 2, "AlwayLookMainCamera onVisable");
}
void SetOnInvisable(ScriptCall& c) {
  Facing(c).onInvisable = Args::CallbackAt(c, 2, "AlwayLookMainCamera onInvisable");
}

// --- AlwaySamePosition
Transform* SameTarget(AlwaySamePosition* a) { return a->target.get(); }
// With nil the object stays where it is, since Update moves it only while there is a target. The
// camera is not picked again, because that choice is made in Awake.
void SetSameTarget(ScriptCall& c) {
  c.CheckObject<AlwaySamePosition>(1, "AlwaySamePosition")->target = TransformOrNil(c, 2);
}
bool WithCamera(AlwaySamePosition* a) { return a->NoTargetWithCamera; }
void SetWithCamera(AlwaySamePosition* a, bool v) { a->NoTargetWithCamera = v; }

// --- RootMark
void SetStartPoint(RootMark* m, float x, float y) { m->SetStartPoint({x, y}); }
// Scripts pass the point as two numbers, which are joined here into the single argument the
// component takes.
void SetEndPoint(RootMark* m, float x, float y) { m->SetEndPoint({x, y}); }

}  // namespace

void RegisterCamerasBindings() {
  BindingRegistry::Register("cameras", 1, [](BindingModule& m) {
    // The target getter goes through the template wrapper, but its setter is written by hand
    // because it must accept nil.
    m.Class<LookAt>("LookAt")
        .Function("Get", &Args::GetComponent<LookAt>)
        .Field("target", &binding_detail::Free<&LookAtTarget>, &LookAtSetTarget)
        .Function("SetMinSize", &SetMinSize)
        .Function("SetMaxSize", &SetMaxSize)
        .Function("GetMinSize", &GetMinSize)
        .Function("GetMaxSize", &GetMaxSize)
        .Function("GetCameraSize", &GetCameraSize)
        .Function<&Flash>("Flash")
        .Function("CameraPositionFix", &CameraPositionFix);
    // tp, smooth and openFade are properties of the class, shared by all LookAt3D components,
    // while Yaxis_mul and the dead zone belong to one object. The two view types have getters only
    // and serve as constants.
    m.Class<LookAt3D>("LookAt3D")
        .Function("Get", &Args::GetComponent<LookAt3D>)
        .Property<&ThirdPartView>("ThirdPartView")
        .Property<&VideoView>("VideoView")
        .Property<&Tp, &SetTp>("tp")
        .Property<&Smooth>("smooth")
        .Property<&OpenFade, &SetOpenFade>("openFade")
        .Method("SetTarget", &LookAt3DSetTarget)
        .Method<&LookAt3D::SetFarView>("SetFarView")
        .Method<&LookAt3D::SetNearView>("SetNearView")
        .Method<&LookAt3D::UpdateRayCastHit>("UpdateRayCastHit")
        .Method<&LookAt3D::UpdateTransparentObject>("UpdateTransparentObject")
        .Method<&LookAt3D::MaterialReplace>("MaterialReplace")
        .Field("Yaxis_mul", &binding_detail::Free<&YaxisMul>, &binding_detail::Free<&SetYaxisMul>)
        .Method("GetDeadZoneSizePercent", &GetDeadZone)
        .Method("SetDeadZoneSizePercent", &SetDeadZone);
    // look has no setter because the visibility callbacks maintain it. The two handlers are the
    // reverse: their getter slot is filled by WriteOnly, so they are there to be assigned.
    m.Class<AlwayLookMainCamera>("AlwayLookMainCamera")
        .Function("Get", &Args::GetComponent<AlwayLookMainCamera>)
        .Method("SetTarget", &FacingSetTarget)
        .Field("needVisable", &binding_detail::Free<&NeedVisable>, &binding_detail::Free<&SetNeedVisable>)
        .Field("look", &binding_detail::Free<&Look>)
        .Field("onVisable", &Args::WriteOnly, &SetOnVisable)
        .Field("onInvisable", &Args::WriteOnly, &SetOnInvisable);
    m.Class<AlwaySamePosition>("AlwaySamePosition")
        .Function("Get", &Args::GetComponent<AlwaySamePosition>)
        .Field("target", &binding_detail::Free<&SameTarget>, &SetSameTarget)
        .Field("NoTargetWithCamera", &binding_detail::Free<&WithCamera>, &binding_detail::Free<&SetWithCamera>);
    m.Class<RootMark>("RootMark")
        .Function("Get", &Args::GetComponent<RootMark>)
        .Method("SetStartPoint", &binding_detail::Free<&SetStartPoint>)
        .Method("SetEndPoint", &binding_detail::Free<&SetEndPoint>)
        .Method<&RootMark::FlashPosition>("FlashPosition");
  });
}

}  // namespace vexora
