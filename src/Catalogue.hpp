#pragma once
// Questions the screens ask of the stored catalogue and customer: a product by its key,
// the option values and their colour groups, the combination of a colour and a size,
// the name a record shows, and whether a customer is signed in.
#include <boost/json/value.hpp>

#include <optional>
#include <string>
#include <string_view>

class Catalogue {
 public:
  // The product stored under productId, the key of the product map (which need not be
  // the text of the record's own "id"); nullptr when there is none.
  static const boost::json::value* product(const std::string& productId);

  // What the combination map ("pai": picture ids, "pac": option value ids) holds under
  // combinationId, an id list as an array of texts; nothing when there is none.
  static std::optional<boost::json::value> combinationIds(std::string_view map, std::string_view combinationId);

  // The option value of that id ("pov"); nullptr when there is none.
  static const boost::json::value* optionValue(const std::string& valueId);
  // An option group is a colour group when its flag "is_color_group" loosely equals
  // "1": the text "1", the number 1 or true.
  static bool isColourGroup(const std::string& groupId);
  // Whether the option value belongs to a colour group.
  static bool isColourValue(const std::string& valueId);

  // The product's combination whose two option values are the size and the colour, in
  // either order; a product of one combination has that one whatever is chosen; "" when
  // none matches.
  static std::string combinationFor(const boost::json::value& product, const std::string& sizeId,
                                    const std::string& colourId);

  // A product is on sale when its list price and selling price, each rounded to a
  // whole number, differ; a product missing either price, or listed at 0, is not.
  static bool isOnSale(const boost::json::value& product);

  // The name of a catalogue record (product, category, option value) in the shown
  // language, or "" when there is no text.
  static std::string shownName(const boost::json::value& record);

  // The stored customer record; nullptr when none is stored.
  static const boost::json::value* customer();
  // A customer is stored and it is not an empty text.
  static bool signedIn();
};
