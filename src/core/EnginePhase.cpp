/*
 * Gives engine phases their names as static text; a value outside the listed cases yields a
 * question mark, so the result is never null.
 */
#include "vexora/core/EnginePhase.h"

namespace vexora {

const char* ToString(EnginePhase phase) {
  switch (phase) {
    case EnginePhase::Input: return "Input";
    case EnginePhase::PreUpdate: return "PreUpdate";
    case EnginePhase::AfterRoutines: return "AfterRoutines";
    case EnginePhase::AfterLateUpdate: return "AfterLateUpdate";
    case EnginePhase::EndOfFrame: return "EndOfFrame";
    case EnginePhase::AfterFixedUpdate: return "AfterFixedUpdate";
  }
  return "?";
}

}  // namespace vexora
