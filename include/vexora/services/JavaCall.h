#pragma once
// One operation that reached the Java side of the Android bridge, as a
// recording backend keeps it.

#include <string>
#include <vector>

#include "vexora/services/JavaObject.h"
#include "vexora/services/JavaValue.h"

namespace vexora {

enum class JavaCallKind {
  GetStatic,      // class_name.member (a static field)
  NewObject,      // new class_name(args)
  Call,           // target.member(args)
  CallStatic,     // class_name.member(args)
  RunOnUiThread,  // target.runOnUiThread(action)
};

struct JavaCall {
  JavaCallKind kind = JavaCallKind::Call;
  // The static class, the class constructed, or the target's class.
  std::string class_name;
  // The object called (Call, RunOnUiThread); null otherwise.
  JavaObject target;
  // The method or field name; empty for NewObject.
  std::string member;
  std::vector<JavaValue> args;

  bool operator==(const JavaCall&) const = default;
};

// One line per call, for tests and logs:
//   get com.vexora.engine.VexoraPlayer.currentActivity
//   new com.game.vexoraplay.LibMain()
//   com.game.vexoraplay.LibMain#2.Init(android.app.Activity#1, "AndroidDelegate")
//   static android.widget.Toast.makeText(android.content.Context#3, java.lang.String#5, 0)
//   android.app.Activity#1.runOnUiThread(<runnable>)
std::string ToString(const JavaCall& call);

}  // namespace vexora
