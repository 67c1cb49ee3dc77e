/*
 * Draws small frames through FrameRenderer and checks the pixels read back from them. A test
 * registers overlays, which are callbacks that draw through a RenderContext, then calls Render and
 * inspects a Snapshot whose y runs up from the bottom. Many overlays capture locals by reference,
 * so a test can change what is drawn between two Render calls. Counters on the context show how
 * often textures are uploaded, text is rasterised and draw calls are issued. Harder pictures are
 * compared with stored golden images, some backed by single pixels worked out by hand.
 */
#include "vexora/render/FrameRenderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "Golden.h"
#include "RenderFixture.h"
#include "vexora/core/LogCapture.h"
#include "vexora/render/RenderContext.h"
#include "vexora_test/TempDir.h"

namespace vexora {
namespace {

// Uses EXPECT because ASSERT returns without a value and so cannot be used in a function that
// returns one. The error text is attached to the failure.
std::unique_ptr<FrameRenderer> Offscreen(int w = 128, int h = 96) {
  std::string error;
  auto frame = FrameRenderer::CreateOffscreen(w, h, &error);
  EXPECT_TRUE(frame) << error;
  return frame;
}

// Snapshot pixel in target coordinates (y up from the bottom).
Color32 PixelAt(const FrameRenderer& frame, int x, int y) { return frame.Snapshot()->GetPixel32(x, y); }

// Lower orders draw first, so higher ones end up on top. Red is added first but has order 2, so it
// covers the left half of the blue; with blue moved to order 3, blue hides it.
TEST(FrameRenderer, OverlaysDrawByOrderNotByTheOrderAdded) {
  auto frame = Offscreen(32, 32);
  frame->AddOverlay(2, [](RenderContext& rc) { rc.FillRect(Rect(0, 0, 16, 32), Color::red); });
  const int blue = frame->AddOverlay(1, [](RenderContext& rc) { rc.FillRect(Rect(0, 0, 32, 32), Color::blue); });
  frame->Render();
  EXPECT_EQ(PixelAt(*frame, 4, 4), Color32(255, 0, 0, 255));
  EXPECT_EQ(PixelAt(*frame, 24, 4), Color32(0, 0, 255, 255));

  frame->SetOverlayOrder(blue, 3);
  frame->Render();
  EXPECT_EQ(PixelAt(*frame, 4, 4), Color32(0, 0, 255, 255));
  frame->RemoveOverlay(blue);
  frame->Render();
  // Red reaches only to x = 16, so with blue gone this pixel is the plain background, which also
  // shows that a frame keeps nothing from the one before.
  EXPECT_EQ(PixelAt(*frame, 24, 4), Color32(0, 0, 0, 255));
}

TEST(FrameRenderer, OverlayAddedWhileDrawingJoinsNextFrame) {
  auto frame = Offscreen(8, 8);
  int draws = 0;
  frame->AddOverlay(0, [&](RenderContext&) {
    // The counter lets only the first draw add an overlay; without it each frame would add one
    // more and the final count would not be 2. Adding during a draw must not disturb the pass that
    // is running.
    if (draws++ == 0) frame->AddOverlay(1, [](RenderContext& rc) { rc.FillRect(Rect(0, 0, 8, 8), Color::green); });
  });
  frame->Render();
  EXPECT_EQ(PixelAt(*frame, 1, 1), Color32(0, 0, 0, 255));
  frame->Render();
  EXPECT_EQ(PixelAt(*frame, 1, 1), Color32(0, 255, 0, 255));
  EXPECT_EQ(frame->overlayCount(), 2);
}

TEST(FrameRenderer, OverlayThatThrowsIsLoggedAndTheFrameGoesOn) {
  LogCapture log;
  auto frame = Offscreen(8, 8);
  // The exception must stop inside Render. Its text goes to the error log, and the overlay with
  // the next order still paints the frame white.
  frame->AddOverlay(0, [](RenderContext&) { throw std::runtime_error("boom"); });
  frame->AddOverlay(1, [](RenderContext& rc) { rc.FillRect(Rect(0, 0, 8, 8), Color::white); });
  frame->Render();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "an overlay failed to draw: boom"));
  EXPECT_EQ(PixelAt(*frame, 3, 3), Color32(255, 255, 255, 255));
}

