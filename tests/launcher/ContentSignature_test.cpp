/*
 * Checks the signed text that lists the digests of a content manifest and its bundles. Create
 * builds the text with the fixture's private key, and Verify turns it into an object that compares
 * manifests and bundles with the listed digests. The refusal tests come in two kinds: text changed
 * after signing or checked with another key, and malformed bodies signed with the right key so
 * that the record checks are reached.
 */
#include "vexora/launcher/ContentSignature.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "vexora/codec/Ed25519.h"
#include "vexora/codec/Hex.h"

namespace vexora {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Of(std::string_view text) { return Bytes(text.begin(), text.end()); }

class ContentSignatureTest : public ::testing::Test {
 protected:
  // Each test gets a fresh key pair, so no expectation may depend on particular key or signature
  // bytes.
  ContentSignatureTest() : keys_(*Ed25519::GenerateKeyPair()) {}

  std::string Signed() {
    std::string error;
    // scripts_p is passed before prefab_p, so finding prefab_p first in the text shows an order by
    // name.
    auto text = ContentSignature::Create(keys_.privateKey, kManifest,
                                         {{"scripts_p", ContentSignature::DigestOf(Of("scripts"))},
                                          {"prefab_p", ContentSignature::DigestOf(Of("prefab"))}},
                                         &error);
    EXPECT_TRUE(text) << error;
    // If Create fails, the check above records its error and the caller goes on with an empty
    // text.
    return text.value_or("");
  }

  static constexpr std::string_view kManifest = R"({"Version":1,"Items":{}})";
  Ed25519::KeyPair keys_;
};

TEST(ContentSignatureDigest, IsSha256) {
  // FIPS 180-2, appendix B.1.
  EXPECT_EQ(Hex::Encode(ContentSignature::DigestOf("abc")),
            Hex::Encode(*Hex::Decode("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad")));
}

TEST_F(ContentSignatureTest, TheFileListsTheDigestsInNameOrderAndVerifies) {
  const std::string text = Signed();
  // rfind with position 0 can match only at the start, which makes this a test of the prefix.
  EXPECT_EQ(text.rfind("vexora-content-signature v1\n", 0), 0u) << text;
  EXPECT_LT(text.find("\nbundle "), text.find("\nsignature "));
  EXPECT_LT(text.find(" prefab_p\n"), text.find(" scripts_p\n"));

  std::string error;
  auto signature = ContentSignature::Verify(keys_.publicKey, text, &error);
  ASSERT_TRUE(signature) << error;
  EXPECT_EQ(signature->text(), text);
  EXPECT_TRUE(signature->MatchesManifest(kManifest));
  EXPECT_FALSE(signature->MatchesManifest(R"({"Version":2,"Items":{}})"));
  EXPECT_TRUE(signature->MatchesBundle("scripts_p", Of("scripts")));
  EXPECT_FALSE(signature->MatchesBundle("scripts_p", Of("scripts!")));
  // The bytes are those of scripts_p, but text_p is not listed: a digest counts only under its own
  // name.
  EXPECT_FALSE(signature->MatchesBundle("text_p", Of("scripts")));
  EXPECT_TRUE(signature->ListsBundle("prefab_p"));
  EXPECT_FALSE(signature->ListsBundle("text_p"));
}

TEST_F(ContentSignatureTest, AnythingButTheSignedTextIsRefused) {
  const std::string text = Signed();
  // The +1 steps over the line break, so body is the offset of the signature line and substr(0,
  // body) is the signed part with its final line break.
  const std::size_t body = text.rfind("\nsignature ") + 1;
  auto edited = [&](std::size_t at, std::string_view insert) {
    std::string t = text;
    t.insert(at, insert);
    return t;
  };
  // The reasons differ by what is damaged. A missing final line break or a wrong last line is
  // named as such, while a changed body or signature fails verification. In the manifest case,
  // "\nmanifest " has ten characters, so offset 10 is the first digit of the digest.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "does not end in a line break"},
      {text.substr(0, text.size() - 1), "does not end in a line break"},
      {text.substr(0, body), "last line is not"},
      {edited(body, "bundle " + std::string(64, '0') + " extra_p\n"), "does not verify"},
      {edited(text.size(), "trailing\n"), "last line is not"},
      {"x" + text, "does not verify"},
      {std::string(text).replace(text.find("\nmanifest ") + 10, 1, "f"), "does not verify"},
      {text.substr(0, body) + "signature " + std::string(128, '0') + "\n", "does not verify"},
  };
  for (const auto& [bad, reason] : cases) {
    std::string error;
    EXPECT_FALSE(ContentSignature::Verify(keys_.publicKey, bad, &error)) << bad;
    EXPECT_NE(error.find(reason), std::string::npos) << error;
  }
  // The text is untouched here, so the foreign public key is the only cause of the refusal.
  auto other = *Ed25519::GenerateKeyPair();
  std::string error;
  EXPECT_FALSE(ContentSignature::Verify(other.publicKey, text, &error));
  EXPECT_NE(error.find("does not verify"), std::string::npos) << error;
}

TEST_F(ContentSignatureTest, WellSignedButMalformedRecordsAreRefused) {
  // Signed with the right key, so only the record checks stand in the way.
  auto sign = [&](const std::string& body) {
    auto signature = Ed25519::Sign(keys_.privateKey, "vexora/content-manifest/v1\n", Of(body));
    std::string hex = Hex::Encode(*signature);
    for (char& c : hex) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return body + "signature " + hex + "\n";
  };
  const std::string manifest = "manifest " + std::string(64, 'a') + "\n";
  const std::string bundle = "bundle " + std::string(64, 'b') + " ui_p\n";
  // Each body has one defect, and the error must name it. The digest of 64 capital 'B's shows that
  // upper-case hex is refused although it has the right length.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"vexora-content-signature v2\n" + manifest, "line 1"},
      {"vexora-content-signature v1\n" + bundle, "no manifest digest"},
      {"vexora-content-signature v1\n" + manifest + manifest, "second or malformed manifest"},
      {"vexora-content-signature v1\n" + manifest + bundle + bundle, "listed twice"},
      {"vexora-content-signature v1\n" + manifest + "bundle " + std::string(64, 'b') + " ../x\n", "unsafe"},
      {"vexora-content-signature v1\n" + manifest + "bundle " + std::string(64, 'B') + " ui_p\n", "malformed bundle"},
      {"vexora-content-signature v1\n" + manifest + "files 3\n", "unknown record"},
  };
  for (const auto& [body, reason] : cases) {
    std::string error;
    EXPECT_FALSE(ContentSignature::Verify(keys_.publicKey, sign(body), &error)) << body;
    EXPECT_NE(error.find(reason), std::string::npos) << error;
  }
  std::string error;
  // The control case: a well-formed body signed by the same helper verifies, so the refusals above
  // come from the records and not from the way they were signed.
  EXPECT_TRUE(ContentSignature::Verify(keys_.publicKey, sign("vexora-content-signature v1\n" + manifest + bundle),
                                       &error))
      << error;
}

}  // namespace
}  // namespace vexora
