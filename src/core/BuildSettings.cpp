/*
 * Loads build settings from a JSON file or text, checks them, and hands them out as typed values.
 * KindOf sorts each key into a kind, and the kind decides which check applies and where the value
 * goes: the port and the name list have fields of their own, and other texts share one map. Load
 * and Set both store through these checks, so the getters decode without checking again. A bad
 * value throws SettingsError naming the source and key, while an absent one throws only when a
 * getter requires it.
 */
#include "vexora/core/BuildSettings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <system_error>

#include "vexora/core/HexDigit.h"
#include "vexora/core/JsonBounds.h"

namespace vexora {
namespace {

// Ascii8 and Hex16 both end up as 8 bytes: the first takes the characters themselves, the second
// two hex digits for each byte.
enum class Kind { Text, Ascii8, Hex16, SigningKey, Port, Names };

constexpr std::string_view kPortKey = "GameServerPort";
constexpr std::string_view kNamesKey = "AOTMetaAssemblyNames";
constexpr std::string_view kSigningKey = "ScriptSigningPublicKey";
constexpr std::string_view kPortProblem = "must be a whole number from 1 to 65535";

// No value means the key has no rule; such texts are stored unchecked and can be read with
// GetString.
std::optional<Kind> KindOf(std::string_view key) {
  if (key == "AppVersion" || key == "UpdateHost" || key == "GameServerHost" || key == "ScriptName") return Kind::Text;
  if (key == "NetKey" || key == "NetIV") return Kind::Ascii8;
  if (key == "DesKey" || key == "DesIV") return Kind::Hex16;
  if (key == kSigningKey) return Kind::SigningKey;
  if (key == kPortKey) return Kind::Port;
  if (key == kNamesKey) return Kind::Names;
  return std::nullopt;
}

// True for an empty text, so callers test the length as well.
bool AllHex(std::string_view text) {
  for (char c : text) {
    if (HexDigitValue(c) < 0) return false;
  }
  return true;
}

// Each pair of digits gives one byte, high digit first: "1f" gives 1 * 16 + 15 = 31. The digits
// must have passed AllHex, as a bad one would count as a negative value here. An odd last digit is
// dropped.
std::vector<std::uint8_t> HexBytes(std::string_view hex) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(hex.size() / 2);
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<std::uint8_t>(HexDigitValue(hex[i]) * 16 + HexDigitValue(hex[i + 1])));
  }
  return bytes;
}

// What is wrong with `text` as the value of a text-valued key, or empty.
std::string_view FormatProblem(Kind kind, std::string_view text) {
  switch (kind) {
    case Kind::Ascii8: {
      // The size counts bytes, and a non-ASCII character in UTF-8 has bytes of 0x80 and up, so 8
      // here means 8 real characters.
      bool ascii = text.size() == 8;
      for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
      return ascii ? std::string_view{} : "must be 8 ASCII characters";
    }
    case Kind::Hex16:
      return text.size() == 16 && AllHex(text) ? std::string_view{} : "must be 16 hex digits";
    case Kind::SigningKey:
      // This test must come first: it makes sure the decoding below gets valid digits and yields
      // exactly 32 bytes.
      if (text.size() != 64 || !AllHex(text)) return "must be 64 hex digits (a 32-byte Ed25519 public key)";
      return BuildSettings::IsSmallOrderSigningKey(HexBytes(text))
                 ? "is a small-order Ed25519 point, under which forged signatures verify"
                 : std::string_view{};
    // Plain texts have no format, so whatever they hold is accepted.
    default:
      return {};
  }
}

bool ValidPort(long long port) { return port >= 1 && port <= 65535; }

// Strips spaces and tabs only, so a port of "80\n" is still refused. The result is a view into the
// argument and must not outlive it.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

