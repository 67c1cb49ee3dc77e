#pragma once
// The script host: what the launcher needs of the runtime that runs the
// gameplay scripts. It loads the hot-update assembly from bytes, and it
// accepts the metadata images that describe the native modules the scripts
// were built against.
//
// Hosts are used on the main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "vexora/script/Assembly.h"
#include "vexora/script/HomologousImageMode.h"
#include "vexora/script/LoadImageErrorCode.h"

namespace vexora {

class ScriptHost {
 public:
  // The outcome of LoadAssembly: the assembly, or absent with the reason.
  struct AssemblyLoad {
    std::shared_ptr<const Assembly> assembly;
    std::string error;  // empty when loaded
    explicit operator bool() const { return assembly != nullptr; }
  };

  virtual ~ScriptHost();

  // Checks `bytes` against `signature` (see ScriptSigning.h) and runs them.
  // An absent or bad signature, or code the host refuses, gives an absent
  // assembly: the reason is logged at error level and returned, and nothing
  // of the refused bytes runs. `name` is how errors and tracebacks cite the
  // code; empty means "HotUpdate".
  virtual AssemblyLoad LoadAssembly(std::span<const std::uint8_t> bytes,
                                    std::optional<std::span<const std::uint8_t>> signature,
                                    std::string_view name) = 0;

  // Checks a metadata image (see MetadataImage.h) against the running
  // build's module of the same name and, on OK, records it. Never throws and
  // logs nothing: the caller logs the code.
  virtual LoadImageErrorCode LoadMetadataForAOTAssembly(std::span<const std::uint8_t> bytes,
                                                        HomologousImageMode mode) = 0;

  // True once an image of module `name` was accepted.
  virtual bool HasMetadata(std::string_view name) const = 0;
};

}  // namespace vexora
