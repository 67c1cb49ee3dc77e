#pragma once
// The script bindings of the cameras module (module "cameras"). Call once
// before a script host opens its modules. Vectors go as separate numbers.
//
//   LookAt.Get(object) -> the object's LookAt
//   lookAt.target                                   (a transform, or nil)
//   LookAt.SetMinSize(x, y [, z]), LookAt.SetMaxSize(x, y [, z])
//   LookAt.GetMinSize() -> x, y, z; GetMaxSize(); GetCameraSize()
//   LookAt.Flash(); LookAt.CameraPositionFix(x, y, z) -> x, y, z
//
//   LookAt3D.Get(object); LookAt3D.ThirdPartView, LookAt3D.VideoView
//   LookAt3D.tp (read and write), LookAt3D.smooth, LookAt3D.openFade
//   cam:SetTarget(transform), :SetFarView(), :SetNearView(),
//   :UpdateRayCastHit(), :UpdateTransparentObject(), :MaterialReplace()
//   cam.Yaxis_mul; cam:GetDeadZoneSizePercent() -> x, y;
//   cam:SetDeadZoneSizePercent(x, y)
//
//   AlwayLookMainCamera.Get(object); follower:SetTarget(transform or nil)
//   follower.needVisable, follower.look (read-only),
//   follower.onVisable = f, follower.onInvisable = f   (nil clears)
//
//   AlwaySamePosition.Get(object); follower.target, follower.NoTargetWithCamera
//
//   RootMark.Get(object); mark:SetStartPoint(x, y), :SetEndPoint(x, y),
//   :FlashPosition()

namespace vexora {

void RegisterCamerasBindings();

}  // namespace vexora
