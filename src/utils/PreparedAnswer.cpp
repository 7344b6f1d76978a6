/*
 * Keeps what the worker prepared until the event thread takes it; each part can be taken once, and
 * a second take finds nothing.
 */
#include "src/utils/PreparedAnswer.hpp"

#include "platform/json/Json.hpp"

#include <utility>

namespace {

// The value of key, taken out of the map.
template <typename Map>
std::optional<typename Map::mapped_type> take(Map& map, std::string_view key) {
  auto found = map.find(key);
  if (found == map.end()) return std::nullopt;
  typename Map::mapped_type value = std::move(found->second);
  map.erase(found);
  return value;
}

}  // namespace

void PreparedAnswer::putProducts(ProductMap products, ProductSearchIndex::Gathered searchTexts) {
  products_ = std::move(products);
  searchTexts_ = std::move(searchTexts);
}

void PreparedAnswer::serialize(const std::string& key, boost::json::value& member) {
  // Done before the bytes are made, so that the value left in member and its stored bytes agree:
  // an infinite number is null in both.
  lumo::json::replaceNonFiniteNumbers(member);
  bytes_.insert_or_assign(key, SettingsFile::SerializedValue(member));
}

void PreparedAnswer::putMap(const std::string& key, boost::json::value recordsById) {
  maps_.insert_or_assign(key, std::move(recordsById));
}

// A plain move would leave the optional engaged around a moved-from map; the exchange empties it.
std::optional<ProductMap> PreparedAnswer::takeProducts() { return std::exchange(products_, std::nullopt); }

std::optional<boost::json::value> PreparedAnswer::takeMap(std::string_view key) { return take(maps_, key); }

std::optional<SettingsFile::SerializedValue> PreparedAnswer::takeBytes(std::string_view key) { return take(bytes_, key); }
