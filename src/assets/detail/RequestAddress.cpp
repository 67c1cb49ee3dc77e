/*
 * Sorts request addresses into local files and everything else, and encodes form fields for a POST
 * body. ClassifyAddress takes text without a scheme as a plain path, unpacks "file" URLs into a
 * path or an error, and leaves other schemes to the network.
 */
#include "assets/detail/RequestAddress.h"

#include "vexora/core/HexDigit.h"

namespace vexora::detail {
namespace {

bool IsAsciiAlpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

// Length of the "scheme" in "scheme://...", or 0 when there is none.
std::size_t SchemeLength(std::string_view url) {
  if (url.empty() || !IsAsciiAlpha(url[0])) return 0;
  std::size_t i = 1;
  while (i < url.size() && (IsAsciiAlpha(url[i]) || IsAsciiDigit(url[i]) || url[i] == '+' ||
                            url[i] == '-' || url[i] == '.'))
    ++i;
  return url.substr(i).starts_with("://") ? i : 0;
}

// A "%" not followed by two hex digits is kept as it is.
std::string PercentDecode(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Both digits must lie within the text. "%41" becomes 4 * 16 + 1 = 65, "A", while "%4" at the
    // end stays.
    if (s[i] == '%' && i + 2 < s.size()) {
      int hi = HexDigitValue(s[i + 1]);
      int lo = HexDigitValue(s[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
        continue;
      }
    }
    out.push_back(s[i]);
  }
  return out;
}

}  // namespace

RequestAddress ClassifyAddress(std::string_view url) {
  RequestAddress out;
  std::size_t scheme = SchemeLength(url);
  if (scheme == 0) {
    // A plain path is not decoded, so a "%" or "?" in a file name keeps its meaning.
    out.local = true;
    out.path = std::string(url);
    return out;
  }
  if (!EqualsIgnoreCase(url.substr(0, scheme), "file")) return out;

  out.local = true;
  std::string_view rest = url.substr(scheme + 3);
  rest = rest.substr(0, rest.find_first_of("?#"));
  std::size_t slash = rest.find('/');
  std::string_view host = rest.substr(0, slash);
  // Only this machine's files can be opened, so the host must be empty or "localhost".
  if (!host.empty() && !EqualsIgnoreCase(host, "localhost")) {
    out.error = "Unsupported file URL host '" + std::string(host) + "': " + std::string(url);
    return out;
  }
  std::string_view path = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
  out.path = PercentDecode(path);
  // A zero byte, from "%00" for example, would end the path early in system calls that take C
  // strings.
  if (out.path.empty() || out.path.find('\0') != std::string::npos) {
    out.path.clear();
    out.error = "Invalid file URL: " + std::string(url);
  }
  return out;
}

// Writes application/x-www-form-urlencoded text in the order given, repeated keys included. The
// pair "a b", "c&d" becomes "a+b=c%26d"; an empty value still gets its "=".
std::string EncodeForm(const std::vector<std::pair<std::string, std::string>>& form) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  auto append = [&out](std::string_view s) {
    for (char c : s) {
      if (IsAsciiAlpha(c) || IsAsciiDigit(c) || c == '*' || c == '-' || c == '.' || c == '_') {
        out.push_back(c);
      } else if (c == ' ') {
        out.push_back('+');
      } else {
        // Unsigned, because a byte above 127 may be negative as a char and would index before
        // kHex.
        auto b = static_cast<unsigned char>(c);
        out.push_back('%');
        out.push_back(kHex[b >> 4]);
        out.push_back(kHex[b & 0x0F]);
      }
    }
  };
  for (std::size_t i = 0; i < form.size(); ++i) {
    if (i > 0) out.push_back('&');
    append(form[i].first);
    out.push_back('=');
    append(form[i].second);
  }
  return out;
}

}  // namespace vexora::detail
