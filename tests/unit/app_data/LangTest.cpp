/*
 * Runs one Lang object through an empty table and then through a table with well-formed and
 * malformed entries, to show that a failed lookup returns the key itself.
 */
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
    // Only the current language changes between cases, so the text must be chosen at lookup time.
    // With "@search" the mark is stripped and the table is bypassed even though "search" has a
    // Hungarian text.
    lang.currLang(c.language);
    EXPECT_EQ(lang.getLang(c.key), c.expected) << c.language << " " << c.key;
  }
}
