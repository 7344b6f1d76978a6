// The first load, the product and stock requests and the shop constants: the members the
// client relies on, in the web-service layout, from the seeded sample shop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <regex>
#include <set>

#include "ShopHarness.hpp"
#include "server/RecordShapes.hpp"
#include "server/Seeder.hpp"
#include "server/WordsTable.hpp"

namespace {

namespace json = lumo::json;
using lumo::shop::Seeder;

// Seeds a sample shop, asks it for answers through ShopHarness and checks their shape and content.
// The fixture does this once for its suite: one shop and one parsed first load are kept in
// statics, and its cases read that answer, ask the same shop for more, or compare with counts
// taken by SQL from its database. Cases that need another seed, or that write to tables, build a
// harness or database of their own, so the shared one stays as seeded. The small predicates take
// the pointer that if_contains gives, so a missing member fails a check instead of throwing.
bool isIdText(const boost::json::value* v) {
  static const std::regex digits("[0-9]+");
  return v && v->is_string() && std::regex_match(std::string(v->get_string()), digits);
}

// Needs digits on both sides of the point, over the whole text: "12.50" passes, while "12", ".5"
// and "-1.0" do not. A JSON number fails too, since prices travel as text.
bool isPriceText(const boost::json::value* v) {
  static const std::regex price("[0-9]+\\.[0-9]+");
  return v && v->is_string() && std::regex_match(std::string(v->get_string()), price);
}

// Flags are the texts "1" and "0"; a JSON true or the number 1 is refused.
bool isFlag(const boost::json::value* v) {
  return v && v->is_string() && (v->get_string() == "1" || v->get_string() == "0");
}

// Exactly two entries are wanted, one for each language in the first load's reqLangs.
bool isPerLanguage(const boost::json::value* v) {
  const auto* list = v ? json::walk(*v, {"language"}) : nullptr;
  return list && list->is_array() && list->as_array().size() == 2;
}

// Cases here must leave the shop and the first load unchanged, because they share both.
class CatalogueTest : public ::testing::Test {
 protected:
  // Runs once before the suite's first case, not before each one. The shop has to exist first,
  // since the first load is requested from it.
  static void SetUpTestSuite() {
    shop = new ShopHarness();
    firstLoad = new boost::json::object(shop->request("reqFirstLoad", {{"lastupdate", 0}}));
  }
  static void TearDownTestSuite() {
    delete firstLoad;
    delete shop;
  }
  // Throws when the member is missing or is no array, which fails the calling case.
  static const boost::json::array& list(std::string_view member) { return firstLoad->at(member).as_array(); }
  // Searches by the text of the id and returns a copy. An unknown id gives an empty object, so
  // callers test for that or let a later at() throw.
  static boost::json::object product(std::string_view id) {
    for (const auto& p : list("reqProductsUpdate")) {
      if (p.at("id").as_string() == id) return p.as_object();
    }
    return {};
  }

