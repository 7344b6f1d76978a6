/*
 * Pins down how Lang turns a key into a text: the shop's table in `words` is asked first, then the
 * app's own table given to the constructor, and the key itself is the last resort. The first tests
 * feed Lang small tables made up on the spot and switch language between look-ups. The later ones
 * leave Lang aside and check the embedded word table itself, first for both languages, then for
 * the keys the embedded layouts use.
 */
#include "src/Lang.hpp"

#include "src/layouts/EmbeddedAssets.hpp"
#include "src/layouts/EmbeddedLayouts.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(Lang, LooksUpTheCurrentLanguageAndFallsBackToTheKey) {
  Lang lang;
  EXPECT_EQ(lang.getLang("search"), "search");  // no table yet
  // Set after a look-up has already missed, so the new table has to count from the next call on.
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
    // One Lang serves all rows and the language goes back and forth, so a text kept from an
    // earlier row would show up as a wrong answer.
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
  // The counted key here has an entry of its own, so it beats the pattern. Only12PiecesAvailable
  // has none: its 12 gives way to #, Only#PiecesAvailable is found, and the 12 goes back into the
  // text as "Only 12 pieces left".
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
  // Runs before getLang on the same missing key: a trace written by find would end up in the
  // captured text too and break the exact comparison below.
  EXPECT_EQ(lang.find("nosuch"), std::nullopt);
  EXPECT_EQ(lang.find("search"), "Search");
  EXPECT_EQ(lang.getLang("nosuch"), "nosuch");
  EXPECT_EQ(lang.getLang("nosuch"), "nosuch");
  const std::string trace = testing::internal::GetCapturedStderr();
  // No language was set, so the "en" also shows which one Lang starts with.
  EXPECT_EQ(trace, "[lumo] no text for the key \"nosuch\" in en\n");
}

TEST(Lang, TheAppsOwnTableHasBothLanguagesForEveryKey) {
  const boost::json::value table = boost::json::parse(EmbeddedAssets::words());
  ASSERT_TRUE(table.is_object());
  EXPECT_GT(table.as_object().size(), 0u);
  for (const auto& entry : table.as_object()) {
    for (const char* language : {"hu", "en"}) {
      // An entry that is no record becomes null here, so it fails with its key named instead of
      // throwing and hiding the entries after it.
      const boost::json::value* text = entry.value().is_object() ? entry.value().as_object().if_contains(language) : nullptr;
      EXPECT_TRUE(text != nullptr && text->is_string() && !text->as_string().empty())
          << entry.key() << " has no text in " << language;
    }
  }
}

namespace {

// Walks the tree depth first and appends to keys, so one list can gather several documents;
// repeated keys stay in it.
void collectLocalizeKeys(const boost::json::value& element, std::vector<std::string>& keys) {
  if (const boost::json::object* object = element.if_object()) {
    if (const boost::json::value* custom = object->if_contains("customParams"); custom && custom->is_object())
      if (const boost::json::value* key = custom->as_object().if_contains("localizeKey"); key && key->is_string())
        keys.emplace_back(key->as_string());
    for (const auto& member : *object) collectLocalizeKeys(member.value(), keys);
  } else if (const boost::json::array* array = element.if_array()) {
    for (const auto& item : *array) collectLocalizeKeys(item, keys);
  }
}

}  // namespace

TEST(Lang, EveryTextKeyOfTheLayoutDocumentsIsInTheAppsOwnTable) {
  const boost::json::value table = boost::json::parse(EmbeddedAssets::words());
  std::vector<std::string> keys;
  for (const std::string& name : EmbeddedLayouts::names())
    collectLocalizeKeys(boost::json::parse(*EmbeddedLayouts::text(name)), keys);
  // Without a single key the loop below would pass having checked nothing.
  EXPECT_FALSE(keys.empty());
  // Looks for the exact key, so one with a count or a leading @ passes only if the table lists it
  // as written.
  for (const std::string& key : keys) EXPECT_TRUE(table.as_object().contains(key)) << key;
}
