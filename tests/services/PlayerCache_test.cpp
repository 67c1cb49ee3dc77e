/*
 * Checks how typed values become text in the settings store and how that text turns back into
 * values. Each test writes through PlayerCache, or puts raw text into the store, then looks at
 * both the stored text and the typed result. The text carries no type, so the type asked for on
 * reading decides the outcome: unreadable text gives a default quietly, while an unsupported type
 * throws. PlayerCache takes no store argument, so the fixture's AssetRuntime must be alive during
 * its calls.
 */
#include "vexora/services/PlayerCache.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <locale>
#include <optional>
#include <string>
#include <vector>

#include "vexora/assets/AssetRuntime.h"
#include "vexora/assets/SettingsStore.h"
#include "vexora/core/Engine.h"
#include "vexora/core/LogCapture.h"
#include "vexora/services/VerifyResultType.h"
#include "vexora_test/TempDir.h"

namespace vexora {
namespace {

// Builds an engine over a fresh temporary folder and starts the asset runtime that owns the
// settings store.
class PlayerCacheTest : public ::testing::Test {
 protected:
  PlayerCacheTest() : engine_(Options(dir_)) { runtime_.emplace(engine_); }

  static EngineOptions Options(const test::TempDir& dir) {
    EngineOptions o;
    o.clock = std::make_shared<ManualClock>();
    o.persistent_data_path = dir.path();
    return o;
  }
  // Gives the raw store behind PlayerCache, so a test can see or plant the exact text. The
  // reference belongs to the current runtime and must not be kept across a reset.
  SettingsStore& store() { return runtime_->settings(); }

  // Checks the text and the round trip separately, since a matching pair of writer and reader
  // mistakes would pass the round trip alone. T is deduced from the value, so the exact type of
  // the argument at the call matters.
  template <class T>
  void ExpectStoredAs(const T& value, const std::string& text) {
    SCOPED_TRACE("stored text " + text);
    PlayerCache::StoreInHost("k", value);
    EXPECT_EQ(store().GetString("k"), text);
    EXPECT_EQ(PlayerCache::RestoreInHost<T>("k"), value);
  }

