// The first load, later product and option loads, and the stock of a product, from the
// shop's database into the app's settings record.
#include "ShopLink.hpp"

#include "server/RecordShapes.hpp"
#include "src/Game.hpp"
#include "tests/support/StoredForm.hpp"

#include <gmock/gmock.h>

#include <regex>
#include <set>

namespace {

namespace json = boost::json;
using ::testing::Contains;

// Four-digit year first and every part of fixed width, so that two stamps compare as texts in the
// order of their times.
const std::regex kStamp(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})");

// Expected values are mostly read from the shop's own tables, so the checks follow the seed when
// it changes; only a few ids and values are written out.
class CatalogueLinkTest : public ShopLink {
 protected:
  // Ids of one SELECT's first column, as texts.
  std::vector<std::string> ids(const std::string& sql) {
    // The column must hold integers. Rows come in the order of the query, so a caller that depends
    // on the order has to ask for it with ORDER BY.
    std::vector<std::string> out;
    auto rows = shop_.db().prepare(sql);
    while (rows.step()) out.push_back(std::to_string(rows.integer(0)));
    return out;
  }
  std::int64_t count(const std::string& sql) { return shop_.scalar(sql); }
  // Moves what the seed wrote into the past, so that only later changes count as new.
  void ageCatalogue() {
    // The stamp only has to be older than the time of the first load. Without this step, rows
    // seeded within the same second as that load could count as changed.
    for (const char* table : {"product", "category", "attribute", "attribute_group", "image"}) {
      shop_.db().execute(std::string("UPDATE ") + table + " SET date_upd = '2020-01-01 00:00:00'");
    }
  }
};

