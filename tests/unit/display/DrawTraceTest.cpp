/*
 * Draws small scenes with a trace attached to the renderer and checks the quads recorded for the
 * latest frame. A recorded frame starts with the stage background, followed by the scene in
 * drawing order. Recorded rectangles are in output pixels, twice the stage's units, so a 20x20
 * quad appears as 40x40. The scene is built first, then draw() fills the trace, and only then are
 * its entries read.
 */
#include "tests/unit/display/TracedStage.hpp"

#include "platform/display/BlurFilter.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Renderer.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/Texture.hpp"

#include <gtest/gtest.h>

#include <numbers>

namespace lumo {
namespace {

using Kind = DrawnQuad::Kind;

using DrawTrace = TracedStage;

// Compares field by field, so a failure tells which side is off.
void expectRect(const Rectangle& actual, Rectangle expected) {
  EXPECT_DOUBLE_EQ(actual.x, expected.x);
  EXPECT_DOUBLE_EQ(actual.y, expected.y);
  EXPECT_DOUBLE_EQ(actual.width, expected.width);
  EXPECT_DOUBLE_EQ(actual.height, expected.height);
}

TEST_F(DrawTrace, RecordsEveryQuadAsDrawnWithItsColourClipAndTexture) {
  stage.addChild(std::make_shared<Quad>(20, 20, 0xFF0000))->setAlpha(0.5);
  auto clipped = stage.addChild(std::make_shared<Sprite>());
  clipped->setClipRect(Rectangle{0, 0, 50, 30});
  auto picture = Texture::fromColor(40, 40, 0x00FF00, 0.9);
  auto image = clipped->addChild(std::make_shared<Image>(picture));
  image->setPosition(10, 5);
  image->setSmoothing(false);
  auto turned = stage.addChild(std::make_shared<Quad>(10, 10, 0x0000FF));
  turned->setPosition(70, 70);
  // A turned quad is no upright rectangle, so it has to be drawn as geometry and not as a fill.
  turned->setRotation(std::numbers::pi / 4);
  draw();

  ASSERT_EQ(trace.quads.size(), 4u);
  const auto& background = trace.quads[0];
  EXPECT_EQ(background.kind, Kind::Fill);
  expectRect(background.destination, {0, 0, 200, 200});
  expectRect(background.clip, {0, 0, 200, 200});
  EXPECT_FALSE(background.blended);

  const auto& half = trace.quads[1];
  EXPECT_EQ(half.kind, Kind::Fill);
  expectRect(half.destination, {0, 0, 40, 40});
  // Half of 255 is 127.5, rounded up to 0x80 in the alpha byte.
  EXPECT_EQ(half.argb, 0x80FF0000u);
  EXPECT_TRUE(half.blended);

  const auto& copy = trace.quads[2];
  EXPECT_EQ(copy.kind, Kind::Copy);
  EXPECT_EQ(copy.texture, picture->textureFor(renderer->sdlRenderer()));
  expectRect(copy.source, {0, 0, 40, 40});
  // The destination is recorded uncut: it reaches down to y = 90 although the clip ends at 60. The
  // clip stands beside it, doubled from 50x30.
  expectRect(copy.destination, {20, 10, 80, 80});
  expectRect(copy.clip, {0, 0, 100, 60});
  // The colour is the tint, and this image has none. The picture's 0.9 alpha is in the texture,
  // which is why the copy still needs blending.
  EXPECT_EQ(copy.argb, 0xFFFFFFFFu);
  EXPECT_FALSE(copy.smoothing);
  EXPECT_TRUE(copy.blended) << "the picture is partly transparent";

  const auto& geometry = trace.quads[3];
  EXPECT_EQ(geometry.kind, Kind::Geometry);
  EXPECT_EQ(geometry.texture, nullptr);
  // Corner 0 is the quad's own origin, the point it turns around, so it stays at 70 * 2. The
  // destination is the rectangle around the turned square, as wide as its diagonal, about 28.28.
  EXPECT_NEAR(geometry.corners[0].x, 140, 1e-3);
  EXPECT_NEAR(geometry.corners[0].y, 140, 1e-3);
  EXPECT_NEAR(geometry.destination.width, 20 * std::numbers::sqrt2, 1e-3);
  EXPECT_EQ(geometry.argb, 0xFF0000FFu);
  EXPECT_FALSE(geometry.blended);

  EXPECT_GT(trace.sdlTime.count(), 0);
}

// Half transparent quads hide nothing, so every quad is drawn.
TEST_F(DrawTrace, HoldsOnlyTheLastFrame) {
  auto quad = stage.addChild(std::make_shared<Quad>(20, 20, 0xFF0000));
  quad->setAlpha(0.5);
  stage.addChild(std::make_shared<Quad>(20, 20, 0x00FF00))->setAlpha(0.5);
  draw();
  // The background and the two quads.
  ASSERT_EQ(trace.quads.size(), 3u);
  quad->removeFromParent();
  draw();
  ASSERT_EQ(trace.quads.size(), 2u);
  // The green quad has moved up to second place, so entries from the earlier frame are gone.
  EXPECT_EQ(trace.quads[1].argb, 0x8000FF00u);
}

TEST_F(DrawTrace, KeepsTheFilteredPictureButNotWhatWasDrawnOffscreenForIt) {
  auto blurred = stage.addChild(std::make_shared<Sprite>());
  blurred->addChild(std::make_shared<Quad>(20, 20, 0x000000));
  blurred->addChild(std::make_shared<Quad>(10, 10, 0xFFFFFF));
  blurred->setPosition(30, 30);
  blurred->setFilter(std::make_shared<BlurFilter>(1, 1, 1));
  draw();

  // Only the background and the finished picture count. The two quads inside were drawn into an
  // offscreen target and must not be listed.
  ASSERT_EQ(trace.quads.size(), 2u);
  const auto& composite = trace.quads[1];
  EXPECT_EQ(composite.kind, Kind::Copy);
  EXPECT_NE(composite.texture, nullptr);
  // Unblurred, the picture would start at 30 * 2 = 60 and be 40 wide. The blur spreads past the
  // edges, so it starts further left and is wider.
  EXPECT_LT(composite.destination.x, 60);
  EXPECT_GT(composite.destination.width, 40);
}

TEST_F(DrawTrace, DetachedTraceIsLeftAlone) {
  stage.addChild(std::make_shared<Quad>(20, 20, 0xFF0000))->setAlpha(0.5);
  draw();
  // Copied before detaching, as the trace itself is compared with these values after the next
  // draw.
  const auto recorded = trace.quads.size();
  const auto spent = trace.sdlTime;
  renderer->setTrace(nullptr);
  stage.addChild(std::make_shared<Quad>(20, 20, 0x00FF00))->setAlpha(0.5);
  draw();
  EXPECT_EQ(trace.quads.size(), recorded);
  EXPECT_EQ(trace.sdlTime, spent);
  // Drawing went on without the trace: the renderer's own count has the background and both half
  // transparent quads.
  EXPECT_EQ(renderer->lastDrawCount(), 3);
}

}  // namespace
}  // namespace lumo
