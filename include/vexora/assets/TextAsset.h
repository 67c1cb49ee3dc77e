#pragma once
// Text or binary data taken from a bundle (scripts, metadata images, data
// tables). The bytes are kept exactly as stored; text() views them as UTF-8
// without decoding or checking them (a byte-order mark stays in).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vexora/core/Object.h"

namespace vexora {

class TextAsset : public Object {
 public:
  static constexpr std::string_view kAssetTypeName = "TextAsset";

  TextAsset() = default;
  explicit TextAsset(std::string_view text, std::string name = {});
  TextAsset(std::vector<std::uint8_t> bytes, std::string name);

  std::span<const std::uint8_t> bytes() const { return bytes_; }
  std::string_view text() const;
  std::int64_t dataSize() const { return static_cast<std::int64_t>(bytes_.size()); }

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace vexora