TEST_F(CatalogueLinkTest, FirstLoadStoresTheWholeCatalogue) {
  firstLoad();
  EXPECT_EQ(lastPosted(), json::parse(R"({"lang":"hu","action":"reqFirstLoad","options":{"lastupdate":0}})"));
  expectStoredAsInMemory();

  // Categories sit at the position of their id; inactive and missing ids are holes.
  const json::array& categories = setting({"categories"})->as_array();
  // The ordering makes the last entry the highest active id, which sets the array's length: with
  // 14 as the highest, positions 0 to 14 make 15 entries.
  const std::vector<std::string> active = ids("SELECT id FROM category WHERE active = 1 ORDER BY id");
  EXPECT_EQ(categories.size(), std::stoul(active.back()) + 1);
  std::set<std::string> activeIds(active.begin(), active.end());
  for (std::size_t position = 0; position < categories.size(); ++position) {
    const std::string id = std::to_string(position);
    if (activeIds.contains(id)) {
      EXPECT_EQ(categories[position].at("id"), json::value(id));
      EXPECT_EQ(categories[position].at("active"), json::value(true));
    } else {
      EXPECT_TRUE(categories[position].is_null()) << "position " << id;
    }
  }
  EXPECT_TRUE(categories[12].is_null()) << "the inactive category is left out";

  // Products by id, associations unwrapped into id lists in the shop's order.
  const json::object& products = setting({"products"})->as_object();
  // The whole table is counted without a filter, and the loop below expects each of its products
  // to be active.
  EXPECT_EQ(static_cast<std::int64_t>(products.size()), count("SELECT COUNT(*) FROM product"));
  for (const std::string& id : ids("SELECT id FROM product")) {
    const json::value& product = products.at(id);
    EXPECT_EQ(product.at("active"), json::value(true)) << id;
    // Arrays compare element by element, so this checks the order of the pictures as well as their
    // number.
    json::array pictures;
    for (const std::string& image : ids("SELECT id FROM image WHERE id_product = " + id + " ORDER BY position"))
      pictures.emplace_back(image);
    EXPECT_EQ(product.at("associations").at("images"), json::value(pictures)) << id;
    EXPECT_FALSE(product.at("associations").at("categories").as_array().empty()) << id;
  }
  // Picks the lowest product id with exactly one picture. The seed has to contain such a product,
  // because front() needs a row.
  const std::string onePicture =
      ids("SELECT id_product FROM image GROUP BY id_product HAVING COUNT(*) = 1 ORDER BY id_product").front();
  EXPECT_EQ(products.at(onePicture).at("associations").at("images").as_array().size(), 1u)
      << "a single picture record becomes a list of one";
  EXPECT_EQ(Game::maxProdId, count("SELECT MAX(id) FROM product"));
  EXPECT_NE(setting({"products", "1722"}), nullptr);

  // Option groups and values, combinations and their pictures.
  EXPECT_EQ(settingText({"po", "2", "is_color_group"}), "1");
  // The flags arrive as the texts 1 and 0, not as booleans.
  EXPECT_EQ(settingText({"po", "1", "is_color_group"}), "0");
  EXPECT_EQ(static_cast<std::int64_t>(setting({"pov"})->as_object().size()), count("SELECT COUNT(*) FROM attribute"));
  EXPECT_TRUE(std::regex_match(settingText({"pov", "101", "color"}), std::regex("#[0-9A-F]{6}")));
  // The sizes and entries below are read from the stored form of both maps, which is a plain JSON
  // object in each case.
  const json::value pai = lumo::testsupport::storedForm(*setting({"pai"}));
  const json::value pac = lumo::testsupport::storedForm(*setting({"pac"}));
  EXPECT_EQ(static_cast<std::int64_t>(pac.as_object().size()), count("SELECT COUNT(*) FROM combination"));
  EXPECT_EQ(pai.as_object().size(), pac.as_object().size());
  // One size and one colour, or a colour alone for a product without sizes.
  for (const auto& [combination, values] : pac.as_object()) {
    EXPECT_EQ(static_cast<std::int64_t>(values.as_array().size()),
              count("SELECT COUNT(*) FROM combination_attribute WHERE id_combination = " + std::string(combination)))
        << "combination " << combination;
  }
  // This checks the seed and not the app: a combination with no more than two and no fewer than
  // one value is what the loop above is meant to cover.
  EXPECT_EQ(count("SELECT COUNT(*) FROM (SELECT id_combination FROM combination_attribute GROUP BY id_combination "
                  "HAVING COUNT(*) NOT IN (1, 2))"),
            0);
  EXPECT_EQ(static_cast<std::int64_t>(lumo::testsupport::storedForm(*setting({"images"})).as_object().size()),
            count("SELECT COUNT(*) FROM image"));

  // Languages and the words table.
  EXPECT_EQ(setting({"langs"})->as_array().size(), 2u);
  EXPECT_EQ(settingText({"langs", "0", "id"}), "1");
  // Each word is looked up by its key in both languages. The count afterwards rules out entries in
  // the settings that the table does not have.
  auto words = shop_.db().prepare("SELECT key, hu, en FROM word");
  std::size_t wordCount = 0;
  while (words.step()) {
    ++wordCount;
    EXPECT_EQ(settingText({"basetexts", words.text(0), "hu"}), words.text(1));
    EXPECT_EQ(settingText({"basetexts", words.text(0), "en"}), words.text(2));
  }
  EXPECT_EQ(setting({"basetexts"})->as_object().size(), wordCount);

  // The answer's "now" marks every catalogue part it carried.
  const std::string now = settingText({"lastProdUpdate"});
  EXPECT_TRUE(std::regex_match(now, kStamp)) << now;
  for (const char* marker : {"lastCatUpdate", "lastpovUpdate", "reqImagesUpdate"})
    EXPECT_EQ(settingText({marker}), now) << marker;
  // This marker is the shop's own record of its last category change and not the time of the
  // answer.
  EXPECT_EQ(settingText({"lastCatMod"}), shop_.db().meta("category_modified"));
  EXPECT_THAT(Game::screenCalls, Contains("showCategoriesList()"));
}

TEST_F(CatalogueLinkTest, TheStoredCatalogueAndWordsServeTheNextStart) {
  firstLoad();
  restart();

  EXPECT_EQ(Game::lang, "hu");
  auto cartSendOk = shop_.db().prepare("SELECT hu FROM word WHERE key = 'CartSendOk'");
  // step() has to find the row before its text can be read.
  ASSERT_TRUE(cartSendOk.step());
  EXPECT_EQ(Game::l.getLang("CartSendOk"), cartSendOk.text(0));
  EXPECT_TRUE(setting({"categories", "0"})->is_null()) << "holes read back as null";
  // Position and id still agree after the restart, which depends on the holes before 14 having
  // been stored too.
  EXPECT_EQ(settingText({"categories", "14", "id"}), "14");
  EXPECT_THAT(Game::screenCalls, Contains("showCategoriesList()"));
}

