// What the painter leaves out and what it draws without blending: opaque quads hide
// what lies below them, and no pixel of the frame changes for it.
#include "PixelProbe.hpp"
#include "tests/support/PictureBytes.hpp"
#include "tests/unit/display/TracedStage.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Renderer.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/Texture.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace lumo {
namespace {

using Kind = DrawnQuad::Kind;

constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kGreen = 0x00FF00;

// A picture of one colour encoded as JPEG or PNG, and decoded as the app decodes pictures.
std::shared_ptr<Texture> encodedPicture(std::uint32_t argb, bool jpeg) {
  using testsupport::PictureFormat;
  // JPEG stores no alpha, so a picture that lets something through has to be asked for as PNG.
  const PictureFormat format = jpeg ? PictureFormat::Jpeg : PictureFormat::Png;
  return Texture::fromBytes(testsupport::pictureBytes(format, 16, 16, argb, 95));
}

// The texture's own size does not decide the place: width and height are set after construction,
// so a 7 by 7 texture can fill 31.1 by 31.1 units. The place is in the parent's coordinates, not
// the stage's.
std::shared_ptr<Image> imageAt(Sprite& parent, std::shared_ptr<Texture> texture, const Rectangle& place) {
  auto image = parent.addChild(std::make_shared<Image>(std::move(texture)));
  image->setPosition(place.x, place.y);
  image->setWidth(place.width);
  image->setHeight(place.height);
  return image;
}

std::shared_ptr<Quad> quadAt(Sprite& parent, const Rectangle& place, std::uint32_t rgb) {
  auto quad = parent.addChild(std::make_shared<Quad>(place.width, place.height, rgb));
  quad->setPosition(place.x, place.y);
  return quad;
}

// Two views of one frame: at() and redPixels() read the pixels that came out, while drew() asks
// the trace what the painter issued. A quad may vanish from the trace only if the pixels do not
// show it, so the two are checked against each other after draw().
struct HiddenQuads : TracedStage {
  test::Rgba at(int x, int y) const { return test::pixelAt(renderer->surface(), x, y); }
  // Matches the whole ARGB value, alpha byte included: an opaque quad made with kRed is found as
  // 0xFFFF0000, not as 0xFF0000.
  bool drew(std::uint32_t argb) const {
    for (const DrawnQuad& quad : trace.quads)
      if (quad.argb == argb) return true;
    return false;
  }
  // Output pixels where red shows.
  int redPixels() const {
    // With a tolerance of 100 a pixel counts as red from 155 up, with green and blue at most 100.
    // Over green or white, red must make up about 61 percent of the pixel, so a faint edge blend
    // is not counted.
    int count = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x) count += test::near(at(x, y), 255, 0, 0, 100) ? 1 : 0;
    return count;
  }
};

TEST_F(HiddenQuads, AnOpaqueFullScreenLayerHidesEverythingBelowWithoutDrawingIt) {
  quadAt(stage, {10, 10, 30, 30}, kRed);
  imageAt(stage, Texture::fromColor(8, 8, 0x0000FF), {50, 50, 20, 20});
  quadAt(stage, {5, 60, 40, 10}, 0x000000)->setAlpha(0.5);
  auto clipped = stage.addChild(std::make_shared<Sprite>());
  // The clip ends at 50 units while the yellow quad reaches 80, so a quad cut by a clip has to be
  // recognised as hidden too.
  clipped->setClipRect(Rectangle{0, 0, 50, 50});
  quadAt(*clipped, {20, 20, 60, 60}, 0xFFFF00);
  auto layer = quadAt(stage, {0, 0, 100, 100}, kGreen);
  draw();

  // An ASSERT, because the checks on quads[0] need an entry to read.
  ASSERT_EQ(trace.quads.size(), 1u) << "the stage's background and every quad below the layer are left out";
  EXPECT_EQ(trace.quads[0].argb, 0xFF00FF00u);
  EXPECT_FALSE(trace.quads[0].blended);
  EXPECT_EQ(renderer->lastDrawCount(), 1);
  // In output pixels, (30, 30) lies over the red quad at 20..80, (120, 120) over the blue picture
  // at 100..140 and (60, 130) over the black strip; the two corners lie over bare background.
  // Tolerance 0 lets nothing shimmer through.
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {30, 30}, {120, 120}, {60, 130}, {199, 199}})
    EXPECT_TRUE(test::near(at(x, y), 0, 255, 0, 0)) << x << "," << y;

  // Only the layer's alpha changes, so the shapes that were hidden before must now return to the
  // trace, the clipped yellow one included.
  layer->setAlpha(0.5);
  draw();
  EXPECT_TRUE(drew(0xFFFF0000u)) << "a layer one sees through hides nothing";
  EXPECT_TRUE(drew(0xFFFFFF00u));
  EXPECT_GT(at(30, 30).r, 100) << "the red quad shows through";
}

