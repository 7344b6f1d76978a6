// The layers drawn with the app's own pictures and fonts by the software renderer; the
// pictures are left next to the test executable (message.png, dialog.png, progress.png).
#include "platform/controls/Label.hpp"
#include "platform/display/AssetManager.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Renderer.hpp"
#include "tests/unit/shell/ShellFixture.hpp"

#include <SDL.h>

#include <filesystem>

namespace {

class RenderedLayersTest : public ShellFixture {
 protected:
  // The 2x textures and fonts are loaded in full before start() takes the set, so the app is built
  // from the real pictures and not from the solid colours the fixture uses otherwise.
  void SetUp() override {
    auto assets = std::make_shared<lumo::AssetManager>(2);
    assets->enqueue(std::filesystem::path(LUMO_INSTALL_DIR) / "textures" / "2x");
    assets->enqueue(std::filesystem::path(LUMO_INSTALL_DIR) / "fonts" / "2x");
    assets->loadQueueNow();
    // The two nulls make the position in the array equal the id: category 2 stands at index 2,
    // category 3 at index 3.
    boost::json::array categories{nullptr, nullptr, category("2", "1", "1", "Women"), category("3", "1", "2", "Men")};
    start({{"categories", categories}}, false, assets);
    // This replaces the whole word table, so the only text the tests can look up is the one shown
    // by the message test.
    Game::l.words = boost::json::parse(R"({"CartSendOk":{"en":"Thank you for your order! We will send it soon."}})");
    answerPictures();
    stage_->setViewPort({0, 0, 640, 960});
    renderer_ = lumo::Renderer::createSoftware(640, 960);
    // A fatal failure in SetUp keeps the test body from running, so shoot() can use the renderer
    // without a check of its own.
    ASSERT_TRUE(renderer_);
  }

  // Renders the stage, saves it as `name` and gives the frame (freed by the test end).
  SDL_Surface* shoot(const std::string& name) {
    play(100);
    const auto file = std::filesystem::path(LUMO_SHELL_SHOTS_DIR) / name;
    EXPECT_TRUE(renderer_->saveScreenshot(*stage_, file));
    // The stage is drawn a second time for this surface. The vector owns it, so the raw pointer
    // handed out stays valid while later shots are added.
    frames_.emplace_back(renderer_->renderToSurface(*stage_), SDL_FreeSurface);
    return frames_.back().get();
  }

  // The colour at a stage point (2 pixels a unit) as 0xRRGGBB.
  static std::uint32_t at(SDL_Surface* frame, double x, double y) {
    // Stage point (160, 240) becomes pixel (320, 480). Rows are found through the pitch in bytes,
    // because a surface row may be longer than its pixels, and the mask drops the top byte. The
    // point must lie on the stage, as the index is not checked.
    const int px = static_cast<int>(x * 2), py = static_cast<int>(y * 2);
    const auto* row = static_cast<const std::uint8_t*>(frame->pixels) + py * frame->pitch;
    return reinterpret_cast<const std::uint32_t*>(row)[px] & 0xFFFFFF;
  }
  static int red(std::uint32_t rgb) { return static_cast<int>(rgb >> 16); }

  std::unique_ptr<lumo::Renderer> renderer_;
  std::vector<std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>> frames_;
};

TEST_F(RenderedLayersTest, AMessageDarkensTheHomeScreenUnderItsLightText) {
  SDL_Surface* home = shoot("home-unit.png");
  EXPECT_EQ(at(home, 5, 5), 0xFFFFFFu) << "the top bar";
  Game::addMessage("CartSendOk");
  SDL_Surface* message = shoot("message.png");
  // Black at 80 % leaves a fifth of white: 255 x 0.2 = 51.
  EXPECT_NEAR(red(at(message, 5, 5)), 51, 6) << "white under 80 % black";
  EXPECT_NEAR(red(at(message, 5, 470)), 51, 6) << "the bottom bar too";
  bool lightText = false;
  // Half a unit is one pixel at this scale, so no pixel in the box is skipped. The backdrop's red
  // is near 51, so a value above 150 has to come from the text.
  for (double x = 20; x < 300 && !lightText; x += 0.5)
    for (double y = 200; y < 280 && !lightText; y += 0.5) lightText = red(at(message, x, y)) > 150;
  EXPECT_TRUE(lightText) << "the text is light grey on the dark backdrop";
}

TEST_F(RenderedLayersTest, ADialogLiesOverTheBlurredDimmedMainScreen) {
  auto dialog = std::make_shared<lumo::Sprite>();
  dialog->addChild(std::make_shared<lumo::Quad>(240, 120, 0x333333));
  auto text = dialog->addChild(std::make_shared<lumo::Label>());
  text->setStyleName("whiteboldnorm");
  text->setText("A dialog");
  text->setPosition(20, 20);
  Game::addOverlay(dialog);
  SDL_Surface* frame = shoot("dialog.png");
  // A 240 x 120 dialog centred on the 320 x 480 stage covers x 40 to 280 and y 180 to 300. The
  // next sample, at x = 5, therefore falls beside it.
  EXPECT_EQ(at(frame, 160, 240), 0x333333u) << "the dialog in the middle";
  const int beside = red(at(frame, 5, 240));
  EXPECT_GT(beside, 0x80) << "half-white backdrop over the screen";
}

TEST_F(RenderedLayersTest, TheProgressIndicatorTurnsOverAHalfDarkScreen) {
  Game::showProgressInd();
  SDL_Surface* frame = shoot("progress.png");
  EXPECT_NEAR(red(at(frame, 5, 5)), 128, 6) << "white under 50 % black";
  bool spinner = false;
  // The corner pixel serves as the plain backdrop; one differing pixel in the 40 x 40 units around
  // the centre is enough.
  for (double x = 140; x < 180 && !spinner; x += 0.5)
    for (double y = 220; y < 260 && !spinner; y += 0.5) spinner = at(frame, x, y) != at(frame, 5, 5);
  EXPECT_TRUE(spinner) << "the spinner in the middle of the stage";
}

}  // namespace
