/*
 * Stands in for the Android side within the process: it hands out numbered objects, answers calls
 * from registered tables and keeps a log of what was called. Lookups use a key made of class and
 * member name, and one without an entry yields an empty JavaValue. Accepted operations go through
 * Record, which appends to the log and then runs the responder, so a responder can react as the
 * Java side would.
 */
#include "vexora/services/DesktopAndroidHost.h"

#include "vexora/core/Logger.h"

namespace vexora {

DesktopAndroidHost::DesktopAndroidHost() {
  activity_ = MakeObject("android.app.Activity");
  SetStatic(std::string(kPlayerClass), "currentActivity", activity_);
  const JavaObject context = MakeObject("android.content.Context");
  // The context is captured by value, so repeated calls return the same object, whereas makeText
  // creates a new Toast each time.
  SetResult("android.app.Activity", "getApplicationContext", [context](const JavaCall&) { return context; });
  SetStatic("android.widget.Toast", "LENGTH_SHORT", std::int32_t{0});
  SetStatic("android.widget.Toast", "LENGTH_LONG", std::int32_t{1});
  SetResult("android.widget.Toast", "makeText",
            [this](const JavaCall&) -> JavaValue { return MakeObject("android.widget.Toast"); });
}

JavaValue DesktopAndroidHost::GetStatic(std::string_view class_name, std::string_view field) {
  JavaCall call{JavaCallKind::GetStatic, std::string(class_name), {}, std::string(field), {}};
  auto it = statics_.find(Key(call.class_name, call.member));
  // The value is copied before Record runs, because the responder may change or replace the static
  // it came from.
  JavaValue value = it == statics_.end() ? JavaValue{} : it->second;
  Record(std::move(call));
  return value;
}

JavaObject DesktopAndroidHost::NewObject(std::string_view class_name, std::vector<JavaValue> args) {
  // The object is registered before the responder runs, but the recorded call carries only the
  // class name and arguments, not the new handle.
  JavaObject object = MakeObject(std::string(class_name));
  Record(JavaCall{JavaCallKind::NewObject, std::string(class_name), {}, {}, std::move(args)});
  return object;
}

JavaValue DesktopAndroidHost::Call(const JavaObject& target, std::string_view method, std::vector<JavaValue> args) {
  // A call on a null or unknown object is logged as an error and returns empty; it is neither
  // recorded nor shown to the responder.
  if (!Knows(target)) {
    Logger::Error("Android bridge: " + std::string(method) + " called on " +
                  (target ? "an unknown object " + ToString(target) : std::string("null")));
    return {};
  }
  JavaCall call{JavaCallKind::Call, target.className(), target, std::string(method), std::move(args)};
  auto it = results_.find(Key(call.class_name, call.member));
  // The answer runs before its call is recorded, so host calls made inside it come earlier in the
  // log. RunOnUiThread does the reverse.
  JavaValue result = it == results_.end() ? JavaValue{} : it->second(call);
  Record(std::move(call));
  return result;
}

JavaValue DesktopAndroidHost::CallStatic(std::string_view class_name, std::string_view method,
                                         std::vector<JavaValue> args) {
  JavaCall call{JavaCallKind::CallStatic, std::string(class_name), {}, std::string(method), std::move(args)};
  auto it = results_.find(Key(call.class_name, call.member));
  JavaValue result = it == results_.end() ? JavaValue{} : it->second(call);
  Record(std::move(call));
  return result;
}

void DesktopAndroidHost::RunOnUiThread(const JavaObject& activity, std::function<void()> action) {
  if (!Knows(activity)) {
    Logger::Error("Android bridge: runOnUiThread called on " +
                  (activity ? "an unknown object " + ToString(activity) : std::string("null")));
    return;
  }
  // Recorded before it runs, so the calls the action makes follow it.
  Record(JavaCall{JavaCallKind::RunOnUiThread, activity.className(), activity, "runOnUiThread", {}});
  // The action runs at once on the calling thread, and has finished when this returns.
  if (action) action();
}

void DesktopAndroidHost::SetStatic(std::string class_name, std::string field, JavaValue value) {
  statics_[Key(std::move(class_name), std::move(field))] = std::move(value);
}

void DesktopAndroidHost::SetResult(std::string class_name, std::string method, Answer answer) {
  results_[Key(std::move(class_name), std::move(method))] = std::move(answer);
}

void DesktopAndroidHost::SetResponder(Responder responder) { responder_ = std::move(responder); }

JavaObject DesktopAndroidHost::MakeObject(std::string class_name) {
  const std::int64_t handle = next_handle_++;
  // Handles come from a counter and aren't reused within a host. The name is copied here because
  // the next line moves it.
  objects_.emplace(handle, class_name);
  return JavaObject(handle, std::move(class_name));
}

std::vector<std::string> DesktopAndroidHost::CallTexts() const {
  std::vector<std::string> out;
  out.reserve(calls_.size());
  for (const JavaCall& call : calls_) out.push_back(ToString(call));
  return out;
}

std::vector<JavaCall> DesktopAndroidHost::CallsNamed(std::string_view name) const {
  std::vector<JavaCall> out;
  for (const JavaCall& call : calls_) {
    const bool is_call = call.kind == JavaCallKind::Call || call.kind == JavaCallKind::CallStatic;
    // Method calls match by method name, constructions by class name. Static reads and
    // runOnUiThread entries are left out.
    if ((is_call && call.member == name) || (call.kind == JavaCallKind::NewObject && call.class_name == name))
      out.push_back(call);
  }
  return out;
}

bool DesktopAndroidHost::Knows(const JavaObject& object) const {
  auto it = objects_.find(object.handle());
  // The class must match as well as the number, so a handle numbered by another host is refused if
  // its class differs.
  return it != objects_.end() && it->second == object.className();
}

void DesktopAndroidHost::Record(JavaCall call) {
  calls_.push_back(call);
  // Copies: the responder may record more calls (growing calls_) or replace
  // itself while it runs.
  if (Responder responder = responder_) responder(*this, call);
}

}  // namespace vexora
