#pragma once
// The binding modules the script module ships, one file each under
// src/script/bindings/. ScriptBindings registers them on first use.

#include "vexora/script/ScriptModuleBuilder.h"

namespace vexora::detail {

void DeclareScriptBindings(ScriptModuleBuilder& module);  // "script"
void DeclareLogBindings(ScriptModuleBuilder& module);     // "log"
void DeclareCoreBindings(ScriptModuleBuilder& module);    // "core"

}  // namespace vexora::detail
