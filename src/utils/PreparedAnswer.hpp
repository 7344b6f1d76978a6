#pragma once
// What the parsing worker made of an answer besides its value, so that the answer's
// turn on the event thread mostly moves things: the product map of a product update
// with its products' search texts, the records by id of a member merged into a stored
// map, and the stored bytes of change-record members that reach the store unchanged,
// serialized as the store writes them. The dispatch table says which member prepares
// what; this only carries it from the worker to the event thread.
#include "src/utils/ProductSearchIndex.hpp"
#include "src/utils/SettingsFile.hpp"

#include <boost/json.hpp>

#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The product map the dispatcher stores for a "reqProductsUpdate" answer.
struct ProductMap {
  boost::json::value map;
  int highestId = std::numeric_limits<int>::min();  // of the records kept
  std::vector<std::string> skipped;  // trace lines of the records left out
};


class PreparedAnswer {
 public:
  // searchPosition: the position in the shop's language list of the language the
  // answer's products will be shown in once it is stored; their search texts are
  // gathered in it.
  PreparedAnswer() = default;
  explicit PreparedAnswer(std::size_t searchPosition) : searchPosition_(searchPosition) {}
  std::size_t searchPosition() const { return searchPosition_; }

  void putProducts(ProductMap products, ProductSearchIndex::Gathered searchTexts);
  // The records by id to merge into the stored map of change member key.
  void putMap(const std::string& key, boost::json::value recordsById);
  // Serializes member as the store writes change member key; the store keeps no
  // infinite or undefined number, so they are made null in member first, as it would.
  void serialize(const std::string& key, boost::json::value& member);

  std::optional<ProductMap> takeProducts();
  std::optional<boost::json::value> takeMap(std::string_view key);
  // The search texts of that product map, gathered on the worker.
  std::optional<ProductSearchIndex::Gathered> takeSearchTexts() { return std::exchange(searchTexts_, std::nullopt); }
  // The stored bytes of change member key, when they were made here.
  std::optional<SettingsFile::SerializedValue> takeBytes(std::string_view key);

 private:
  std::size_t searchPosition_ = 0;
  std::optional<ProductMap> products_;
  std::optional<ProductSearchIndex::Gathered> searchTexts_;
  std::map<std::string, boost::json::value, std::less<>> maps_;
  SerializedMembers bytes_;
};
