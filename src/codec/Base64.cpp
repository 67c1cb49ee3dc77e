/*
 * Converts bytes to Base64 text and back. Encode packs three bytes into four characters and pads
 * the last group with "=", while Decode looks each character up in a table built at compile time
 * and rebuilds the bytes group by group. White space is skipped when decoding, other malformed
 * text gives nullopt, and empty input gives empty output in both directions.
 */
#include "vexora/codec/Base64.h"

#include <array>

namespace vexora {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The markers are negative so that they cannot collide with the sextet values 0 to 63.
constexpr std::int8_t kInvalid = -1;
constexpr std::int8_t kSpace = -2;
constexpr std::int8_t kPad = -3;

constexpr std::array<std::int8_t, 256> MakeTable() {
  std::array<std::int8_t, 256> table{};
  for (auto& v : table) v = kInvalid;
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
  for (unsigned char c : {' ', '\t', '\r', '\n'}) table[c] = kSpace;
  table['='] = kPad;
  return table;
}

constexpr std::array<std::int8_t, 256> kTable = MakeTable();

}  // namespace

std::string Base64::Encode(std::span<const std::uint8_t> data) {
  std::string out;
  // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  out.reserve((data.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= data.size(); i += 3) {
    // Joins three bytes into 24 bits and cuts them into four sextets: "Man" is 77, 97, 110, which
    // gives 19, 22, 5, 46 and so "TWFu".
    const std::uint32_t v = (std::uint32_t{data[i]} << 16) | (std::uint32_t{data[i + 1]} << 8) | data[i + 2];
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  const std::size_t rest = data.size() - i;
  if (rest > 0) {
    // One or two bytes are left, and the missing low bits stay zero. A lone "M" gives sextets 19
    // and 16, then two pads: "TQ==".
    std::uint32_t v = std::uint32_t{data[i]} << 16;
    if (rest == 2) v |= std::uint32_t{data[i + 1]} << 8;
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::optional<std::vector<std::uint8_t>> Base64::Decode(std::string_view text) {
  std::vector<std::uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  std::uint32_t group = 0;  // sextets of the current quartet
  int filled = 0;           // sextets in `group`
  int pads = 0;             // "=" seen; only white space and "=" may follow the first
  for (const char ch : text) {
    // The cast keeps a char above 127 from becoming a negative index where char is signed.
    const std::int8_t v = kTable[static_cast<unsigned char>(ch)];
    if (v == kSpace) continue;
    if (v == kInvalid) return std::nullopt;
    if (v == kPad) {
      // "=" may only fill the third and fourth places of the last quartet.
      if (filled + pads < 2) return std::nullopt;
      // Counts pads and sextets together, so "TQ=" followed by a second "=" passes and a third "="
      // fails.
      if (++pads + filled > 4) return std::nullopt;
      continue;
    }
    if (pads > 0) return std::nullopt;
    group = (group << 6) | static_cast<std::uint32_t>(v);
    if (++filled == 4) {
      out.push_back(static_cast<std::uint8_t>(group >> 16));
      out.push_back(static_cast<std::uint8_t>(group >> 8));
      out.push_back(static_cast<std::uint8_t>(group));
      group = 0;
      filled = 0;
    }
  }
  if (pads == 0) {
    if (filled != 0) return std::nullopt;
    return out;
  }
  if (filled + pads != 4) return std::nullopt;
  // Two sextets hold 12 bits, of which the top 8 are the byte: for "TQ==", (19 << 6 | 16) >> 4 is
  // 77. Three sextets hold 18 bits, giving two bytes with 2 bits left over.
  if (filled == 2) {
    out.push_back(static_cast<std::uint8_t>(group >> 4));
  } else {  // filled == 3
    out.push_back(static_cast<std::uint8_t>(group >> 10));
    out.push_back(static_cast<std::uint8_t>(group >> 2));
  }
  return out;
}

}  // namespace vexora
