#pragma once
// An engine on the manual clock with the cameras module registered and a
// main camera: orthographic size 5 at aspect 16:9 unless a test changes it.

#include <gtest/gtest.h>

#include "vexora/cameras/CamerasComponents.h"
#include "vexora/core/ExecutionOrder.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/TagManager.h"
#include "vexora/core/Transform.h"
#include "vexora/render/Camera.h"
#include "vexora_test/EngineFixture.h"

namespace vexora::test {

class CamerasFixture : public EngineFixture {
 protected:
  CamerasFixture() {
    RegisterCamerasComponents();
    GameObject* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->transform()->SetPosition({0, 0, -10});
    camera_ = go->AddComponent<Camera>();
    camera_->SetOrthographicSize(5);
    camera_->SetAspect(16.0f / 9.0f);
  }
  ~CamerasFixture() override { TagManager::ResetToDefaults(); }

  static GameObject* Object(const char* name, const Vector3& at = {}) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    return go;
  }

  Camera* camera_ = nullptr;
};

inline void ExpectNear(const Vector3& expected, const Vector3& actual, float tolerance = 1e-4f) {
  EXPECT_NEAR(expected.x, actual.x, tolerance);
  EXPECT_NEAR(expected.y, actual.y, tolerance);
  EXPECT_NEAR(expected.z, actual.z, tolerance);
}

}  // namespace vexora::test
