/*
 * Turns the start of a byte span into an integer, checking the length first because LoadInt32
 * receives a bare pointer; short input is logged and gives nullopt.
 */
#include "vexora/codec/ByteOrder.h"

#include <string>

#include "vexora/core/Logger.h"

namespace vexora {

std::optional<std::int32_t> ByteOrder::BytesToIntBigEnd(std::span<const std::uint8_t> data) {
  if (data.size() < 4) {
    Logger::Error("BytesToIntBigEnd needs 4 bytes, got " + std::to_string(data.size()));
    return std::nullopt;
  }
  return LoadInt32(data.data());
}

}  // namespace vexora
