#include "src/utils/ProductSearchIndex.hpp"
#include "tests/unit/productlist/ListFixture.hpp"

#include <gtest/gtest.h>

namespace json = boost::json;

namespace {

class ProductSearchIndexTest : public ListFixture {
 protected:
  static json::value catalogue(const std::string& name, const std::string& reference) {
    ProductSpec spec{.id = 7, .names = {name}, .reference = reference};
    return json::object{{"7", productRecord(spec)}};
  }
};

// The texts are folded on a worker and arrive at a later turn; a rebuild for another
// catalogue forgets the texts held at once, and an index without texts holds none.
TEST_F(ProductSearchIndexTest, HoldsTheFoldedTextsOfTheCatalogueOfTheLastRebuild) {
  ProductSearchIndex index;
  const json::value first = catalogue("Kötött SÁL", "KS-1");
  index.rebuild(&first, Game::shownLanguagePosition(), &Game::shownText);
  EXPECT_EQ(index.texts(), nullptr);
  loop_.advance(0);
  ASSERT_TRUE(index.ready());
  EXPECT_EQ(index.texts()->at("7"), "kotott sal\nks-1");

  const json::value second = catalogue("Téli kabát", "");
  index.rebuild(&second, Game::shownLanguagePosition(), &Game::shownText);
  EXPECT_EQ(index.texts(), nullptr);
  loop_.advance(0);
  ASSERT_TRUE(index.ready());
  EXPECT_EQ(index.texts()->at("7"), "teli kabat");

  index.rebuild(nullptr, Game::shownLanguagePosition(), &Game::shownText);
  loop_.advance(0);
  ASSERT_TRUE(index.ready());
  EXPECT_TRUE(index.texts()->empty());
}

}  // namespace
