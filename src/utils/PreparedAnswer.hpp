#pragma once
// What the parsing worker makes of an answer besides its value, so that the answer's
// turn on the event thread mostly moves things: the product map a "reqProductsUpdate"
// becomes, and the stored bytes of the change-record members that reach the store
// unchanged (the product map, "pai" and "pac"), serialized as the store writes them.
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
  // Makes the product map of a "reqProductsUpdate" answer's records, touching nothing
  // but them.
  using MakeProductMap = ProductMap (*)(boost::json::value& records);

  // Runs on the worker right after the parse: the product records move out of the
  // answer into the product map.
  static PreparedAnswer prepare(boost::json::value& answer, MakeProductMap makeProductMap);

  std::optional<ProductMap> takeProducts();
  // The stored bytes of change member key, when they were made here.
  std::optional<SettingsFile::Bytes> takeBytes(std::string_view key);

 private:
  void serialize(const std::string& key, boost::json::value& member);

  std::optional<ProductMap> products_;
  SerializedMembers bytes_;
};
