#include "src/utils/ProductSearchIndex.hpp"

#include "platform/json/Json.hpp"
#include "platform/runtime/BackgroundQueue.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/runtime/Runtime.hpp"
#include "src/utils/SearchText.hpp"

#include <utility>
#include <vector>

namespace {

lumo::BackgroundQueue& folder() {
  static lumo::BackgroundQueue queue;
  return queue;
}

}  // namespace

void ProductSearchIndex::rebuild(const boost::json::value* products, ShownText shownText) {
  state_->texts.reset();
  const std::uint64_t generation = ++state_->generation;
  const boost::json::object* map = products != nullptr ? products->if_object() : nullptr;
  // The event thread only takes the texts out; folding them and making the map is the
  // worker's.
  auto taken = std::make_shared<std::vector<std::pair<std::string, std::string>>>();
  if (map != nullptr) {
    taken->reserve(map->size());
    for (const auto& entry : *map) taken->emplace_back(entry.key(), searchText(entry.value(), shownText));
  }
  auto awaited = std::make_shared<lumo::EventLoop::Awaited>(lumo::Runtime::current().loop().await());
  std::weak_ptr<State> state = state_;
  folder().enqueue([state, generation, taken, awaited] {
    auto texts = std::make_shared<Texts>();
    texts->reserve(taken->size());
    for (auto& [id, text] : *taken) texts->emplace(std::move(id), SearchText::fold(text));
    taken->clear();
    awaited->post([state, generation, texts] {
      std::shared_ptr<State> current = state.lock();
      if (current && current->generation == generation) current->texts = texts;
    });
  });
}

std::string ProductSearchIndex::searchText(const boost::json::value& product, ShownText shownText) {
  std::string text = shownText(lumo::json::member(product, "name"));
  const boost::json::value* reference = lumo::json::member(product, "reference");
  if (reference != nullptr && reference->is_string()) {
    text += '\n';
    text += reference->get_string();
  }
  return text;
}