TEST(FrameRenderer, SnapshotKeepsTheBottomRowAtYZeroAndSavesAPng) {
  auto frame = Offscreen(10, 6);
  frame->AddOverlay(0, [](RenderContext& rc) { rc.FillRect(Rect(0, 0, 10, 1), Color::green); });
  frame->Render();
  auto shot = frame->Snapshot();
  // Only the lowest row is painted, so a vertically flipped read-back would show green at y = 5
  // instead of y = 0.
  EXPECT_EQ(shot->GetPixel32(5, 0), Color32(0, 255, 0, 255));
  EXPECT_EQ(shot->GetPixel32(5, 5), Color32(0, 0, 0, 255));

  test::TempDir dir;
  std::string error;
  ASSERT_TRUE(frame->SaveSnapshot(dir / "frame.png", &error)) << error;
  std::ifstream in(dir / "frame.png", std::ios::binary);
  // The extra parentheses round the first iterator keep this from being parsed as a function
  // declaration.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto back = Texture2D::DecodePng(bytes);
  ASSERT_TRUE(back);
  // PNG stores its rows from the top down, so equal pixels mean that saving and loading agree on
  // the row order.
  EXPECT_EQ(back->GetPixels32(), shot->GetPixels32());
  // The folder "missing" does not exist, and saving has to report that by returning false, not
  // create it.
  EXPECT_FALSE(frame->SaveSnapshot(dir / "missing" / "frame.png", &error));
}

TEST(FrameRenderer, RefusesImpossibleTargets) {
  std::string error;
  // A width of 0 gives a null renderer and a message, not an exception.
  EXPECT_FALSE(FrameRenderer::CreateOffscreen(0, 10, &error));
  EXPECT_NE(error.find("out of range"), std::string::npos);
}

TEST(FrameRenderer, TextureChangesShowAfterApply) {
  auto frame = Offscreen(8, 8);
  auto tex = test::PixelTexture(Color32(255, 0, 0, 255));
  Texture2D& t = *tex;
  auto sprite = test::WholeSprite(t);
  frame->AddOverlay(0, [&](RenderContext& rc) { rc.DrawSprite(*sprite, Rect(0, 0, 8, 8), Color::white); });
  frame->Render();
  EXPECT_EQ(PixelAt(*frame, 4, 4), Color32(255, 0, 0, 255));
  // SetPixel32 changes only the copy in memory. The next frame still shows red, because the
  // texture reaches the renderer again only after Apply.
  t.SetPixel32(0, 0, Color32(0, 0, 255, 255));
  frame->Render();
  EXPECT_EQ(PixelAt(*frame, 4, 4), Color32(255, 0, 0, 255)) << "not uploaded before Apply";
  t.Apply();
  frame->Render();
  EXPECT_EQ(PixelAt(*frame, 4, 4), Color32(0, 0, 255, 255));
  // Three frames but two uploads: one for the first draw and one after Apply. The middle frame
  // reuses what was already uploaded.
  EXPECT_EQ(frame->context().textureUploadCount(), 2u);
}

TEST(FrameRenderer, TintMultipliesAndConsecutiveDrawsOfOneTextureBatch) {
  auto frame = Offscreen(8, 8);
  auto t = test::PixelTexture(Color32(255, 255, 255, 255));
  auto sprite = test::WholeSprite(*t);
  frame->AddOverlay(0, [&](RenderContext& rc) {
    // White times the tint gives the tint itself, so green 0.5 becomes about 128 of 255. The two
    // tints differ, yet both draws share one draw call, so colour must not break a batch.
    rc.DrawSprite(*sprite, Rect(0, 0, 4, 8), Color(1, 0.5f, 0, 1));
    rc.DrawSprite(*sprite, Rect(4, 0, 4, 8), Color(0, 0, 1, 0.5f));
  });
  frame->Render();
  const Color32 left = PixelAt(*frame, 1, 1), right = PixelAt(*frame, 6, 1);
  EXPECT_EQ(left.r, 255);
  EXPECT_NEAR(left.g, 128, 2);
  EXPECT_NEAR(right.b, 128, 2);  // half of blue over black
  EXPECT_EQ(frame->context().drawCallCount(), 1);
}

