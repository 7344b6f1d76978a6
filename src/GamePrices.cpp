#include "src/Game.hpp"

#include "platform/json/Json.hpp"

#include <cmath>

double Game::calcPrice(const std::string& productId) {
  const boost::json::value* product = lumo::json::walk(settings, {"products", productId});
  return lumo::json::toNumber(product != nullptr ? lumo::json::member(*product, "my_price") : nullptr);
}

// A net price of 99 gives 125.73, plus 0.5 is 126.23, so 126.
double Game::addTax(double net) {
  // Half a forint rounds up, as everywhere in the shop.
  return std::floor(net * 1.27 + 0.5);
}

std::string Game::priceText(double gross) { return lumo::json::numberText(gross) + " Ft"; }

