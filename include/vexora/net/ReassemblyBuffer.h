#pragma once
// A client's reassembly buffer: 3,145,728 bytes allocated once, at
// construction, and never replaced, plus the fill level (the bytes at the
// front not yet cut into frames). Received bytes go in at the fill level;
// ReadBuffer consumes complete frames and moves the rest to the front.
//
// Not thread-safe: only the client's receiving thread touches it. Spans
// returned stay valid for the buffer's lifetime.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace vexora {

class ReassemblyBuffer {
 public:
  static constexpr std::size_t kSize = 3'145'728;

  ReassemblyBuffer();
  ReassemblyBuffer(const ReassemblyBuffer&) = delete;
  ReassemblyBuffer& operator=(const ReassemblyBuffer&) = delete;

  // All kSize bytes.
  std::span<std::uint8_t> data() { return {bytes_.get(), kSize}; }
  // The unconsumed bytes at the front.
  std::span<const std::uint8_t> filled() const { return {bytes_.get(), fill_}; }
  // The room behind the fill level, where the next receive writes.
  std::span<std::uint8_t> FreeSpace() { return {bytes_.get() + fill_, kSize - fill_}; }

  std::size_t fill() const { return fill_; }
  // `fill` must not exceed kSize (asserted; clamped in release builds).
  void SetFill(std::size_t fill);

  // Copies `bytes` in at the fill level and raises it. False, with nothing
  // written, when they do not fit behind the fill level.
  bool Append(std::span<const std::uint8_t> bytes);

 private:
  std::unique_ptr<std::uint8_t[]> bytes_;
  std::size_t fill_ = 0;
};

}  // namespace vexora
