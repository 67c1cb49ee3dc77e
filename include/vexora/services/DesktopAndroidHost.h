#pragma once
// The Android bridge where there is no Android part: an in-process stand-in
// for the Java side. It records every operation that reaches it, in order,
// with its arguments, answers static fields and call results from tables,
// and lets a test, or a scripted responder, answer the way the Java side
// does: with AndroidBridge::SendMessage to a named scene object.
//
// What it knows from the start:
//   kPlayerClass.currentActivity         an android.app.Activity (currentActivity())
//   activity.getApplicationContext()     an android.content.Context
//   android.widget.Toast.LENGTH_SHORT/LONG  0 / 1
//   android.widget.Toast.makeText(...)   a new android.widget.Toast
// Any other field or call gives null. Constructors always succeed and make a
// new object of the named class. A call on a null object, or on one this
// host did not make, is refused: logged at error level, not recorded.
// RunOnUiThread runs the action at once, on the calling thread.
//
// Main thread only, like every bridge.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vexora/services/AndroidBridge.h"
#include "vexora/services/JavaCall.h"

namespace vexora {

class DesktopAndroidHost final : public AndroidBridge {
 public:
  // Makes the result of a call from the recorded call.
  using Answer = std::function<JavaValue(const JavaCall& call)>;
  // Called after each recorded operation has been answered, with a copy of
  // it; plays the Java side (it may call SendMessage, or this host again).
  using Responder = std::function<void(DesktopAndroidHost& host, const JavaCall& call)>;

  DesktopAndroidHost();
  // Its answers refer to the host itself.
  DesktopAndroidHost(const DesktopAndroidHost&) = delete;
  DesktopAndroidHost& operator=(const DesktopAndroidHost&) = delete;

  JavaValue GetStatic(std::string_view class_name, std::string_view field) override;
  JavaObject NewObject(std::string_view class_name, std::vector<JavaValue> args = {}) override;
  JavaValue Call(const JavaObject& target, std::string_view method, std::vector<JavaValue> args = {}) override;
  JavaValue CallStatic(std::string_view class_name, std::string_view method, std::vector<JavaValue> args = {}) override;
  void RunOnUiThread(const JavaObject& activity, std::function<void()> action) override;

  // The Java side's state. SetResult answers instance calls by the target's
  // class and static calls by their class; it replaces an earlier answer.
  void SetStatic(std::string class_name, std::string field, JavaValue value);
  void SetResult(std::string class_name, std::string method, Answer answer);
  void SetResponder(Responder responder);
  // An object made on the Java side itself (not recorded as a constructor).
  JavaObject MakeObject(std::string class_name);

  JavaObject currentActivity() const { return activity_; }

  // Everything recorded so far, oldest first.
  const std::vector<JavaCall>& calls() const { return calls_; }
  // The same as text lines (see ToString(const JavaCall&)).
  std::vector<std::string> CallTexts() const;
  // The recorded calls and constructors of one method name or class:
  // Call/CallStatic whose member is `name`, NewObject whose class is `name`.
  std::vector<JavaCall> CallsNamed(std::string_view name) const;
  void ClearCalls() { calls_.clear(); }

 private:
  using Key = std::pair<std::string, std::string>;

  bool Knows(const JavaObject& object) const;
  void Record(JavaCall call);

  std::map<std::int64_t, std::string> objects_;  // handle -> class
  std::int64_t next_handle_ = 1;
  std::map<Key, JavaValue> statics_;
  std::map<Key, Answer> results_;
  Responder responder_;
  std::vector<JavaCall> calls_;
  JavaObject activity_;
};

}  // namespace vexora
