/*
 * Checks DES in CBC mode with PKCS #7 padding against fixed ciphertexts, then the state that a
 * cipher keeps between calls, its failures and its use from several threads. Key, IV and data are
 * passed to each call, and the result is an optional that is absent on failure. A LogCapture
 * placed before the calls shows that a success logs nothing and a failure logs one error. The last
 * test builds a separate cipher object with an unknown provider to reach the load failure.
 */
#include "vexora/codec/Des.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "codec/detail/DesCipher.h"
#include "vexora/codec/Hex.h"
#include "vexora/core/LogCapture.h"

namespace vexora {
namespace {

// A mistyped constant throws from value() here instead of reaching the cipher as wrong input.
std::vector<std::uint8_t> FromHex(std::string_view hex) { return Hex::Decode(hex).value(); }
std::vector<std::uint8_t> Ascii(std::string_view text) { return {text.begin(), text.end()}; }

// All four fields are hex. The padding always adds 1 to 8 bytes, so an empty plaintext gives one
// 8-byte block and an 8-byte plaintext gives 16 bytes of ciphertext.
struct KnownAnswer {
  const char* key;
  const char* iv;
  const char* plain;
  const char* cipher;
};

// Produced with an independent DES (pycryptodome, CBC, PKCS #7 applied by
// hand), for plaintext lengths around the block boundaries.
constexpr KnownAnswer kKnownAnswers[] = {
    {"9bd1c55642cf265d", "b7c1dd5e55043bb3", "", "0694853a9abbc2d3"},
    {"ad4de6981fdd0c68", "5bbf4cae9a152e1f", "07", "8ab2cfff24c31bab"},
    {"3353003c4c4dd36a", "6635d1f9769fafba", "a95f69eff8d6fd", "85cfd9f13e5e2a51"},
    {"3fdbb50ef1bf9242", "5e47603ad5378826", "ef6daf0ed1ddaada", "fae645b34fed73963d85762db05adf8b"},
    {"600754d1f5eeb284", "675c18aa6aeab770", "54cae10f1d909a2eaf", "a9c210452fb82c0c1f332a961d5c07db"},
    {"fe0fcca9f7ab4ab6", "c6b953b335f985e9", "0255d68a04f33c3fd65c5fc586b9d2",
     "8e4e7ec5e88c0b7632bad1731790b693"},
    {"6db20b8dc425eaed", "e413be40ded3c5c8", "43029fbb74439ff69e22163ddbf25059",
     "264e3f256d02cb3fad3f2f60557eb57f136a16817fa28f71"},
    {"7077600c13493828", "7ee6fb9db1692f2f", "489f0ebde2d28ee6f6f40db472ccc1cdca",
     "f22fa1641d4a13c1c336b77dde5eb803f636bf3141e86fad"},
    {"4c4cc93e6ab48a29", "d9ec16e14dde4d83",
     "382cba6f625faf31c6ff6ccaaad376be063f011bd6fa5dc99222509958eeb73c8674f06d86059f0fcfb8d09dc88cdb1b702f"
     "9c0708ed85470dd36ba74833c900",
     "92183ccff27b69df8e77ad79f61e082b275670eeebe59265499f66959d07d76fc11162b2b6242d49591d4097df4a5a753a7f"
     "422748156ce2479ef92f3f4e219eb659434ba861376e"},
    // Key and IV "12345678" in ASCII: "hello" and "12345678".
    {"3132333435363738", "3132333435363738", "68656c6c6f", "b31a98651ab0abe4"},
    {"3132333435363738", "3132333435363738", "3132333435363738", "3d7595a98bff809d5eeea9668b47f4a5"},
};

TEST(Des, MatchesAnIndependentImplementationBothWays) {
  LogCapture log;
  for (const KnownAnswer& v : kKnownAnswers) {
    SCOPED_TRACE(v.cipher);
    const auto key = FromHex(v.key), iv = FromHex(v.iv), plain = FromHex(v.plain), cipher = FromHex(v.cipher);
    EXPECT_EQ(Des::Encrypt(plain, key, iv), cipher);
    EXPECT_EQ(Des::Decrypt(cipher, key, iv), plain);
  }
  EXPECT_TRUE(log.Lines().empty());
}

TEST(Des, EveryCallStartsFromTheGivenIv) {
  const auto key = Ascii("12345678");
  // Encrypting the same text twice must not chain the second run onto the first.
  EXPECT_EQ(Des::Encrypt(Ascii("hello"), key, key), FromHex("b31a98651ab0abe4"));
  // If the chaining value survived the first call, this run would start from the last ciphertext
  // block instead of the IV and give a different result.
  EXPECT_EQ(Des::Encrypt(Ascii("hello"), key, key), FromHex("b31a98651ab0abe4"));
  EXPECT_EQ(Des::Decrypt(FromHex("b31a98651ab0abe4"), key, key), Ascii("hello"));
  EXPECT_EQ(Des::Decrypt(FromHex("b31a98651ab0abe4"), key, key), Ascii("hello"));
}

TEST(Des, KeysMayAlternateAndAFailedRunLeavesNoTrace) {
  // Each thread keeps its cipher keyed between calls; another key, or a
  // run that failed half-way, must not leak into the next call.
  LogCapture log;
  const auto one = Ascii("12345678");
  // This case has an empty plaintext, so its decryption must return a present but empty vector,
  // not an absent one.
  const KnownAnswer& other = kKnownAnswers[0];
  const auto key = FromHex(other.key), iv = FromHex(other.iv);
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(Des::Decrypt(FromHex("b31a98651ab0abe4"), one, one), Ascii("hello"));
    EXPECT_EQ(Des::Decrypt(FromHex(other.cipher), key, iv), FromHex(other.plain));
    // The length is valid, so the block is decrypted in full before its padding is refused. The
    // next two calls use the same key and would expose any state left behind.
    EXPECT_FALSE(Des::Decrypt(FromHex("96d0028878d58c89"), one, one).has_value()) << "bad padding";
    // Two blocks decrypt to 8 bytes, because the second block is padding alone.
    EXPECT_EQ(Des::Decrypt(FromHex("3d7595a98bff809d5eeea9668b47f4a5"), one, one), Ascii("12345678"));
    EXPECT_EQ(Des::Encrypt(Ascii("hello"), one, one), FromHex("b31a98651ab0abe4"));
  }
  // One error for the bad padding in each of the three rounds, and none from the calls that
  // succeed.
  EXPECT_EQ(log.Lines(LogLevel::Error).size(), 3u);
}

// One call that must fail: encrypt chooses the direction, the sizes shape the key and IV, and
// reason is a part of the expected log line. The padding cases cover a count of 0, a count above
// the block size, and counts of 3 and 5 whose earlier bytes disagree, so checking the last byte
// alone is not enough.
struct FailureCase {
  const char* name;
  bool encrypt;
  const char* input;
  std::size_t key_size;
  std::size_t iv_size;
  const char* reason;
};

// Key and IV are "12345678" cut or extended to the given size. The bad
// padding blocks are the encryptions of a last block ending in 00, in 09,
// in 03 02 03 and in 06 06 06 06 05.
constexpr FailureCase kFailures[] = {
    {"empty ciphertext", false, "", 8, 8, "not a non-zero multiple of 8"},
    {"7 bytes", false, "b31a98651ab0ab", 8, 8, "not a non-zero multiple of 8"},
    {"9 bytes", false, "b31a98651ab0abe4b3", 8, 8, "not a non-zero multiple of 8"},
    {"padding 00", false, "96d0028878d58c89", 8, 8, "bad padding"},
    {"padding 09", false, "a2b06dd5a71b52ae", 8, 8, "bad padding"},
    {"padding 03 02 03", false, "511ecf64897905d9", 8, 8, "bad padding"},
    {"padding 05 after 06", false, "05d4a64346808c45", 8, 8, "bad padding"},
    {"decrypt key 7", false, "b31a98651ab0abe4", 7, 8, "key must be 8 bytes"},
    {"decrypt key 9", false, "b31a98651ab0abe4", 9, 8, "key must be 8 bytes"},
    {"decrypt iv 0", false, "b31a98651ab0abe4", 8, 0, "IV must be 8 bytes"},
    {"encrypt key 0", true, "68656c6c6f", 0, 8, "key must be 8 bytes"},
    {"encrypt iv 16", true, "68656c6c6f", 8, 16, "IV must be 8 bytes"},
};

TEST(Des, FailuresAreAbsentWithOneErrorLineThatHidesTheKey) {
  for (const FailureCase& c : kFailures) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    std::vector<std::uint8_t> key(c.key_size), iv(c.iv_size);
    // The digits repeat after eight: size 7 gives "1234567" and size 9 gives "123456781".
    for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>('1' + i % 8);
    for (std::size_t i = 0; i < iv.size(); ++i) iv[i] = static_cast<std::uint8_t>('1' + i % 8);
    const auto input = FromHex(c.input);
    const auto result = c.encrypt ? Des::Encrypt(input, key, iv) : Des::Decrypt(input, key, iv);
    EXPECT_FALSE(result.has_value());
    const auto errors = log.Lines(LogLevel::Error);
    // Stops this test before errors[0] is read from an empty list.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
    // Seven digits are searched for, not eight, so that the 7-byte key would be found too. The
    // next check looks for the start of the key in hex.
    EXPECT_EQ(errors[0].find("1234567"), std::string::npos) << errors[0];
    EXPECT_EQ(errors[0].find("31323334"), std::string::npos) << errors[0];
    // Counts lines of every level, so the key cannot appear in an extra warning or debug line
    // either.
    EXPECT_EQ(log.Lines().size(), 1u);
  }
}