TEST(FrameRenderer, NineSliceGolden) {
  auto frame = Offscreen();
  auto tex = test::PanelTexture();
  auto panel = test::WholeSprite(*tex);
  panel->SetBorder(Vector4(4, 4, 4, 4));
  frame->SetBackground(Color(0.2f, 0.2f, 0.2f));
  frame->AddOverlay(0, [&](RenderContext& rc) {
    // The rect spans x from 8 to 119. The 4-pixel border at scale 2 takes 8 pixels on each side,
    // so x = 15 is the last border pixel and x = 16 the first of the middle; the last two checks
    // below pin that edge exactly.
    rc.DrawSliced(*panel, Rect(8, 8, 112, 56), Color::white, 2.0f);
    rc.DrawSliced(*panel, Rect(8, 70, 40, 18), Color::white, 1.0f);
    rc.DrawSliced(*panel, Rect(60, 70, 60, 18), Color(0.5f, 1, 0.5f), 1.0f, false);
  });
  frame->Render();
  EXPECT_TRUE(test::MatchesGolden(*frame, "nine_slice"));
  // Independent of the golden: the corners keep their 8-pixel border at
  // scale 2, the middle is the panel's blue.
  EXPECT_EQ(PixelAt(*frame, 8 + 3, 8 + 3), Color32(250, 210, 0, 255));
  EXPECT_EQ(PixelAt(*frame, 64, 36), Color32(20, 30, 120, 255));
  EXPECT_EQ(PixelAt(*frame, 8 + 8, 36), Color32(20, 30, 120, 255));
  EXPECT_EQ(PixelAt(*frame, 8 + 7, 36), Color32(250, 210, 0, 255));
}

TEST(FrameRenderer, FilledAtThirtySevenPercentGolden) {
  auto frame = Offscreen();
  auto tex = test::QuadrantTexture();
  auto sprite = test::WholeSprite(*tex);
  frame->SetBackground(Color(0.1f, 0.1f, 0.1f));
  frame->AddOverlay(0, [&](RenderContext& rc) {
    // 0.37 of a turn is 133.2 degrees. The two points checked below lie 45 and 315 degrees
    // clockwise from the top, so one is well inside the fill and the other well outside.
    rc.DrawFilled(sprite.get(), Rect(8, 24, 64, 64), Color::white, {FillMethod::Radial360, 2, 0.37f, true});
    // With a null sprite the filled part is drawn in the plain colour.
    rc.DrawFilled(nullptr, Rect(80, 24, 40, 64), Color::cyan, {FillMethod::Vertical, 0, 0.37f, true});
    rc.DrawFilled(nullptr, Rect(8, 6, 112, 10), Color(1, 0.6f, 0), {FillMethod::Horizontal, 0, 0.37f, true});
  });
  frame->Render();
  EXPECT_TRUE(test::MatchesGolden(*frame, "fill_037"));
  // The bar: 0.37 of 112 pixels is 41.4; pixel 40 is lit, pixel 42 is not.
  EXPECT_EQ(PixelAt(*frame, 8 + 40, 10).r, 255);
  // The background shows here: 0.1 of 255 is 25.5, which rounds to 26.
  EXPECT_EQ(PixelAt(*frame, 8 + 42, 10).r, 26);
  // The radial fill from the top, clockwise, 0.37 of a turn: the upper
  // right (white) quadrant is covered, the upper left (blue) is not.
  EXPECT_EQ(PixelAt(*frame, 8 + 48, 24 + 48), Color32(255, 255, 255, 255));
  EXPECT_EQ(PixelAt(*frame, 8 + 16, 24 + 48), Color32(26, 26, 26, 255));
}

TEST(FrameRenderer, ChineseTextRunGolden) {
  auto frame = Offscreen();
  frame->SetBackground(Color(0.1f, 0.1f, 0.2f));
  frame->AddOverlay(0, [&](RenderContext& rc) {
    rc.DrawText("Arial.ttf", 16, "下载速度 25 k/s", Vector2(4, 92), Color::white);
    rc.DrawText("Arial.ttf", 20, "解压中...", Vector2(4, 64), Color(1, 0.8f, 0));
    rc.DrawText("Arial.ttf", 14, "全选 多选", Vector2(4, 30), Color(0.3f, 1, 1));
  });
  frame->Render();
  // Looser limits than the defaults of 6 and 8, since glyph edges are mostly anti-aliased pixels.
  // Up to 40 of the 12288 pixels may have a channel that is off by more than 24.
  EXPECT_TRUE(test::MatchesGolden(*frame, "text_cjk", 24, 40));
}

