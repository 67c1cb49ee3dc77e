/*
 * Keeps a text asset as raw bytes, copied from a view or moved from a vector; text() views them in
 * place without checking their encoding.
 */
#include "vexora/assets/TextAsset.h"

#include <utility>

namespace vexora {

TextAsset::TextAsset(std::string_view text, std::string name)
    : Object(std::move(name)), bytes_(text.begin(), text.end()) {}

TextAsset::TextAsset(std::vector<std::uint8_t> bytes, std::string name)
    : Object(std::move(name)), bytes_(std::move(bytes)) {}

std::string_view TextAsset::text() const {
  return {reinterpret_cast<const char*>(bytes_.data()), bytes_.size()};
}

}  // namespace vexora
