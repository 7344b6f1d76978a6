#include "src/utils/ProductSearchIndex.hpp"

#include "platform/json/Json.hpp"
#include "platform/runtime/BackgroundQueue.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/runtime/Runtime.hpp"
#include "src/screens/ProductsListScreen.hpp"
#include "src/utils/SearchText.hpp"

#include <utility>
#include <vector>

namespace {

lumo::BackgroundQueue& folder() {
  static lumo::BackgroundQueue queue;
  return queue;
}

}  // namespace

void ProductSearchIndex::rebuild(const boost::json::value* products) {
  state_->texts.reset();
  const std::uint64_t generation = ++state_->generation;
  const boost::json::object* map = products != nullptr ? products->if_object() : nullptr;
  auto texts = std::make_shared<Texts>();
  if (map != nullptr) {
    texts->reserve(map->size());
    for (const auto& entry : *map) texts->emplace(std::string(entry.key()), searchText(entry.value()));
  }
  auto awaited = std::make_shared<lumo::EventLoop::Awaited>(lumo::Runtime::current().loop().await());
  std::weak_ptr<State> state = state_;
  folder().enqueue([state, generation, texts, awaited] {
    for (auto& entry : *texts) entry.second = SearchText::fold(entry.second);
    awaited->post([state, generation, texts] {
      std::shared_ptr<State> current = state.lock();
      if (current && current->generation == generation) current->texts = texts;
    });
  });
}

std::string ProductSearchIndex::searchText(const boost::json::value& product) {
  std::string text = ProductsListScreen::shownName(product);
  const boost::json::value* reference = lumo::json::member(product, "reference");
  if (reference != nullptr && reference->is_string()) {
    text += '\n';
    text += reference->get_string();
  }
  return text;
}
