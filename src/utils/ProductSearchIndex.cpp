/*
 * Turns a product map into folded search texts by product id. rebuild() takes the offered texts or
 * gathers them on the calling thread, then fold() hands them to the worker, which posts the result
 * back to the event loop. A result may arrive after a newer rebuild or after the index is gone, so
 * the state is shared and carries a generation that each fold raises.
 */
#include "src/utils/ProductSearchIndex.hpp"

#include "platform/json/Json.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/runtime/Runtime.hpp"
#include "src/utils/SearchText.hpp"

ProductSearchIndex::Gathered ProductSearchIndex::gather(const boost::json::value* products,
                                                        std::size_t languagePosition, ShownText shownText) {
  Gathered gathered{languagePosition, {}};
  const boost::json::object* map = products != nullptr ? products->if_object() : nullptr;
  if (map == nullptr) return gathered;
  gathered.texts.reserve(map->size());
  for (const auto& entry : *map) gathered.texts.emplace_back(entry.key(), searchText(entry.value(), languagePosition, shownText));
  return gathered;
}

void ProductSearchIndex::rebuild(const boost::json::value* products, std::size_t shownPosition, ShownText shownText) {
  // An offer serves one rebuild: it is dropped here even when its language differs, so it cannot
  // be used for a later map.
  std::optional<Gathered> offered = std::exchange(offered_, std::nullopt);
  fold(offered && offered->languagePosition == shownPosition ? std::move(*offered)
                                                             : gather(products, shownPosition, shownText));
}

void ProductSearchIndex::fold(Gathered gathered) {
  state_->texts.reset();
  // When a second rebuild follows before the first result is back, that result carries 1 while the
  // state holds 2, and it is discarded on arrival.
  const std::uint64_t generation = ++state_->generation;
  auto taken = std::make_shared<Gathered>(std::move(gathered));
  auto awaited = std::make_shared<lumo::EventLoop::Awaited>(lumo::Runtime::current().loop().await());
  // Weak, so that a pending job does not keep the state of a destroyed index alive.
  std::weak_ptr<State> state = state_;
  Folder::get().enqueue([state, generation, taken, awaited] {
    auto texts = std::make_shared<Texts>();
    texts->reserve(taken->texts.size());
    for (auto& [id, text] : taken->texts) texts->emplace(std::move(id), SearchText::fold(text));
    taken->texts.clear();
    awaited->post([state, generation, texts] {
      std::shared_ptr<State> current = state.lock();
      if (current && current->generation == generation) current->texts = texts;
    });
  });
}

std::string ProductSearchIndex::searchText(const boost::json::value& product, std::size_t languagePosition,
                                           ShownText shownText) {
  std::string text = shownText(lumo::json::member(product, "name"), languagePosition);
  const boost::json::value* reference = lumo::json::member(product, "reference");
  if (reference != nullptr && reference->is_string()) {
    text += '\n';
    text += reference->get_string();
  }
  return text;
}