  // Declared before engine_, whose options are built from its path; members are also destroyed in
  // reverse order, so the folder outlasts the engine and the runtime.
  test::TempDir dir_;
  LogCapture log_;
  Engine engine_;
  // Optional so that a test can end one runtime and start another over the same engine.
  std::optional<AssetRuntime> runtime_;
};

TEST_F(PlayerCacheTest, EachSupportedTypeIsStoredAsItsTextAndReadBack) {
  ExpectStoredAs(1.5f, "1.5");
  ExpectStoredAs(0.1f, "0.10000000149011612");  // widened to double first
  ExpectStoredAs(std::string("名字 and \"quotes\""), "名字 and \"quotes\"");
  ExpectStoredAs(std::string(), "");
  ExpectStoredAs(std::numeric_limits<std::int64_t>::min(), "-9223372036854775808");
  // Where int64_t is long, long long is a distinct type of the same size, so it needs its own
  // case.
  ExpectStoredAs(5LL, "5");
  ExpectStoredAs(42, "42");
  ExpectStoredAs(-7, "-7");
  ExpectStoredAs(0.1 + 0.2, "0.30000000000000004");
  // Exponents are written with a capital E, a sign and at least two digits, so 1e-5 becomes 1E-05.
  ExpectStoredAs(1e21, "1E+21");
  ExpectStoredAs(1e-5, "1E-05");
  ExpectStoredAs(u'x', "x");
  ExpectStoredAs(u'中', "中");
  // A character is stored as UTF-8: U+00E9 takes two bytes, and U+FFFF, the largest single UTF-16
  // unit, takes three.
  ExpectStoredAs(u'é', "\xC3\xA9");
  ExpectStoredAs(u'\uFFFF', "\xEF\xBF\xBF");
  ExpectStoredAs(std::numeric_limits<std::uint32_t>::max(), "4294967295");
  ExpectStoredAs(std::numeric_limits<std::uint64_t>::max(), "18446744073709551615");
  ExpectStoredAs(true, "True");
  ExpectStoredAs(false, "False");
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(PlayerCacheTest, EveryFormOfTextIsStoredAsTheTextItself) {
  // A literal is passed as a character array, this variable as a pointer, so they reach
  // StoreInHost as different types.
  const char* pointer = "from a pointer";
  PlayerCache::StoreInHost("literal", "a literal");
  PlayerCache::StoreInHost("view", std::string_view("a view"));
  PlayerCache::StoreInHost("pointer", pointer);
  EXPECT_EQ(PlayerCache::RestoreInHost<std::string>("literal"), "a literal");
  EXPECT_EQ(PlayerCache::RestoreInHost<std::string>("view"), "a view");
  EXPECT_EQ(PlayerCache::RestoreInHost<std::string>("pointer"), "from a pointer");
}

// Writes ',' as the decimal separator, as many European locales do.
struct CommaDecimal : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // The character value 3 is a group size and repeats to the left, so 1234567 would print as
  // 1.234.567.
  std::string do_grouping() const override { return "\3"; }
};

TEST_F(PlayerCacheTest, FloatingPointValuesReadBackBitForBitWhateverTheLocale) {
  using D = std::numeric_limits<double>;
  using F = std::numeric_limits<float>;
  // Covers the ends of the range, the smallest subnormal, both zeros and both infinities, where
  // lost digits or a lost sign would show.
  const double doubles[] = {0.0,           -0.0,           1.0 / 3,  123456789.123456789,
                            D::max(),      D::lowest(),    D::min(), D::denorm_min(),
                            D::infinity(), -D::infinity(), 2.5};
  const float floats[] = {0.1f, 1.0f / 3, F::max(), F::lowest(), F::min(), F::denorm_min(), -0.0f, F::infinity()};

  // The new locale owns the facet and deletes it. The call changes the locale of the whole process
  // and returns the previous one, which is restored at the end.
  const std::locale saved = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  for (double d : doubles) {
    PlayerCache::StoreInHost("d", d);
    // Compares bits because == treats -0.0 and 0.0 as equal and would hide a lost sign.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(PlayerCache::RestoreInHost<double>("d")), std::bit_cast<std::uint64_t>(d))
        << store().GetString("d");
  }
  for (float f : floats) {
    PlayerCache::StoreInHost("f", f);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(PlayerCache::RestoreInHost<float>("f")), std::bit_cast<std::uint32_t>(f))
        << store().GetString("f");
  }
  // NaN is unequal even to itself, so it is checked with isnan and not through the loops above.
  PlayerCache::StoreInHost("nan", D::quiet_NaN());
  EXPECT_EQ(store().GetString("nan"), "NaN");
  EXPECT_TRUE(std::isnan(PlayerCache::RestoreInHost<double>("nan")));
  EXPECT_TRUE(std::isnan(PlayerCache::RestoreInHost<float>("nan")));
  PlayerCache::StoreInHost("d", 2.5);
  EXPECT_EQ(store().GetString("d"), "2.5");
  std::locale::global(saved);
}

// One stored text read as every type.
struct Reading {
  std::string text;
  int i32;
  long long i64;
  unsigned u32;
  unsigned long long u64;
  double d;
  float f;
  bool b;
  char16_t c;
};

TEST_F(PlayerCacheTest, TheReadersTypeDecidesHowAStoredTextIsRead) {
  // An integer reader gives 0 unless the whole text is a number in its range: 3000000000 is above
  // the 32-bit signed maximum 2147483647 but fits unsigned, and -7 gives 0 for both unsigned
  // types. Surrounding blanks and one plus sign are accepted. A float overflows to infinity, as
  // 1e39 does, and a character needs text of exactly one UTF-16 unit, so 7 reads as a character
  // but 42 does not.
  const Reading readings[] = {
      {"42", 42, 42, 42, 42, 42, 42, false, u'\0'},
      {"-7", -7, -7, 0, 0, -7, -7, false, u'\0'},
      {"7", 7, 7, 7, 7, 7, 7, false, u'7'},
      {"1.5", 0, 0, 0, 0, 1.5, 1.5f, false, u'\0'},
      {"3000000000", 0, 3000000000, 3000000000u, 3000000000, 3e9, 3e9f, false, u'\0'},
      {"18446744073709551615", 0, 0, 0, 18446744073709551615ull, 1.8446744073709552e19, 1.8446744073709552e19f, false,
       u'\0'},
      {"1E+21", 0, 0, 0, 0, 1e21, 1e21f, false, u'\0'},
      {"1e39", 0, 0, 0, 0, 1e39, std::numeric_limits<float>::infinity(), false, u'\0'},
      {" 42\t", 42, 42, 42, 42, 42, 42, false, u'\0'},
      {"+42", 42, 42, 42, 42, 42, 42, false, u'\0'},
      {"+-1", 0, 0, 0, 0, 0, 0, false, u'\0'},
      {"1,5", 0, 0, 0, 0, 0, 0, false, u'\0'},
      {"0x10", 0, 0, 0, 0, 0, 0, false, u'\0'},
      {"True", 0, 0, 0, 0, 0, 0, true, u'\0'},
      {" tRUE ", 0, 0, 0, 0, 0, 0, true, u'\0'},
      {"False", 0, 0, 0, 0, 0, 0, false, u'\0'},
      {"yes", 0, 0, 0, 0, 0, 0, false, u'\0'},
      {"x", 0, 0, 0, 0, 0, 0, false, u'x'},
      {"", 0, 0, 0, 0, 0, 0, false, u'\0'},
      {"中", 0, 0, 0, 0, 0, 0, false, u'中'},
      {"中文", 0, 0, 0, 0, 0, 0, false, u'\0'},
      {"\xF0\x9F\x98\x80", 0, 0, 0, 0, 0, 0, false, u'\0'},  // U+1F600: two UTF-16 units
      {"\xC0\xB7", 0, 0, 0, 0, 0, 0, false, u'\0'},           // overlong "7"
      {"\xED\xA0\x80", 0, 0, 0, 0, 0, 0, false, u'\0'},       // an encoded surrogate
      {"\xE4\xB8", 0, 0, 0, 0, 0, 0, false, u'\0'},           // "中" cut short
  };
  for (const Reading& r : readings) {
    SCOPED_TRACE("stored text '" + r.text + "'");
    // Written past PlayerCache so that rows can hold text it would not produce, such as +42 or
    // broken UTF-8. A failed write ends the test, since the checks would otherwise read the
    // previous row's text.
    ASSERT_TRUE(store().SetString("k", r.text));
    EXPECT_EQ(PlayerCache::RestoreInHost<std::int32_t>("k"), r.i32);
    EXPECT_EQ(PlayerCache::RestoreInHost<std::int64_t>("k"), r.i64);
    EXPECT_EQ(PlayerCache::RestoreInHost<std::uint32_t>("k"), r.u32);
    EXPECT_EQ(PlayerCache::RestoreInHost<std::uint64_t>("k"), r.u64);
    EXPECT_EQ(PlayerCache::RestoreInHost<double>("k"), r.d);
    EXPECT_EQ(PlayerCache::RestoreInHost<float>("k"), r.f);
    EXPECT_EQ(PlayerCache::RestoreInHost<bool>("k"), r.b);
    EXPECT_EQ(PlayerCache::RestoreInHost<char16_t>("k"), r.c);
    // As a string the text comes back byte for byte, even where it is not valid UTF-8.
    EXPECT_EQ(PlayerCache::RestoreInHost<std::string>("k"), r.text);
  }
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(PlayerCacheTest, AKeyNeverStoredReadsAsTheDefaultOfAnyType) {
  EXPECT_EQ(PlayerCache::RestoreInHost<int>("never"), 0);
  EXPECT_EQ(PlayerCache::RestoreInHost<std::uint64_t>("never"), 0u);
  EXPECT_EQ(PlayerCache::RestoreInHost<float>("never"), 0.0f);
  EXPECT_EQ(PlayerCache::RestoreInHost<bool>("never"), false);
  EXPECT_EQ(PlayerCache::RestoreInHost<char16_t>("never"), u'\0');
  EXPECT_EQ(PlayerCache::RestoreInHost<std::string>("never"), "");
  // The type is looked at only once the key exists.
  EXPECT_EQ(PlayerCache::RestoreInHost<short>("never"), 0);
  // Even a type that PlayerCache cannot store gives its empty default here; with an existing key
  // the same request throws.
  EXPECT_TRUE(PlayerCache::RestoreInHost<std::vector<int>>("never").empty());
  EXPECT_FALSE(PlayerCache::HasKey("never"));
  EXPECT_TRUE(log_.Lines().empty());
}

// Returns the message of the std::invalid_argument thrown by the action, or a text that matches no
// expected message if nothing is thrown. Other exceptions pass through and fail the test.
std::string RefusalOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::invalid_argument& e) {
    return e.what();
  }
  return "(not refused)";
}

