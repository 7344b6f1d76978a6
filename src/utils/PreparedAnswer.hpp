#pragma once
// What the parsing worker makes of an answer besides its value, so that the answer's
// turn on the event thread mostly moves things: the product map a "reqProductsUpdate"
// becomes, and the stored bytes of the change-record members that reach the store
// unchanged (the product map, "pai" and "pac"), serialized as the store writes them.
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
  // Runs on the worker right after the parse: the product records move out of the
  // answer into the product map, and their search texts are gathered in the language
  // lang will show once the answer is stored (shownPosition: the one it shows now).
  static PreparedAnswer prepare(boost::json::value& answer, const std::string& lang = "en", std::size_t shownPosition = 0);

  std::optional<ProductMap> takeProducts();
  // The search texts of that product map, gathered on the worker.
  std::optional<ProductSearchIndex::Gathered> takeSearchTexts() { return std::exchange(searchTexts_, std::nullopt); }
  // The stored bytes of change member key, when they were made here.
  std::optional<SettingsFile::SerializedValue> takeBytes(std::string_view key);

 private:
  void serialize(const std::string& key, boost::json::value& member);

  std::optional<ProductMap> products_;
  std::optional<ProductSearchIndex::Gathered> searchTexts_;
  SerializedMembers bytes_;
};
