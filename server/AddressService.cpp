/*
 * Checks, stores and reads back customers' addresses in the shop database. A new address passes
 * through text, phone and country checks before anything is written, so a refusal leaves no row
 * behind. Both the answer to a new address and the entries of a list are built by the same row
 * reader, which gives them one shape. The customer id comes from the caller, which must have
 * established who is asking.
 */
#include "server/AddressService.hpp"

#include <array>
#include <map>
#include <regex>
#include <string>

#include "server/RecordShapes.hpp"
#include "server/ShopDatabase.hpp"

namespace lumo::shop {

namespace {

// Compared with std::string::size(), so it counts bytes and not letters: 128 bytes pass, 129 are
// refused.
constexpr std::size_t kLongestField = 128;

// Built once before main(): building them lazily on request threads races on the locale.
const std::regex kPhone(R"((\+|00)?\d{4,13})");

// These are both the option names read from the request and the keys of the map in add. A name
// used in the INSERT but absent here would be stored as an empty string.
constexpr std::array kTextFields = {"alias",    "company",  "firstname", "lastname",
                                    "address1", "address2", "postcode",  "city",
                                    "other",    "phone",    "phone_mobile"};
// The phones are not listed, because one usable number out of the two is enough; add checks that
// separately.
constexpr std::array kRequiredFields = {"alias", "firstname", "lastname", "address1", "postcode", "city"};

bool blank(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

}  // namespace

AddressService::AddressService(ShopDatabase& db) : db_(db) {}

bool AddressService::usablePhone(const std::string& phone) {
  std::string kept;
  for (const char c : phone) {
    if ((c >= '0' && c <= '9') || c == '+') kept += c;
  }
  // The whole kept text must match: "+36 (30) 123-4567" becomes "+36301234567", a plus and 11
  // digits, and passes, while "12+3456" fails on its inner plus. An empty text fails too, so a
  // missing phone counts as unusable.
  return std::regex_match(kept, kPhone);
}

std::optional<boost::json::object> AddressService::add(std::int64_t customerId,
                                                       const boost::json::object& options) {
  std::map<std::string, std::string> fields;
  for (const char* name : kTextFields) {
    fields[name] = RecordShapes::textOf(options.if_contains(name));
    if (fields[name].size() > kLongestField) return std::nullopt;
  }
  for (const char* name : kRequiredFields) {
    if (blank(fields[name])) return std::nullopt;
  }
  // The stripped form serves only this check; both numbers are stored as they were typed.
  if (!usablePhone(fields["phone"]) && !usablePhone(fields["phone_mobile"])) return std::nullopt;
  const auto country = RecordShapes::idOf(options.if_contains("id_country"));
  auto known = db_.prepare("SELECT 1 FROM country WHERE id = ? AND active = 1");
  // An inactive country is refused like an unknown one. The row must exist also because record
  // joins country and would find nothing without it.
  if (!known.bind(1, country).step()) return std::nullopt;

  db_.prepare(
         "INSERT INTO address(id_customer, id_country, alias, company, firstname, lastname, "
         "address1, address2, postcode, city, other, phone, phone_mobile, date_add) "
         "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
      .bindAll(customerId, country, fields["alias"], fields["company"], fields["firstname"],
               fields["lastname"], fields["address1"], fields["address2"], fields["postcode"],
               fields["city"], fields["other"], fields["phone"], fields["phone_mobile"],
               RecordShapes::now())
      .run();
  // The id has to be taken before any other insert through db_. Reading the row back adds the
  // country's name and the stored date to the answer.
  return record(db_.lastInsertId());
}

boost::json::array AddressService::list(std::int64_t customerId) {
  boost::json::array addresses;
  auto rows = db_.prepare("SELECT id FROM address WHERE id_customer = ? ORDER BY id");
  rows.bind(1, customerId);
  while (rows.step()) addresses.push_back(record(rows.integer(0)));
  return addresses;
}

// One query tests both ids, so an address that does not exist and one of another customer give the
// same false.
bool AddressService::belongsTo(std::int64_t addressId, std::int64_t customerId) {
  auto row = db_.prepare("SELECT 1 FROM address WHERE id = ? AND id_customer = ?");
  return row.bindAll(addressId, customerId).step();
}

boost::json::object AddressService::record(std::int64_t addressId) {
  auto row = db_.prepare(
      "SELECT a.id, a.id_customer, a.id_country, c.name_hu, a.alias, a.company, a.firstname, "
      "a.lastname, a.address1, a.address2, a.postcode, a.city, a.other, a.phone, a.phone_mobile, "
      "a.date_add FROM address a JOIN country c ON c.id = a.id_country WHERE a.id = ?");
  // Empty for an unknown id, and also when the address's country has no row, since the join then
  // drops the address.
  if (!row.bind(1, addressId).step()) return {};
  // The numbers are column positions in the SELECT above, from 0 to 15; a column inserted there
  // shifts all that follow it.
  return {
      {"id", RecordShapes::idText(row.integer(0))},
      {"id_customer", RecordShapes::idText(row.integer(1))},
      {"id_country", RecordShapes::idText(row.integer(2))},
      {"id_state", "0"},
      {"country", row.text(3)},
      {"alias", row.text(4)},
      {"company", row.text(5)},
      {"firstname", row.text(6)},
      {"lastname", row.text(7)},
      {"address1", row.text(8)},
      {"address2", row.text(9)},
      {"postcode", row.text(10)},
      {"city", row.text(11)},
      {"other", row.text(12)},
      {"phone", row.text(13)},
      {"phone_mobile", row.text(14)},
      {"deleted", "0"},
      {"date_add", row.text(15)},
  };
}

}  // namespace lumo::shop
