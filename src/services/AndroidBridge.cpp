/*
 * Holds the process-wide bridge to the Android side and delivers messages from it to game objects
 * by name. Callers fetch the bridge through Current, which creates the in-process host when none
 * is installed.
 */
#include "vexora/services/AndroidBridge.h"

#include "vexora/core/GameObject.h"
#include "vexora/core/Logger.h"
#include "vexora/services/DesktopAndroidHost.h"

namespace vexora {
namespace {

std::shared_ptr<AndroidBridge>& Installed() {
  static std::shared_ptr<AndroidBridge> bridge;
  return bridge;
}

}  // namespace

JavaObject AndroidBridge::GetStaticObject(std::string_view class_name, std::string_view field) {
  return AsJavaObject(GetStatic(class_name, field));
}

bool AndroidBridge::SendMessage(std::string_view object_name, std::string_view method, const std::string& argument) {
  GameObject* receiver = GameObject::Find(object_name);
  if (receiver == nullptr) {
    Logger::Error("Android bridge: no object '" + std::string(object_name) + "' for message " + std::string(method));
    return false;
  }
  // Succeeds only if the object's SendMessage returns more than zero.
  return receiver->SendMessage(method, argument) > 0;
}

std::shared_ptr<AndroidBridge> AndroidBridge::Current() {
  auto& bridge = Installed();
  // No Android part exists in this build: the in-process host stands in.
  if (!bridge) bridge = std::make_shared<DesktopAndroidHost>();
  return bridge;
}

std::shared_ptr<AndroidBridge> AndroidBridge::Install(std::shared_ptr<AndroidBridge> bridge) {
  auto previous = std::move(Installed());
  // The previous bridge, possibly null, goes to the caller, who can reinstall it. Installing null
  // makes the next Current create a fresh in-process host.
  Installed() = std::move(bridge);
  return previous;
}

}  // namespace vexora
