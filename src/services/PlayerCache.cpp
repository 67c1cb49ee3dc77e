/*
 * Keeps entries as text in the settings store of the current AssetRuntime and converts between
 * that text and typed values. Reads and writes go straight to the store, with no copy held here.
 * The parsers report bad text as zero, false or the null character, so a caller cannot tell it
 * from a stored zero. Refuse is the throwing path, which CharText takes for a surrogate.
 */
#include "vexora/services/PlayerCache.h"

#include <cctype>
#include <charconv>
#include <limits>
#include <system_error>

#include "vexora/assets/AssetRuntime.h"
#include "vexora/assets/SettingsStore.h"

namespace vexora {
namespace {

// Looked up on each call rather than kept, so a change of the current runtime takes effect at
// once.
SettingsStore& Store() { return AssetRuntime::Current().settings(); }

std::string_view Trimmed(std::string_view text) {
  // isspace is undefined for most negative values, so a byte of 0x80 or above must pass through
  // unsigned char first.
  auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

// from_chars never looks at the locale; it takes no "+", so one is dropped
// here (but not "+-1").
template <class N>
N ParseNumber(std::string_view text) {
  text = Trimmed(text);
  // The size test comes first so that text[1] exists; a lone "+" stays and fails to parse.
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  N value{};
  const char* end = text.data() + text.size();
  const auto [ptr, error] = std::from_chars(text.data(), end, value);
  // The whole text must be used up, so "12abc" gives 0, and so does "3000000000" read as a 32-bit
  // int.
  if (error != std::errc() || ptr != end) return N{};
  return value;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

bool PlayerCache::HasKey(std::string_view key) { return Store().HasKey(key); }

void PlayerCache::RemoveKey(std::string_view key) { Store().DeleteKey(key); }

// A failed write is logged by the store.
void PlayerCache::Write(std::string_view key, std::string_view text) { Store().SetString(key, text); }

std::string PlayerCache::Read(std::string_view key) { return Store().GetString(key); }

void PlayerCache::Refuse(std::string_view what) {
  throw std::invalid_argument("Not support this type " + std::string(what));
}

// Cuts the type name out of a compiler's signature text. Searching for the last ']' keeps array
// brackets in the name: "[T = int [3]]" gives "int[3]". Without the marker or the bracket the
// whole signature comes back.
std::string PlayerCache::TypeNameFrom(std::string_view signature) {
  // GCC: "... Signature() [with T = short]"; Clang: "... Signature() [T = short]".
  constexpr std::string_view marker = "T = ";
  const std::size_t start = signature.find(marker);
  const std::size_t end = signature.rfind(']');
  if (start == std::string_view::npos || end == std::string_view::npos || end < start) return std::string(signature);
  std::string name(signature.substr(start + marker.size(), end - start - marker.size()));
  // The compilers space declarators differently ("int [3]" or "int[3]",
  // "char *" or "char*"); keep the unspaced form.
  for (std::size_t at = name.find(' '); at != std::string::npos; at = name.find(' ', at)) {
    // After an erase the search resumes at the same index, which now holds the next character.
    // Other spaces, as in "unsigned int", stay.
    const char next = at + 1 < name.size() ? name[at + 1] : '\0';
    if (next == '[' || next == '*' || next == '&')
      name.erase(at, 1);
    else
      ++at;
  }
  return name;
}

double PlayerCache::ParseDouble(std::string_view text) { return ParseNumber<double>(text); }

long long PlayerCache::ParseInt64(std::string_view text) { return ParseNumber<long long>(text); }

int PlayerCache::ParseInt32(std::string_view text) { return ParseNumber<int>(text); }

// from_chars takes no minus sign for unsigned types, so "-1" gives 0 instead of wrapping.
unsigned PlayerCache::ParseUInt32(std::string_view text) { return ParseNumber<unsigned>(text); }

unsigned long long PlayerCache::ParseUInt64(std::string_view text) { return ParseNumber<unsigned long long>(text); }

std::string PlayerCache::CharText(char16_t c) {
  const unsigned u = c;
  // Half of a surrogate pair has no UTF-8 form of its own; Refuse throws, so the encoding below
  // never sees one.
  if (u >= 0xD800 && u <= 0xDFFF) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string code = "U+";
    for (int shift = 12; shift >= 0; shift -= 4) code += kDigits[(u >> shift) & 0xF];
    Refuse(code);
  }
  std::string text;
  if (u < 0x80) {
    text += static_cast<char>(u);
  } else if (u < 0x800) {
    text += static_cast<char>(0xC0 | (u >> 6));
    text += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    // The 16 bits are split 4 + 6 + 6: U+20AC becomes E2 82 AC.
    text += static_cast<char>(0xE0 | (u >> 12));
    text += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (u & 0x3F));
  }
  return text;
}

// Reads back what CharText writes. The text is not trimmed, so a stored space stays a space.
char16_t PlayerCache::ParseChar(std::string_view text) {
  // Exactly one well-formed UTF-8 sequence of one to three bytes: a code
  // point of the 16-bit range that is not a surrogate.
  if (text.empty() || text.size() > 3) return u'\0';
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const auto tail = [&](std::size_t i) { return (b(i) & 0xC0) == 0x80; };
  unsigned u = 0;
  if (text.size() == 1) {
    if (b(0) >= 0x80) return u'\0';
    u = b(0);
  } else if (text.size() == 2) {
    if ((b(0) & 0xE0) != 0xC0 || !tail(1)) return u'\0';
    // C3 A9 gives (3 << 6) | 0x29 = 0xE9.
    u = ((b(0) & 0x1Fu) << 6) | (b(1) & 0x3Fu);
    if (u < 0x80) return u'\0';  // overlong
  } else {
    if ((b(0) & 0xF0) != 0xE0 || !tail(1) || !tail(2)) return u'\0';
    u = ((b(0) & 0x0Fu) << 12) | ((b(1) & 0x3Fu) << 6) | (b(2) & 0x3Fu);
    if (u < 0x800 || (u >= 0xD800 && u <= 0xDFFF)) return u'\0';  // overlong or surrogate
  }
  return static_cast<char16_t>(u);
}

bool PlayerCache::ParseBool(std::string_view text) { return EqualsIgnoringCase(Trimmed(text), "true"); }

}  // namespace vexora
