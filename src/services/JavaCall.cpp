/*
 * Renders a Java call record as one line of text, choosing the layout by the call's kind.
 */
#include "vexora/services/JavaCall.h"

namespace vexora {
namespace {

std::string Arguments(const std::vector<JavaValue>& args) {
  std::string out = "(";
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i > 0) out += ", ";
    out += JavaValueText(args[i]);
  }
  return out + ")";
}

}  // namespace

std::string ToString(const JavaCall& call) {
  switch (call.kind) {
    case JavaCallKind::GetStatic:
      return "get " + call.class_name + "." + call.member;
    case JavaCallKind::NewObject:
      return "new " + call.class_name + Arguments(call.args);
    case JavaCallKind::Call:
      // A target of class a.B with handle 7, member show and no arguments gives a.B#7.show().
      return ToString(call.target) + "." + call.member + Arguments(call.args);
    case JavaCallKind::CallStatic:
      return "static " + call.class_name + "." + call.member + Arguments(call.args);
    case JavaCallKind::RunOnUiThread:
      return ToString(call.target) + ".runOnUiThread(<runnable>)";
  }
  // Reached only when kind holds a value outside the enumerators above; the text is then empty.
  return {};
}

}  // namespace vexora
