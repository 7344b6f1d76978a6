#include "AppFixture.hpp"

#include "platform/json/Json.hpp"
#include "platform/runtime/FileIO.hpp"
#include "src/overwrites/TryLocalImageLoader.hpp"
#include "src/utils/PictureAddress.hpp"

namespace {

class GameTest : public AppFixture {};

// What the constructor sets up shows in what the app does next: a first start's record
// carries the platform's version text, pictures go through the cache in the app's
// storage, and a category picture's cache file has its folder from the start.
TEST_F(GameTest, AConstructedControllerStampsItsPlatformAndKeepsPicturesInItsStorage) {
  struct Case {
    bool ios;
    std::string prefix;
  } cases[] = {{false, "a"}, {true, "i"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefix);
    std::filesystem::remove_all(storage_ / "content");
    lumo::fileio::writeFileAtomic(Game::settingsFile(), R"({"valid":true})");
    Game::ios = c.ios;
    Game::mobile = false;
    auto game = std::make_shared<Game>();
    auto loader = std::make_shared<TryLocalImageLoader>();
    loader->prestaOLDProdPicBig("51");
    EXPECT_FALSE(loader->indexText().empty()) << "a product picture is looked for in the cache";

    const std::optional<std::filesystem::path> file =
        PictureAddress::localFile(Game::shopPictures().prestaOLDCatPicBig("7"), Game::contentDir);
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->string().starts_with((storage_ / "content").string()));
    EXPECT_TRUE(std::filesystem::is_directory(file->parent_path()));

    Game::aa_readwriteSOL();
    EXPECT_EQ(lumo::json::textOrEmpty(Game::settings, "vers"), c.prefix + lumo::Runtime::versionNumber());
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
