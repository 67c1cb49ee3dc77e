/*
 * Collects bytes in one fixed heap block, refusing whole any append that would overflow it.
 */
#include "vexora/net/ReassemblyBuffer.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace vexora {

ReassemblyBuffer::ReassemblyBuffer() : bytes_(std::make_unique<std::uint8_t[]>(kSize)) {}

void ReassemblyBuffer::SetFill(std::size_t fill) {
  assert(fill <= kSize);
  fill_ = std::min(fill, kSize);
}

bool ReassemblyBuffer::Append(std::span<const std::uint8_t> bytes) {
  // The subtraction cannot wrap, because SetFill and Append keep fill_ within kSize.
  if (bytes.size() > kSize - fill_) return false;
  // An empty span may hold null, which memcpy forbids even for zero bytes.
  if (!bytes.empty()) std::memcpy(bytes_.get() + fill_, bytes.data(), bytes.size());
  fill_ += bytes.size();
  return true;
}

}  // namespace vexora
