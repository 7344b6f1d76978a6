#pragma once
// The catalogue and shop-constant members of the answers, read from the database in the
// web-service layout: categories, products, options, combinations, pictures, stock,
// languages, the words table, countries, carriers and delivery prices.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/json/Json.hpp"

namespace lumo::shop {

class ShopDatabase;

class CatalogueAnswers {
 public:
  explicit CatalogueAnswers(ShopDatabase& db);

  // Every category, active or not, as a list.
  boost::json::array categories();
  // Every product. The client replaces its whole product map with each answer, so a
  // partial list would lose products: all are sent when any changed since the client's
  // stamp, and none when none did.
  boost::json::array products();
  bool productsChangedSince(const std::string& since);
  // The newest modification stamp of the stamped catalogue tables (products,
  // categories, option groups and values, pictures); "" for an empty catalogue.
  std::string newestChange();
  // A text that differs whenever a row of the stamped tables was added or stamped anew.
  std::string changeMarks();
  // Option groups, option values and picture records changed since `since` (all for ""):
  // the client merges these into what it has.
  boost::json::array optionGroups(const std::string& since = {});
  boost::json::array optionValues(const std::string& since = {});
  boost::json::array images(const std::string& since = {});
  // {"pai": combination -> picture ids, "pac": combination -> option value ids}.
  boost::json::object combinations();
  boost::json::object languages();
  boost::json::object translation();
  std::string lastCategoryModification();
  // Stock records of one product's combinations; an unknown product gives none.
  boost::json::array stock(std::int64_t productId);
  boost::json::object countries();
  boost::json::object carriers();
  boost::json::object deliveries();

 private:
  using IdLists = std::map<std::int64_t, boost::json::array>;
  IdLists idRecordsBy(const char* sql);
  IdLists optionValuesByProduct();
  ShopDatabase& db_;
};

}  // namespace lumo::shop
