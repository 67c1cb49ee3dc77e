#pragma once

namespace vexora {

// Declares LookAt, LookAt3D, AlwayLookMainCamera, AlwaySamePosition and
// RootMark with their field tables to the ComponentRegistry (so scenes and
// templates carry them), and orders the cameras' LateUpdate after the
// movers' and the camera-facing follower after the cameras. Idempotent.
// Main thread only.
void RegisterCamerasComponents();

}  // namespace vexora
