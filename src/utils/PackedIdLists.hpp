#pragma once
// The combination maps of the stored catalogue ("pai": combination -> picture ids,
// "pac": combination -> option value ids) in a packed form. As a tree a map costs four
// to five times its text (a 32-byte member and its key, an array and a 16-byte slot per
// id); packed, every key and id is a 32-bit number: a tenth of the tree.
//
// The packed form is a record string: a tag, then the entries' keys, where each entry's
// ids start, the ids, and the entries' order by key for look-ups. Only a map whose keys
// and ids are all plain decimal texts ("0" or digits without a leading zero, at most
// nine) is packed, so that it serializes to exactly the bytes of the map it stands for;
// any other map stays a tree. Every reader of these maps goes through ids(), which
// answers for both forms alike.
#include <boost/json/value.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

class PackedIdLists {
 public:
  // Packs a map entry by entry, in the map's order.
  class Builder {
   public:
    // Each false: the map cannot be packed.
    bool startEntry(std::string_view key);
    bool addId(std::string_view id);
    // The packed value in storage; nothing when two entries have the same key.
    std::optional<boost::json::value> finish(const boost::json::storage_ptr& storage);

   private:
    // Entry i holds ids_[starts_[i]] up to ids_[starts_[i + 1]].
    std::vector<std::uint32_t> keys_;
    std::vector<std::uint32_t> starts_{0};
    std::vector<std::uint32_t> ids_;
  };

  // Whether the settings member of that name is one of the maps packed here.
  static bool packs(std::string_view member);
  // Packs map in place when it can be packed; false leaves it as it was.
  static bool pack(boost::json::value& map);
  static bool isPacked(const boost::json::value& value);

  // The value stored under key in map (packed or not), an id list as an array of
  // texts; nothing when there is none.
  static std::optional<boost::json::value> ids(const boost::json::value* map, std::string_view key);

  // The bytes boost::json::serialize gives for the map a packed value stands for, in
  // pieces given to take.
  static void serialize(const boost::json::value& packed, const std::function<void(std::string_view)>& take);
};
