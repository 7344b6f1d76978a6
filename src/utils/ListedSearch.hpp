#pragma once
// The search over a product list's listed products: which of them a query keeps, in
// their order. The results of the query's shorter forms are kept, so a letter typed
// narrows the last result and a letter deleted goes back to an earlier one without
// looking at the whole list again. Texts come folded from the app's search index.
#include "src/utils/ProductSearchIndex.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class ListedSearch {
 public:
  // index: the app's search index; searchTextOf: a listed product's search text, asked
  // for a product the index holds no text of (yet).
  ListedSearch(const ProductSearchIndex& index, std::function<std::string(const std::string& productId)> searchTextOf);

  // The listed products' ids anew; every kept result is forgotten.
  void setProducts(std::vector<std::string> ids);
  const std::vector<std::string>& ids() const { return ids_; }
  // Positions in ids() of the products whose search text holds every word of the query
  // (all of them for a query without words).
  const std::vector<std::uint32_t>& search(std::string_view query);

 private:
  struct Result {
    std::string foldedQuery;
    std::vector<std::uint32_t> kept;
  };

  void takeIndexTexts();
  bool holdsAll(std::uint32_t position, const std::vector<std::string>& words) const;

  const ProductSearchIndex& index_;
  std::function<std::string(const std::string& productId)> searchTextOf_;
  std::vector<std::string> ids_;
  std::vector<std::uint32_t> all_;
  // Per listed product its folded text in texts_, or nullptr when the index has none.
  std::vector<const std::string*> folded_;
  std::shared_ptr<const ProductSearchIndex::Texts> texts_;
  // Results of the query as typed: each one's folded query begins the next one's.
  std::vector<Result> chain_;
};