// One arrangement and what the painter is expected to do with the quad below. belowDrawn may be
// true although no red shows: drawing a covered quad only costs time, while leaving out a visible
// one would change the frame.
struct CoverCase {
  std::string name;
  Rectangle below;                 // a red quad, in stage units (2 pixels each)
  std::vector<Rectangle> covers;   // opaque green quads or pictures above it
  bool picturesAbove;              // the covers are opaque pictures instead of fills
  bool belowDrawn;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CoverCase; failures then name the case instead of dumping its bytes.
void PrintTo(const CoverCase& c, std::ostream* os) { *os << c.name; }

class CoveredQuad : public HiddenQuads, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(CoveredQuad, NoPixelOfItShowsAndItIsLeftOutWhenSurelyHidden) {
  const CoverCase& c = GetParam();
  quadAt(stage, c.below, kRed);
  for (const Rectangle& cover : c.covers) {
    if (c.picturesAbove)
      imageAt(stage, Texture::fromColor(7, 7, kGreen), cover)->setSmoothing(false);
    else
      quadAt(stage, cover, kGreen);
  }
  draw();
  // Holds for each case, whether the quad was drawn or not; only the next check depends on the
  // case.
  EXPECT_EQ(redPixels(), 0);
  EXPECT_EQ(drew(0xFFFF0000u), c.belowDrawn);
}

// At 2 pixels a unit, 10.3 to 40.4 becomes 20.6 to 80.8, so a cover of the same size only partly
// fills its border pixels and the quad stays in. From 9.8 to 40.9 the cover spans 19.6 to 81.8, a
// whole pixel more on each side, and the quad goes. Two halves hide it together when their seam at
// pixel 50 falls between pixels, but not at 50.4, inside one.
INSTANTIATE_TEST_SUITE_P(
    Edges, CoveredQuad,
    ::testing::Values(
        CoverCase{"SameWholePixels", {10, 10, 30, 30}, {{10, 10, 30, 30}}, false, false},
        CoverCase{"SameFractionalPlace", {10.3, 10.3, 30.1, 30.1}, {{10.3, 10.3, 30.1, 30.1}}, false, true},
        CoverCase{"CoverAPixelLargerEachWay", {10.3, 10.3, 30.1, 30.1}, {{9.8, 9.8, 31.1, 31.1}}, false, false},
        CoverCase{"PictureInTheSameFractionalPlace", {10.3, 10.3, 30.1, 30.1}, {{10.3, 10.3, 30.1, 30.1}}, true, true},
        CoverCase{"PictureAPixelLargerEachWay", {10.3, 10.3, 30.1, 30.1}, {{9.8, 9.8, 31.1, 31.1}}, true, false},
        CoverCase{"TwoHalvesTogether", {10, 10, 30, 30}, {{0, 0, 25, 50}, {25, 0, 25, 50}}, false, false},
        CoverCase{"TwoFractionalHalvesTogether", {10, 10, 30, 30}, {{0, 0, 25.2, 50}, {25.2, 0, 25, 50}}, false, true}),
    [](const auto& info) { return info.param.name; });

TEST_F(HiddenQuads, WhatCoversLeaveOpenStillShows) {
  quadAt(stage, {10, 10, 30, 30}, kRed);
  // In pixels the left cover ends at 49.2, and the right one begins at 50.8 and ends at 59.6.
  // Column 49 and row 59 are thus only partly covered, and tolerance 0 demands pure red there.
  quadAt(stage, {0, 0, 24.6, 50}, kGreen);
  quadAt(stage, {25.4, 0, 25, 29.8}, kGreen);
  draw();
  EXPECT_TRUE(test::near(at(49, 30), 255, 0, 0, 0)) << "between the covers";
  EXPECT_TRUE(test::near(at(60, 59), 255, 0, 0, 0)) << "the hairline below the shorter one";
}

TEST_F(HiddenQuads, APartlyHiddenFillIsDrawnOnlyAroundWhatHidesIt) {
  quadAt(stage, {0, 0, 100, 100}, 0xFFFFFF);
  imageAt(stage, Texture::fromColor(8, 8, 0x0000FF), {20, 20, 40, 40});
  draw();

  double filled = 0;
  // The picture's place in output pixels, twice its units, because the clips in the trace are in
  // pixels.
  const Rectangle picture{40, 40, 80, 80};
  for (const DrawnQuad& quad : trace.quads) {
    // The picture's own quad does lie there, so it is kept out of both the overlap check and the
    // sum.
    if (quad.kind != Kind::Fill) continue;
    EXPECT_FALSE(quad.clip.intersects(picture)) << "no piece of the fill lies under the picture";
    filled += quad.clip.width * quad.clip.height;
  }
  // 40000 minus 6400 leaves 33600. An overlap between pieces would raise the sum, a gap would
  // lower it.
  EXPECT_DOUBLE_EQ(filled, 200 * 200 - 80 * 80) << "the pieces cover the rest once";
  EXPECT_TRUE(test::near(at(10, 10), 255, 255, 255, 0));
  EXPECT_TRUE(test::near(at(39, 130), 255, 255, 255, 0));
  EXPECT_TRUE(test::near(at(80, 80), 0, 0, 255, 0));
  EXPECT_TRUE(test::near(at(150, 150), 255, 255, 255, 0));
}

TEST_F(HiddenQuads, QuadsThatLetWhatIsBelowThroughHideNothing) {
  // The turned square's bounds hold the red quad, but its own corner does not.
  quadAt(stage, {30, 30, 20, 20}, kRed);
  imageAt(stage, encodedPicture(0x80008000, false), {0, 0, 60, 60});
  auto turned = quadAt(stage, {60, 60, 60, 60}, kGreen);
  // A pivot of half the size puts the square's centre at (60, 60), and its bounds after the turn
  // run from about 20.8 to 99.2, around the red quad at 30..50. Measured along the turned sides,
  // the red corner (30, 30) is 30 * (cos 22.5° + sin 22.5°) = 39.2 from the centre, beyond the
  // half side of 30, so it sticks out.
  turned->setPivotX(30);
  turned->setPivotY(30);
  turned->setRotation(std::numbers::pi / 8);
  draw();
  EXPECT_TRUE(drew(0xFFFF0000u)) << "neither the half transparent picture nor the turned quad hides it";
  EXPECT_GT(at(62, 62).r, 100);
}

struct BlendCase {
  std::string name;
  // A factory and not an object: the table is built while tests are registered, but pictures are
  // encoded and decoded only when their test runs.
  std::function<std::shared_ptr<DisplayObject>()> make;
  bool blended;
};

void PrintTo(const BlendCase& c, std::ostream* os) { *os << c.name; }

class Blending : public HiddenQuads, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(Blending, OnlyWhatLetsThroughIsBlended) {
  stage.addChild(GetParam().make())->setPosition(10, 10);
  draw();
  ASSERT_FALSE(trace.quads.empty());
  // The object is the last one added to the stage, so its quad comes last in the trace, after the
  // background.
  EXPECT_EQ(trace.quads.back().blended, GetParam().blended);
}

// Changes the object in place and hands the same one back, so a case can build it in a single
// expression.
std::shared_ptr<DisplayObject> faded(std::shared_ptr<DisplayObject> object, double alpha) {
  object->setAlpha(alpha);
  return object;
}

// An alpha of 1 set explicitly must not switch blending on, and neither must a tint or a turn: a
// turned quad's bounds cannot be trusted to hide anything, yet its own pixels are opaque.
INSTANTIATE_TEST_SUITE_P(
    Quads, Blending,
    ::testing::Values(
        BlendCase{"OpaqueFill", [] { return std::make_shared<Quad>(20, 20, kRed); }, false},
        BlendCase{"HalfTransparentFill", [] { return faded(std::make_shared<Quad>(20, 20, kRed), 0.5); }, true},
        BlendCase{"TintedOpaqueFill",
                  [] {
                    auto quad = std::make_shared<Quad>(20, 20, 0xFFFFFF);
                    quad->setColor(0x336699);
                    return quad;
                  },
                  false},
        BlendCase{"Jpeg", [] { return std::make_shared<Image>(encodedPicture(0xFF2080C0, true)); }, false},
        BlendCase{"OpaquePng", [] { return std::make_shared<Image>(encodedPicture(0xFF2080C0, false)); }, false},
        BlendCase{"PngWithAlpha", [] { return std::make_shared<Image>(encodedPicture(0x802080C0, false)); }, true},
        BlendCase{"JpegFadingIn",
                  [] { return faded(std::make_shared<Image>(encodedPicture(0xFF2080C0, true)), 0.6); }, true},
        BlendCase{"JpegFadedIn",
                  [] { return faded(std::make_shared<Image>(encodedPicture(0xFF2080C0, true)), 1); }, false},
        BlendCase{"TurnedOpaqueFill",
                  [] {
                    auto quad = std::make_shared<Quad>(20, 20, kRed);
                    quad->setRotation(0.3);
                    return quad;
                  },
                  false}),
    [](const auto& info) { return info.param.name; });

// A list-like screen at the phone's 3.375 pixels a unit, scrolled to fractional places:
// bars, a white filler, rows of opaque and fading pictures, half transparent badges and
// strips, a clip, a turned quad. Drawn once with hidden quads left out and once with
// everything drawn, every pixel must come out the same.
class ScrolledList : public ::testing::TestWithParam<double> {
 protected:
  // 320 by 400 units times 3.375.
  static constexpr int kWidth = 1080, kHeight = 1350;