  // Static because googletest builds a new fixture object for each case, while the shop must
  // outlive them all.
  static ShopHarness* shop;
  static boost::json::object* firstLoad;
};

// Null until SetUpTestSuite runs, so neither pointer may be used while other statics are being
// initialised.
ShopHarness* CatalogueTest::shop = nullptr;
boost::json::object* CatalogueTest::firstLoad = nullptr;

TEST_F(CatalogueTest, FirstLoadCarriesEveryCatalogueMember) {
  for (const char* member : {"reqCategoriesUpdate", "reqProductsUpdate", "reqProductOptionsUpdate",
                             "reqProductOptionValuesUpdate", "reqPAI", "reqLangs", "reqTranslation",
                             "reqLastCatModification", "now"}) {
    EXPECT_TRUE(firstLoad->contains(member)) << member;
  }
  EXPECT_FALSE(firstLoad->contains("reqUserUpdate")) << "no customer was named";
  const auto& langs = firstLoad->at("reqLangs").at("language").as_array();
  // Stops the case here on a wrong size, as the next lines index both entries. Their order counts
  // as well: other cases read entry 0 of a "language" list as the Hungarian text.
  ASSERT_EQ(langs.size(), 2u);
  EXPECT_EQ(langs[0].at("iso_code"), "hu");
  EXPECT_EQ(langs[1].at("iso_code"), "en");
}

TEST_F(CatalogueTest, AnswerTextHoldsNoEscapedLineBreak) {
  // The client deletes every backslash-n pair from an answer before parsing it.
  const auto text = shop->postForm({{"data", R"({"lang":"hu","action":"reqFirstLoad","options":{"lastupdate":0}})"}});
  // The literal is two characters, a backslash and an n, which is how JSON writes a line break.
  // The raw text is searched because parsing would already have turned the pair into a real break.
  EXPECT_EQ(text.find("\\n"), std::string::npos);
}

TEST_F(CatalogueTest, CategoriesFollowTheLayoutAndHoldTheFixedIds) {
  std::set<std::string> ids;
  int topLevelShown = 0;
  for (const auto& value : list("reqCategoriesUpdate")) {
    const auto& c = value.as_object();
    EXPECT_TRUE(isIdText(c.if_contains("id")));
    EXPECT_TRUE(isIdText(c.if_contains("id_parent")));
    EXPECT_TRUE(isIdText(c.if_contains("position")));
    EXPECT_TRUE(isFlag(c.if_contains("active")));
    EXPECT_TRUE(isPerLanguage(c.if_contains("name")));
    const std::string id(c.at("id").as_string());
    ids.insert(id);
    // Counts the active children of category 1, leaving out the fixed ids 1 and 33 themselves,
    // whatever parent they name.
    if (c.at("id_parent") == "1" && c.at("active") == "1" && id != "1" && id != "33") ++topLevelShown;
  }
  // These ids must be present whatever else the seed holds; the range below only bounds how many
  // top-level categories show.
  EXPECT_TRUE(ids.count("1") && ids.count("33") && ids.count("14"));
  EXPECT_GE(topLevelShown, 9);
  EXPECT_LE(topLevelShown, 12);
}

TEST_F(CatalogueTest, ProductsFollowTheLayout) {
  const auto& products = list("reqProductsUpdate");
  EXPECT_GE(products.size(), 80u);
  // A lone image or category is sent as a plain record and several as an array. These four flags
  // note which forms turned up, so the check after the loop proves that the sample has both forms
  // of each.
  bool singleImage = false, imageList = false, singleCategory = false, categoryList = false;
  int onSale = 0;
  for (const auto& value : products) {
    const auto& p = value.as_object();
    // Adds the product id to any failure inside the loop, which would otherwise not tell which
    // product broke the layout.
    SCOPED_TRACE(std::string(p.at("id").as_string()));
    EXPECT_TRUE(isIdText(p.if_contains("id")));
    EXPECT_TRUE(isPriceText(p.if_contains("price")));
    EXPECT_TRUE(isPriceText(p.if_contains("my_price")));
    EXPECT_TRUE(isFlag(p.if_contains("active")));
    EXPECT_TRUE(isPerLanguage(p.if_contains("name")));
    EXPECT_TRUE(isPerLanguage(p.if_contains("description")));
    EXPECT_TRUE(p.at("reference").is_string());
    const auto* image = ShopHarness::path(p, {"associations", "images", "image"});
    ASSERT_NE(image, nullptr);
    (image->is_array() ? imageList : singleImage) = true;
    // The idi member must name the first picture. records() gives a list for either form, so
    // front() works for a lone record and for an array.
    EXPECT_EQ(p.at("idi"), ShopHarness::records(image).front().at("id"));
    const auto* category = ShopHarness::path(p, {"associations", "categories", "category"});
    ASSERT_NE(category, nullptr);
    (category->is_array() ? categoryList : singleCategory) = true;
    // The two prices are compared as text, and a difference counts the product as on sale.
    if (p.at("price") != p.at("my_price")) ++onSale;
    // The promotion product has to pass the checks above but is exempt from those on description,
    // option values and combinations below.
    if (p.at("id") == "1722") continue;
    const auto description = p.at("description").at("language").at(0).as_string();
    EXPECT_EQ(description.find("<p>"), 0u);
    // An array is required, so each ordinary product links at least two option values; even one
    // colour with one size makes two.
    EXPECT_TRUE(ShopHarness::path(p, {"associations", "product_option_values", "product_option_value"})->is_array());
    EXPECT_FALSE(ShopHarness::records(ShopHarness::path(p, {"associations", "combinations", "combination"})).empty());
  }
  EXPECT_TRUE(singleImage && imageList && singleCategory && categoryList);
  EXPECT_GE(onSale, 10);
}

TEST_F(CatalogueTest, PromotionProductCarriesSeveralPictures) {
  const auto promo = product("1722");
  ASSERT_FALSE(promo.empty());
  EXPECT_GE(ShopHarness::records(ShopHarness::path(promo, {"associations", "images", "image"})).size(), 3u);
}

// Rebuilds each product's colour and size pairs from the reqPAI tables and checks that they fill
// the whole grid. With 3 colours and 4 sizes there must be 12 different pairs; one missing leaves
// 11 and fails.
TEST_F(CatalogueTest, EveryProductHasACombinationPerColourAndSize) {
  // pac gives the option value ids of a combination, keyed by combination id. In pai only the
  // presence of the same key is checked.
  const auto& pac = firstLoad->at("reqPAI").at("pac").as_object();
  const auto& pai = firstLoad->at("reqPAI").at("pai").as_object();
  // Maps an option value id to its group id, which later tells a colour (group "2") from a size.
  std::map<std::string, std::string> groupOf;
  for (const auto& v : list("reqProductOptionValuesUpdate")) {
    groupOf[std::string(v.at("id").as_string())] = std::string(v.at("id_attribute_group").as_string());
    if (v.at("id_attribute_group") == "2") {
      EXPECT_TRUE(std::regex_match(std::string(v.at("color").as_string()), std::regex("#[0-9A-F]{6}")));
    }
  }
  // Starts false, so an answer with no colour group at all fails as well.
  bool colourGroupIsTwo = false;
  for (const auto& g : list("reqProductOptionsUpdate")) {
    if (g.at("is_color_group") == "1") colourGroupIsTwo = g.at("id") == "2";
  }
  EXPECT_TRUE(colourGroupIsTwo);
  for (const auto& value : list("reqProductsUpdate")) {
    const auto& p = value.as_object();
    if (p.at("id") == "1722") continue;
    SCOPED_TRACE(std::string(p.at("id").as_string()));
    std::set<std::string> colours, sizes, pairs;
    for (const auto& c : ShopHarness::records(ShopHarness::path(p, {"associations", "combinations", "combination"}))) {
      const std::string id(c.at("id").as_string());
      // Both lookups are asserted first, because pac.at(id) just below would throw on a missing
      // key.
      ASSERT_TRUE(pac.contains(id));
      ASSERT_TRUE(pai.contains(id));
      const auto& values = pac.at(id).as_array();
      // A combination has two values, one colour and one size, except in the colours-only product,
      // where it has the colour alone.
      ASSERT_EQ(values.size(), ShopHarness::text(p.at("id")) == std::to_string(Seeder::kColoursOnlyProduct) ? 1u : 2u);
      std::string colour, size;
      // The group decides which of the two strings is assigned, so the order of the values in pac
      // does not matter.
      for (const auto& v : values) (groupOf[std::string(v.as_string())] == "2" ? colour : size) = v.as_string();
      colours.insert(colour);
      sizes.insert(size);
      pairs.insert(colour + "/" + size);
    }
    // For the colours-only product size stays empty, so sizes holds one empty text and the product
    // of the two counts is simply the number of colours.
    EXPECT_EQ(pairs.size(), colours.size() * sizes.size());
    const std::int64_t id = std::stoll(std::string(p.at("id").as_string()));
    // These two products are seeded outside the usual ranges, so only the grid check above applies
    // to them.
    if (id == Seeder::kOneColourOneSizeProduct || id == Seeder::kColoursOnlyProduct) continue;
    EXPECT_GE(colours.size(), 2u);
    EXPECT_LE(colours.size(), 4u);
    EXPECT_GE(sizes.size(), 3u);
    EXPECT_LE(sizes.size(), 5u);
  }
}

TEST_F(CatalogueTest, SampleProductsOfUnusualShape) {
  const auto& pac = firstLoad->at("reqPAI").at("pac").as_object();
  // One colour and one size: a single combination, sent as one record, in ample stock.
  const auto single = product(std::to_string(Seeder::kOneColourOneSizeProduct));
  const auto* combination = ShopHarness::path(single, {"associations", "combinations", "combination"});
  ASSERT_NE(combination, nullptr);
  // A single combination has to arrive as an object, not as an array of one.
  ASSERT_TRUE(combination->is_object());
  EXPECT_EQ(pac.at(combination->at("id").as_string()).as_array().size(), 2u);
  EXPECT_EQ(ShopHarness::records(ShopHarness::path(single, {"associations", "product_option_values", "product_option_value"})).size(), 2u);
  EXPECT_EQ(shop->scalar("SELECT quantity FROM combination WHERE id_product = ?", Seeder::kOneColourOneSizeProduct),
            Seeder::kAmpleStock);

  // Colours without sizes: one combination per colour, each of the colour alone.
  const auto scarf = product(std::to_string(Seeder::kColoursOnlyProduct));
  // records() hides whether a record or a list was sent, so only the number of combinations counts
  // here.
  const auto colours = ShopHarness::records(ShopHarness::path(scarf, {"associations", "combinations", "combination"}));
  EXPECT_GE(colours.size(), 2u);
  // Counts attributes of the product's combinations that lie outside group 2, the colours; a
  // single size among them would make this more than 0.
  EXPECT_EQ(shop->scalar("SELECT COUNT(*) FROM combination_attribute ca JOIN combination c ON c.id = ca.id_combination "
                         "JOIN attribute a ON a.id = ca.id_attribute WHERE c.id_product = ? AND a.id_attribute_group <> 2",
                         Seeder::kColoursOnlyProduct),
            0);

  // The wide product's pictures are all of the wide shape.
  EXPECT_GT(shop->scalar("SELECT COUNT(*) FROM image WHERE id_product = ?", Seeder::kWidePictureProduct), 0);
  // A count of 0 would also come from a product without pictures, which is why the check before it
  // asks for at least one.
  EXPECT_EQ(shop->scalar("SELECT COUNT(*) FROM image WHERE id_product = ? AND banner <> 2", Seeder::kWidePictureProduct), 0);
}

TEST_F(CatalogueTest, EveryProductOfFourOrMoreCombinationsHasEachStockState) {
  // Four states need at least four combinations, so smaller products are left out by the HAVING
  // clause.
  auto products = shop->db().prepare(
      "SELECT id_product FROM combination GROUP BY id_product HAVING COUNT(*) >= 4 ORDER BY id_product");
  int checked = 0;
  while (products.step()) {
    const std::int64_t id = products.integer(0);
    SCOPED_TRACE(id);
    // These fragments are fixed text joined to the SQL, while the product id is bound as a
    // parameter. Each state must be met by at least one combination of the product.
    for (const char* state : {"quantity = 0", "quantity = 1", "quantity = 2", "quantity >= 20"}) {
      EXPECT_GT(shop->scalar(std::string("SELECT COUNT(*) FROM combination WHERE id_product = ? AND ") + state, id), 0)
          << state;
    }
    ++checked;
  }
  // Guards against a pass on an empty result: the loop must have seen more than 70 products.
  EXPECT_GT(checked, 70);
}

TEST_F(CatalogueTest, WordsTableCoversEveryKeyInBothLanguages) {
  const auto& words = firstLoad->at("reqTranslation").as_object();
  for (const auto& entry : lumo::shop::WordsTable::entries()) {
    // Asserted, not just expected, since the at() calls that follow would throw on a missing word.
    ASSERT_TRUE(words.contains(entry.key)) << entry.key;
    EXPECT_FALSE(words.at(entry.key).at("hu").as_string().empty()) << entry.key;
    EXPECT_FALSE(words.at(entry.key).at("en").as_string().empty()) << entry.key;
    EXPECT_EQ(entry.key.find('_'), std::string::npos) << "the message box cuts keys at '_'";
  }
  // Keys listed here by hand must be in the answer even if WordsTable itself lost them, which the
  // loop above could not notice.
  for (const char* key : {"search", "AddToCart", "PleaseLogIn", "NoAvaliableProduct", "Only1PieceAvailable",
                          "Only2PiecesAvailable", "Only99PiecesAvailable", "CartSendOk", "Your cart is empty.",
                          "Please fill least one Phone field too! For example: +36201234567"}) {
    EXPECT_TRUE(words.contains(key)) << key;
  }
  // The word for one piece is the singular "Only1PieceAvailable"; a key built with the plural must
  // not slip in beside it.
  EXPECT_FALSE(words.contains("Only1PiecesAvailable"));
}

TEST_F(CatalogueTest, ProductRequestHonoursLastUpdate) {
  const auto all = shop->request("reqProductsUpdate", {{"lastupdate", 0}});
  // A lastupdate of 0 asks for everything, so the product request must send as many products as
  // the first load did.
  EXPECT_EQ(all.at("reqProductsUpdate").as_array().size(), list("reqProductsUpdate").size());
  // Nothing changed since the first load: no member, so the client keeps its products.
  const auto none = shop->request("reqProductsUpdate", {{"lastupdate", "2999-01-01 00:00:00"}});
  EXPECT_FALSE(none.contains("reqProductsUpdate"));
  EXPECT_TRUE(none.contains("now"));
  // Unlike the product request, a first load without a lastCatMod stamp still sends all products,
  // even for a date in the future. Only the option lists react to the date, and they stay in the
  // answer as empty arrays.
  const auto again = shop->request("reqFirstLoad", {{"lastupdate", "2999-01-01 00:00:00"}});
  EXPECT_TRUE(again.at("reqProductOptionValuesUpdate").as_array().empty());
  EXPECT_TRUE(again.at("reqProductOptionsUpdate").as_array().empty());
  EXPECT_EQ(again.at("reqProductsUpdate").as_array().size(), list("reqProductsUpdate").size());
}

TEST_F(CatalogueTest, StockOfOneProduct) {
  const auto answer = shop->request("reqProdStock", {{"id", "3"}});
  const auto& stock = answer.at("reqProdStock").as_array();
  // The answer is checked against the table twice: here by the number of combinations, and in the
  // loop by the quantity of each.
  EXPECT_EQ(static_cast<std::int64_t>(stock.size()),
            shop->scalar("SELECT COUNT(*) FROM combination WHERE id_product = 3"));
  for (const auto& record : stock) {
    EXPECT_EQ(record.at("id_product"), "3");
    EXPECT_TRUE(isIdText(record.as_object().if_contains("id_product_attribute")));
    // Reads the quantity as a number before comparing, because the database gives an integer.
    EXPECT_EQ(json::leadingIntOf(record.at("quantity")),
              shop->scalar("SELECT quantity FROM combination WHERE id = ?",
                           std::string(record.at("id_product_attribute").as_string())));
  }
  // An id that no product has, a text that is no number and a null all give an answer without the
  // member, not an empty list.
  for (const auto& unknown : {boost::json::value("999999"), boost::json::value("x"), boost::json::value(nullptr)}) {
    EXPECT_FALSE(shop->request("reqProdStock", {{"id", unknown}}).contains("reqProdStock"));
  }
}

TEST_F(CatalogueTest, SampleStockHasSoldOutAndNearlySoldOutCombinations) {
  EXPECT_GT(shop->scalar("SELECT COUNT(*) FROM combination WHERE quantity = 0"), 0);
  EXPECT_GT(shop->scalar("SELECT COUNT(*) FROM combination WHERE quantity = 1"), 0);
  EXPECT_GT(shop->scalar("SELECT COUNT(*) FROM combination WHERE quantity = 2"), 0);
}

TEST_F(CatalogueTest, ShopConstants) {
  const auto answer = shop->request("reqConstantsAndVariables", {});
  const auto countries = ShopHarness::records(ShopHarness::path(answer, {"loadCountries", "country"}));
  EXPECT_TRUE(std::any_of(countries.begin(), countries.end(), [](const auto& c) { return c.at("id") == "143"; }));
  const auto carriers = ShopHarness::records(ShopHarness::path(answer, {"reqCarriers", "carrier"}));
  const auto deliveries = ShopHarness::records(ShopHarness::path(answer, {"reqDeliveries", "deliveries", "delivery"}));
  ASSERT_FALSE(carriers.empty());
  // The loop uses one index for both lists, so unequal lengths must stop the case here.
  ASSERT_EQ(deliveries.size(), carriers.size());
  for (std::size_t i = 0; i < carriers.size(); ++i) {
    EXPECT_TRUE(isIdText(carriers[i].if_contains("id")));
    EXPECT_TRUE(carriers[i].at("name").is_string());
    // Deliveries have to come in the same order as the carriers, entry i belonging to carrier i.
    EXPECT_EQ(deliveries[i].at("id_carrier"), carriers[i].at("id"));
    EXPECT_TRUE(isPriceText(deliveries[i].if_contains("price")));
  }
}

TEST(GeneratedCatalogueTest, SeedsTheAskedNumberOfProductsBesideThePromotion) {
  ShopHarness shop({.seedProducts = 2000});
  // The promotion comes on top of the number asked for: 2000 + 1 = 2001.
  EXPECT_EQ(shop.scalar("SELECT COUNT(*) FROM product"), 2001);
  EXPECT_EQ(shop.scalar("SELECT COUNT(*) FROM product WHERE id = 1722 AND reference = 'PROMO'"), 1);
  const auto answer = shop.request("reqProductsUpdate", {{"lastupdate", 0}});
  EXPECT_EQ(answer.at("reqProductsUpdate").as_array().size(), 2001u);
}

TEST(GeneratedCatalogueTest, SharedCategoryHoldsEveryGeneratedProductOnce) {
  // 300 products cover every kind, including those whose own category is 11.
  ShopHarness shop({.seedProducts = 300, .seedCategory = 11});
  // A product whose own category is already 11 must not be linked a second time; one such double
  // would make 301.
  EXPECT_EQ(shop.scalar("SELECT COUNT(*) FROM product_category WHERE id_category = 11"), 300);
  EXPECT_EQ(shop.scalar("SELECT COUNT(*) FROM product_category WHERE id_category = 11 AND id_product = 1722"), 0);
  const auto answer = shop.request("reqProductsUpdate", {{"lastupdate", 0}});
  for (const auto& product : answer.at("reqProductsUpdate").as_array()) {
    const auto& record = product.as_object();
    // A multiset keeps repeated links, so a category sent twice counts as 2 and fails. A plain set
    // would hide it.
    std::multiset<std::string> categories;
    for (const auto& link : ShopHarness::records(ShopHarness::path(record, {"associations", "categories", "category"})))
      categories.insert(ShopHarness::text(link.at("id")));
    const bool promotion = record.at("id") == "1722";
    EXPECT_EQ(categories.count("11"), promotion ? 0u : 1u) << record.at("id");
    // The default category must be among the product's links, exactly once, also when it is the
    // shared one.
    EXPECT_EQ(categories.count(ShopHarness::text(record.at("id_category_default"))), 1u) << record.at("id");
  }
}

TEST(GeneratedCatalogueTest, RefusesASharedCategoryThatIsNotSeeded) {
  lumo::shop::ShopDatabase db(":memory:");
  // The constructor itself has to throw, before any seeding call is made on the object.
  EXPECT_THROW(lumo::shop::Seeder(db, 10, 999), std::invalid_argument);
}


// A restart whose stamps show nothing changed gets no catalogue members, only the words,
// languages and category stamp; a change to a product (within the same second as the
// stamp, too) or another category stamp brings the catalogue again, as it now stands.
TEST(CatalogueRestartTest, AFirstLoadWithTheLastStampsLeavesTheCatalogueOutUntilItChanges) {
  ShopHarness shop;
  // Moves the seeded change dates well into the past. A change in the same second as the stamp
  // counts as new, so rows seeded just before the first request could otherwise bring the
  // catalogue back.
  for (const char* table : {"product", "category", "attribute", "attribute_group", "image"})
    shop.db().execute(std::string("UPDATE ") + table + " SET date_upd = '2020-01-01 00:00:00'");
  const auto first = shop.request("reqFirstLoad", {{"lastupdate", 0}});
  // Built from the first answer's own values, as a client would send them back on its next start.
  const boost::json::object stamps{{"lastupdate", first.at("now")}, {"lastCatMod", first.at("reqLastCatModification")}};
  const char* catalogueMembers[] = {"reqProductsUpdate", "reqCategoriesUpdate", "reqPAI", "reqImagesUpdate",
                                    "reqProductOptionsUpdate", "reqProductOptionValuesUpdate"};

  const auto unchanged = shop.request("reqFirstLoad", stamps);
  for (const char* member : catalogueMembers) EXPECT_FALSE(unchanged.contains(member)) << member;
  for (const char* member : {"reqTranslation", "reqLangs", "reqLastCatModification", "now"})
    EXPECT_TRUE(unchanged.contains(member)) << member;
  EXPECT_EQ(unchanged.at("reqTranslation"), first.at("reqTranslation"));

  // Each case spoils the pair of stamps in one way; the last two keep a current lastupdate, so
  // there the category stamp alone decides.
  struct Case {
    const char* name;
    boost::json::object options;
  } cases[] = {
      {"no stamps", {{"lastupdate", 0}}},
      {"no category stamp", {{"lastupdate", first.at("now")}}},
      {"another category stamp", {{"lastupdate", first.at("now")}, {"lastCatMod", "1999"}}},
  };
  for (const Case& c : cases) {
    const auto answer = shop.request("reqFirstLoad", c.options);
    for (const char* member : catalogueMembers) EXPECT_TRUE(answer.contains(member)) << c.name << ": " << member;
  }

  // May well fall in the same second as the "now" in stamps, which is the edge this part is after.
  const std::string stamp = lumo::shop::RecordShapes::now();
  shop.db().prepare("UPDATE product SET name_hu = 'Új név', date_upd = ? WHERE id = 5").bind(1, stamp).run();
  // Both actions get the old stamps and must notice the change, each giving the new name and not a
  // kept older text.
  for (const char* action : {"reqFirstLoad", "reqProductsUpdate"}) {
    const auto changed = shop.request(action, stamps);
    ASSERT_TRUE(changed.contains("reqProductsUpdate")) << action;
    bool renamed = false;
    for (const auto& product : changed.at("reqProductsUpdate").as_array())
      renamed = renamed || (product.at("id") == "5" && product.at("name").at("language").at(0) == "Új név");
    EXPECT_TRUE(renamed) << action;
  }
  // The kept catalogue of a first start is the changed one too.
  const auto again = shop.request("reqFirstLoad", {{"lastupdate", 0}});
  // Compares the whole serialized list, so an answer still built from the catalogue as first sent
  // would be equal and fail.
  EXPECT_NE(boost::json::serialize(again.at("reqProductsUpdate")), boost::json::serialize(first.at("reqProductsUpdate")));
}

}  // namespace

