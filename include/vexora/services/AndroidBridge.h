#pragma once
// The engine's bridge to the Java side of an Android application: static
// fields, Java objects and their methods, the activity's user-interface
// thread, and the way back, a message by method name to a named scene object.
//
// Backends: on a device, one over JNI; elsewhere the in-process
// DesktopAndroidHost, which records every call (see there).
//
// Contract for every backend: all calls run on the engine's main thread.
// A Java exception, a null or unknown target object is logged at error level
// and the operation returns null; nothing throws. Objects returned stay
// valid for the life of the bridge that made them.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "vexora/services/JavaObject.h"
#include "vexora/services/JavaValue.h"

namespace vexora {

class AndroidBridge {
 public:
  // The engine's player class on the Java side; its static field
  // "currentActivity" holds the running activity.
  static constexpr std::string_view kPlayerClass = "com.vexora.player.VexoraPlayer";

  virtual ~AndroidBridge() = default;

  virtual JavaValue GetStatic(std::string_view class_name, std::string_view field) = 0;
  // new class_name(args...); a null handle when the class cannot be made.
  virtual JavaObject NewObject(std::string_view class_name, std::vector<JavaValue> args = {}) = 0;
  // The result of the call; null for a void method.
  virtual JavaValue Call(const JavaObject& target, std::string_view method, std::vector<JavaValue> args = {}) = 0;
  virtual JavaValue CallStatic(std::string_view class_name, std::string_view method,
                               std::vector<JavaValue> args = {}) = 0;
  // Runs `action` on the user-interface thread of `activity`. The action must
  // not touch engine objects: it may run on another thread.
  virtual void RunOnUiThread(const JavaObject& activity, std::function<void()> action) = 0;

  // GetStatic for a field that holds an object; null for anything else.
  JavaObject GetStaticObject(std::string_view class_name, std::string_view field);

  // The Java side's way back. Calls `method` with `argument` on the active
  // scene object named `object_name`, through GameObject::SendMessage: only
  // methods that its components' types declared as messages can be reached
  // (see ComponentRegistry). A backend whose Java side answers on other
  // threads queues the answers and calls this on the main thread. Returns
  // whether some component received the message; false, with an error in
  // the log, when no such object exists or nothing on it declares `method`.
  static bool SendMessage(std::string_view object_name, std::string_view method, const std::string& argument = {});

  // The bridge of this process: the last one installed, or a
  // DesktopAndroidHost made on first use when none was. Main thread only.
  static std::shared_ptr<AndroidBridge> Current();
  // Makes `bridge` current and returns the one it replaces (null if the
  // default was never made). Installing null goes back to the default.
  // Users that captured the previous bridge keep talking to it.
  static std::shared_ptr<AndroidBridge> Install(std::shared_ptr<AndroidBridge> bridge);
};

}  // namespace vexora
