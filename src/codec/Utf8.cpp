#include "vexora/codec/Utf8.h"

namespace vexora {
namespace {

// Length of the well-formed sequence at `i`, or 0 when the bytes there
// start an ill-formed one; `bad` is then the length of its maximal subpart
// (at least 1), the part that one replacement character stands for.
std::size_t SequenceAt(std::string_view s, std::size_t i, std::size_t& bad) {
  const auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) return 1;
  std::size_t need = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // range of the first continuation byte
  if (b >= 0xC2 && b <= 0xDF) {
    need = 1;
  } else if (b == 0xE0) {
    need = 2, lo = 0xA0;  // no overlong three-byte forms
  } else if (b == 0xED) {
    need = 2, hi = 0x9F;  // no surrogates
  } else if (b >= 0xE1 && b <= 0xEF) {
    need = 2;
  } else if (b == 0xF0) {
    need = 3, lo = 0x90;  // no overlong four-byte forms
  } else if (b >= 0xF1 && b <= 0xF3) {
    need = 3;
  } else if (b == 0xF4) {
    need = 3, hi = 0x8F;  // nothing beyond U+10FFFF
  } else {
    bad = 1;  // 80..C1, F5..FF never start a sequence
    return 0;
  }
  std::size_t j = i + 1;
  for (std::size_t k = 0; k < need; ++k, ++j) {
    if (j >= s.size()) break;
    const auto c = static_cast<unsigned char>(s[j]);
    if (c < lo || c > hi) break;
    lo = 0x80, hi = 0xBF;
  }
  if (j - i == need + 1) return need + 1;
  bad = j - i;
  return 0;
}

std::string_view View(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

std::string Utf8::Decode(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::size_t bad = 0;
    const std::size_t n = SequenceAt(bytes, i, bad);
    if (n > 0) {
      out.append(bytes.substr(i, n));
      i += n;
    } else {
      out.append(kReplacement);
      i += bad;
    }
  }
  return out;
}

std::string Utf8::Decode(std::span<const std::uint8_t> bytes) { return Decode(View(bytes)); }

std::string Utf8::DecodeSkippingBom(std::string_view bytes) {
  if (bytes.starts_with(kBom)) bytes.remove_prefix(kBom.size());
  return Decode(bytes);
}

std::string Utf8::DecodeSkippingBom(std::span<const std::uint8_t> bytes) { return DecodeSkippingBom(View(bytes)); }

bool Utf8::IsValid(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t bad = 0;
    const std::size_t n = SequenceAt(text, i, bad);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

}  // namespace vexora
