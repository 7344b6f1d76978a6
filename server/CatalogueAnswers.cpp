/*
 * Reads the catalogue and shop tables and builds the JSON records the client receives, changing
 * nothing in the database. Each call queries afresh, as the database reference is the one thing
 * the object holds. The methods that look at date_upd stamps tell a caller whether anything
 * changed, and those taking a stamp narrow their list to rows stamped at or after it. Product
 * records are put together from several queries, whose id lists are grouped by product first and
 * then moved into the records.
 */
#include "server/CatalogueAnswers.hpp"

#include "server/RecordShapes.hpp"
#include "server/ShopDatabase.hpp"

namespace lumo::shop {

using R = RecordShapes;

CatalogueAnswers::CatalogueAnswers(ShopDatabase& db) : db_(db) {}

boost::json::array CatalogueAnswers::categories() {
  boost::json::array list;
  auto rows = db_.prepare(
      "SELECT id, id_parent, level_depth, active, position, name_hu, name_en, date_upd "
      "FROM category ORDER BY id");
  while (rows.step()) {
    list.push_back(boost::json::object{
        {"id", R::idText(rows.integer(0))},
        {"id_parent", R::idText(rows.integer(1))},
        {"level_depth", R::idText(rows.integer(2))},
        {"active", R::flag(rows.integer(3) != 0)},
        {"position", R::idText(rows.integer(4))},
        {"is_root_category", R::flag(rows.integer(1) == 0)},
        {"date_upd", rows.text(7)},
        {"name", R::perLanguage(rows.text(5), rows.text(6))},
    });
  }
  return list;
}

// Groups the rows of a query by owner. The query must select the owner's id first and the listed
// id second, and its ORDER BY sets the order within each list. Rows (5,12), (5,14), (7,3) give 5
// the records 12 and 14, and 7 the record 3.
CatalogueAnswers::IdLists CatalogueAnswers::idRecordsBy(const char* sql) {
  IdLists lists;
  auto rows = db_.prepare(sql);
  while (rows.step()) {
    lists[rows.integer(0)].push_back(boost::json::object{{"id", R::idText(rows.integer(1))}});
  }
  return lists;
}

// DISTINCT is needed because combinations share values: a product sold as S/red and S/blue would
// otherwise list S twice. Groups come in their position order, then values in theirs.
CatalogueAnswers::IdLists CatalogueAnswers::optionValuesByProduct() {
  return idRecordsBy(
      "SELECT DISTINCT c.id_product, a.id FROM combination c "
      "JOIN combination_attribute ca ON ca.id_combination = c.id "
      "JOIN attribute a ON a.id = ca.id_attribute "
      "JOIN attribute_group g ON g.id = a.id_attribute_group "
      "ORDER BY c.id_product, g.position, a.position");
}

// The comparison includes the stamp itself, so a change made later within the same second is not
// missed; the price is that products stamped exactly then count as changed again. Stamps are
// compared as text, so `since` must have the stored format.
bool CatalogueAnswers::productsChangedSince(const std::string& since) {
  if (since.empty()) return true;
  auto changed = db_.prepare("SELECT EXISTS(SELECT 1 FROM product WHERE date_upd >= ?)");
  changed.bind(1, since).step();
  return changed.integer(0) != 0;
}

// MAX skips nulls, so an empty table does not hide the stamps of the others. The outer MAX gives
// one row even when every table is empty, and then it is null.
std::string CatalogueAnswers::newestChange() {
  auto newest = db_.prepare(
      "SELECT MAX(stamp) FROM (SELECT MAX(date_upd) AS stamp FROM product UNION ALL "
      "SELECT MAX(date_upd) FROM category UNION ALL SELECT MAX(date_upd) FROM attribute_group UNION ALL "
      "SELECT MAX(date_upd) FROM attribute UNION ALL SELECT MAX(date_upd) FROM image)");
  newest.step();
  return newest.isNull(0) ? std::string() : newest.text(0);
}

// Per stamped table: its newest stamp, how many rows carry it and how many rows there are.
// A row changed later is stamped no earlier than the newest, so one of the three moves
// even when the change falls within the newest stamp's second.
std::string CatalogueAnswers::changeMarks() {
  std::string marks;
  // Table names cannot be bound as parameters, so they are joined into the statement from this
  // fixed list.
  for (const char* table : {"product", "category", "attribute_group", "attribute", "image"}) {
    const std::string from = std::string(" FROM ") + table;
    auto row = db_.prepare("SELECT (SELECT MAX(date_upd)" + from + "), (SELECT COUNT(*)" + from +
                           " WHERE date_upd = (SELECT MAX(date_upd)" + from + ")), (SELECT COUNT(*)" + from + ")");
    row.step();
    // A table of 120 rows, 3 of them carrying the newest stamp S, adds "S/3/120;". An empty one
    // adds "/0/0;", so each table keeps its place in the text.
    marks += (row.isNull(0) ? std::string() : row.text(0)) + '/' + std::to_string(row.integer(1)) + '/' +
             std::to_string(row.integer(2)) + ';';
  }
  return marks;
}

// The id lists are fetched whole before the loop, which saves four queries per product. Looking up
// a product that has no entries creates an empty list, so the lookups below need no check.
boost::json::array CatalogueAnswers::products() {
  auto categoryLists = idRecordsBy(
      "SELECT id_product, id_category FROM product_category ORDER BY id_product, position");
  auto imageLists = idRecordsBy("SELECT id_product, id FROM image ORDER BY id_product, position");
  auto combinationLists = idRecordsBy("SELECT id_product, id FROM combination ORDER BY id_product, id");
  auto valueLists = optionValuesByProduct();

  boost::json::array list;
  auto rows = db_.prepare(
      "SELECT p.id, p.active, p.reference, p.price, p.my_price, p.id_category_default, p.name_hu, "
      "p.name_en, p.description_hu, p.description_en, p.date_upd, "
      "(SELECT i.id FROM image i WHERE i.id_product = p.id ORDER BY i.position LIMIT 1), p.date_add "
      "FROM product p ORDER BY p.id");
  while (rows.step()) {
    const std::int64_t id = rows.integer(0);
    boost::json::object description = R::perLanguage(rows.text(8), rows.text(9));
    auto& entries = description["language"].as_array();
    // An empty description is sent as null, while an empty name stays as it is.
    for (auto& entry : entries) {
      if (entry.as_string().empty()) entry = nullptr;
    }
    // A product without option values gets an empty string here instead of an object. With values,
    // the member holds a list even when there is one value. The test must come before the list is
    // moved out.
    boost::json::value options = boost::json::string();
    if (!valueLists[id].empty()) {
      options = boost::json::object{{"product_option_value", std::move(valueLists[id])}};
    }
    list.push_back(boost::json::object{
        {"id", R::idText(id)},
        {"id_category_default", R::idText(rows.integer(5))},
        {"reference", rows.text(2)},
        {"price", rows.text(3)},
        {"my_price", rows.text(4)},
        {"active", R::flag(rows.integer(1) != 0)},
        {"idi", rows.isNull(11) ? boost::json::string() : R::idText(rows.integer(11))},
        {"date_upd", rows.text(10)},
        {"date_add", rows.text(12)},
        {"name", R::perLanguage(rows.text(6), rows.text(7))},
        {"description", std::move(description)},
        {"associations",
         boost::json::object{
             {"categories", R::association("category", std::move(categoryLists[id]))},
             {"images", R::association("image", std::move(imageLists[id]))},
             {"product_option_values", std::move(options)},
             {"combinations", R::association("combination", std::move(combinationLists[id]))},
         }},
    });
  }
  return list;
}

// Each stamp sorts at or after the empty text, so an empty `since` selects all stamped rows
// without a second query. The values and images below rely on the same rule.
boost::json::array CatalogueAnswers::optionGroups(const std::string& since) {
  boost::json::array list;
  auto rows = db_.prepare(
      "SELECT id, is_color_group, position, name_hu, name_en FROM attribute_group "
      "WHERE date_upd >= ? ORDER BY position");
  rows.bind(1, since);
  while (rows.step()) {
    const bool colour = rows.integer(1) != 0;
    list.push_back(boost::json::object{
        {"id", R::idText(rows.integer(0))},
        {"is_color_group", R::flag(colour)},
        {"group_type", colour ? "color" : "select"},
        {"position", R::idText(rows.integer(2))},
        {"name", R::perLanguage(rows.text(3), rows.text(4))},
        {"public_name", R::perLanguage(rows.text(3), rows.text(4))},
    });
  }
  return list;
}

// Sorted by id, not by position: a reader that wants display order must use the position member.
boost::json::array CatalogueAnswers::optionValues(const std::string& since) {
  boost::json::array list;
  auto rows = db_.prepare(
      "SELECT id, id_attribute_group, color, position, name_hu, name_en FROM attribute "
      "WHERE date_upd >= ? ORDER BY id");
  rows.bind(1, since);
  while (rows.step()) {
    list.push_back(boost::json::object{
        {"id", R::idText(rows.integer(0))},
        {"id_attribute_group", R::idText(rows.integer(1))},
        {"color", rows.text(2)},
        {"position", R::idText(rows.integer(3))},
        {"name", R::perLanguage(rows.text(4), rows.text(5))},
    });
  }
  return list;
}

// The cover flag is derived from position 0, whereas "idi" in products() takes the lowest position
// there is. The two agree when a product has a picture at position 0.
boost::json::array CatalogueAnswers::images(const std::string& since) {
  boost::json::array list;
  auto rows = db_.prepare(
      "SELECT id, id_product, position FROM image WHERE date_upd >= ? ORDER BY id");
  rows.bind(1, since);
  while (rows.step()) {
    list.push_back(boost::json::object{
        {"id", R::idText(rows.integer(0))},
        {"id_product", R::idText(rows.integer(1))},
        {"position", R::idText(rows.integer(2))},
        {"cover", R::flag(rows.integer(2) == 0)},
    });
  }
  return list;
}

// Builds two maps keyed by the combination's id as text. In "pac" a new key starts as null and
// becomes a list at its first value, so a combination with no values has no key there.
boost::json::object CatalogueAnswers::combinations() {
  boost::json::object pac;
  boost::json::object pai;
  auto values = db_.prepare(
      "SELECT id_combination, id_attribute FROM combination_attribute "
      "ORDER BY id_combination, id_attribute");
  while (values.step()) {
    auto& list = pac[std::to_string(values.integer(0))];
    if (!list.is_array()) list = boost::json::array();
    list.as_array().push_back(R::idText(values.integer(1)));
  }
  // Every combination gets a list in "pai" before pictures are added. Without this step as_array
  // below would throw on a new key, and combinations without pictures would be missing.
  auto combos = db_.prepare("SELECT id FROM combination ORDER BY id");
  while (combos.step()) pai[std::to_string(combos.integer(0))] = boost::json::array();
  // A picture goes to each combination of its product that has the picture's option value. If
  // combinations 7 and 8 are both red, picture 20 tied to red is listed under both; a picture tied
  // to no value appears under none.
  auto pictures = db_.prepare(
      "SELECT ca.id_combination, i.id FROM combination_attribute ca "
      "JOIN combination c ON c.id = ca.id_combination "
      "JOIN image i ON i.id_product = c.id_product AND i.id_attribute = ca.id_attribute "
      "ORDER BY ca.id_combination, i.position");
  while (pictures.step()) {
    pai[std::to_string(pictures.integer(0))].as_array().push_back(R::idText(pictures.integer(1)));
  }
  return {{"pai", std::move(pai)}, {"pac", std::move(pac)}};
}

boost::json::object CatalogueAnswers::languages() {
  boost::json::array list;
  auto rows = db_.prepare("SELECT id, iso_code, name FROM lang ORDER BY position");
  while (rows.step()) {
    list.push_back(boost::json::object{
        {"id", R::idText(rows.integer(0))},
        {"iso_code", rows.text(1)},
        {"name", rows.text(2)},
        {"active", "1"},
    });
  }
  return {{"language", std::move(list)}};
}

// Members keep the order they are added in, so the words come out sorted by key.
boost::json::object CatalogueAnswers::translation() {
  boost::json::object words;
  auto rows = db_.prepare("SELECT key, hu, en FROM word ORDER BY key");
  while (rows.step()) {
    words[rows.text(0)] = boost::json::object{{"hu", rows.text(1)}, {"en", rows.text(2)}};
  }
  return words;
}

// Taken from a stored meta value, not worked out from the category stamps as newestChange does.
std::string CatalogueAnswers::lastCategoryModification() {
  return db_.meta("category_modified", "0");
}

// The combination's id serves both as the record's own id and as id_product_attribute.
boost::json::array CatalogueAnswers::stock(std::int64_t productId) {
  boost::json::array list;
  auto rows = db_.prepare(
      "SELECT id, quantity FROM combination WHERE id_product = ? ORDER BY id");
  rows.bind(1, productId);
  while (rows.step()) {
    list.push_back(boost::json::object{
        {"id", R::idText(rows.integer(0))},
        {"id_product", R::idText(productId)},
        {"id_product_attribute", R::idText(rows.integer(0))},
        {"quantity", R::idText(rows.integer(1))},
    });
  }
  return list;
}

// The query keeps active countries, which is why "active" can be a constant. The order follows the
// Hungarian name whatever language the client shows.
boost::json::object CatalogueAnswers::countries() {
  boost::json::array list;
  auto rows = db_.prepare(
      "SELECT id, iso_code, name_hu, name_en FROM country WHERE active = 1 ORDER BY name_hu");
  while (rows.step()) {
    list.push_back(boost::json::object{
        {"id", R::idText(rows.integer(0))},
        {"iso_code", rows.text(1)},
        {"active", "1"},
        {"name", R::perLanguage(rows.text(2), rows.text(3))},
    });
  }
  return {{"country", std::move(list)}};
}

boost::json::object CatalogueAnswers::carriers() {
  boost::json::array list;
  auto rows = db_.prepare(
      "SELECT id, name, delay_hu, delay_en FROM carrier WHERE active = 1 ORDER BY id");
  while (rows.step()) {
    list.push_back(boost::json::object{
        {"id", R::idText(rows.integer(0))},
        {"name", rows.text(1)},
        {"active", "1"},
        {"delay", R::perLanguage(rows.text(2), rows.text(3))},
    });
  }
  return {{"carrier", R::listOrSingle(std::move(list))}};
}

// Uses the same filter and order as carriers(), so the two answers cover the same carriers. A
// delivery has no id of its own and repeats the carrier's.
boost::json::object CatalogueAnswers::deliveries() {
  boost::json::array list;
  auto rows = db_.prepare("SELECT id, name, price FROM carrier WHERE active = 1 ORDER BY id");
  while (rows.step()) {
    list.push_back(boost::json::object{
        {"id", R::idText(rows.integer(0))},
        {"id_carrier", R::idText(rows.integer(0))},
        {"name", rows.text(1)},
        {"price", rows.text(2)},
    });
  }
  return {{"deliveries", boost::json::object{{"delivery", R::listOrSingle(std::move(list))}}}};
}

}  // namespace lumo::shop
