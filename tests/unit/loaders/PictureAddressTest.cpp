/*
 * Pins down how picture ids become shop addresses, and how those addresses become a kind, a cache
 * file and an index text. The cases mostly build on each other: ids go through the address
 * builders, and the results are fed to localFile to see where a download would land. No network or
 * disk is touched, as only strings and paths are compared.
 */
#include "src/utils/PictureAddress.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

const std::string kBase = "http://shop.test:8080";

// One row of the address table; wrapping the builder in a function lets rows for different address
// forms share one loop.
struct FormCase {
  const char* form;
  std::function<std::string(const PictureAddress&, std::string_view)> build;
  const char* id;
  int scale;
  const char* path;
};

TEST(PictureAddress, BuildsEveryAddressForm) {
  auto prod = [](const PictureAddress& a, std::string_view id) { return a.prestaProdPic(id); };
  auto micro = [](const PictureAddress& a, std::string_view id) { return a.prestaProdPicMicro(id); };
  auto big = [](const PictureAddress& a, std::string_view id) { return a.prestaOLDProdPicBig(id); };
  auto thumb = [](const PictureAddress& a, std::string_view id) { return a.prestaOLDProdPicThumb(id); };
  auto cat = [](const PictureAddress& a, std::string_view id) { return a.prestaOLDCatPicBig(id); };
  // Scale acts differently per form: prod gives "-home" at 1 and "-home-2" at both 2 and 3, micro
  // stays at "-home", while big and cat put the number itself in the name, as in "-appCateg3" at
  // 3.
  const std::vector<FormCase> cases{
      {"prod", prod, "123", 2, "/img/p/1/2/3/123-home-2.jpg"},
      {"big", big, "123", 2, "/img/p/1/2/3/123-toapp2.jpg"},
      {"prod", prod, "7", 1, "/img/p/7/7-home.jpg"},
      {"big", big, "7", 1, "/img/p/7/7-toapp1.jpg"},
      {"prod", prod, "7", 3, "/img/p/7/7-home-2.jpg"},
      {"micro", micro, "7", 1, "/img/p/7/7-home.jpg"},
      {"micro", micro, "7", 2, "/img/p/7/7-home.jpg"},
      {"micro", micro, "7", 3, "/img/p/7/7-home.jpg"},
      {"thumb", thumb, "12-345", 2, "/img/p/1/2/-/3/4/5/12-345-home_default.jpg"},
      {"cat", cat, "5", 2, "/img/c/5-appCateg2.jpg"},
      {"cat", cat, "14", 3, "/img/c/14-appCateg3.jpg"},
  };
  for (const FormCase& c : cases) {
    PictureAddress address(kBase, c.scale);
    EXPECT_EQ(c.build(address, c.id), kBase + c.path) << c.form << " " << c.id << " @" << c.scale;
  }
}

// Each character gets a folder, hyphen included, and the whole id follows as the file name stem;
// an empty id adds no slash.
TEST(PictureAddress, DigitPathTakesEveryCharacter) {
  EXPECT_EQ(PictureAddress::digitPath("123"), "1/2/3/123");
  EXPECT_EQ(PictureAddress::digitPath("12-345"), "1/2/-/3/4/5/12-345");
  EXPECT_EQ(PictureAddress::digitPath(""), "");
}

// The port counts as part of the host, while a trailing slash or a path such as "/appservice" is
// dropped, so built addresses don't get a doubled slash.
TEST(PictureAddress, BaseKeepsSchemeAndHostOnly) {
  PictureAddress plain("http://127.0.0.1:8080/", 1);
  EXPECT_EQ(plain.base(), "http://127.0.0.1:8080");
  EXPECT_EQ(plain.host(), "127.0.0.1:8080");
  PictureAddress secure("https://shop.example/appservice", 2);
  EXPECT_EQ(secure.prestaOLDCatPicBig("5"), "https://shop.example/img/c/5-appCateg2.jpg");
  EXPECT_EQ(secure.host(), "shop.example");
}

