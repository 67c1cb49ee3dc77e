#pragma once
// Metadata images: the versioned description of a native module's
// script-visible interface (ScriptModuleInterface), as the content build
// writes it beside the hot-update assembly. The client checks each image
// against its own build before the scripts run, so scripts made against
// another interface are found at start, not at their first call.
//
// Binary layout, integers little-endian, texts UTF-8 with a u16 length:
//   "VXMI"                 magic, 4 bytes
//   u16 format version     kFormatVersion
//   text module name
//   u32 module version
//   u32 class count, then per class:
//     text class name
//     u32 member count, then per member: u8 kind (1..4), text name
//   32 bytes               SHA-256 of every byte before it
// Names are non-empty; a class or a member of a class appears once.
//
// Thread-safe; Read and Check never throw.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "vexora/script/HomologousImageMode.h"
#include "vexora/script/LoadImageErrorCode.h"
#include "vexora/script/ScriptModuleInterface.h"

namespace vexora {

class MetadataImage {
 public:
  static constexpr std::uint16_t kFormatVersion = 1;

  // The image of `module` (normalised first). Throws std::length_error
  // for a name beyond 65535 bytes.
  static std::vector<std::uint8_t> Write(ScriptModuleInterface module);

  // The image of a module of the running build's binding registry; absent
  // when no module has that name. This is what the content build writes.
  static std::optional<std::vector<std::uint8_t>> FromBindings(std::string_view module);

  // Reads an image into `out`: OK, BadImageFormat or
  // UnsupportedImageFormatVersion (`out` is then unchanged).
  static LoadImageErrorCode Read(std::span<const std::uint8_t> bytes, ScriptModuleInterface& out);

  // Compares an image's module with the running build's module of the same
  // name (both normalised): HomologousImageVersionMismatch for another
  // version or a member of another kind, HomologousImageMissingMembers when
  // the image lacks a member of `running`; in Consistent mode also
  // HomologousImageVersionMismatch for any member beyond `running`'s.
  static LoadImageErrorCode Check(const ScriptModuleInterface& image, const ScriptModuleInterface& running,
                                  HomologousImageMode mode);
};

}  // namespace vexora
