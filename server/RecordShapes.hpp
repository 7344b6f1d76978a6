#pragma once
// Building blocks of the web-service record layout the client reads: ids, prices and
// flags as texts, per-language texts, and lists of one element sent as the element itself.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/json/Json.hpp"

namespace lumo::shop {

class RecordShapes {
 public:
  static boost::json::string idText(std::int64_t id);
  static boost::json::string flag(bool on);
  // A net price with six decimals, as the shop stores it ("7865.354331").
  static std::string priceText(double amount);
  // {"language": [hungarian, english]}, in the order of the shop's languages.
  static boost::json::object perLanguage(std::string_view hu, std::string_view en);
  // A list of one element becomes that element; other lists stay lists.
  static boost::json::value listOrSingle(boost::json::array list);
  // {"<member>": listOrSingle(list)}, or "" for an empty list.
  static boost::json::value association(std::string_view member, boost::json::array list);
  // The whole-forint gross amount of a net amount: 27 % tax, a half rounding up.
  static double addTax(double net);
  // The current UTC time as "YYYY-MM-DD HH:MM:SS", the shop's timestamp format.
  static std::string now();
  // A client-sent "lastupdate": a timestamp text, or "" for everything (0, missing, other).
  static std::string sinceStamp(const boost::json::value* lastupdate);
  // A client-sent id (text or number); 0 when it is not a positive whole number.
  static std::int64_t idOf(const boost::json::value* v);
  // A member of a record as text: texts unchanged, numbers written, "" for anything else.
  static std::string textOf(const boost::json::value* v);
};

}  // namespace lumo::shop
