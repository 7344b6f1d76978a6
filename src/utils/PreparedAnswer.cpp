#include "src/utils/PreparedAnswer.hpp"

#include "platform/json/Json.hpp"

#include <utility>

void PreparedAnswer::putProducts(ProductMap products) { products_ = std::move(products); }

void PreparedAnswer::serialize(const std::string& key, boost::json::value& member) {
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
