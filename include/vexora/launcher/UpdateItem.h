#pragma once
// One bundle of an update manifest: its name, content hash, checksum and
// size. Missing values read from text stay empty or 0.

#include <cstdint>
#include <string>

#include "vexora/assets/Hash128.h"

namespace vexora {

class UpdateItem {
 public:
  // The bundle's name, the same as its key in the manifest; lower case.
  std::string Name;
  // The 128-bit content hash as 32 hexadecimal digits.
  std::string Hash;
  // The CRC-32 of the bundle file; bundle requests for this entry pass it.
  std::uint32_t CRC = 0;
  // The bundle file's size in bytes.
  std::int64_t Size = 0;

  // Hash parsed: the version key of the bundle in requests and the bundle
  // cache. The zero hash (not valid) when Hash is not 32 hex digits.
  Hash128 GetHash() const;

  bool operator==(const UpdateItem&) const = default;
};

}  // namespace vexora
