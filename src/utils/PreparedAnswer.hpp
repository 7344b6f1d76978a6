#pragma once
// What the parsing worker made of an answer besides its value, so that the answer's
// turn on the event thread mostly moves things: the product map of a product update,
// and the stored bytes of change-record members that reach the store unchanged,
// serialized as the store writes them. The dispatch table says which member prepares
// what; this only carries it from the worker to the event thread.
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

// Change-record members already serialized, by member name.
using SerializedMembers = std::map<std::string, SettingsFile::Bytes, std::less<>>;

class PreparedAnswer {
 public:
  void putProducts(ProductMap products);
  // Serializes member as the store writes change member key; the store keeps no
  // infinite or undefined number, so they are made null in member first, as it would.
  void serialize(const std::string& key, boost::json::value& member);

  std::optional<ProductMap> takeProducts();
  // The stored bytes of change member key, when they were made here.
  std::optional<SettingsFile::Bytes> takeBytes(std::string_view key);

 private:
  std::optional<ProductMap> products_;
  SerializedMembers bytes_;
};