TEST_F(PlayerCacheTest, AnUnsupportedValueIsRefusedAndNothingIsWritten) {
  // Captured by reference below, so it is still an int[3] when stored and is reported under that
  // name.
  const int array[3] = {1, 2, 3};
  const char* absent = nullptr;
  struct Case {
    // Takes the key as a parameter so that each case runs against both an existing and a new key.
    std::function<void(std::string_view key)> store;
    std::string message;
  };
  // The message shows the value where it has a text, such as 7 for a short or 3 for the
  // enumerator, and the type name for a vector, an array or a pointer to int. A null pointer has
  // empty text, so the message ends after the space. The lone surrogate U+D83D cannot be written
  // as UTF-8 and is shown by its code.
  const Case cases[] = {
      {[](std::string_view k) {
         PlayerCache::StoreInHost(k, std::vector<int>{1, 2, 3});
       },
       "Not support this type std::vector<int>"},
      {[&](std::string_view k) { PlayerCache::StoreInHost(k, array); }, "Not support this type int[3]"},
      {[](std::string_view k) { PlayerCache::StoreInHost(k, short{7}); }, "Not support this type 7"},
      {[](std::string_view k) { PlayerCache::StoreInHost(k, std::uint8_t{200}); }, "Not support this type 200"},
      {[&](std::string_view k) { PlayerCache::StoreInHost(k, &array[0]); }, "Not support this type const int*"},
      {[](std::string_view k) { PlayerCache::StoreInHost(k, 2.5L); }, "Not support this type 2.5"},
      {[](std::string_view k) { PlayerCache::StoreInHost(k, VerifyResultType::Fail); }, "Not support this type 3"},
      {[&](std::string_view k) { PlayerCache::StoreInHost(k, absent); }, "Not support this type "},
      {[](std::string_view k) { PlayerCache::StoreInHost(k, u'\xD83D'); }, "Not support this type U+D83D"},
      {[](std::string_view k) { PlayerCache::StoreInHost(k, 'x'); }, "Not support this type x"},
      {[](std::string_view k) { PlayerCache::StoreInHost(k, nullptr); }, "Not support this type "},
  };
  ASSERT_TRUE(store().SetString("kept", "old"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // The refusal has to come before any write: the old value must survive, and the new key must
    // not appear even with an empty text.
    EXPECT_EQ(RefusalOf([&] { c.store("kept"); }), c.message);
    EXPECT_EQ(RefusalOf([&] { c.store("fresh"); }), c.message);
    EXPECT_EQ(store().GetString("kept"), "old");
    EXPECT_FALSE(PlayerCache::HasKey("fresh"));
  }
}

TEST_F(PlayerCacheTest, ReadingAnExistingKeyAsAnUnsupportedTypeIsRefusedWithTheTypesName) {
  PlayerCache::StoreInHost("k", 42);
  // A refused read names the requested type, whereas a refused store of a short names its value.
  EXPECT_EQ(RefusalOf([] { PlayerCache::RestoreInHost<short>("k"); }), "Not support this type short");
  EXPECT_EQ(RefusalOf([] { PlayerCache::RestoreInHost<unsigned char>("k"); }), "Not support this type unsigned char");
  EXPECT_EQ(RefusalOf([] { PlayerCache::RestoreInHost<long double>("k"); }), "Not support this type long double");
  EXPECT_EQ(RefusalOf([] { PlayerCache::RestoreInHost<char>("k"); }), "Not support this type char");
  EXPECT_EQ(RefusalOf([] { PlayerCache::RestoreInHost<std::vector<int>>("k"); }),
            "Not support this type std::vector<int>");
  EXPECT_EQ(PlayerCache::RestoreInHost<int>("k"), 42);
}

TEST_F(PlayerCacheTest, ARemovedKeyIsGoneAndReadsAsTheDefault) {
  PlayerCache::StoreInHost("k", true);
  ASSERT_TRUE(PlayerCache::HasKey("k"));
  PlayerCache::RemoveKey("k");
  EXPECT_FALSE(PlayerCache::HasKey("k"));
  EXPECT_FALSE(PlayerCache::RestoreInHost<bool>("k"));
  EXPECT_EQ(PlayerCache::RestoreInHost<std::string>("k"), "");
  // Removing a key that is already gone is allowed and logs nothing.
  PlayerCache::RemoveKey("k");
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(PlayerCacheTest, ValuesOutliveTheRun) {
  PlayerCache::StoreInHost("level", 12);
  PlayerCache::StoreInHost("name", std::string("玩家"));
  PlayerCache::StoreInHost("volume", 0.75f);
  // Ends the first runtime before the second starts on the same engine and data folder, so the
  // values below must have survived outside the first runtime.
  runtime_.reset();
  runtime_.emplace(engine_);
  EXPECT_EQ(PlayerCache::RestoreInHost<int>("level"), 12);
  EXPECT_EQ(PlayerCache::RestoreInHost<std::string>("name"), "玩家");
  EXPECT_EQ(PlayerCache::RestoreInHost<float>("volume"), 0.75f);
}

}  // namespace
}  // namespace vexora