TEST_F(CatalogueLinkTest, LaterLoadsSendTheirMarkersAndBringOnlyWhatChanged) {
  // Ageing comes before the load, so that the marker from the answer is later than every change
  // date in the catalogue.
  ageCatalogue();
  firstLoad();
  // Markers and products are copied now, because the requests below may replace them in the
  // settings.
  const std::string productsMarker = settingText({"lastProdUpdate"});
  const std::string optionsMarker = settingText({"lastpovUpdate"});
  const json::value productsBefore = *setting({"products"});
  const std::size_t valuesBefore = setting({"pov"})->as_object().size();

  // Nothing changed: the answers bring no products and no option values.
  Game::reqProductsUpdate();
  settle();
  EXPECT_EQ(lastPosted().at("options"), json::value({{"lastupdate", productsMarker}}));
  EXPECT_EQ(*setting({"products"}), productsBefore);
  // An answer without products leaves the marker where it was, so the next request asks from the
  // same moment again.
  EXPECT_EQ(settingText({"lastProdUpdate"}), productsMarker);

  // A changed price and a renamed colour come back; the rest is kept.
  const std::string stamp = lumo::shop::RecordShapes::now();
  shop_.db().prepare("UPDATE product SET my_price = '1000.000000', date_upd = ? WHERE id = 5").bind(1, stamp).run();
  shop_.db().prepare("UPDATE attribute SET name_en = 'Jet black', date_upd = ? WHERE id = 101").bind(1, stamp).run();

  Game::reqProductsUpdate();
  settle();
  EXPECT_EQ(lastPosted().at("options"), json::value({{"lastupdate", productsMarker}}));
  // The shop holds the price as a text with six decimals; the app calculates with 1000.
  EXPECT_EQ(Game::calcPrice("5"), 1000);
  // The one changed product is merged in by its id, so the number of products stays the same.
  EXPECT_EQ(setting({"products"})->as_object().size(), productsBefore.as_object().size());
  // Stamps compare as texts. Equal is allowed because the change and the answer can fall within
  // the same second.
  EXPECT_GE(settingText({"lastProdUpdate"}), stamp);
  EXPECT_THAT(Game::screenCalls, Contains("prodlistUpdate()"));
  expectStoredAsInMemory();

  // Option values have a marker of their own, still at the first load's time although the product
  // marker has moved on. That is why the renamed colour comes back only now.
  Game::reqFirstLoad();
  settle();
  EXPECT_EQ(lastPosted().at("options"),
            json::value({{"lastupdate", optionsMarker}, {"lastCatMod", settingText({"lastCatMod"})}}));
  // Position 1 of the name list holds the English name, the column changed above.
  EXPECT_EQ(settingText({"pov", "101", "name", "language", "1"}), "Jet black");
  EXPECT_EQ(setting({"pov"})->as_object().size(), valuesBefore) << "values that did not change are kept";
  expectStoredAsInMemory();
}

// A restart against a shop whose catalogue did not change: the answer leaves the
// catalogue out (no new product stamp) and the stored one stays as it was.
TEST_F(CatalogueLinkTest, ARestartWithNothingChangedKeepsTheStoredCatalogue) {
  ageCatalogue();
  firstLoad();
  // A full copy, as the second load works on the live record.
  const json::value before = Game::settings;
  Game::reqFirstLoad();
  settle();
  for (const char* member : {"products", "categories", "po", "pov", "pai", "pac", "images", "lastProdUpdate"})
    EXPECT_EQ(*setting({member}), before.at(member)) << member;
  expectStoredAsInMemory();
}

TEST_F(CatalogueLinkTest, StockOfOneProductReplacesTheStockMap) {
  firstLoad();
  // Two products in turn: after the second request, a leftover entry of product 3 would make the
  // comparison fail.
  for (const std::string product : {"3", "7"}) {
    Game::reqProdStock(product);
    settle();
    EXPECT_EQ(lastPosted(), json::value({{"lang", "hu"}, {"action", "reqProdStock"}, {"options", {{"id", product}}}}));

    // Keys join product and combination id, so combination 12 of product 3 would be 3_12. The
    // quantities stay numbers.
    json::object expected;
    auto rows = shop_.db().prepare("SELECT id, quantity FROM combination WHERE id_product = ?");
    rows.bind(1, std::stoll(product));
    while (rows.step()) expected[product + "_" + std::to_string(rows.integer(0))] = rows.integer(1);
    // Without rows the test would compare two empty maps and prove nothing.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(*setting({"stock"}), json::value(expected)) << "product " << product;
    expectStoredAsInMemory();
  }
}

}  // namespace
