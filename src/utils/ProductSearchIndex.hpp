#pragma once
// The folded search texts of the stored products (each one's shown name and its
// reference), by product id, so that a keystroke in the product list's search field
// compares prepared texts instead of folding the catalogue again.
//
// The texts are gathered from the catalogue by whichever thread owns it at the time
// (the worker that read the stored file, or the event thread) and folded on a worker,
// whose result comes back as a posted call; until it has arrived (and for a product
// the index does not hold) a reader folds the text itself.
#include "platform/runtime/BackgroundQueue.hpp"
#include "platform/runtime/SharedInstance.hpp"

#include <boost/json/value.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class ProductSearchIndex {
 public:
  // The worker that folds the texts (see SharedInstance).
  using Folder = lumo::SharedInstance<lumo::BackgroundQueue, ProductSearchIndex>;

  // The text a per-language record (a product's "name") shows in the language at a
  // position of the shop's language list.
  using ShownText = std::string (*)(const boost::json::value* perLanguage, std::size_t languagePosition);

  // The search texts of products (a product map, or nullptr for none) by product id,
  // not yet folded, in the language at languagePosition; made on any thread that owns
  // the map meanwhile.
  struct Gathered {
    std::size_t languagePosition = 0;
    std::vector<std::pair<std::string, std::string>> texts;
  };
  static Gathered gather(const boost::json::value* products, std::size_t languagePosition, ShownText shownText);

  // Forgets the texts held and folds those of products (the stored product map, or
  // nullptr for none) anew in the language at shownPosition: the texts offered for that
  // map when they are in that language, else gathered now.
  void rebuild(const boost::json::value* products, std::size_t shownPosition, ShownText shownText);
  // Texts gathered on a worker for the product map that the next rebuild gets.
  void offer(Gathered gathered) { offered_ = std::move(gathered); }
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
  static std::string searchText(const boost::json::value& product, std::size_t languagePosition,
                                ShownText shownText);

 private:
  // Shared with the worker's result, which finds it gone with the index.
  struct State {
    std::shared_ptr<const Texts> texts;
    std::uint64_t generation = 0;
  };

  void fold(Gathered gathered);

  std::shared_ptr<State> state_ = std::make_shared<State>();
  std::optional<Gathered> offered_;
};
