/*
 * Gives the name of each metadata loading result, for messages and logs.
 */
#include "vexora/script/LoadImageErrorCode.h"

namespace vexora {

std::string_view ToString(LoadImageErrorCode code) {
  switch (code) {
    case LoadImageErrorCode::OK: return "OK";
    case LoadImageErrorCode::BadImageFormat: return "BadImageFormat";
    case LoadImageErrorCode::UnsupportedImageFormatVersion: return "UnsupportedImageFormatVersion";
    case LoadImageErrorCode::InvalidHomologousMode: return "InvalidHomologousMode";
    case LoadImageErrorCode::AotAssemblyNotFound: return "AotAssemblyNotFound";
    case LoadImageErrorCode::HomologousImageVersionMismatch: return "HomologousImageVersionMismatch";
    case LoadImageErrorCode::HomologousImageMissingMembers: return "HomologousImageMissingMembers";
  }
  // Reached only by a value cast from outside the enumerators; the switch has no default, so
  // compilers can warn when a new code lacks its case.
  return "Unknown";
}

}  // namespace vexora