// Fills a BuildSettings from parsed JSON; kept out of the header with the
// JSON library.
struct BuildSettingsParser {
  static void Load(BuildSettings& settings, std::string_view text) {
    nlohmann::json root;
    try {
      root = ParseJsonBounded<nlohmann::json>(text);
    } catch (const nlohmann::json::parse_error& e) {
      // The library's own message quotes the text it stopped at, which may
      // be a key: cite only the position.
      const std::size_t end = std::min<std::size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
      std::size_t line = 1;
      std::size_t column = 1;
      for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
          ++line;
          column = 1;
        } else {
          ++column;
        }
      }
      throw SettingsError(settings.source_ + ": not valid JSON (at line " + std::to_string(line) + ", column " +
                          std::to_string(column) + ")");
    } catch (const nlohmann::json::exception&) {
      // A number beyond double's range (1e400); the library names no position.
      throw SettingsError(settings.source_ + ": not valid JSON (a number is out of range)");
    }
    if (!root.is_object()) throw SettingsError(settings.source_ + ": must hold one JSON object");

    for (const auto& [key, value] : root.items()) {
      const std::optional<Kind> kind = KindOf(key);
      if (!kind) {
        // An unknown key doesn't fail the load: its value is kept if it is a text and ignored
        // otherwise.
        if (value.is_string()) settings.texts_[key] = value.get<std::string>();
        continue;
      }
      switch (*kind) {
        case Kind::Port:
          settings.port_ = Port(settings, value);
          break;
        case Kind::Names: {
          if (!value.is_array()) settings.Fail(key, "must be an array of texts");
          std::vector<std::string> names;
          for (const auto& name : value) {
            if (!name.is_string()) settings.Fail(key, "must be an array of texts");
            names.push_back(name.get<std::string>());
          }
          settings.metadata_names_ = std::move(names);
          break;
        }
        case Kind::Text:
          if (!value.is_string()) settings.Fail(key, "must be a text");
          settings.texts_[key] = value.get<std::string>();
          break;
        default:
          // An empty text breaks the rule of each kind that gets here, so checking one yields the
          // right message for a value that isn't a text.
          if (!value.is_string()) settings.Fail(key, FormatProblem(*kind, {}));
          // SetText runs the same check as Set and also treats an empty signing key as none.
          settings.SetText(key, value.get<std::string>());
          break;
      }
    }
    // Reached only after every key has passed; the getters use it to tell a missing key from
    // settings that were never loaded.
    settings.loaded_ = true;
  }

  // The JSON library keeps unsigned, signed and floating numbers apart, so each is range-checked
  // in its own type before narrowing to int. A port written as 8080.0 is accepted, while 80.5, -1
  // and "8080" in quotes are refused.
  static int Port(const BuildSettings& settings, const nlohmann::json& value) {
    if (value.is_number_unsigned()) {
      const auto port = value.get<std::uint64_t>();
      if (port <= 65535 && ValidPort(static_cast<long long>(port))) return static_cast<int>(port);
    } else if (value.is_number_integer()) {
      const auto port = value.get<std::int64_t>();
      if (ValidPort(port)) return static_cast<int>(port);
    } else if (value.is_number_float()) {
      const double port = value.get<double>();
      if (std::floor(port) == port && port >= 1 && port <= 65535) return static_cast<int>(port);
    }
    // Fail throws, so no path leaves this function without a port.
    settings.Fail(kPortKey, kPortProblem);
  }
};

BuildSettings::BuildSettings() : source_(kFileName) {}

BuildSettings BuildSettings::FromFile(const std::filesystem::path& path) {
  BuildSettings settings;
  settings.source_ = path.string();
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  // A missing file is no error and gives empty settings. This must come before the test of ec,
  // which can be set for a missing file too.
  if (status.type() == std::filesystem::file_type::not_found) return settings;
  if (ec) throw SettingsError(settings.source_ + ": cannot be read (" + ec.message() + ")");
  // Refuses a directory or a device here, before trying to read it as a stream.
  if (!std::filesystem::is_regular_file(status)) throw SettingsError(settings.source_ + ": is not a file");

  std::ifstream in(path, std::ios::binary);
  if (!in) throw SettingsError(settings.source_ + ": cannot be read");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw SettingsError(settings.source_ + ": cannot be read");
  BuildSettingsParser::Load(settings, text);
  return settings;
}

BuildSettings BuildSettings::FromJsonText(std::string_view text, std::string source_name) {
  BuildSettings settings;
  settings.source_ = std::move(source_name);
  BuildSettingsParser::Load(settings, text);
  return settings;
}

