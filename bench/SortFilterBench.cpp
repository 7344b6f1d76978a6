// Sort and filter choices in a product list, in the app as the emulator runs it headless
// against the reference shop, with a category that holds the whole generated catalogue
// (10 000 and 100 000 products). Each choice's figure is the event thread's work from
// the choice to the updated list, the next frame's layout and visibility pass included
// and its raster not: what decides whether the list follows a tap within a frame.
//
// The choices go through every sort, then sizes, colours and "on sale" one by one and
// together, each under every sort, and back to the default, with a search typed in
// between, as a shopper narrows a long list.
#include "bench/FrameStats.hpp"
#include "bench/HeadlessPhone.hpp"
#include "bench/ShopProcess.hpp"
#include "platform/controls/TextInput.hpp"
#include "src/Game.hpp"
#include "src/ListSortFilter.hpp"
#include "src/screens/MainScreen.hpp"
#include "src/screens/ProductsListScreen.hpp"

#include <chrono>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using lumo::bench::milliseconds;
using lumo::bench::percentile;
using Choice = ListSortFilter::Choice;

constexpr int kDeviceWidth = 1080;
constexpr int kDeviceHeight = 1920;
constexpr const char* kCategory = "11";

std::shared_ptr<ProductsListScreen> openCategory(lumo::bench::HeadlessPhone& phone) {
  Game::currCat(kCategory);
  if (!phone.settle(300s)) throw std::runtime_error("the product list did not settle");
  auto list = Game::_mainScreen ? Game::_mainScreen->shownProductList() : nullptr;
  if (!list || list->rows().empty()) throw std::runtime_error("no product list with products on show");
  return list;
}

void waitForTheSearchIndex(lumo::bench::HeadlessPhone& phone) {
  const auto limit = std::chrono::steady_clock::now() + 60s;
  while (!Game::productSearch.ready()) {
    if (std::chrono::steady_clock::now() > limit) throw std::runtime_error("the search index did not arrive");
    phone.frame({});
  }
}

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

void measure(int products) {
  lumo::bench::ShopProcess shop(LUMO_BENCH_SHOP_SERVICE, {"--seed-products", std::to_string(products),
                                                          "--seed-category", kCategory, "--fast-hash"});
  lumo::bench::HeadlessPhone phone(shop.url(), kDeviceWidth, kDeviceHeight, LUMO_BENCH_INSTALL_DIR);
  if (!phone.settle(300s)) throw std::runtime_error("the app did not settle after its launch");
  auto list = openCategory(phone);
  waitForTheSearchIndex(phone);
  const std::vector<double> ms = makeTheChoices(phone, *list);
  const std::string size = products >= 1000 ? std::to_string(products / 1000) + "k" : std::to_string(products);
  std::cerr << "sort and filter choices at " << products << " products: " << ms.size() << " measured, p50 "
            << percentile(ms, 0.5) << " ms, longest " << percentile(ms, 1.0) << " ms\n";
  std::cout << "sort-filter-work-p99-ms-" << size << ": " << percentile(ms, 0.99) << '\n';
}

}  // namespace

int main(int argc, char** argv) {
  try {
    std::vector<int> sizes = {10000, 100000};
    if (argc > 1) sizes = {std::stoi(argv[1])};
    for (int products : sizes) measure(products);
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "bench_sort_filter: " << error.what() << '\n';
    return 1;
  }
}
