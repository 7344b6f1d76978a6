/*
 * Turns a stored address into display text, checks a typed phone number, and sends a new address
 * together with the customer's key.
 */
#include "src/Game.hpp"

#include "platform/json/Json.hpp"

#include <cctype>

namespace {

std::string memberText(const boost::json::value& address, const char* name) {
  const boost::json::value* v = lumo::json::member(address, name);
  return v == nullptr || v->is_null() ? std::string() : lumo::json::toText(*v);
}

// True for an empty text as well; checkPhoneNumber() rules that out by its length test.
bool allDigits(std::string_view text) {
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace

// Always four lines for an object: missing parts become empty, but their spaces and line breaks
// stay.
std::string Game::addressText(const boost::json::value* address) {
  if (address == nullptr || !address->is_object()) return "";
  const boost::json::value& a = *address;
  return memberText(a, "alias") + "\n" + memberText(a, "company") + " " + memberText(a, "firstname") + " " +
         memberText(a, "lastname") + "\n" + memberText(a, "address1") + " " + memberText(a, "address2") + "\n" +
         memberText(a, "postcode") + " " + memberText(a, "city");
}

bool Game::checkPhoneNumber(const std::string& text) {
  std::string kept;
  for (char c : text)
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '+') kept.push_back(c);
  // A view into kept, so kept must not change from here on.
  std::string_view number = kept;
  if (number.starts_with('+')) {
    number.remove_prefix(1);
  } else if (number.starts_with("00") && number.size() > 13) {
    // Longer than 13 only: "0036201234567" has exactly 13 characters and passes with its zeros.
    number.remove_prefix(2);
  }
  // The digit test catches a plus sign left after the front.
  return number.size() >= 4 && number.size() <= 13 && allDigits(number);
}

void Game::reqAddNewAddress(const boost::json::object& address) {
  // Works on a copy, so the caller's address never receives the key.
  boost::json::object options = address;
  putCustomerMember(options, "secure_key");
  sendRequest("reqAddNewAddress", &options, true);
}
