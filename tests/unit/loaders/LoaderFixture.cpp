/*
 * Gives each test a runtime over a temporary folder of its own and resets the Game statics.
 * Teardown waits for decoding to end and turns the loop once more before it empties the texture
 * registry and deletes the folder.
 */
#include "tests/unit/loaders/LoaderFixture.hpp"
#include "tests/support/TestStorage.hpp"

#include "platform/display/PictureDecoder.hpp"
#include "src/Game.hpp"


#include <random>

LoaderFixture::LoaderFixture() {
  storage_ = std::filesystem::temp_directory_path() /
             ("lumo-loaders-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(storage_);
  runtime_ = std::make_unique<lumo::Runtime>(loop_, lumo::DeviceFacts{}, storage_, storage_ / "install");
  runtime_->setHttp(&http_);
  Game::state = AppState{};
  Game::mobile = true;
  Game::shopUrl = kShop;
  Game::sclaleFactor = 2;
  Game::contentDir = storage_ / "content";
}

LoaderFixture::~LoaderFixture() {
  lumo::PictureDecoder::shared().waitIdle();
  loop_.runOnce();
  Game::loadedTextures.clear();
  std::filesystem::remove_all(storage_);
}

void LoaderFixture::settle() {
  for (int turn = 0; turn < 4; ++turn) {
    // An answer handled in the loop may start a decode, whose result needs a further loop turn, so
    // the two waits alternate.
    loop_.runOnce();
    lumo::PictureDecoder::shared().waitIdle();
  }
}

void LoaderFixture::answerOldest(std::string body) {
  ASSERT_FALSE(http_.pending().empty());
  http_.answer(http_.pending().front().id, std::move(body));
}

std::string LoaderFixture::jpeg(int width, int height) { return lumo::testsupport::jpegBytes(width, height, 200, 40, 40); }