// Tells whether a value was stored; the default port doesn't count.
bool BuildSettings::Has(std::string_view key) const {
  if (key == kPortKey) return port_.has_value();
  if (key == kNamesKey) return metadata_names_.has_value();
  return texts_.find(key) != texts_.end();
}

// Gives any setting as text in a form that Set accepts for the port and for names without commas.
// An unset port is absent here, although GameServerPort() would return the default. The names "a"
// and "b" come back as "a,b".
std::optional<std::string> BuildSettings::GetString(std::string_view key) const {
  if (key == kPortKey) {
    if (!port_) return std::nullopt;
    return std::to_string(*port_);
  }
  if (key == kNamesKey) {
    if (!metadata_names_) return std::nullopt;
    std::string joined;
    for (const auto& name : *metadata_names_) {
      if (!joined.empty()) joined += ',';
      joined += name;
    }
    return joined;
  }
  const auto it = texts_.find(key);
  if (it == texts_.end()) return std::nullopt;
  return it->second;
}

// Stores a setting given as text, parsed by its kind. Each check comes before the assignment, so a
// refused value leaves the old one in place.
void BuildSettings::Set(std::string_view key, std::string_view value) {
  const std::optional<Kind> kind = KindOf(key);
  if (kind == Kind::Port) {
    const std::string_view digits = Trim(value);
    long long port = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    // The end must be reached as well, or "80x" would pass as 80. An empty text fails through ec.
    if (ec != std::errc{} || end != digits.data() + digits.size() || !ValidPort(port)) Fail(key, kPortProblem);
    port_ = static_cast<int>(port);
    return;
  }
  if (kind == Kind::Names) {
    std::vector<std::string> names;
    std::string_view rest = value;
    while (!rest.empty()) {
      // Splits at commas and skips blank entries: " a, ,b" gives "a" and "b". With no comma left,
      // substr takes the whole rest and the loop ends. An empty value stores an empty list, which
      // still counts as present.
      const std::size_t comma = rest.find(',');
      const std::string_view name = Trim(rest.substr(0, comma));
      if (!name.empty()) names.emplace_back(name);
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
    metadata_names_ = std::move(names);
    return;
  }
  SetText(key, std::string(value));
}

void BuildSettings::SetText(std::string_view key, std::string value) {
  // An empty signing key is the way a build says it has none.
  if (key == kSigningKey && value.empty()) {
    // Removing the entry makes Has() false for the key, where storing the empty text would fail
    // the 64-digit check.
    texts_.erase(std::string(kSigningKey));
    return;
  }
  if (const std::optional<Kind> kind = KindOf(key)) {
    const std::string_view problem = FormatProblem(*kind, value);
    if (!problem.empty()) Fail(key, problem);
  }
  texts_.insert_or_assign(std::string(key), std::move(value));
}

// Always throws, which callers rely on: they go on to use the value as if the check had passed.
// The message gives the source, key and problem but not the value, which may be a secret.
void BuildSettings::Fail(std::string_view key, std::string_view problem) const {
  std::string message = source_;
  message += ": \"";
  message += key;
  message += "\" ";
  message += problem;
  throw SettingsError(message);
}

// Returns a reference into the stored texts, so a later Set of the same key changes what it shows.
const std::string& BuildSettings::RequiredText(std::string_view key) const {
  const auto it = texts_.find(key);
  if (it == texts_.end()) Fail(key, loaded_ ? "is missing" : "is missing (no settings were loaded)");
  return it->second;
}

const std::string& BuildSettings::AppVersion() const { return RequiredText("AppVersion"); }
const std::string& BuildSettings::UpdateHost() const { return RequiredText("UpdateHost"); }
const std::string& BuildSettings::GameServerHost() const { return RequiredText("GameServerHost"); }
const std::string& BuildSettings::ScriptName() const { return RequiredText("ScriptName"); }

const std::vector<std::string>& BuildSettings::AOTMetaAssemblyNames() const {
  // Only an unset list fails; an empty one is returned as it is.
  if (!metadata_names_) Fail(kNamesKey, loaded_ ? "is missing" : "is missing (no settings were loaded)");
  return *metadata_names_;
}

namespace {

// Reads 8 characters without a length check, relying on the Ascii8 rule. Each byte is the
// character's code, so '0' becomes 0x30, not 0.
BuildSettings::Bytes8 AsciiBytes(const std::string& text) {
  BuildSettings::Bytes8 bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(text[i]);
  return bytes;
}

// Needs the 16 digits that the Hex16 rule ensures, as the loop reads 8 decoded bytes.
BuildSettings::Bytes8 HexBytes8(const std::string& text) {
  const std::vector<std::uint8_t> decoded = HexBytes(text);
  BuildSettings::Bytes8 bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = decoded[i];
  return bytes;
}

}  // namespace

// Present values were checked when stored, so the sizes hold here.
BuildSettings::Bytes8 BuildSettings::NetKey() const { return AsciiBytes(RequiredText("NetKey")); }
BuildSettings::Bytes8 BuildSettings::NetIV() const { return AsciiBytes(RequiredText("NetIV")); }
BuildSettings::Bytes8 BuildSettings::DesKey() const { return HexBytes8(RequiredText("DesKey")); }
BuildSettings::Bytes8 BuildSettings::DesIV() const { return HexBytes8(RequiredText("DesIV")); }

// Throws when the build has no key, so a caller that allows this asks Has() first. Otherwise the
// result is 32 bytes.
std::vector<std::uint8_t> BuildSettings::ScriptSigningPublicKey() const { return HexBytes(RequiredText(kSigningKey)); }

bool BuildSettings::IsSmallOrderSigningKey(std::span<const std::uint8_t> key) {
  // The canonical encodings of the eight points of order 1, 2, 4 and 8 on
  // edwards25519 (the identity, (0,-1), (+-sqrt(-1),0) and the four of
  // order 8), computed from the curve equation.
  static constexpr std::array<std::array<std::uint8_t, 32>, 8> kSmallOrder = {{
      {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
       0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
      {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
       0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80},
      {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
       0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
      {0xec, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
       0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x7f},
      {0x26, 0xe8, 0x95, 0x8f, 0xc2, 0xb2, 0x27, 0xb0, 0x45, 0xc3, 0xf4, 0x89, 0xf2, 0xef, 0x98, 0xf0,
       0xd5, 0xdf, 0xac, 0x05, 0xd3, 0xc6, 0x33, 0x39, 0xb1, 0x38, 0x02, 0x88, 0x6d, 0x53, 0xfc, 0x05},
      {0x26, 0xe8, 0x95, 0x8f, 0xc2, 0xb2, 0x27, 0xb0, 0x45, 0xc3, 0xf4, 0x89, 0xf2, 0xef, 0x98, 0xf0,
       0xd5, 0xdf, 0xac, 0x05, 0xd3, 0xc6, 0x33, 0x39, 0xb1, 0x38, 0x02, 0x88, 0x6d, 0x53, 0xfc, 0x85},
      {0xc7, 0x17, 0x6a, 0x70, 0x3d, 0x4d, 0xd8, 0x4f, 0xba, 0x3c, 0x0b, 0x76, 0x0d, 0x10, 0x67, 0x0f,
       0x2a, 0x20, 0x53, 0xfa, 0x2c, 0x39, 0xcc, 0xc6, 0x4e, 0xc7, 0xfd, 0x77, 0x92, 0xac, 0x03, 0x7a},
      {0xc7, 0x17, 0x6a, 0x70, 0x3d, 0x4d, 0xd8, 0x4f, 0xba, 0x3c, 0x0b, 0x76, 0x0d, 0x10, 0x67, 0x0f,
       0x2a, 0x20, 0x53, 0xfa, 0x2c, 0x39, 0xcc, 0xc6, 0x4e, 0xc7, 0xfd, 0x77, 0x92, 0xac, 0x03, 0xfa},
  }};
  // This form of equal compares lengths too, so a key that isn't 32 bytes long matches no point
  // and gives false.
  return std::any_of(kSmallOrder.begin(), kSmallOrder.end(),
                     [&](const auto& point) { return std::equal(key.begin(), key.end(), point.begin(), point.end()); });
}

// The only required-looking value with a fallback: an unset port gives the default instead of
// throwing.
int BuildSettings::GameServerPort() const { return port_.value_or(kDefaultGameServerPort); }

}  // namespace vexora
