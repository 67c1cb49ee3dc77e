#pragma once
// Authenticated content: the content build signs the manifest text and
// every bundle file of a build with Ed25519; the updater checks a fetched
// manifest and each bundle it loads against that signature before it uses
// or caches them. It takes effect when the build setting
// "ContentSigningPublicKey" (64 hex digits, the public key) is set; without
// it, content is checked only by the manifest's CRC and hash, as before.
//
// The file "UpdateManifest.sig" lies beside "UpdateManifest.txt" (on the
// update server and in the package). It is UTF-8 text, one record a line,
// each line ending in "\n":
//
//   vexora-content-signature v1
//   manifest <64 hex digits>          SHA-256 of UpdateManifest.txt's bytes
//   bundle <64 hex digits> <name>     SHA-256 of the bundle file <name>; one
//   ...                               line per file of AssetBundles/, in
//                                     name order
//   signature <128 hex digits>        Ed25519 over the domain text
//                                     "vexora/content-manifest/v1\n"
//                                     followed by every line above it,
//                                     line breaks included
//
// Hex digits are lower case. Names are bundle file names (BundleCache::
// IsSafeName) and take the rest of their line. Anything else (another first
// line, an unknown record, a repeated name, text after the signature line)
// makes the file not a signature. The manifest format itself is unchanged.
//
// Thread-safe; key bytes are never logged.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vexora {

class ContentSignature {
 public:
  using Digest = std::array<std::uint8_t, 32>;

  static constexpr std::string_view kFileName = "UpdateManifest.sig";
  static constexpr std::string_view kSettingKey = "ContentSigningPublicKey";

  // SHA-256 of the bytes.
  static Digest DigestOf(std::span<const std::uint8_t> bytes);
  static Digest DigestOf(std::string_view text);

  // The file's text for a manifest text and the bundle files' digests by
  // name; absent, with the reason in *error, for a private key that is not
  // 32 bytes, an unsafe name or a failure of the crypto library.
  static std::optional<std::string> Create(std::span<const std::uint8_t> privateKey, std::string_view manifestText,
                                           const std::map<std::string, Digest>& bundles, std::string* error = nullptr);

  // The file read and its signature checked with `publicKey`; absent, with
  // the reason in *error, when it is not well-formed or not signed by the
  // private key of `publicKey`.
  static std::optional<ContentSignature> Verify(std::span<const std::uint8_t> publicKey, std::string_view text,
                                                std::string* error = nullptr);

  // The build setting "ContentSigningPublicKey" of the current engine:
  // absent when it is not set; throws SettingsError when it is set but not
  // 64 hex digits.
  static std::optional<std::vector<std::uint8_t>> ConfiguredKey();

  bool MatchesManifest(std::string_view manifestText) const;
  // False also for a name the signature does not list.
  bool MatchesBundle(std::string_view name, std::span<const std::uint8_t> bytes) const;
  bool ListsBundle(std::string_view name) const;

  // The file's text, as read (for keeping beside a cached manifest).
  const std::string& text() const { return text_; }

 private:
  std::string text_;
  Digest manifest_{};
  std::map<std::string, Digest, std::less<>> bundles_;
};

}  // namespace vexora
