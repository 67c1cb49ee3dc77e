/*
 * Makes the camera components known to the component registry under string names, together with
 * the members that can be reached by name. RegisterCamerasComponents runs the declare helpers in
 * turn, and each type is looked up first and skipped when the registry already has it. The types
 * that follow or face something each frame through LookAt, LookAt3D or AlwayLookMainCamera also
 * get an execution order.
 */
#include "vexora/cameras/CamerasComponents.h"

#include <typeindex>

#include "vexora/cameras/AlwayLookMainCamera.h"
#include "vexora/cameras/AlwaySamePosition.h"
#include "vexora/cameras/LookAt.h"
#include "vexora/cameras/LookAt3D.h"
#include "vexora/cameras/RootMark.h"
#include "vexora/core/ComponentFields.h"
#include "vexora/core/ExecutionOrder.h"

namespace vexora {

namespace {

// Cameras follow after everything that moves in LateUpdate at the default
// order; the camera-facing follower copies the rotation they just set.
constexpr int kCameraOrder = 100;
constexpr int kFacingOrder = 110;

// Looks the type up by its type_index and not by its registered name, so a type registered under
// another name still counts as present.
template <class T>
bool Missing() {
  return ComponentRegistry::Find(std::type_index(typeid(T))) == nullptr;
}

void DeclareLookAt() {
  if (!Missing<LookAt>()) return;
  ExecutionOrder::Set<LookAt>(kCameraOrder);
  ComponentRegistry::Register<LookAt>("LookAt").Field("_target", &LookAt::_target);
}

void DeclareLookAt3D() {
  if (!Missing<LookAt3D>()) return;
  ExecutionOrder::Set<LookAt3D>(kCameraOrder);
  ComponentRegistry::Register<LookAt3D>("LookAt3D")
      .Field("deadZoneSizePercent", &LookAt3D::deadZoneSizePercent)
      .Field("Yaxis_mul", &LookAt3D::Yaxis_mul);
}

void DeclareFollowers() {
  if (Missing<AlwayLookMainCamera>()) {
    ExecutionOrder::Set<AlwayLookMainCamera>(kFacingOrder);
    // The target is a property and not a field, so a write by name goes through SetTarget instead
    // of straight into storage.
    ComponentRegistry::Register<AlwayLookMainCamera>("AlwayLookMainCamera")
        .Field("needVisable", &AlwayLookMainCamera::needVisable)
        .Property(
            "lookTarget", [](const AlwayLookMainCamera& a) { return Ref<Transform>(a.lookTarget()); },
            [](AlwayLookMainCamera& a, Ref<Transform> t) { a.SetTarget(t.get()); });
  }
  // Tested apart from the other types, so a partly filled registry receives just what it lacks.
  if (Missing<AlwaySamePosition>()) {
    ComponentRegistry::Register<AlwaySamePosition>("AlwaySamePosition")
        .Field("target", &AlwaySamePosition::target)
        .Field("NoTargetWithCamera", &AlwaySamePosition::NoTargetWithCamera);
  }
  if (Missing<RootMark>()) {
    ComponentRegistry::Register<RootMark>("RootMark")
        .Field("startPoint", &RootMark::startPoint)
        .Field("endPoint", &RootMark::endPoint);
  }
}

}  // namespace

void RegisterCamerasComponents() {
  DeclareLookAt();
  DeclareLookAt3D();
  DeclareFollowers();
}

}  // namespace vexora
