#include "src/Game.hpp"

#include "platform/json/Json.hpp"

#include <cmath>

double Game::calcPrice(const std::string& productId) {
  const boost::json::value* product = lumo::json::walk(settings, {"products", productId});
  return lumo::json::toNumber(product != nullptr ? lumo::json::member(*product, "my_price") : nullptr);
}

double Game::addTax(double net) {
  // Half a forint rounds up, as everywhere in the shop.
  return std::floor(net * 1.27 + 0.5);
}

std::string Game::priceText(double gross) { return lumo::json::numberText(gross) + " Ft"; }

std::string Game::getFirstAvaliableString(const boost::json::value* languages, int languageNumber) {
  const boost::json::array* list = languages != nullptr ? languages->if_array() : nullptr;
  if (list == nullptr) return "";
  auto textAt = [&](std::size_t i) -> const boost::json::string* {
    return i < list->size() ? (*list)[i].if_string() : nullptr;
  };
  int position = getLangArrayItem(languageNumber);
  if (position >= 0 && textAt(static_cast<std::size_t>(position)) != nullptr) {
    const boost::json::string* chosen = languageNumber >= 0 ? textAt(static_cast<std::size_t>(languageNumber)) : nullptr;
    return chosen != nullptr ? std::string(*chosen) : "";
  }
  for (const boost::json::value& entry : *list)
    if (entry.is_string()) return std::string(entry.get_string());
  return "";
}
