/*
 * Draws the app's widgets with the installed textures and fonts on one stage, saves the picture
 * and compares chosen pixels with expected colours. The fixture replaces the solid-colour assets,
 * buildGallery() places the widgets at fixed points, and the test samples the drawn frame near
 * those points. Positions are in stage units and the frame has two pixels per unit. Moving a
 * widget therefore means moving its sample too.
 */
#include "platform/controls/DateTimeSpinner.hpp"
#include "platform/controls/HorizontalLayout.hpp"
#include "platform/controls/Label.hpp"
#include "platform/controls/NumericStepper.hpp"
#include "platform/controls/ScrollContainer.hpp"
#include "platform/controls/TextInput.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Renderer.hpp"
#include "src/screens/ButtonVantor.hpp"
#include "src/screens/CenteredLabelBox.hpp"
#include "src/screens/StripButton.hpp"
#include "src/screens/StripButtonATC.hpp"
#include "tests/unit/widgets/AppFixture.hpp"

#include <SDL.h>

#include <filesystem>

namespace {

// Every widget of the app in each of its looks, on one 320 x 480 screen.
class GalleryTest : public AppFixture {
 protected:
  GalleryTest() {
    // The 2 goes with the 2x folders and with the viewport of 640 x 960 for a 320 x 480 stage.
    auto real = std::make_shared<lumo::AssetManager>(2);
    real->enqueue(std::filesystem::path(LUMO_TEST_INSTALL_DIR) / "textures" / "2x");
    real->enqueue(std::filesystem::path(LUMO_TEST_INSTALL_DIR) / "fonts" / "2x");
    real->loadQueueNow();
    // Swapped in once loaded and before the gallery's widgets are created, so their lookups find
    // the real pictures.
    Game::assets = real;
    stage_->setViewPort({0, 0, 640, 960});
    // Added first, so it lies behind the widgets and gives the page sample its white.
    stage_->addChild(std::make_shared<lumo::Quad>(320, 480, 0xFFFFFF));
  }

  // Hands back the same pointer with its own type, so the caller can go on setting it up. Later
  // objects are drawn over earlier ones.
  template <typename T>
  std::shared_ptr<T> place(std::shared_ptr<T> object, double x, double y) {
    object->setPosition(x, y);
    stage_->addChild(object);
    return object;
  }

  // The default width of 72 fits the row's step of 78 units and leaves gaps of 6.
  std::shared_ptr<StripButton> strip(const std::string& text, double x, double y, double width = 72) {
    auto made = place(std::make_shared<StripButton>(width, 36), x, y);
    made->setText(text);
    return made;
  }

  void buildGallery() {
    // Strips: at rest, deselected, selected, pressed, with the add sign, add-to-cart.
    strip("rest", 4, 4);
    strip("unsel", 82, 4)->setSelected(false);
    strip("sel", 160, 4)->setSelected(true);
    strip("pressed", 238, 4)->setState("down");
    auto plus = place(std::make_shared<StripButton>(150, 36, true), 4, 44);
    plus->setText("newaddress");
    auto atc = place(std::make_shared<StripButtonATC>(162, 36), 158, 44);
    atc->setText("AddToCart");
    atc->atcCol->addChild(std::make_shared<lumo::Quad>(36, 36, 0xC0392B));
    auto size = std::make_shared<StripButton>(36, 36);
    size->setText("M");
    // Puts the 36-wide size strip against the right edge: 162 less 36 is 126.
    size->setPosition(126, 0);
    atc->atcSize->addChild(size);

    // Image buttons: up, pressed, disabled.
    auto black = Game::assets->getTexture("black");
    const char* states[] = {"up", "down", "disabled"};
    for (int i = 0; i < 3; ++i) {
      // The buttons start at 4, 110 and 216; at 100 wide they leave gaps of 6.
      auto button = place(std::make_shared<ButtonVantor>(black), 4 + i * 106, 86);
      button->setWidth(100);
      button->setHeight(34);
      button->setText(states[i]);
      // The state is set directly, so the pressed look stays without a finger on the stage.
      button->setState(states[i]);
    }

    // The registered label styles, two to a row, the white ones on a dark cell.
    int index = 0;
    for (const auto& style : MyThemeNew::labelStyles()) {
      // Even indexes go left and odd ones right, with a new row every 18 units. Index 4 lands at
      // (4, 162), the cell that the dark-cell sample at (6, 163) reads, so that sample depends on
      // the order of the styles.
      double x = 4 + (index % 2) * 158, y = 126 + (index / 2) * 18;
      // The dark cell is placed before its label, or it would cover the text.
      if (style.color == MyThemeNew::WHITE) place(std::make_shared<lumo::Quad>(154, 18, 0x515151), x, y);
      auto label = place(std::make_shared<lumo::Label>(), x + 2, y + 1);
      label->setStyleName(style.name);
      label->setText(style.name);
      ++index;
    }

    // Stepper, date field, text inputs empty with a prompt and with masked text.
    auto stepper = place(std::make_shared<lumo::NumericStepper>(), 4, 204);
    stepper->setMaximum(100);
    stepper->setSize(200, 40);
    stepper->setValue(3);
    auto date = place(std::make_shared<lumo::DateTimeSpinner>(), 210, 198);
    date->setSize(106, 64);
    auto prompt = place(std::make_shared<lumo::TextInput>(), 10, 262);
    prompt->setWidth(300);
    prompt->setPrompt("Email");
    auto masked = place(std::make_shared<lumo::TextInput>(), 10, 296);
    masked->setWidth(300);
    masked->setDisplayAsPassword(true);
    masked->setText("secret12");

    // A scroll container part way through its row of strips.
    auto scroller = place(std::make_shared<lumo::ScrollContainer>(), 10, 334);
    auto row = std::make_shared<lumo::HorizontalLayout>();
    row->setGap(5);
    scroller->setLayout(row);
    scroller->setSize(300, 40);
    for (int sizeNumber = 36; sizeNumber <= 46; sizeNumber += 2) {
      auto chip = std::make_shared<StripButton>(60, 40);
      chip->setText(std::to_string(sizeNumber));
      scroller->addChild(chip);
    }
    // The row has to be laid out before it can be scrolled. Chips repeat every 65 units, 60 wide
    // plus the gap of 5, so 95 falls inside the second one, 65 to 125, and the window's left edge
    // cuts it.
    scroller->validate();
    scroller->setHorizontalScrollPosition(95);

    // The message box text on a black background.
    place(std::make_shared<CenteredLabelBox>("Your cart is empty. Tap anywhere to go on shopping.", 320, 100, 16,
                                             0xCCCCCC, 0x000000),
          0, 382);
  }

