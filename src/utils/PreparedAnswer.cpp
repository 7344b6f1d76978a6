#include "src/utils/PreparedAnswer.hpp"

#include "platform/json/Json.hpp"

namespace json = boost::json;

PreparedAnswer PreparedAnswer::prepare(json::value& answer, MakeProductMap makeProductMap) {
  PreparedAnswer prepared;
  json::object* members = answer.if_object();
  if (members == nullptr) return prepared;
  if (json::value* records = members->if_contains("reqProductsUpdate")) {
    ProductMap products = makeProductMap(*records);
    prepared.serialize("products", products.map);
    prepared.products_ = std::move(products);
  }
  if (json::value* attributes = members->if_contains("reqPAI")) {
    for (const char* key : {"pai", "pac"})
      if (json::value* member = lumo::json::walkMutable(*attributes, {key})) prepared.serialize(key, *member);
  }
  return prepared;
}

// The store keeps no infinite or undefined number: they are made null first, as the
// store would.
void PreparedAnswer::serialize(const std::string& key, json::value& member) {
  lumo::json::replaceNonFiniteNumbers(member);
  SettingsFile::Bytes bytes(true);
  bytes.addValue(member);
  bytes_.insert_or_assign(key, std::move(bytes));
}

std::optional<ProductMap> PreparedAnswer::takeProducts() { return std::exchange(products_, std::nullopt); }

std::optional<SettingsFile::Bytes> PreparedAnswer::takeBytes(std::string_view key) {
  auto found = bytes_.find(key);
  if (found == bytes_.end()) return std::nullopt;
  SettingsFile::Bytes bytes = std::move(found->second);
  bytes_.erase(found);
  return bytes;
}