TEST(PictureAddress, KindsFollowHostFolderAndSize) {
  const std::string host = "shop.test:8080";
  struct Case {
    std::string address;
    const char* kind;
  };
  // Under the product folder, "home" names give "Pl" and "toapp" names give "P"; category pictures
  // and foreign hosts give "noP". The host may also sit inside a local path, so cached copies keep
  // their kind.
  const std::vector<Case> cases{
      {kBase + "/img/p/1/2/3/123-home-2.jpg", "Pl"},
      {kBase + "/img/p/1/2/3/123-home_default.jpg", "Pl"},
      {kBase + "/img/p/1/2/3/123-toapp2.jpg", "P"},
      {kBase + "/img/c/5-appCateg2.jpg", "noP"},
      {"http://other.host/img/p/1/1-toapp2.jpg", "noP"},
      {"/data/content/shop.test:8080/img/p/1/1-toapp2.jpg", "P"},
      {"/data/content/shop.test:8080/img/p/1/1-home.jpg", "Pl"},
  };
  for (const Case& c : cases) EXPECT_EQ(PictureAddress::kind(c.address, host), c.kind) << c.address;
}

// The scheme is dropped and the host, port included, becomes the first folder, which keeps shops
// apart; a path that is no web address comes back unchanged.
TEST(PictureAddress, LocalFileKeepsHostAndPathUnderContentDir) {
  const std::filesystem::path content = "/data/app/content";
  EXPECT_EQ(PictureAddress::localFile(kBase + "/img/p/1/2/3/123-toapp2.jpg", content),
            content / "shop.test:8080/img/p/1/2/3/123-toapp2.jpg");
  EXPECT_EQ(PictureAddress::localFile("https://shop.test/img/c/5-appCateg2.jpg", content),
            content / "shop.test/img/c/5-appCateg2.jpg");
  EXPECT_EQ(PictureAddress::localFile("/somewhere/else.jpg", content),
            std::filesystem::path("/somewhere/else.jpg"));
}

TEST(PictureAddress, LocalFileRefusesNamesThatCouldLeaveOrAliasTheCache) {
  const std::filesystem::path content = "/data/app/content";
  PictureAddress address(kBase, 2);
  // The digit path turns every character into a segment of its own.
  const std::vector<std::string> productIds{
      ".", "..", "../../../etc", "1/2", "a\\b", std::string("1\0" "2", 3), "7\n", "x\x1f", "x\x7f"};
  // An id of "1/2" expands to "1///2/1/2", and the empty segments get it refused. The explicit
  // length on the string with a zero byte keeps the characters after it.
  for (const std::string& id : productIds) {
    EXPECT_FALSE(PictureAddress::localFile(address.prestaOLDProdPicBig(id), content)) << id;
  }
  // Category ids go into the file name unsplit, so these rows test the character check without
  // help from odd segments.
  const std::vector<std::string> categoryIds{"a\\b", std::string("5\0", 2), "5\r"};
  for (const std::string& id : categoryIds) {
    EXPECT_FALSE(PictureAddress::localFile(address.prestaOLDCatPicBig(id), content)) << id;
  }
  // Raw addresses reach shapes the builders don't make: an empty segment, ".." as host, a "."
  // folder and a missing file name.
  for (const char* raw : {"http://shop.test//img/p/1.jpg", "http://../img/p/1.jpg",
                          "https://shop.test/img/./c/1.jpg", "http://shop.test/img/c/"}) {
    EXPECT_FALSE(PictureAddress::localFile(raw, content)) << raw;
  }
}

TEST(PictureAddress, LocalFilesOfSafeIdsStayInsideTheCache) {
  const std::filesystem::path content = "/data/app/content";
  PictureAddress address(kBase, 3);
  // An empty id still yields a file name, "-toapp3.jpg", and percent signs and spaces are
  // accepted.
  for (std::string id : {"1", "12-345", "", "%2e%2e", "x y"}) {
    auto file = PictureAddress::localFile(address.prestaOLDProdPicBig(id), content);
    ASSERT_TRUE(file.has_value()) << id;
    // Normalizing first folds any ".." away, so a file outside the cache would show up as a
    // relative path starting with "..".
    auto relative = file->lexically_normal().lexically_relative(content);
    EXPECT_FALSE(relative.empty()) << id;
    EXPECT_NE(*relative.begin(), "..") << id;
  }
}

// Of 164 characters the 100 leading ones are cut; shorter text is kept whole.
TEST(PictureAddress, IndexTextIsTheLast64Characters) {
  std::string longAddress = std::string(100, 'a') + std::string(64, 'b');
  EXPECT_EQ(PictureAddress::indexText(longAddress), std::string(64, 'b'));
  EXPECT_EQ(PictureAddress::indexText("short"), "short");
}

}  // namespace
