#pragma once
// The script bindings of the number and text formatting helpers (module
// "utils"): UtilsExtend's formatting functions and NumberToChinese. Call
// once before a script host opens its modules.

namespace vexora {

void RegisterUtilsBindings();

}  // namespace vexora
