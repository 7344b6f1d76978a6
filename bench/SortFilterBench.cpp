// Sort and filter choices in a product list, in the app as the emulator runs it headless
// against the reference shop, with a category that holds the whole generated catalogue
// (10 000 and 100 000 products). Each choice's figure is the event thread's work from
// the choice to the updated list, the next frame's layout and visibility pass included
// and its raster not: what decides whether the list follows a tap within a frame.
//
// The choices go through every sort, then sizes, colours and "on sale" one by one and
// together, each under every sort, and back to the default, with a search typed in
// between, as a shopper narrows a long list.
#include "bench/CatalogueListBench.hpp"
#include "bench/FrameStats.hpp"
#include "platform/controls/TextInput.hpp"
#include "src/ListSortFilter.hpp"
#include "src/screens/ProductsListScreen.hpp"

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using lumo::bench::milliseconds;
using Choice = ListSortFilter::Choice;

// The filters a shopper tries: one size, two sizes, a colour, on sale, all together.
std::vector<Choice> filtersOf(const ListSortFilter& rules) {
  if (rules.sizes().size() < 2 || rules.colours().empty()) throw std::runtime_error("the list offers too few options");
  const std::string size1 = rules.sizes()[0].id;
  const std::string size2 = rules.sizes()[1].id;
  const std::string colour = rules.colours()[0].id;
  return {
      {},
      {.sizes = {size1}},
      {.sizes = {size1, size2}},
      {.colours = {colour}},
      {.onSaleOnly = true},
      {.sizes = {size1, size2}, .colours = {colour}, .onSaleOnly = true},
  };
}

double choiceMs(lumo::bench::HeadlessPhone& phone, ProductsListScreen& list, const Choice& choice) {
  const auto start = std::chrono::steady_clock::now();
  list.chooseSortFilter(choice);
  const auto chosen = std::chrono::steady_clock::now() - start;
  return milliseconds(std::chrono::duration_cast<std::chrono::nanoseconds>(chosen) + phone.frame({}).work);
}

std::vector<double> makeTheChoices(lumo::bench::HeadlessPhone& phone, ProductsListScreen& list) {
  std::vector<double> ms;
  for (const char* query : {"", "kabat"}) {
    list._searchInput->setText(query);
    phone.frame({});
    for (Choice choice : filtersOf(list.sortFilter())) {
      for (ListSortFilter::Sort sort : ListSortFilter::SORTS) {
        choice.sort = sort;
        ms.push_back(choiceMs(phone, list, choice));
      }
    }
  }
  ms.push_back(choiceMs(phone, list, {}));
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  return lumo::bench::runCatalogueListBench(argc, argv, "bench_sort_filter", "sort and filter choices",
                                            "sort-filter-work-p99-ms", makeTheChoices);
}
