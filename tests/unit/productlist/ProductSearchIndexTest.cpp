#include "src/Game.hpp"
#include "src/utils/ProductSearchIndex.hpp"
#include "src/utils/SearchText.hpp"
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
  bool matches(const ProductSearchIndex& index, const json::value& products, const std::string& query) {
    return index.matches("7", products.at("7"), SearchText::words(query));
  }
};

// The texts are folded on a worker; before they arrive, and after a rebuild for another
// catalogue, the answers must be those of the catalogue given last.
TEST_F(ProductSearchIndexTest, AnswersForTheCatalogueOfTheLastRebuildBeforeAndAfterItsTextsArrive) {
  ProductSearchIndex index;
  const json::value first = catalogue("Kötött sál", "KS-1");
  index.rebuild(&first);
  EXPECT_TRUE(matches(index, first, "kotott ks-1"));
  loop_.advance(0);
  EXPECT_TRUE(index.ready());
  EXPECT_TRUE(matches(index, first, "SAL kotott"));

  const json::value second = catalogue("Téli kabát", "TK-2");
  index.rebuild(&second);
  EXPECT_FALSE(matches(index, second, "kotott"));
  EXPECT_TRUE(matches(index, second, "teli"));
  loop_.advance(0);
  EXPECT_TRUE(index.ready());
  EXPECT_FALSE(matches(index, second, "kotott"));
  EXPECT_TRUE(matches(index, second, "kabat tk-2"));

  index.rebuild(nullptr);
  loop_.advance(0);
  EXPECT_TRUE(matches(index, second, "kabat"));  // folded as asked for: the index holds none
}

}  // namespace
