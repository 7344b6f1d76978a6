#pragma once
// The shopper's favourite products: a list of product ids, the latest added first,
// kept in the settings record under "favourites". It belongs to the device, not to a
// customer: it works signed out and stays through a sign-out. A tap on a heart adds
// or removes a product; every heart and the favourites list follow through `changed`.
#include "platform/runtime/Signal.hpp"

#include <string>
#include <vector>

class Favourites {
 public:
  inline static const std::string MEMBER = "favourites";

  // The stored favourites, the latest added first.
  static std::vector<std::string> ids();
  static bool holds(const std::string& productId);
  // Adds the product at the front, or takes it out when it is a favourite already;
  // stores the list and tells the listeners of `changed`.
  static void toggle(const std::string& productId);
  // The list after a toggle of productId: taken out when present (every copy), else
  // put first.
  static std::vector<std::string> toggled(std::vector<std::string> ids, const std::string& productId);

  // Whether the stored catalogue still offers the product: its record is there, active
  // and priced. A favourite that is not is shown as no longer available.
  static bool isInCatalogue(const std::string& productId);

  // Emitted after every toggle, with the list stored.
  static lumo::Signal<>& changed();
};
