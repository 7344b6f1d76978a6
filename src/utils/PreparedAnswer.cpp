#include "src/utils/PreparedAnswer.hpp"

#include "platform/json/Json.hpp"

#include <utility>

void PreparedAnswer::putProducts(ProductMap products, ProductSearchIndex::Gathered searchTexts) {
  products_ = std::move(products);
  searchTexts_ = std::move(searchTexts);
}

void PreparedAnswer::serialize(const std::string& key, boost::json::value& member) {
  lumo::json::replaceNonFiniteNumbers(member);
  bytes_.insert_or_assign(key, SettingsFile::SerializedValue(member));
}

std::optional<ProductMap> PreparedAnswer::takeProducts() { return std::exchange(products_, std::nullopt); }

std::optional<SettingsFile::SerializedValue> PreparedAnswer::takeBytes(std::string_view key) {
  auto found = bytes_.find(key);
  if (found == bytes_.end()) return std::nullopt;
  SettingsFile::SerializedValue bytes = std::move(found->second);
  bytes_.erase(found);
  return bytes;
}