TEST(Des, ThreadsLoadingAndUsingTheCipherAtOnceAllSucceed) {
  // Each test runs in its own process, so these threads race the first load.
  const auto key = Ascii("12345678");
  const auto plain = FromHex(kKnownAnswers[8].plain);
  const auto kkey = FromHex(kKnownAnswers[8].key), kiv = FromHex(kKnownAnswers[8].iv);
  const auto cipher = FromHex(kKnownAnswers[8].cipher);
  // Each thread writes only its own element, so the counters need no lock.
  std::vector<int> good(8, 0);
  {
    // The inner scope matters: leaving it destroys the jthreads, which joins them, so good is
    // complete before it is compared.
    std::vector<std::jthread> threads;
    for (int t = 0; t < 8; ++t) {
      // The index t is captured by value because the loop changes it while earlier threads run;
      // the shared inputs are only read.
      threads.emplace_back([&, t] {
        for (int n = 0; n < 200; ++n) {
          // The third call uses another key, so each iteration makes the thread change keys twice
          // while the others do the same.
          const bool ok = Des::Decrypt(cipher, kkey, kiv) == plain &&
                          Des::Encrypt(plain, kkey, kiv) == cipher &&
                          Des::Decrypt(FromHex("b31a98651ab0abe4"), key, key) == Ascii("hello");
          good[t] += ok ? 1 : 0;
        }
      });
    }
  }
  EXPECT_EQ(good, std::vector<int>(8, 200));
}