  ScrolledList() {
    stage_.setViewPort({0, 0, kWidth, kHeight});
    quadAt(stage_, {0, 0, 320, 400}, 0xFFFFFF);
    auto scroller = stage_.addChild(std::make_shared<Sprite>());
    scroller->setClipRect(Rectangle{0, 30, 320, 340});
    auto content = scroller->addChild(std::make_shared<Sprite>());
    // At scroll 0 the content starts at the clip's top edge, 30; at 17.3 it starts at 12.7 units,
    // which is pixel 42.8625.
    content->setY(30 - GetParam());
    // Tall enough for the furthest scroll: 1208.41 plus the clip's height of 340 is 1548.41, so
    // the filler spans the clip at each tested position.
    quadAt(*content, {0, 0, 320, 2000}, 0xFFFFFF);
    for (int row = 0; row < 8; ++row) {
      for (int column = 0; column < 2; ++column) {
        const Rectangle place{7.7 + column * 155.3, 10.1 + row * 171.9, 149.9, 149.9};
        auto picture = imageAt(*content, Texture::fromColor(50, 50, 0x203040 * (row + 1) + column * 0x50), place);
        // Picks, for example, row 0 column 0 and row 2 column 1. The filler shows through these,
        // so it must still be drawn there.
        if ((row + column) % 3 == 0) picture->setAlpha(0.4);
        quadAt(*content, {place.x, place.y + 60.2, place.width, 30.3}, 0x000000)->setAlpha(0.3);
        imageAt(*content, Texture::fromColor(10, 5, 0xE02020, 0.85), {place.x + 3.1, place.y + 2.7, 30, 12});
        quadAt(*content, {place.x, place.bottom() + 2.2, 90.5, 6.6}, 0x555555);
      }
    }
    // The bars overlap the clip by 0.4 units, about 1.35 pixels, at 30 and at 370, which puts
    // their edges inside pixels.
    quadAt(stage_, {0, 0, 320, 30.4}, 0xFFFFFF);
    imageAt(stage_, Texture::fromColor(20, 10, 0x111111, 0.7), {120.2, 5.1, 80, 20});
    quadAt(stage_, {0, 369.6, 320, 30.4}, 0xF0F0F0);
    auto turned = quadAt(stage_, {250, 300, 40, 40}, 0x0080FF);
    turned->setRotation(0.2);
  }

