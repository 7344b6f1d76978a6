#pragma once
// The folded search texts of the stored products (each one's shown name and its
// reference), by product id, so that a keystroke in the product list's search field
// compares prepared texts instead of folding the catalogue again.
//
// A rebuild takes the texts out of the catalogue on the event thread and folds them on
// a worker, whose result comes back as a posted call; until it has arrived (and for a
// product the index does not hold) a reader folds the text itself.
#include <boost/json/value.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

class ProductSearchIndex {
 public:
  // The text a per-language record (a product's "name") shows in the shown language.
  using ShownText = std::string (*)(const boost::json::value* perLanguage);

  // Forgets the texts held and folds those of products (the stored product map, or
  // nullptr for none) anew.
  void rebuild(const boost::json::value* products, ShownText shownText);
  // Whether any rebuild was asked for.
  bool built() const { return state_->generation != 0; }
  // Whether the texts of the last rebuild have arrived.
  bool ready() const { return state_->texts != nullptr; }

  // Folded search texts by product id.
  using Texts = std::unordered_map<std::string, std::string>;
  // The texts of the last rebuild once they have arrived, else nullptr. A reader keeps
  // them as long as it points into them.
  std::shared_ptr<const Texts> texts() const { return state_->texts; }

  // What the search looks at in a product: its shown name and its reference, on two lines
  // so that a query word cannot match across them.
  static std::string searchText(const boost::json::value& product, ShownText shownText);

 private:
  // Shared with the worker's result, which finds it gone with the index.
  struct State {
    std::shared_ptr<const Texts> texts;
    std::uint64_t generation = 0;
  };

  std::shared_ptr<State> state_ = std::make_shared<State>();
};