TEST(Des, AMissingProviderFailsEveryCallWithAClearErrorAndNoCrash) {
  LogCapture log;
  // Construction does not throw when the provider cannot be loaded; the object keeps the reason,
  // and ok() and error() report it.
  const detail::DesCipher broken("vexora-no-such-provider");
  EXPECT_FALSE(broken.ok());
  EXPECT_NE(broken.error().find("DES-CBC is unavailable"), std::string::npos) << broken.error();
  EXPECT_NE(broken.error().find("vexora-no-such-provider"), std::string::npos) << broken.error();
  const auto key = Ascii("12345678");
  // The first argument chooses the direction, false for decryption. Input, key and IV are valid
  // here, which leaves the provider as the only cause of failure.
  EXPECT_FALSE(broken.Run(false, FromHex("b31a98651ab0abe4"), key, key).has_value());
  EXPECT_FALSE(broken.Run(true, Ascii("hello"), key, key).has_value());
  const auto errors = log.Lines(LogLevel::Error);
  ASSERT_EQ(errors.size(), 2u);
  // The stored reason is repeated in each call's log line, after a prefix that names the
  // direction.
  EXPECT_EQ(errors[0], "DES decryption failed: " + broken.error());
  EXPECT_EQ(errors[1], "DES encryption failed: " + broken.error());
  // The shared cipher is unaffected.
  EXPECT_TRUE(Des::Available());
}

}  // namespace
}  // namespace vexora