  // The frame as drawn, with or without leaving hidden quads out; gives the output
  // pixels the quads drawn reach, counted for each quad.
  std::vector<std::uint32_t> frame(bool cullsHidden, double* pixelsDrawn) {
    Painter::Trace trace;
    Painter painter(renderer_->sdlRenderer(), &trace);
    painter.setCullsHiddenQuads(cullsHidden);
    painter.begin(Matrix::scaling(3.375, 3.375), {0, 0, kWidth, kHeight});
    painter.fillRect({0, 0, 320, 400}, 0xFFFFFF);
    painter.drawObject(stage_);
    painter.finish();
    // SDL may queue draw commands; without the flush the surface could be read before the frame is
    // in it.
    SDL_RenderFlush(renderer_->sdlRenderer());
    *pixelsDrawn = 0;
    for (const DrawnQuad& quad : trace.quads) {
      // A destination may reach beyond its clip, so only the common part counts as drawn.
      const Rectangle reached = quad.destination.intersection(quad.clip);
      *pixelsDrawn += reached.width * reached.height;
    }
    const SDL_Surface* out = renderer_->surface();
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < out->h; ++y) {
      // Rows are pitch bytes apart, which may be more than their pixels take. Copying them out
      // drops any padding and keeps this frame when the next one is drawn into the same surface.
      const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(out->pixels) + y * out->pitch);
      pixels.insert(pixels.end(), row, row + out->w);
    }
    return pixels;
  }

  // Declared before the stage, so it is destroyed after it; both exist before the constructor's
  // body fills the stage.
  std::unique_ptr<Renderer> renderer_ = Renderer::createSoftware(kWidth, kHeight);
  Stage stage_{320, 400};
};

TEST_P(ScrolledList, LeavingHiddenQuadsOutChangesNoPixel) {
  double everything = 0, visible = 0;
  const std::vector<std::uint32_t> all = frame(false, &everything);
  const std::vector<std::uint32_t> culled = frame(true, &visible);
  ASSERT_EQ(all.size(), culled.size());
  std::size_t differing = 0, first = all.size();
  // The index runs row by row, so 2165 is column 5 of row 2 at a width of 1080. The smallest
  // differing one is kept for the message.
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i] == culled[i]) continue;
    ++differing;
    first = std::min(first, i);
  }
  EXPECT_EQ(differing, 0u) << "first at " << first % kWidth << "," << first / kWidth;
  EXPECT_LT(visible, everything / 2) << "the background and the filler are not drawn under what covers them";
}

// At 1208.41 only the last row of pictures, starting at 1213.4, is still in view.
INSTANTIATE_TEST_SUITE_P(ScrollPositions, ScrolledList, ::testing::Values(0.0, 17.3, 101.77, 333.333, 1208.41));

}  // namespace
}  // namespace lumo
