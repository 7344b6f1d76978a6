/*
 * Checks which static members of Game its constructor fills and which folders it creates, then how
 * the service address and picture host are derived from Game::shopUrl. The members are static, so
 * values set in one case remain until something overwrites them.
 */
#include "AppFixture.hpp"

namespace {

class GameTest : public AppFixture {};

TEST_F(GameTest, ConstructionMakesThePictureFoldersAndTheVersionText) {
  struct Case {
    bool ios;
    std::string prefix;
  } cases[] = {{false, "a"}, {true, "i"}};
  for (const Case& c : cases) {
    // Without this removal the second case would find the folder made by the first, and the
    // directory check would prove nothing.
    std::filesystem::remove_all(storage_ / "content");
    Game::ios = c.ios;
    auto game = std::make_shared<Game>();
    EXPECT_TRUE(Game::mobile);
    EXPECT_EQ(Game::version, c.prefix + lumo::Runtime::versionNumber());
    EXPECT_EQ(Game::contentDir, storage_ / "content");
    EXPECT_EQ(Game::catImagesDir, storage_ / "content" / "shop.test:8080" / "img" / "c");
    EXPECT_TRUE(std::filesystem::is_directory(Game::catImagesDir));
  }
  Game::ios = false;
}

TEST_F(GameTest, TheServiceAndPictureHostComeFromTheShopAddress) {
  struct Case {
    const char* shop;
    const char* service;
    const char* host;
  } cases[] = {
      {"http://127.0.0.1:8080", "http://127.0.0.1:8080/appservice/App.php", "127.0.0.1:8080"},
      {"https://shop.example.hu", "https://shop.example.hu/appservice/App.php", "shop.example.hu"},
  };
  for (const Case& c : cases) {
    Game::shopUrl = c.shop;
    EXPECT_EQ(Game::serviceUrl(), c.service);
    EXPECT_EQ(Game::shopHost(), c.host);
  }
}

}  // namespace
