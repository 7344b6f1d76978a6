#include "src/utils/ListedSearch.hpp"

#include "platform/json/Json.hpp"
#include "src/utils/SearchText.hpp"

#include <numeric>
#include <utility>

ListedSearch::ListedSearch(const ProductSearchIndex& index,
                           std::function<std::string(const std::string& productId)> searchTextOf)
    : index_(index), searchTextOf_(std::move(searchTextOf)) {}

void ListedSearch::setProducts(std::vector<std::string> ids) {
  ids_ = std::move(ids);
  all_.resize(ids_.size());
  std::iota(all_.begin(), all_.end(), 0u);
  chain_.clear();
  texts_.reset();
  folded_.assign(ids_.size(), nullptr);
  takeIndexTexts();
}

// Texts that arrive after the products were set are taken up at the next search.
void ListedSearch::takeIndexTexts() {
  std::shared_ptr<const ProductSearchIndex::Texts> texts = index_.texts();
  if (texts == texts_) return;
  texts_ = std::move(texts);
  for (std::size_t i = 0; i < ids_.size(); ++i) {
    const std::string* folded = nullptr;
    if (texts_ != nullptr) {
      auto found = texts_->find(ids_[i]);
      if (found != texts_->end()) folded = &found->second;
    }
    folded_[i] = folded;
  }
}

// A query that only grew keeps a subset of what its shorter form kept: every earlier
// word is a word of it or the start of its last word.
const std::vector<std::uint32_t>& ListedSearch::search(std::string_view query) {
  takeIndexTexts();
  const std::vector<std::string> words = SearchText::words(query);
  if (words.empty()) return all_;
  std::string foldedQuery = SearchText::fold(query);
  while (!chain_.empty() && !foldedQuery.starts_with(chain_.back().foldedQuery)) chain_.pop_back();
  if (!chain_.empty() && chain_.back().foldedQuery == foldedQuery) return chain_.back().kept;
  const std::vector<std::uint32_t>& candidates = chain_.empty() ? all_ : chain_.back().kept;
  std::vector<std::uint32_t> kept;
  for (std::uint32_t position : candidates)
    if (holdsAll(position, words)) kept.push_back(position);
  chain_.push_back({std::move(foldedQuery), std::move(kept)});
  return chain_.back().kept;
}

bool ListedSearch::holdsAll(std::uint32_t position, const std::vector<std::string>& words) const {
  if (const std::string* folded = folded_[position]) return SearchText::holdsAll(*folded, words);
  return SearchText::holdsAll(SearchText::fold(searchTextOf_(ids_[position])), words);
}
