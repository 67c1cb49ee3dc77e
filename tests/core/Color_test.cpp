/*
 * Checks the float colour and its byte counterpart: arithmetic, blending, text forms and the
 * conversions between them and to Vector4. Most comparisons of Color rely on its tolerant ==, so
 * one test pins how wide that tolerance is. Color32 compares bytes, and its tests fix where values
 * round, truncate or clamp.
 */
#include "vexora/core/Color.h"

#include <gtest/gtest.h>

#include <limits>

#include "vexora/core/Color32.h"

namespace vexora {
namespace {

TEST(Color, ArithmeticCoversAllFourChannels) {
  Color a{0.2f, 0.4f, 0.6f, 0.8f};
  Color b{0.1f, 0.1f, 0.2f, 0.5f};
  EXPECT_EQ(a + b, Color(0.3f, 0.5f, 0.8f, 1.3f));
  EXPECT_EQ(a - b, Color(0.1f, 0.3f, 0.4f, 0.3f));
  EXPECT_EQ(a * b, Color(0.02f, 0.04f, 0.12f, 0.4f));
  EXPECT_EQ(a * 2.0f, Color(0.4f, 0.8f, 1.2f, 1.6f));
  EXPECT_EQ(2.0f * a, a * 2.0f);
  EXPECT_EQ(a / 2.0f, Color(0.1f, 0.2f, 0.3f, 0.4f));
  // Leaving alpha out gives an opaque colour, and so does the default constructor.
  EXPECT_EQ(Color(0.5f, 0.5f, 0.5f).a, 1.0f);
  EXPECT_EQ(Color().a, 1.0f);
}

TEST(Color, EqualityHoldsWithinOneHundredThousandth) {
  const Color base{0.5f, 0.5f, 0.5f, 0.5f};
  EXPECT_EQ(base, Color(0.5f, 0.5f, 0.5f, 0.5f + 0.9e-5f));
  EXPECT_NE(base, Color(0.5f, 0.5f, 0.5f, 0.5f + 1.1e-5f));
  // The tolerance applies to the distance over all channels, not to each one. Two differences of
  // 0.8e-5 give about 1.13e-5, which is over the limit although each alone is under it.
  EXPECT_NE(base, Color(0.5f + 0.8e-5f, 0.5f, 0.5f, 0.5f + 0.8e-5f));
}

TEST(Color, ConstantsGrayscaleAndMaxComponent) {
  EXPECT_EQ(Color::clear, Color(0, 0, 0, 0));
  EXPECT_EQ(Color::gray, Color::grey);
  EXPECT_EQ(Color::yellow, Color(1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f));
  EXPECT_EQ(Color::magenta, Color(1, 0, 1, 1));
  EXPECT_FLOAT_EQ(Color::white.grayscale(), 1.0f);
  EXPECT_FLOAT_EQ(Color::red.grayscale(), 0.299f);
  // Alpha is the largest value here, 0.9, and must not count.
  EXPECT_FLOAT_EQ(Color(0.2f, 0.4f, 0.1f, 0.9f).maxColorComponent(), 0.4f);
}

TEST(Color, LerpClampsUnlessAskedNotTo) {
  EXPECT_EQ(Color::Lerp(Color::black, Color::white, 0.25f), Color(0.25f, 0.25f, 0.25f, 1));
  EXPECT_EQ(Color::Lerp(Color::clear, Color::white, 2.0f), Color::white);
  EXPECT_EQ(Color::LerpUnclamped(Color::clear, Color::white, 2.0f), Color(2, 2, 2, 2));
}

TEST(Color, ConvertsToAndFromVector4) {
  Vector4 v = Color(0.1f, 0.2f, 0.3f, 0.4f);
  EXPECT_EQ(v, Vector4(0.1f, 0.2f, 0.3f, 0.4f));
  Color c = Vector4(1, 0, 0, 0.5f);
  EXPECT_EQ(c, Color(1, 0, 0, 0.5f));
}

TEST(Color32, FloatChannelsRoundAndClampToBytes) {
  struct Case {
    float in;
    std::uint8_t out;
  };
  const Case cases[] = {
      {0.0f, 0},  {1.0f, 255}, {0.5f, 128},  // 127.5: the even neighbour
      {0.2f, 51}, {-0.2f, 0},  {1.7f, 255}, {std::numeric_limits<float>::quiet_NaN(), 0},
  };
  for (const Case& c : cases) {
    // The same input goes into the first and the last channel, so alpha is shown to convert like
    // the colours.
    Color32 converted = Color(c.in, 0, 0, c.in);
    EXPECT_EQ(converted.r, c.out) << c.in;
    EXPECT_EQ(converted.a, c.out) << c.in;
  }
  // Every byte survives the round trip through float.
  for (int b = 0; b < 256; ++b) {
    Color32 original{static_cast<std::uint8_t>(b), 0, static_cast<std::uint8_t>(255 - b), 255};
    Color asFloat = original;
    EXPECT_EQ(Color32(asFloat), original) << b;
  }
}

TEST(Color32, LerpTruncatesAndSaturates) {
  const Color32 black{0, 0, 0, 0};
  const Color32 white{255, 255, 255, 255};
  // 127.5 is cut to 127 in both directions, while the conversion from float above rounds it to
  // 128.
  EXPECT_EQ(Color32::Lerp(black, white, 0.5f), Color32(127, 127, 127, 127));
  EXPECT_EQ(Color32::Lerp(white, black, 0.5f), Color32(127, 127, 127, 127));
  EXPECT_EQ(Color32::Lerp(black, white, 2.0f), white);
  // 100 + 155 * 2 is 410, held at 255; with -1 below it is -55, held at 0. Without the clamp the
  // bytes would wrap.
  EXPECT_EQ(Color32::LerpUnclamped(Color32(100, 100, 100, 100), white, 2.0f), white);
  EXPECT_EQ(Color32::LerpUnclamped(Color32(100, 100, 100, 100), white, -1.0f), black);
}

TEST(Color, TextForms) {
  EXPECT_EQ(ToString(Color::red), "RGBA(1.000, 0.000, 0.000, 1.000)");
  // 0.0625 lies exactly halfway between two three-digit texts and must go up to 0.063.
  EXPECT_EQ(ToString(Color(0.0625f, 0.5f, 0.9999f, 0.0f)), "RGBA(0.063, 0.500, 1.000, 0.000)");
  EXPECT_EQ(ToString(Color32(255, 0, 16, 128)), "RGBA(255, 0, 16, 128)");
}

}  // namespace
}  // namespace vexora
