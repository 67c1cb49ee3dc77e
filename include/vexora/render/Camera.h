#pragma once
// A camera: what part of the world is drawn where on the screen.
//
// The camera looks along its transform's forward axis (+z) with its up
// axis up. Orthographic cameras see orthographicSize world units above and
// below their centre; perspective ones a vertical fieldOfView in degrees.
// The aspect is the pixel rectangle's width over height unless set. The
// viewport rect is normalised ((0, 0, 1, 1) is the whole screen); screen
// points are pixels from the bottom-left corner of the Screen.
//
// Degenerate settings (a size, aspect or field of view of 0, near >= far)
// draw nothing useful but never give NaN or infinite positions.
//
// Camera::main() is the first enabled camera (in the order they were
// enabled) whose object is tagged "MainCamera".

#include <vector>

#include "vexora/core/Behaviour.h"
#include "vexora/core/Color.h"
#include "vexora/core/Rect.h"
#include "vexora/core/Vector3.h"
#include "vexora/render/Ray.h"
#include "vexora/render/RenderView.h"

namespace vexora {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Behaviour {
 public:
  ~Camera() override;

  static Camera* main();
  // The enabled cameras, in the order they were enabled.
  static const std::vector<Camera*>& allCameras();
  static int allCamerasCount() { return static_cast<int>(allCameras().size()); }

  bool orthographic() const { return orthographic_; }
  void SetOrthographic(bool value) { orthographic_ = value; }
  float orthographicSize() const { return orthographic_size_; }
  void SetOrthographicSize(float value) { orthographic_size_ = value; }
  float fieldOfView() const { return field_of_view_; }
  void SetFieldOfView(float degrees) { field_of_view_ = degrees; }
  float nearClipPlane() const { return near_; }
  void SetNearClipPlane(float value) { near_ = value; }
  float farClipPlane() const { return far_; }
  void SetFarClipPlane(float value) { far_ = value; }
  // Cameras draw from the lowest depth up.
  float depth() const { return depth_; }
  void SetDepth(float value) { depth_ = value; }
  const Color& backgroundColor() const { return background_; }
  void SetBackgroundColor(const Color& c) { background_ = c; }
  CameraClearFlags clearFlags() const { return clear_flags_; }
  void SetClearFlags(CameraClearFlags flags) { clear_flags_ = flags; }
  // Layers drawn: bit n for layer n; -1 draws all.
  int cullingMask() const { return culling_mask_; }
  void SetCullingMask(int mask) { culling_mask_ = mask; }
  const Rect& rect() const { return rect_; }
  void SetRect(const Rect& r) { rect_ = r; }

  // Set explicitly, or from the pixel rectangle (ResetAspect goes back).
  float aspect() const;
  void SetAspect(float aspect) { aspect_ = aspect; }
  void ResetAspect() { aspect_ = 0; }

  // The viewport in screen pixels, and its size.
  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;

  Vector3 WorldToScreenPoint(const Vector3& world) const;
  // z is the distance in front of the camera.
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 WorldToViewportPoint(const Vector3& world) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  Vector3 ScreenToViewportPoint(const Vector3& screen) const;
  Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
  // From the near plane through the screen point (along forward when orthographic).
  Ray ScreenPointToRay(const Vector3& screen) const;

  // This camera's projection onto a target of the given size (the Screen's
  // by default).
  RenderView view() const;
  RenderView view(int target_width, int target_height) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  bool orthographic_ = true;
  float orthographic_size_ = 5.0f;
  float field_of_view_ = 60.0f;
  float near_ = 0.3f;
  float far_ = 1000.0f;
  float depth_ = 0.0f;
  Color background_{49 / 255.0f, 77 / 255.0f, 121 / 255.0f, 0};
  CameraClearFlags clear_flags_ = CameraClearFlags::SolidColor;
  int culling_mask_ = -1;
  Rect rect_{0, 0, 1, 1};
  float aspect_ = 0;  // 0: from the pixel rectangle
};

}  // namespace vexora