  // The colour of the pixel at a stage point (2 pixels per unit).
  static std::uint32_t pixelAt(SDL_Surface* frame, double x, double y) {
    SDL_LockSurface(frame);
    const auto* row = static_cast<const Uint8*>(frame->pixels) + static_cast<int>(y * 2) * frame->pitch;
    Uint32 pixel = 0;
    // Copies four bytes, so the frame needs a 32-bit pixel format. SDL_GetRGB then sorts out the
    // channel order.
    std::memcpy(&pixel, row + static_cast<int>(x * 2) * frame->format->BytesPerPixel, sizeof pixel);
    SDL_UnlockSurface(frame);
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(pixel, frame->format, &r, &g, &b);
    return (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
  }

  // The largest difference in a single channel, so a clear shift in one colour is not averaged
  // away. 0xEEEEEE against 0xEEEBEE gives 3, which the test still accepts.
  static int channelDistance(std::uint32_t a, std::uint32_t b) {
    int most = 0;
    for (int shift : {0, 8, 16}) most = std::max(most, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return most;
  }
};

TEST_F(GalleryTest, RendersEveryWidgetInEachLook) {
  buildGallery();
  auto renderer = lumo::Renderer::createSoftware(640, 960);
  ASSERT_TRUE(renderer);
  ASSERT_TRUE(renderer->saveScreenshot(*stage_, LUMO_GALLERY_PNG));
  EXPECT_GT(std::filesystem::file_size(LUMO_GALLERY_PNG), 0u);

  SDL_Surface* frame = renderer->renderToSurface(*stage_);
  ASSERT_TRUE(frame);
  struct Sample {
    const char* what;
    double x, y;
    std::uint32_t expected;
  };
  // Points lie near a widget's corner, clear of its text: the strip at (4, 4) is read at (6, 6). A
  // tint multiplies channels, so 0xEE by 0xDD is 238 * 221 / 255, about 206 or 0xCE, and 0xEE by
  // 0x33 is 47.6, cut to 0x2F.
  const Sample samples[] = {
      {"strip at rest", 6, 6, 0xEEEEEE},
      {"deselected strip", 84, 6, 0xCECECE},   // 0xEEEEEE tinted by 0xDDDDDD
      {"selected strip", 162, 6, 0x2F2F2F},    // 0xEEEEEE tinted by 0x333333
      {"pressed strip", 240, 6, 0xAAAAAA},
      {"add-to-cart colour holder", 160, 46, 0xC0392B},
      {"label box background", 2, 384, 0x000000},
      {"page", 318, 120, 0xFFFFFF},
      {"left of the scroll window", 5, 354, 0xFFFFFF},
      {"chip cut by the scroll window", 12, 336, 0xEEEEEE},
      {"dark cell of a white style", 6, 163, 0x515151},
  };
  for (const Sample& sample : samples) {
    // EXPECT carries on after a miss, so one run reports every wrong sample and still reaches the
    // release of the frame.
    EXPECT_LE(channelDistance(pixelAt(frame, sample.x, sample.y), sample.expected), 3) << sample.what;
  }
  SDL_FreeSurface(frame);
}

}  // namespace