TEST(FrameRenderer, TextRunsAreRasterisedOnceWhileUnchanged) {
  auto frame = Offscreen(64, 32);
  RenderContext& rc = frame->context();
  Color color = Color::white;
  float x = 0;
  std::string text = "金币 100";
  frame->AddOverlay(0, [&](RenderContext& c) { c.DrawText("Arial.ttf", 12, text, Vector2(x, 30), color); });
  // Colour and position change on every frame while the text, font and size stay the same, so the
  // raster made for the first frame must serve all five.
  for (int i = 0; i < 5; ++i) {
    color = Color(0.2f * static_cast<float>(i), 1, 1);
    x = static_cast<float>(i);
    frame->Render();
  }
  EXPECT_EQ(rc.textRasterCount(), 1u);
  text = "金币 101";
  frame->Render();
  // A single changed character is a different run and costs one more raster.
  EXPECT_EQ(rc.textRasterCount(), 2u);
  const Vector2 size = rc.MeasureText("Arial.ttf", 12, text);
  // Loose lower bounds, as exact sizes depend on the font that is found.
  EXPECT_GT(size.x, 30);
  EXPECT_GT(size.y, 10);
  const FontMetrics m = rc.GetFontMetrics("Arial.ttf", 12);
  EXPECT_GT(m.ascent, 0);
  // The 1 leaves room for rounding of the separate metrics.
  EXPECT_GE(m.lineHeight, m.ascent + m.descent - 1);
}

TEST(FrameRenderer, MissingFontIsLoggedOnceAndDrawsNothing) {
  LogCapture log;
  auto frame = Offscreen(32, 16);
  frame->AddOverlay(0, [](RenderContext& rc) {
    rc.DrawText("NoSuchFont.ttf", 12, "hello", Vector2(0, 16), Color::white);
    rc.DrawText("NoSuchFont.ttf", 14, "hello", Vector2(0, 16), Color::white);
  });
  // Two sizes over three frames make six failed draws but one log line, so the report is
  // remembered by font name and not by size.
  for (int i = 0; i < 3; ++i) frame->Render();
  int lines = 0;
  for (const auto& l : log.Lines(LogLevel::Error)) lines += l.find("NoSuchFont.ttf") != std::string::npos;
  EXPECT_EQ(lines, 1);
  auto shot = frame->Snapshot();
  // ASSERT stops at the first wrong pixel, where EXPECT could print 512 failures.
  for (const Color32& p : shot->GetPixelData()) ASSERT_EQ(p, Color32(0, 0, 0, 255));
  EXPECT_FALSE(frame->context().HasFont("NoSuchFont.ttf", 12));
  EXPECT_TRUE(frame->context().HasFont("Arial.ttf", 12));
}

TEST(FrameRenderer, ClipRectLimitsDrawsUntilCleared) {
  auto frame = Offscreen(16, 16);
  frame->AddOverlay(0, [](RenderContext& rc) {
    // The clip is passed by pointer, so it is kept alive until the clip has been cleared.
    const Rect clip(0, 0, 8, 16);
    rc.SetClipRect(&clip);
    rc.FillRect(Rect(0, 0, 16, 8), Color::red);
    rc.SetClipRect(nullptr);
    rc.FillRect(Rect(0, 8, 16, 8), Color::green);
  });
  frame->Render();
  EXPECT_EQ(PixelAt(*frame, 2, 2), Color32(255, 0, 0, 255));
  // Inside the red rect but right of the clip edge at x = 8, so it stays black. The green rect,
  // drawn after clearing, does reach x = 12.
  EXPECT_EQ(PixelAt(*frame, 12, 2), Color32(0, 0, 0, 255));
  EXPECT_EQ(PixelAt(*frame, 12, 12), Color32(0, 255, 0, 255));
}

TEST(FrameRenderer, WindowTargetDrawsWithoutADisplay) {
  // The dummy video driver opens windows with no display at all (the
  // offscreen one works too, but loads EGL, which LeakSanitizer reports).
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  std::string error;
  WindowOptions options;
  options.width = 40;
  options.height = 30;
  auto frame = FrameRenderer::CreateWindow(options, &error);
  ASSERT_TRUE(frame) << error;
  EXPECT_TRUE(frame->isWindow());
  EXPECT_EQ(frame->width(), 40);
  // Asked for before Render, so that the window's frame is kept for the Snapshot below.
  frame->SetCaptureFrames(true);
  frame->AddOverlay(0, [](RenderContext& rc) { rc.FillRect(Rect(0, 0, 20, 30), Color::yellow); });
  frame->Render();
  auto shot = frame->Snapshot();
  // Converting Color::yellow here avoids assuming its exact channel values.
  EXPECT_EQ(shot->GetPixel32(5, 5), Color32(Color::yellow));
  EXPECT_EQ(shot->GetPixel32(30, 5), Color32(0, 0, 0, 255));
}

}  // namespace
}  // namespace vexora