namespace {

// "Newest first" in the app's lists sorts by the day a product was added, which the
// seeded catalogue does not give in the order of the ids.
TEST_F(CatalogueTest, ProductsCarryTheDayTheyWereAddedNotInTheOrderOfTheirIds) {
  static const std::regex stamp(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})");
  std::vector<std::string> added;
  for (const auto& p : list("reqProductsUpdate")) {
    // The promotion is left out, so the order is judged on the generated products alone.
    if (p.at("reference") == "PROMO") continue;
    const std::string text(p.at("date_add").as_string());
    EXPECT_TRUE(std::regex_match(text, stamp)) << text;
    added.push_back(text);
  }
  ASSERT_GT(added.size(), 2u);
  // Dates in this form sort as text in time order. The list keeps the order in which the answer
  // sent the products, so a sorted list would mean the dates merely follow it.
  EXPECT_FALSE(std::is_sorted(added.begin(), added.end()));
}

// A database made before products carried that day gets the column, empty.
TEST(ShopDatabaseTest, AnOlderDatabaseGainsTheProductsAddedDay) {
  const std::string path = ::testing::TempDir() + "/older-shop.db";
  // Clears a file left by an earlier run, whose row 1 would make the insert below collide.
  std::remove(path.c_str());
  {
    lumo::shop::ShopDatabase older(path);
    // Opening created the current tables, so dropping the column recreates the older layout. The
    // block then ends to close this connection before the file is opened again.
    older.execute("ALTER TABLE product DROP COLUMN date_add");
    older.execute("INSERT INTO product(id, active, reference, price, my_price, id_category_default, name_hu, "
                  "name_en, description_hu, description_en, date_upd) VALUES(1, 1, 'R', '1', '1', 1, 'a', 'b', "
                  "'', '', '2020-01-01 00:00:00')");
  }
  lumo::shop::ShopDatabase reopened(path);
  // Preparing this already depends on the column being back, which only the second opening can
  // have done.
  auto row = reopened.prepare("SELECT date_add FROM product WHERE id = 1");
  ASSERT_TRUE(row.step());
  EXPECT_EQ(row.text(0), "");
  std::remove(path.c_str());
}

}  // namespace
