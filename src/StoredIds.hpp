#pragma once
// A list of product ids kept as one member of the settings record (a JSON list of
// texts), read from the in-memory copy and written back through the settings store.
#include <string>
#include <string_view>
#include <vector>

class StoredIds {
 public:
  // The ids under the member, in stored order; entries that are not a text or a
  // number, or are empty, are skipped.
  static std::vector<std::string> read(std::string_view member);
  // Stores the ids as the member's new value (one call of the settings store).
  static void write(const std::string& member, const std::vector<std::string>& ids);
};
