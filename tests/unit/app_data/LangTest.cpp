#include "src/Lang.hpp"

#include <gtest/gtest.h>

TEST(Lang, LooksUpTheCurrentLanguageAndFallsBackToTheKey) {
  Lang lang;
  EXPECT_EQ(lang.getLang("search"), "search");  // no table yet
  lang.words = boost::json::parse(R"({
    "search": {"hu": "Keresés", "de": "Suche"},
    "AddToCart": {"en": "Add to cart", "hu": "Kosárba"},
    "broken": "not a record",
    "numeric": {"en": 5}
  })");
  struct Case {
    std::string language, key, expected;
  } cases[] = {
      {"en", "search", "search"},       // no English text
      {"hu", "search", "Keresés"},
      {"en", "AddToCart", "Add to cart"},
      {"hu", "AddToCart", "Kosárba"},
      {"en", "broken", "broken"},       // entry is not a record
      {"en", "numeric", "numeric"},     // entry is not a text
      {"en", "missing", "missing"},
      {"hu", "@search", "search"},      // literal text
      {"en", "@", ""},
  };
  for (const Case& c : cases) {
    lang.currLang(c.language);
    EXPECT_EQ(lang.getLang(c.key), c.expected) << c.language << " " << c.key;
  }
}

TEST(Lang, TheShopsTextWinsOverTheAppsOwnAndAKeyNeitherHasStaysItself) {
  Lang lang(R"({
    "search": {"hu": "Keresés", "en": "Search"},
    "AddToCart": {"hu": "Kosárba", "en": "Add to cart"},
    "Only#PieceAvailable": {"hu": "Csak # darab", "en": "Only # piece left"},
    "Only#PiecesAvailable": {"hu": "Csak # darab", "en": "Only # pieces left"}
  })");
  lang.words = boost::json::parse(R"({
    "AddToCart": {"en": "Put in the bag"},
    "Only3PiecesAvailable": {"en": "Three left"},
    "onlyShop": {"hu": "Csak a bolté"}
  })");
  struct Case {
    std::string language, key, expected;
  } cases[] = {
      {"en", "search", "Search"},                      // the app's own: the shop has none
      {"hu", "search", "Keresés"},
      {"en", "AddToCart", "Put in the bag"},           // the shop's wins
      {"hu", "AddToCart", "Kosárba"},                  // the shop has no Hungarian text
      {"hu", "onlyShop", "Csak a bolté"},
      {"en", "onlyShop", "onlyShop"},                  // neither has English: the key
      {"en", "Only1PieceAvailable", "Only 1 piece left"},
      {"en", "Only12PiecesAvailable", "Only 12 pieces left"},
      {"hu", "Only12PiecesAvailable", "Csak 12 darab"},
      {"en", "Only3PiecesAvailable", "Three left"},    // the shop's exact key wins
      {"en", "Hello Anna 2!", "Hello Anna 2!"},        // a count in a key that no entry stands for
      {"en", "@search", "search"},
  };
  for (const Case& c : cases) {
    lang.currLang(c.language);
    EXPECT_EQ(lang.getLang(c.key), c.expected) << c.language << " " << c.key;
  }
}

TEST(Lang, AMissingKeyIsTracedOnceAndFindStaysQuiet) {
  Lang lang(R"({"search": {"en": "Search"}})");
  testing::internal::CaptureStderr();
  EXPECT_EQ(lang.find("nosuch"), std::nullopt);
  EXPECT_EQ(lang.find("search"), "Search");
  EXPECT_EQ(lang.getLang("nosuch"), "nosuch");
  EXPECT_EQ(lang.getLang("nosuch"), "nosuch");
  const std::string trace = testing::internal::GetCapturedStderr();
  EXPECT_EQ(trace, "[lumo] no text for the key \"nosuch\" in en\n");
}
