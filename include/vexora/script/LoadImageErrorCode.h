#pragma once
// The result of ScriptHost::LoadMetadataForAOTAssembly. Every code other
// than OK means the image was refused and nothing was recorded; the caller
// logs it and goes on.

#include <string_view>

namespace vexora {

enum class LoadImageErrorCode {
  OK = 0,
  // Not a metadata image: wrong magic, truncated, trailing bytes, a broken
  // field, or a digest that does not match its contents (a corrupt file).
  BadImageFormat = 1,
  // Written in a newer image format than this build reads.
  UnsupportedImageFormatVersion = 2,
  // A mode value outside HomologousImageMode.
  InvalidHomologousMode = 3,
  // The running build has no script-visible module of the image's name.
  AotAssemblyNotFound = 4,
  // The module's version differs from the running build's, a member has
  // another kind, or (Consistent mode) the image lists members the running
  // module does not bind.
  HomologousImageVersionMismatch = 5,
  // The image lacks members that the running module binds: it was written
  // for another build of the module.
  HomologousImageMissingMembers = 6,
};

// The enumerator's name ("OK", "BadImageFormat", ...); "Unknown" otherwise.
std::string_view ToString(LoadImageErrorCode code);

}  // namespace vexora
