#pragma once
// The camera of the 3D scenes that keeps a target in view, each frame after
// all per-frame updates (LateUpdate). Two view types, shared by every
// LookAt3D (static):
//   ThirdPartView  snaps to target + defaultPosition every frame and looks
//                  down at a fixed 65 degree pitch
//   VideoView      glides after target + videoViewFixPosition at `smooth`
//                  per second and turns smoothly to face the target; the
//                  first update after SetTarget snaps there and faces the
//                  target at once
// It can also hide the scenery on the "Ground" layer that stands between
// the camera and the target (UpdateRayCastHit: disables the renderers of
// the colliders hit) and show it again once it no longer blocks the view
// (MaterialReplace, the occluder pass, which the scripts schedule).

#include <vector>

#include "vexora/core/Behaviour.h"
#include "vexora/core/Ref.h"
#include "vexora/core/Transform.h"
#include "vexora/core/Vector2.h"
#include "vexora/core/Vector3.h"
#include "vexora/render/Renderer.h"

namespace vexora {

class LookAt3D : public Behaviour {
 public:
  enum class LookType { ThirdPartView = 0, VideoView = 1 };

  // A renderer hidden as an occluder; `fade` is set while it blocks the
  // view in the current occluder pass.
  struct TransparentParam {
    bool fade = true;
    Ref<Renderer> obj;
  };

  // Shared view settings.
  static float smooth();  // per second; 6 until a view type is set
  static void SetSmooth(float rate);
  static LookType tp();
  // VideoView sets `smooth` to 5, ThirdPartView to 3; any other value is
  // stored without touching it.
  static void SetTp(LookType type);
  static Vector3 defaultPosition();      // (0, 8, -4)
  static Vector3 defaultNearPosition();  // (-6, 8, 0)
  // For the scripts; the camera itself does not read it.
  static bool openFade;

  void SetTarget(Transform* t);
  Transform* target() const { return target_.get(); }
  bool firstLook() const { return first_look_; }
  const Vector3& videoViewFixPosition() const { return video_view_fix_position_; }
  void SetFarView() { video_view_fix_position_ = defaultPosition(); }
  void SetNearView() { video_view_fix_position_ = defaultNearPosition(); }

  // For the scripts; the camera's own movement does not use them.
  Vector2 deadZoneSizePercent{10, 10};
  float Yaxis_mul = 0.02f;

  // The mask of the layer named "Ground", taken on creation (0, with a
  // warning, when there is no such layer).
  int transparentLayer() const { return transparent_layer_; }
  // The renderers hidden as occluders, in the order they were hidden.
  const std::vector<TransparentParam>& transparentDic() const { return transparent_dic_; }

  // Hides what stands between the camera and one unit above the target's
  // origin on the "Ground" layer. Never shows anything again.
  void UpdateRayCastHit();
  // Does nothing (kept for the scripts).
  void UpdateTransparentObject() {}
  // The occluder pass: hides what blocks the view now and shows again (and
  // forgets) what no longer does. A hidden renderer destroyed meanwhile is
  // forgotten without being shown.
  void MaterialReplace();

  void Awake() override;
  void LateUpdate() override;

 private:
  Ref<Transform> target_;
  bool first_look_ = false;
  Vector3 video_view_fix_position_{0, 8, -4};
  int transparent_layer_ = 0;
  std::vector<TransparentParam> transparent_dic_;
  std::vector<Ref<Renderer>> clear_list_;
};

}  // namespace vexora
