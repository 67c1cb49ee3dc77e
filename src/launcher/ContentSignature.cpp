/*
 * Writes and checks a signed text that lists SHA-256 digests of a content manifest and its
 * bundles. Create emits a header, a manifest line, one line per bundle and last an Ed25519
 * signature over everything before it. Verify splits off that last line, checks the signature and
 * only then parses the rest into an object. The Matches methods hash content and compare it with
 * the digests held there, and ConfiguredKey reads a public key from the build settings.
 */
#include "vexora/launcher/ContentSignature.h"

#include <algorithm>
#include <utility>

#include "vexora/assets/BundleCache.h"
#include "vexora/codec/Ed25519.h"
#include "vexora/codec/Hex.h"
#include "vexora/codec/Sha256.h"
#include "vexora/core/Application.h"
#include "vexora/core/BuildSettings.h"
#include "vexora/core/SettingsError.h"

namespace vexora {
namespace {

// Create and Verify must pass the same domain to Ed25519; it does not appear in the signed text
// itself.
constexpr std::string_view kDomain = "vexora/content-manifest/v1\n";
constexpr std::string_view kHeader = "vexora-content-signature v1";
// The trailing space is part of each prefix, so what follows the prefix is the value itself.
constexpr std::string_view kManifest = "manifest ";
constexpr std::string_view kBundle = "bundle ";
constexpr std::string_view kSignature = "signature ";

std::span<const std::uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

bool Fail(std::string* error, std::string reason) {
  if (error) *error = std::move(reason);
  return false;
}

// An empty text passes, which is why ReadHex tests the length as well.
bool LowerHex(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Accepts exactly 2 * N lower-case digits, so a 32-byte digest takes 64 characters and has just
// one spelling. The output is written only on success.
template <std::size_t N>
bool ReadHex(std::string_view text, std::array<std::uint8_t, N>& out) {
  if (text.size() != 2 * N || !LowerHex(text)) return false;
  std::optional<std::vector<std::uint8_t>> bytes = Hex::Decode(text);
  if (!bytes || bytes->size() != N) return false;
  std::copy(bytes->begin(), bytes->end(), out.begin());
  return true;
}

// ReadHex refuses upper case, so the digits are lowered here whichever case Hex::Encode produces.
std::string LowerHexOf(std::span<const std::uint8_t> bytes) {
  std::string hex = Hex::Encode(bytes);
  for (char& c : hex)
    if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
  return hex;
}

}  // namespace

ContentSignature::Digest ContentSignature::DigestOf(std::span<const std::uint8_t> bytes) {
  // Absent only when the crypto library fails (logged); the zero digest
  // then matches no file.
  return Sha256::Hash(bytes).value_or(Digest{});
}

ContentSignature::Digest ContentSignature::DigestOf(std::string_view text) { return DigestOf(Bytes(text)); }

std::optional<std::string> ContentSignature::Create(std::span<const std::uint8_t> privateKey,
                                                    std::string_view manifestText,
                                                    const std::map<std::string, Digest>& bundles, std::string* error) {
  if (privateKey.size() != Ed25519::kPrivateKeySize) {
    Fail(error, "the content signing key must be 32 bytes");
    return std::nullopt;
  }
  std::string body = std::string(kHeader) + "\n";
  body += std::string(kManifest) + LowerHexOf(DigestOf(manifestText)) + "\n";
  // The map iterates in name order, so the same manifest and bundles give the same body.
  for (const auto& [name, digest] : bundles) {
    std::string why;
    // Verify applies the same test to names, so a text holding a refused name could not be read
    // back. One such name ends the whole call without a result.
    if (!BundleCache::IsSafeName(name, &why)) {
      Fail(error, "the bundle name \"" + name + "\" cannot be signed: " + why);
      return std::nullopt;
    }
    body += std::string(kBundle) + LowerHexOf(digest) + " " + name + "\n";
  }
  // The signed bytes run from the header through the line break before the signature line, the
  // same range Verify cuts out as body.
  std::optional<std::vector<std::uint8_t>> signature = Ed25519::Sign(privateKey, kDomain, Bytes(body));
  if (!signature) {
    Fail(error, "Ed25519 signing failed (is the key an Ed25519 private key?)");
    return std::nullopt;
  }
  return body + std::string(kSignature) + LowerHexOf(*signature) + "\n";
}

std::optional<ContentSignature> ContentSignature::Verify(std::span<const std::uint8_t> publicKey,
                                                         std::string_view text, std::string* error) {
  const auto refuse = [error](std::string reason) -> std::optional<ContentSignature> {
    Fail(error, "not a content signature: " + std::move(reason));
    return std::nullopt;
  };
  // The signature line is the last one; everything before it is signed.
  if (text.empty() || text.back() != '\n') return refuse("it does not end in a line break");
  // Starts the search just before the final line break. In "a\nb\n", of size 4, it starts at index
  // 2 and finds index 1, so body is "a\n" and last is "b". For a lone line break the start wraps
  // round to npos, the result is 0 and last is empty, which the signature line test refuses.
  const std::size_t lastStart = text.rfind('\n', text.size() - 2);
  if (lastStart == std::string_view::npos) return refuse("it has no signature line");
  const std::string_view body = text.substr(0, lastStart + 1);
  const std::string_view last = text.substr(lastStart + 1, text.size() - lastStart - 2);
  std::array<std::uint8_t, Ed25519::kSignatureSize> signature{};
  if (!last.starts_with(kSignature) || !ReadHex(last.substr(kSignature.size()), signature))
    return refuse("the last line is not \"signature\" and 128 hex digits");
  // Comes before parsing, so the records of a text whose signature fails are never read.
  if (!Ed25519::Verify(publicKey, kDomain, Bytes(body), signature)) {
    Fail(error, "the content signature does not verify with the content signing key");
    return std::nullopt;
  }

  ContentSignature out;
  out.text_ = std::string(text);
  bool haveManifest = false;
  std::size_t at = 0;
  for (int line = 1; at < body.size(); ++line) {
    // Always finds a line break, because body ends in one; the loop stops once at equals
    // body.size().
    const std::size_t end = body.find('\n', at);
    const std::string_view record = body.substr(at, end - at);
    at = end + 1;
    const std::string where = "line " + std::to_string(line) + ": ";
    if (line == 1) {
      if (record != kHeader) return refuse(where + "not \"" + std::string(kHeader) + "\"");
    } else if (record.starts_with(kManifest)) {
      // The manifest line may stand anywhere after the header, but only once.
      if (haveManifest || !ReadHex(record.substr(kManifest.size()), out.manifest_))
        return refuse(where + "a second or malformed manifest digest");
      haveManifest = true;
    } else if (record.starts_with(kBundle)) {
      const std::string_view rest = record.substr(kBundle.size());
      Digest digest{};
      // 66 is 64 digits, a space and at least one character of name. The size test must stay
      // first, since it keeps rest[64] in range.
      if (rest.size() < 66 || rest[64] != ' ' || !ReadHex(rest.substr(0, 64), digest))
        return refuse(where + "a malformed bundle digest");
      const std::string_view name = rest.substr(65);
      if (!BundleCache::IsSafeName(name)) return refuse(where + "an unsafe bundle name");
      // emplace does not overwrite an existing entry, so a repeated name shows up as false here.
      if (!out.bundles_.emplace(std::string(name), digest).second)
        return refuse(where + "the bundle " + std::string(name) + " is listed twice");
    } else {
      return refuse(where + "an unknown record");
    }
  }
  // Bundle lines are optional, the manifest line is not.
  if (!haveManifest) return refuse("it has no manifest digest");
  return out;
}

// An absent setting gives nullopt, while one that is present but unusable throws, so a mistyped
// key is not taken for no key at all.
std::optional<std::vector<std::uint8_t>> ContentSignature::ConfiguredKey() {
  std::optional<std::string> hex = Application::buildSettings().GetString(kSettingKey);
  if (!hex) return std::nullopt;
  std::optional<std::vector<std::uint8_t>> key = Hex::Decode(*hex);
  if (!key || key->size() != Ed25519::kPublicKeySize)
    throw SettingsError("build setting \"" + std::string(kSettingKey) + "\" must be 64 hex digits");
  if (BuildSettings::IsSmallOrderSigningKey(*key))
    throw SettingsError("build setting \"" + std::string(kSettingKey) +
                        "\" is a small-order Ed25519 point, under which forged signatures verify");
  return key;
}

bool ContentSignature::MatchesManifest(std::string_view manifestText) const {
  return DigestOf(manifestText) == manifest_;
}

// False both for an unlisted name and for differing bytes; ListsBundle tells the two apart.
bool ContentSignature::MatchesBundle(std::string_view name, std::span<const std::uint8_t> bytes) const {
  auto it = bundles_.find(name);
  return it != bundles_.end() && DigestOf(bytes) == it->second;
}

bool ContentSignature::ListsBundle(std::string_view name) const { return bundles_.contains(name); }

}  // namespace vexora
