/*
 * Checks how the strip buttons size, colour and caption themselves, and in what order their
 * children are stacked. Most tests build a strip directly and read its properties. The press test
 * puts one on the stage instead, because its touches have to travel through the stage to reach the
 * button. Colours are checked in two ways: as pixels of the up and down textures, and as the
 * colour property that selection changes.
 */
#include "platform/controls/Label.hpp"
#include "platform/display/Event.hpp"
#include "src/screens/StripButton.hpp"
#include "src/screens/StripButtonATC.hpp"
#include "tests/unit/widgets/AppFixture.hpp"

#include <SDL.h>

namespace {

// The colour of a solid texture.
std::uint32_t colorOf(const lumo::Texture& texture) {
  // Only the first pixel is read, which is enough when the whole texture has one colour. The copy
  // takes four bytes, so the surface must use 32-bit pixels. SDL_GetRGB applies the surface's own
  // channel order, and alpha is dropped from the 0xRRGGBB result.
  SDL_Surface* pixels = texture.surface();
  Uint8 r = 0, g = 0, b = 0;
  Uint32 pixel = 0;
  SDL_LockSurface(pixels);
  std::memcpy(&pixel, pixels->pixels, sizeof pixel);
  SDL_UnlockSurface(pixels);
  SDL_GetRGB(pixel, pixels->format, &r, &g, &b);
  return (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
}

class StripButtonTest : public AppFixture {};

TEST_F(StripButtonTest, SizesAreCutTowardZero) {
  struct Case {
    double width, height;
    double expectedWidth, expectedHeight;
  };
  // 40.9 to 40, 143.99 to 143 and 59.5 to 59 tell cutting from rounding, which would give 41, 144
  // and 60. The product 0.45 * 320 must stay 144 and not slip to 143.
  for (const Case& c : {Case{0.45 * 320, 80, 144, 80}, Case{0.3 * 384, 40.9, 115, 40}, Case{143.99, 59.5, 143, 59}}) {
    StripButton strip(c.width, c.height);
    EXPECT_DOUBLE_EQ(strip.upState()->width(), c.expectedWidth) << c.width;
    EXPECT_DOUBLE_EQ(strip.upState()->height(), c.expectedHeight) << c.height;
    EXPECT_DOUBLE_EQ(strip.downState()->width(), c.expectedWidth) << c.width;
    EXPECT_DOUBLE_EQ(strip.width(), c.expectedWidth) << c.width;
  }
}

TEST_F(StripButtonTest, PressedStripTurnsGreyAtFullSizeAndHoverChangesNothing) {
  auto strip = stage_->addChild(std::make_shared<StripButton>(200, 40));
  EXPECT_EQ(colorOf(*strip->upState()), 0xEEEEEEu);
  EXPECT_EQ(colorOf(*strip->downState()), 0xAAAAAAu);
  EXPECT_DOUBLE_EQ(strip->scaleWhenDown(), 1);
  int triggered = 0;
  strip->addEventListener(lumo::Event::TRIGGERED, [&](lumo::Event&) { ++triggered; });

  stage_->processTouch(1, lumo::TouchPhase::Hover, 100, 20);
  EXPECT_EQ(strip->state(), "up");
  EXPECT_EQ(strip->body()->texture(), strip->upState());

  press(100, 20);
  EXPECT_EQ(strip->body()->texture(), strip->downState());
  // Bounds are taken while the finger is still down, so a press that shrank the contents would be
  // caught here.
  EXPECT_EQ(strip->contents()->getBounds(strip.get()), (lumo::Rectangle{0, 0, 200, 40}));
  release(100, 20);
  EXPECT_EQ(strip->body()->texture(), strip->upState());
  EXPECT_EQ(triggered, 1);

  // Disabling must leave the look alone: the state stays "up" and the contents are not faded.
  strip->setEnabled(false);
  EXPECT_EQ(strip->state(), "up");
  EXPECT_DOUBLE_EQ(strip->contents()->alpha(), 1);
}

TEST_F(StripButtonTest, SelectionDarkensTheBodyAndRestylesTheCaption) {
  StripButton strip(100, 40);
  strip.setText("Card");
  EXPECT_EQ(strip.caption()->styleName(), "blacknormnorm");
  EXPECT_EQ(strip.color(), 0xFFFFFFu);

  strip.setSelected(true);
  // The repeated call must change nothing further, neither darkening the body again nor losing the
  // caption.
  strip.setSelected(true);
  EXPECT_TRUE(strip.selected());
  EXPECT_EQ(strip.color(), 0x333333u);
  EXPECT_EQ(strip.caption()->styleName(), "whitenormsmall");
  EXPECT_EQ(strip.text(), "Card");

  // Deselecting does not bring back the initial look: the body becomes 0xDDDDDD, not 0xFFFFFF, and
  // the caption gets a gray style, not the black one. The text has to survive both style changes.
  strip.setSelected(false);
  EXPECT_EQ(strip.color(), 0xDDDDDDu);
  EXPECT_EQ(strip.caption()->styleName(), "graynormsmall");
  EXPECT_EQ(strip.text(), "Card");
}

TEST_F(StripButtonTest, PlusShowsTheAddPictureNearTheRightEdge) {
  // Looks through direct children only and picks the picture by its texture, so other images in
  // the strip are not counted.
  auto addPictures = [](const StripButton& strip) {
    std::vector<std::shared_ptr<lumo::Image>> found;
    for (const auto& child : strip.children()) {
      auto image = std::dynamic_pointer_cast<lumo::Image>(child);
      if (image && image->texture() == Game::assets->getTexture("add")) found.push_back(image);
    }
    return found;
  };
  StripButton plain(80, 80);
  EXPECT_TRUE(addPictures(plain).empty());
  StripButton plus(80, 80, true);
  auto pictures = addPictures(plus);
  ASSERT_EQ(pictures.size(), 1u);
  // The x is the width of 80 less 20 and half a gap, so the picture moves left as the gap grows.
  EXPECT_NEAR(pictures[0]->x(), 80 - 20 - 0.5 * Game::GAP, 1e-9);
  EXPECT_NEAR(pictures[0]->y(), 0.4 * Game::GAP, 1e-9);
}

TEST_F(StripButtonTest, AddToCartStripDrawsItsHoldersAboveTheCaption) {
  StripButtonATC strip(320, 60);
  strip.setText("AddToCart");
  EXPECT_EQ(strip.atcCol->numChildren(), 0);
  EXPECT_EQ(strip.atcSize->numChildren(), 0);
  // Later children draw over earlier ones, so a higher index than the contents puts a holder above
  // the caption. Both holders start empty, which makes the index the thing to compare.
  int contents = strip.getChildIndex(strip.contents().get());
  EXPECT_GT(strip.getChildIndex(strip.atcCol.get()), contents);
  EXPECT_GT(strip.getChildIndex(strip.atcSize.get()), contents);
  EXPECT_EQ(strip.caption()->styleName(), "blacknormnorm");
}

}  // namespace
