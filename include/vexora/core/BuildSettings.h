#pragma once
// The build settings: hosts, the game-server port, the network and DESHelper
// keys and IVs, the hot-update asset name, the metadata images and the
// script-signing key, read from one JSON object in "BuildSettings.json" in
// the packaged data folder (tools take --settings FILE and may override
// single values with Set).
//
//   "AppVersion", "UpdateHost", "GameServerHost", "ScriptName"   texts
//   "GameServerPort"          whole number 1..65535; 7601 when absent
//   "NetKey", "NetIV"         8 ASCII characters -> 8 bytes
//   "DesKey", "DesIV"         16 hex digits -> 8 bytes
//   "AOTMetaAssemblyNames"    array of texts
//   "ScriptSigningPublicKey"  64 hex digits -> a 32-byte Ed25519 public key,
//                             not a small-order point; "" means no key
//
// Every known key is checked when the settings are loaded or set, so a value
// that is present is well-formed. Unknown keys are ignored (their texts stay
// readable through GetString). A key is missing only when a module asks for
// it: the accessors below throw SettingsError then, naming the source and the
// key. There is no built-in default for any key or IV, and no value ever
// appears in an error message. Not thread-safe for writes; a loaded,
// unchanged object may be read from any thread.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vexora/core/SettingsError.h"

namespace vexora {

class BuildSettings {
 public:
  using Bytes8 = std::array<std::uint8_t, 8>;

  static constexpr std::string_view kFileName = "BuildSettings.json";
  static constexpr int kDefaultGameServerPort = 7601;

  // Empty settings: nothing loaded, source() is kFileName.
  BuildSettings();

  // A missing file gives empty settings (IsLoaded() false, source() the
  // path). A file that exists but cannot be read, is not valid JSON, is not
  // one object or has a malformed known key throws SettingsError.
  static BuildSettings FromFile(const std::filesystem::path& path);
  // The same checks on `text`; `source_name` stands for the file in messages.
  static BuildSettings FromJsonText(std::string_view text, std::string source_name);

  // True once a file or text has been parsed.
  bool IsLoaded() const { return loaded_; }
  // The file path or source name that messages cite.
  const std::string& source() const { return source_; }

  bool Has(std::string_view key) const;
  // The value of a text key; the port as decimal text; the metadata names
  // joined with ","; nullopt when absent.
  std::optional<std::string> GetString(std::string_view key) const;
  // Overrides one value, given as text: the port in decimal, the metadata
  // names separated by ",". Checked like a file's value (SettingsError).
  void Set(std::string_view key, std::string_view value);

  // Each throws SettingsError when its key is missing.
  const std::string& AppVersion() const;
  const std::string& UpdateHost() const;
  const std::string& GameServerHost() const;
  const std::string& ScriptName() const;
  const std::vector<std::string>& AOTMetaAssemblyNames() const;
  Bytes8 NetKey() const;
  Bytes8 NetIV() const;
  Bytes8 DesKey() const;
  Bytes8 DesIV() const;
  std::vector<std::uint8_t> ScriptSigningPublicKey() const;

  // True for the encoding of a point of small order (1, 2, 4 or 8) on
  // Ed25519's curve: under such a public key the all-zero signature and
  // other forgeries verify, so no such key is taken.
  static bool IsSmallOrderSigningKey(std::span<const std::uint8_t> key);

  // Never throws: kDefaultGameServerPort when absent.
  int GameServerPort() const;

 private:
  friend struct BuildSettingsParser;

  [[noreturn]] void Fail(std::string_view key, std::string_view problem) const;
  const std::string& RequiredText(std::string_view key) const;
  void SetText(std::string_view key, std::string value);

  std::string source_;
  bool loaded_ = false;
  // Known and unknown texts, keys and IVs in their written form.
  std::map<std::string, std::string, std::less<>> texts_;
  std::optional<int> port_;
  std::optional<std::vector<std::string>> metadata_names_;
};

}  // namespace vexora
