#pragma once
// How closely a metadata image must match the running build's module when
// ScriptHost::LoadMetadataForAOTAssembly checks it.

#include <string_view>

namespace vexora {

enum class HomologousImageMode {
  // The image lists exactly the members the running module binds.
  Consistent = 0,
  // The image lists at least the members the running module binds; members
  // it lists beyond them are accepted (an image written from a fuller build
  // of the same module version). The launcher uses this mode.
  SuperSet = 1,
};

// "Consistent", "SuperSet"; "Unknown" for any other value. Log lines use it.
std::string_view ToString(HomologousImageMode mode);

}  // namespace vexora
