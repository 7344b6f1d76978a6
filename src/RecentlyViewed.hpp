#pragma once
// The products the shopper opened last: up to LIMIT product ids, the latest first and
// each once, kept in the settings record under "recentlyViewed". Opening a product page
// records it; the categories screen shows them as a strip.
#include "platform/runtime/Signal.hpp"

#include <cstddef>
#include <string>
#include <vector>

class RecentlyViewed {
 public:
  inline static const std::string MEMBER = "recentlyViewed";
  static constexpr std::size_t LIMIT = 10;

  // The stored ids, the latest opened first.
  static std::vector<std::string> ids();
  // Puts the product first, stores the list and tells the listeners of `changed`.
  static void opened(const std::string& productId);
  // The list after productId was opened: first, without an earlier copy, cut to LIMIT.
  static std::vector<std::string> withOpened(std::vector<std::string> ids, const std::string& productId);

  static lumo::Signal<>& changed();
};
