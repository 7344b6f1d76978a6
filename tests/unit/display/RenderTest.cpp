/*
 * Draws small display trees with a software renderer and checks the resulting pixels, along with
 * the state left in textures, filters and frame counts. Tests on the SoftwareStage fixture build a
 * tree and probe it through at(), which renders before it reads. The Rendering tests set up their
 * own renderer, since there the output size, the viewport, a logical size or the event loop
 * matters, and they drive the drawing themselves. Tests of reuse, uploads and redraws depend on
 * the order of their calls, because a frame drawn changes what the next one has to do.
 */
#include "PixelProbe.hpp"
#include "platform/display/BlurFilter.hpp"
#include "platform/display/DropShadowFilter.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Renderer.hpp"
#include "platform/display/Stage.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/runtime/ManualClock.hpp"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <numbers>

namespace lumo {
namespace {

using test::near;
using test::pixelAt;

// A 100x100 stage drawn 1:1 into a 100x100 software surface with a white background.
struct SoftwareStage : ::testing::Test {
  std::unique_ptr<Renderer> renderer = Renderer::createSoftware(100, 100);
  Stage stage{100, 100};

  // Renders before reading, so a test can change the tree and probe it straight away. Calls whose
  // result is dropped, such as at(0, 0), are there only to draw a frame.
  test::Rgba at(int x, int y) {
    renderer->renderFrame(stage, true);
    return pixelAt(renderer->surface(), x, y);
  }
};

TEST_F(SoftwareStage, TintedQuadAndImage) {
  auto quad = stage.addChild(std::make_shared<Quad>(20, 20, 0xFF0000));
  quad->setPosition(10, 10);
  auto image = stage.addChild(std::make_shared<Image>(Texture::fromColor(20, 20, 0xFFFFFF)));
  image->setPosition(50, 10);
  // Tints multiply: white times green gives green. The white quad in the blue group turns blue the
  // same way.
  image->setColor(0x00FF00);
  auto group = stage.addChild(std::make_shared<Sprite>());
  group->setColor(0x0000FF);  // tints what is inside
  group->addChild(std::make_shared<Quad>(20, 20))->setPosition(10, 50);

  EXPECT_TRUE(near(at(15, 15), 255, 0, 0));
  EXPECT_TRUE(near(at(55, 15), 0, 255, 0));
  EXPECT_TRUE(near(at(15, 55), 0, 0, 255));
  // Lies between the three shapes, so neither a tint nor a misplaced shape may reach it.
  EXPECT_TRUE(near(at(35, 35), 255, 255, 255));
}

TEST_F(SoftwareStage, RotatedQuadInRotatedContainer) {
  // A 40x10 bar turned by two eighth turns (one in the container, one of its own)
  // stands upright around (50, 50).
  auto container = stage.addChild(std::make_shared<Sprite>());
  container->setPosition(50, 50);
  container->setRotation(std::numbers::pi / 4);
  auto bar = container->addChild(std::make_shared<Quad>(40, 10, 0x000000));
  // The pivot is the bar's centre, and its position stays 0, 0, so the centre falls on the
  // container's origin at (50, 50). After a quarter turn in all, the bar covers x 45..55 and y
  // 30..70.
  bar->setPivotX(20);
  bar->setPivotY(5);
  bar->setRotation(std::numbers::pi / 4);

  EXPECT_TRUE(near(at(50, 34), 0, 0, 0, 40));
  EXPECT_TRUE(near(at(50, 66), 0, 0, 0, 40));
  // Lying flat, the bar would cover x 30..70, and these two points would be black.
  EXPECT_TRUE(near(at(34, 50), 255, 255, 255, 40));
  EXPECT_TRUE(near(at(66, 50), 255, 255, 255, 40));

  // A tinted picture goes through the same turned drawing.
  bar->removeFromParent();
  auto picture = container->addChild(std::make_shared<Image>(Texture::fromColor(40, 10, 0xFFFFFF)));
  picture->setPivotX(20);
  picture->setPivotY(5);
  picture->setRotation(std::numbers::pi / 4);
  picture->setColor(0x0000FF);
  EXPECT_TRUE(near(at(50, 34), 0, 0, 255, 40));
  EXPECT_TRUE(near(at(34, 50), 255, 255, 255, 40));
}

TEST_F(SoftwareStage, AlphaMultipliesDownTheTree) {
  auto group = stage.addChild(std::make_shared<Sprite>());
  group->setAlpha(0.5);
  group->addChild(std::make_shared<Quad>(20, 20, 0x000000))->setAlpha(0.5);
  // 25 % black over white
  test::Rgba p = at(10, 10);
  // 255 * 0.75 is about 191; with only one of the two alphas applied it would be near 128.
  EXPECT_NEAR(p.r, 191, 6);
}

TEST_F(SoftwareStage, ClipRectCutsChildren) {
  auto clipped = stage.addChild(std::make_shared<Sprite>());
  clipped->setPosition(10, 10);
  // The clip is in the sprite's own coordinates, so with the sprite at (10, 10) it covers 10..30
  // on the stage.
  clipped->setClipRect(Rectangle{0, 0, 20, 20});
  clipped->addChild(std::make_shared<Quad>(60, 60, 0x000000));
  EXPECT_TRUE(near(at(15, 15), 0, 0, 0));
  EXPECT_TRUE(near(at(29, 29), 0, 0, 0));
  EXPECT_TRUE(near(at(31, 31), 255, 255, 255));
  EXPECT_TRUE(near(at(50, 15), 255, 255, 255));

  // An empty clip hides all the content; it does not mean that there is no clip.
  clipped->setClipRect(Rectangle{0, 0, 0, 0});
  EXPECT_TRUE(near(at(15, 15), 255, 255, 255));

  // Content scrolled out of the clip is not drawn, so its texture is not loaded.
  clipped->setClipRect(Rectangle{0, 0, 20, 20});
  auto far = clipped->addChild(std::make_shared<Image>(Texture::fromColor(10, 10, 0xFF0000)));
  // From 30 to 40 the picture is wholly below the clip's end at 20.
  far->setY(30);
  at(0, 0);
  EXPECT_FALSE(far->texture()->isUploaded());
  // Now the picture spans 25..35 on the stage and the clip cuts it at 30, so row 27 shows it.
  far->setY(15);
  EXPECT_TRUE(near(at(12, 27), 255, 0, 0));
  EXPECT_TRUE(far->texture()->isUploaded());
}

TEST_F(SoftwareStage, BlurredQuadHasASoftEdge) {
  auto quad = stage.addChild(std::make_shared<Quad>(40, 40, 0x000000));
  quad->setPosition(30, 30);
  // Taken before the filter is set, one on each side of the quad's left edge at 30, to show that
  // the softness measured later comes from the blur.
  int sharpInside = at(31, 50).r;
  int sharpOutside = at(28, 50).r;
  EXPECT_LT(sharpInside, 10);
  EXPECT_GT(sharpOutside, 245);

  quad->setFilter(std::make_shared<BlurFilter>(2, 2));
  int outside = at(27, 50).r, edge = at(30, 50).r, inside = at(33, 50).r;
  // Only the order of the three values is checked, from light outside to dark inside, not exact
  // values that would tie the test to one blur kernel.
  EXPECT_GT(outside, edge);
  EXPECT_GT(edge, inside);
  EXPECT_LT(outside, 250);  // the blur spreads beyond the quad
  EXPECT_GT(inside, 5);
  EXPECT_LT(at(50, 50).r, 10);  // the middle stays dark
  EXPECT_GT(at(5, 50).r, 250);
}

// The cached picture must survive a change to a sibling of the filtered sprite, but be replaced
// after a change inside that sprite or to the filter's own settings. Each at(0, 0) draws the frame
// in which the cache is used or rebuilt.
TEST_F(SoftwareStage, FilteredPictureIsReusedUntilItsContentChanges) {
  auto screen = stage.addChild(std::make_shared<Sprite>());
  auto quad = screen->addChild(std::make_shared<Quad>(40, 40, 0x000000));
  auto blur = std::make_shared<BlurFilter>();
  screen->setFilter(blur);
  at(0, 0);
  auto first = blur->cache().picture;
  ASSERT_NE(first, nullptr);
  stage.addChild(std::make_shared<Quad>(5, 5))->setX(90);  // a change elsewhere
  at(0, 0);
  EXPECT_EQ(blur->cache().picture, first);
  quad->setColor(0xFF0000);
  at(0, 0);
  EXPECT_NE(blur->cache().picture, first);
  auto second = blur->cache().picture;
  blur->setBlurX(3);
  at(0, 0);
  EXPECT_NE(blur->cache().picture, second);
}

TEST_F(SoftwareStage, DropShadowFallsBesideTheObject) {
  auto quad = stage.addChild(std::make_shared<Quad>(30, 30, 0xFF0000));
  quad->setPosition(20, 20);
  quad->setFilter(std::make_shared<DropShadowFilter>(8, 0, 0x000000, 1, 0.5, 1));
  EXPECT_TRUE(near(at(35, 35), 255, 0, 0));  // the object itself stays on top
  // The shadow is moved 8 units to the right and covers about x 28..58, so x 54 lies past the
  // quad's edge at 50 and shows only shadow.
  test::Rgba shadow = at(54, 35);
  EXPECT_LT(shadow.r, 160);
  EXPECT_TRUE(near(at(35, 60), 255, 255, 255));  // nothing below (angle 0 is to the right)
}

// renderFrame returns whether it drew. Each true result uses up the pending change, so the calls
// cannot be reordered.
TEST_F(SoftwareStage, NoRenderWhenNothingChanged) {
  auto quad = stage.addChild(std::make_shared<Quad>(10, 10));
  EXPECT_TRUE(renderer->renderFrame(stage));
  EXPECT_FALSE(renderer->renderFrame(stage));
  quad->setX(0);  // the same value: no change
  EXPECT_FALSE(renderer->renderFrame(stage));
  quad->setX(5);
  EXPECT_TRUE(renderer->renderFrame(stage));
  stage.addChild(std::make_shared<Quad>(1, 1));
  EXPECT_TRUE(renderer->renderFrame(stage));
  stage.animator().tween(quad, 1)->animate("alpha", 0);
  // The tween changes alpha only when time advances, and that change alone has to ask for a frame.
  stage.advanceTime(0.1);
  EXPECT_TRUE(renderer->renderFrame(stage));
  // Counts the four true results so far; the refused calls add nothing.
  EXPECT_EQ(renderer->renderedFrames(), 4);

  // A tree that is not attached to this stage must not make it redraw.
  Sprite offStage;
  offStage.addChild(std::make_shared<Quad>(1, 1))->setX(3);
  EXPECT_FALSE(renderer->renderFrame(stage));

  // While the stage is stopped a change draws nothing; the first call after start() does draw.
  stage.stop();
  quad->setX(7);
  EXPECT_FALSE(renderer->renderFrame(stage));
  stage.start();
  EXPECT_TRUE(renderer->renderFrame(stage));
}

TEST_F(SoftwareStage, TextureKeepsCpuPixelsUntilFirstDrawnAndRecoversFromContextLoss) {
  auto texture = Texture::fromColor(20, 20, 0x00FF00);
  auto image = stage.addChild(std::make_shared<Image>(texture));
  EXPECT_TRUE(texture->hasCpuPixels());
  EXPECT_FALSE(texture->isUploaded());

  EXPECT_TRUE(near(at(5, 5), 0, 255, 0));
  EXPECT_TRUE(texture->isUploaded());
  EXPECT_FALSE(texture->hasCpuPixels());  // it can be rebuilt from its colour
  EXPECT_EQ(texture->uploadCount(), 1);

  // The loss drops the uploaded copy, and the next frame uploads again, which brings the count to
  // 2.
  renderer->handleContextLoss(stage);
  EXPECT_FALSE(texture->isUploaded());
  EXPECT_TRUE(near(at(5, 5), 0, 255, 0));
  EXPECT_EQ(texture->uploadCount(), 2);

  // A texture made from a picture in memory keeps the picture for such a restore.
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(picture, nullptr, 0xFF0000FF);
  auto kept = Texture::fromSurface(picture);
  image->setTexture(kept);
  at(0, 0);
  EXPECT_TRUE(kept->hasCpuPixels());
  // Given a way to make them again, it lets its pixels go and restores from that.
  kept->setRestore([] {
    SDL_Surface* again = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(again, nullptr, 0xFF0000FF);
    return again;
  });
  // No frame is drawn in between: the texture was uploaded by the at(0, 0) above, so setting the
  // restore function is enough to let the pixels go.
  EXPECT_FALSE(kept->hasCpuPixels());
  renderer->handleContextLoss(stage);
  EXPECT_TRUE(near(at(1, 1), 0, 0, 255));
  // One upload for the first frame with this texture and one after the loss.
  EXPECT_EQ(kept->uploadCount(), 2);

  kept->dispose();
  EXPECT_FALSE(kept->hasCpuPixels());
  EXPECT_FALSE(kept->isUploaded());
  EXPECT_TRUE(near(at(1, 1), 255, 255, 255));  // a disposed texture draws nothing
}

TEST_F(SoftwareStage, TextureScaleAndAtlasRegions) {
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 40, 20, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Rect leftHalf{0, 0, 20, 20}, rightHalf{20, 0, 20, 20};
  SDL_FillRect(picture, &leftHalf, 0xFFFF0000);
  SDL_FillRect(picture, &rightHalf, 0xFF0000FF);
  // With 2 pixels a unit, the 40 by 20 picture measures 20 by 10 units.
  auto atlas = Texture::fromSurface(picture, 2);
  EXPECT_DOUBLE_EQ(atlas->width(), 20);
  EXPECT_DOUBLE_EQ(atlas->height(), 10);
  // The region is given in units: x 10..20 is pixels 20..40, the blue half. nativeWidth still
  // counts pixels, hence 20.
  auto blue = Texture::fromTexture(atlas, {10, 0, 10, 10});
  EXPECT_DOUBLE_EQ(blue->width(), 10);
  EXPECT_EQ(blue->nativeWidth(), 20);

  // Scaled to 20 by 20 on the stage, so (18, 18) is inside and (22, 10) outside; red at either
  // inner point would mean that the region was ignored.
  stage.addChild(std::make_shared<Image>(blue))->setScale(2);
  EXPECT_TRUE(near(at(2, 2), 0, 0, 255));
  EXPECT_TRUE(near(at(18, 18), 0, 0, 255));
  EXPECT_TRUE(near(at(22, 10), 255, 255, 255));
}

TEST_F(SoftwareStage, PixelSnappingPutsEdgesOnWholePixels) {
  auto image = stage.addChild(std::make_shared<Image>(Texture::fromColor(10, 10, 0x000000)));
  image->setPosition(10.5, 10.5);
  image->setPixelSnapping(true);
  // 10.5..20.5 becomes exactly 11..21: no half-covered edge pixels.
  EXPECT_GT(at(10, 15).r, 245);
  // Columns 11 and 20 are the first and last black ones, so snapping keeps the width at 10.
  EXPECT_LT(at(11, 15).r, 10);
  EXPECT_LT(at(20, 15).r, 10);
  EXPECT_GT(at(21, 15).r, 245);
}

TEST(Rendering, ViewportScalesTheStageAndTheOverlayLiesAbove) {
  auto renderer = Renderer::createSoftware(100, 120);
  Stage stage(50, 50);
  // 50 units over 100 pixels doubles everything and moves it down by 10: the black quad covers x
  // 0..20 and y 10..30.
  stage.setViewPort({0, 10, 100, 100});
  stage.addChild(std::make_shared<Quad>(10, 10, 0x000000));
  auto splash = stage.nativeOverlay()->addChild(std::make_shared<Quad>(10, 10, 0xFF0000));
  splash->setPosition(40, 0);
  stage.nativeOverlay()->addChild(std::make_shared<Quad>(5, 5, 0x00FF00));
  renderer->renderFrame(stage);
  SDL_Surface* out = renderer->surface();
  // Right of and below the green overlay quad, which covers x 0..10 and y 10..20, so the stage's
  // own quad shows here.
  EXPECT_TRUE(near(pixelAt(out, 12, 25), 0, 0, 0));
  EXPECT_TRUE(near(pixelAt(out, 5, 15), 0, 255, 0));    // overlay above the stage
  EXPECT_TRUE(near(pixelAt(out, 85, 15), 255, 0, 0));
  EXPECT_TRUE(near(pixelAt(out, 50, 5), 0, 0, 0));      // outside the viewport
  EXPECT_TRUE(near(pixelAt(out, 50, 50), 255, 255, 255));

  // The overlay's own frame: 100 units across the same viewport halves it.
  stage.setNativeOverlayFrame(100, 100);
  // At one pixel a unit, the red quad now covers x 40..50 instead of 80..100.
  renderer->renderFrame(stage);
  EXPECT_TRUE(near(pixelAt(out, 45, 15), 255, 0, 0));

  // Overlay changes ask for a redraw too.
  EXPECT_FALSE(renderer->renderFrame(stage));
  splash->setX(0);
  EXPECT_TRUE(renderer->renderFrame(stage));
}

TEST(Rendering, ScreenshotIsAPngOfTheOutputSize) {
  auto renderer = Renderer::createSoftware(60, 40);
  Stage stage(30, 20);
  stage.setViewPort({0, 0, 60, 40});
  stage.addChild(std::make_shared<Quad>(10, 10, 0x0000FF));
  // The process id keeps tests running in parallel processes from writing the same file.
  auto file = std::filesystem::temp_directory_path() / ("lumo-display-screenshot-" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(renderer->saveScreenshot(stage, file));
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->w, 60);
  EXPECT_EQ(loaded->h, 40);
  EXPECT_TRUE(near(pixelAt(loaded, 15, 15), 0, 0, 255));
  EXPECT_TRUE(near(pixelAt(loaded, 25, 25), 255, 255, 255));
  SDL_FreeSurface(loaded);
  std::filesystem::remove(file);
}

// A window's renderer has the device's size as its logical size and SDL scales it to the
// window: the stage is drawn through the scaling, screenshots at the logical size.
TEST(Rendering, ALogicalSizeIsTheOutputAndScreenshotsKeepIt) {
  auto window = Renderer::createSoftware(100, 200);
  // The stage is doubled to the logical size and SDL halves it again, so one stage unit ends up as
  // one pixel of the surface.
  SDL_RenderSetLogicalSize(window->sdlRenderer(), 200, 400);
  EXPECT_EQ(window->outputWidth(), 200);
  EXPECT_EQ(window->outputHeight(), 400);
  Painter::Trace trace;
  window->setTrace(&trace);
  Stage stage(100, 200);
  stage.setViewPort({0, 0, 200, 400});
  stage.addChild(std::make_shared<Quad>(100, 200, 0x00FF00));
  stage.addChild(std::make_shared<Quad>(50, 100, 0xFF0000))->setAlpha(0.5);

  ASSERT_TRUE(window->renderFrame(stage));
  // Half red over green; the red quad covers 50 by 100 pixels of the surface.
  EXPECT_TRUE(near(pixelAt(window->surface(), 20, 40), 128, 127, 0));
  EXPECT_TRUE(near(pixelAt(window->surface(), 80, 150), 0, 255, 0));
  EXPECT_EQ(trace.quads.size(), 3u) << "where SDL scales, nothing is left out";

  SDL_Surface* shot = window->renderToSurface(stage);
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->w, 200);
  EXPECT_EQ(shot->h, 400);
  // At the logical size the red quad is 100 by 200 pixels, so (99, 199) is its last pixel and
  // (100, 200) the first beyond it.
  EXPECT_TRUE(near(pixelAt(shot, 99, 199), 128, 127, 0));
  EXPECT_TRUE(near(pixelAt(shot, 100, 200), 0, 255, 0));
  // The trace holds only the latest drawing, so the three quads of the window's frame are not
  // added to these two.
  EXPECT_EQ(trace.quads.size(), 2u) << "the shot's own pixels: the hidden background is left out";
  SDL_FreeSurface(shot);
}

TEST(Rendering, StatisticsAreDrawnInTheCorner) {
  auto renderer = Renderer::createSoftware(200, 200);
  Stage stage(200, 200);
  renderer->renderFrame(stage);
  EXPECT_TRUE(near(pixelAt(renderer->surface(), 2, 2), 255, 255, 255));
  stage.setShowStats(true);
  EXPECT_TRUE(renderer->renderFrame(stage));
  EXPECT_LT(pixelAt(renderer->surface(), 2, 2).r, 100);
  EXPECT_LT(pixelAt(renderer->surface(), 2, 45).r, 100) << "four lines high";
}

TEST(Rendering, StatisticsShowTheLongestLoopTurnAndTheRasterTime) {
  ManualClock clock;
  EventLoop loop(clock);
  auto renderer = Renderer::createSoftware(200, 200);
  Stage stage(200, 200);
  // Attached before the loop runs, so that the turn below is one the stage can report.
  stage.attachTo(loop);
  // The manual clock moves while the callback runs, which makes this turn last exactly 42.5 ms.
  loop.post([&] { clock.add(42.5); });
  loop.runOnce();
  renderer->renderFrame(stage);
  const std::string shown = renderer->statisticsText(stage);
  EXPECT_NE(shown.find("TURN: 42.5 ms"), std::string::npos) << shown;
  char raster[32];
  // The raster time is really measured and differs from run to run, so the expected text is
  // formatted from the renderer's own value.
  std::snprintf(raster, sizeof raster, "RAST: %.1f ms", renderer->lastRasterMs());
  EXPECT_NE(shown.find(raster), std::string::npos) << shown;
  EXPECT_NE(shown.find("DRW: 1"), std::string::npos) << shown;
}

}  // namespace
}  // namespace lumo
