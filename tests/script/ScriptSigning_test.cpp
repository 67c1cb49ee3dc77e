/*
 * Checks the Ed25519 signing of script code: key derivation, acceptance of a genuine signature and
 * refusal of altered input. Assembly and metadata image signatures are covered as two separate
 * kinds made with the same key pair. The tests share no state: keys are freshly generated or fixed
 * byte patterns, and everything is signed and verified in memory.
 */
#include "vexora/script/ScriptSigning.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ScriptTestSupport.h"
#include "vexora/codec/Hex.h"
#include "vexora/core/LogCapture.h"
#include "vexora_test/SmallOrderKeys.h"

namespace vexora {
namespace {

using test::Bytes;

TEST(ScriptSigning, ReadsRawKeysAsRfc8032Does) {
  // RFC 8032, section 7.1, test 1: the private key is the 32-byte seed.
  auto secret = Hex::Decode("9d68b2611d09c6f951f6cec145ff2f35cd9047342d34e1508eb9f3485dc22c1f").value();
  auto public_key = ScriptSigning::PublicKeyOf(secret);
  ASSERT_TRUE(public_key);
  EXPECT_EQ(Hex::Encode(*public_key), "d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a");
}

TEST(ScriptSigning, ASignatureVerifiesOnlyForTheSameKeyBytesAndKind) {
  auto keys = test::NewKeys();
  auto other = test::NewKeys();
  const std::vector<std::uint8_t> code = Bytes("vexora.component('GameRoot', {})\n");
  auto signature = ScriptSigning::SignAssembly(keys.privateKey, code);
  ASSERT_TRUE(signature);
  EXPECT_EQ(signature->size(), ScriptSigning::kSignatureSize);
  EXPECT_EQ(ScriptSigning::PublicKeyOf(keys.privateKey), keys.publicKey);
  EXPECT_TRUE(ScriptSigning::VerifyAssembly(keys.publicKey, code, *signature));

  // Each case spoils one of the three verifier inputs and leaves the other two genuine, so a
  // refusal can be traced to that single change.
  struct Case {
    const char* what;
    std::function<void(std::vector<std::uint8_t>& key, std::vector<std::uint8_t>& bytes,
                        std::vector<std::uint8_t>& sig)>
        spoil;
  };
  const Case cases[] = {
      {"another public key", [&](auto& key, auto&, auto&) { key = other.publicKey; }},
      {"a flipped byte of the code", [](auto&, auto& bytes, auto&) { bytes[3] ^= 0x01; }},
      {"one byte more of code", [](auto&, auto& bytes, auto&) { bytes.push_back('\n'); }},
      {"a leading byte-order mark", [](auto&, auto& bytes, auto&) { bytes.insert(bytes.begin(), {0xEF, 0xBB, 0xBF}); }},
      {"a flipped byte of the signature", [](auto&, auto&, auto& sig) { sig[40] ^= 0x80; }},
      {"a short signature", [](auto&, auto&, auto& sig) { sig.pop_back(); }},
      {"no signature bytes", [](auto&, auto&, auto& sig) { sig.clear(); }},
      {"a short public key", [](auto& key, auto&, auto&) { key.pop_back(); }},
  };
  for (const Case& c : cases) {
    // Fresh copies keep one case's damage out of the next; otherwise the later refusals would
    // prove nothing.
    std::vector<std::uint8_t> key = keys.publicKey, bytes = code, sig = *signature;
    c.spoil(key, bytes, sig);
    EXPECT_FALSE(ScriptSigning::VerifyAssembly(key, bytes, sig)) << c.what;
  }
}

TEST(ScriptSigning, NoSignatureVerifiesUnderASmallOrderKey) {
  // Under these keys the all-zero signature (R = the all-zero point, S = 0)
  // and R = identity, S = 0 pass plain Ed25519 verification for a share of
  // messages; the keys themselves must be refused.
  std::vector<std::uint8_t> zeros(ScriptSigning::kSignatureSize, 0);
  std::vector<std::uint8_t> identity = zeros;
  // A point is encoded as its little-endian y coordinate, so 1 followed by 31 zero bytes is the
  // identity (y = 1), and the remaining 32 bytes leave S at 0.
  identity[0] = 1;
  for (const char* hex : test::kSmallOrderKeys) {
    const auto key = Hex::Decode(hex).value();
    // Whether such a signature passes plain verification depends on the hash of the message modulo
    // the key's order, at most 8, so a single chunk could be rejected by luck. Thirty-two
    // different chunks make a missing key check show up.
    for (int i = 0; i < 32; ++i) {
      const std::vector<std::uint8_t> chunk = Bytes("return " + std::to_string(i) + "\n");
      for (const auto* signature : {&zeros, &identity}) {
        EXPECT_FALSE(ScriptSigning::VerifyAssembly(key, chunk, *signature)) << hex << " chunk " << i;
        EXPECT_FALSE(ScriptSigning::VerifyMetadataImage(key, chunk, *signature)) << hex << " chunk " << i;
      }
    }
  }
}

TEST(ScriptSigning, AnAssemblySignatureIsNoMetadataImageSignature) {
  auto keys = test::NewKeys();
  const std::vector<std::uint8_t> bytes = Bytes("same bytes");
  auto as_code = ScriptSigning::SignAssembly(keys.privateKey, bytes).value();
  auto as_image = ScriptSigning::SignMetadataImage(keys.privateKey, bytes).value();
  EXPECT_TRUE(ScriptSigning::VerifyMetadataImage(keys.publicKey, bytes, as_image));
  // Key and bytes match here, so only the kind of signature can cause the refusal; an image
  // signature must not pass for code, nor the reverse.
  EXPECT_FALSE(ScriptSigning::VerifyMetadataImage(keys.publicKey, bytes, as_code));
  EXPECT_FALSE(ScriptSigning::VerifyAssembly(keys.publicKey, bytes, as_image));
}

TEST(ScriptSigning, AMalformedPrivateKeySignsNothingAndSaysSo) {
  LogCapture log;
  // Lengths 31 and 33 lie on either side of the required 32, so both a short and a long key are
  // tried.
  EXPECT_FALSE(ScriptSigning::SignAssembly(std::vector<std::uint8_t>(31, 7), Bytes("x")));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "script signing: the private key must be 32 bytes"));
  EXPECT_FALSE(ScriptSigning::PublicKeyOf(std::vector<std::uint8_t>(33, 7)));
}

TEST(ScriptSigning, TheSignatureLiesBesideTheAsset) {
  EXPECT_EQ(ScriptSigning::SignatureAssetName("HotUpdate.lua.bytes"), "HotUpdate.lua.bytes.sig");
}

}  // namespace
}  // namespace vexora
