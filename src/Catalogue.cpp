/*
 * Answers each question by walking the shared settings record afresh, with no copy or cache of its
 * own, so a pointer it hands out should not be kept across a change of the settings. The colour
 * questions build on each other: a value leads to its group, and the group to its flag. Missing
 * data comes out as nullptr, an empty optional, "" or false.
 */
#include "src/Catalogue.hpp"

#include "platform/json/Json.hpp"
#include "src/Game.hpp"
#include "src/utils/PackedIdLists.hpp"

#include <cmath>
#include <string_view>

namespace json = boost::json;

namespace {

double roundedPrice(const json::value& product, std::string_view field) {
  // Halves round up: 2.5 gives 3 and 2.4 gives 2. A NaN stays NaN, which isOnSale() then rejects.
  return std::floor(lumo::json::toNumber(lumo::json::member(product, field)) + 0.5);
}

// An id as text; "" for a missing or null value.
std::string idText(const json::value* id) { return id == nullptr || id->is_null() ? std::string() : lumo::json::toText(*id); }

}  // namespace

const json::value* Catalogue::product(const std::string& productId) {
  return lumo::json::walk(Game::settings, {"products", productId});
}

std::optional<json::value> Catalogue::combinationIds(std::string_view map, std::string_view combinationId) {
  return PackedIdLists::ids(lumo::json::member(Game::settings, map), combinationId);
}

const json::value* Catalogue::optionValue(const std::string& valueId) {
  return lumo::json::walk(Game::settings, {"pov", valueId});
}

bool Catalogue::isColourGroup(const std::string& groupId) {
  static const json::value colourFlag = "1";
  return lumo::json::looseEquals(lumo::json::walk(Game::settings, {"po", groupId, "is_color_group"}), &colourFlag);
}

bool Catalogue::isColourValue(const std::string& valueId) {
  const json::value* value = optionValue(valueId);
  const json::value* group = value != nullptr ? lumo::json::member(*value, "id_attribute_group") : nullptr;
  return group != nullptr && isColourGroup(lumo::json::toText(*group));
}

std::string Catalogue::combinationFor(const json::value& product, const std::string& sizeId, const std::string& colourId) {
  const json::value* combination = lumo::json::walk(product, {"associations", "combinations", "combination"});
  if (combination == nullptr) return "";
  // A lone combination is an object here instead of an array; its id is returned without a look at
  // "pac".
  if (combination->is_object()) return idText(lumo::json::member(*combination, "id"));
  if (!combination->is_array()) return "";
  const json::value size(sizeId);
  const json::value colour(colourId);
  for (const json::value& entry : combination->get_array()) {
    const std::string id = idText(lumo::json::member(entry, "id"));
    const std::optional<json::value> values = combinationIds("pac", id);
    // Both elements are read below, so a shorter list must be skipped first; values after the
    // second are ignored.
    if (!values || !values->is_array() || values->get_array().size() < 2) continue;
    const json::value& a = values->get_array()[0];
    const json::value& b = values->get_array()[1];
    // With the values "7" and "12", size "12" and colour "7" match through the second pair.
    if ((lumo::json::looseEquals(a, size) && lumo::json::looseEquals(b, colour)) ||
        (lumo::json::looseEquals(a, colour) && lumo::json::looseEquals(b, size)))
      return id;
  }
  return "";
}

bool Catalogue::isOnSale(const json::value& product) {
  // Rounding comes before comparing: 10.4 and 9.6 both become 10, so that product is not on sale.
  const double list = roundedPrice(product, "price");
  const double selling = roundedPrice(product, "my_price");
  // A list price of 0 gives no discount to show (it would read "-Infinity%").
  return std::isfinite(list) && std::isfinite(selling) && list > 0 && list != selling;
}

std::string Catalogue::shownName(const json::value& record) { return Game::shownText(lumo::json::member(record, "name")); }

const json::value* Catalogue::customer() { return lumo::json::member(Game::settings, "customer"); }

bool Catalogue::signedIn() {
  const json::value* stored = customer();
  if (stored == nullptr) return false;
  const json::string* text = stored->if_string();
  // A record that is not a text, such as an object, counts as signed in.
  return text == nullptr || !text->empty();
}
