// Keystrokes in the product list's search field, in the app as the emulator runs it
// headless against the reference shop, with a category that holds the whole generated
// catalogue (10 000 and 100 000 products). Each keystroke's figure is the event
// thread's work from the changed text to the updated list, the next frame's layout and
// visibility pass included and its raster not: what decides whether typing keeps up
// with a phone's 60 Hz.
//
// Queries are typed a letter at a time, without accents and in other case than the
// names, deleted again letter by letter, and replaced by another, as a shopper does.
#include "bench/FrameStats.hpp"
#include "bench/HeadlessPhone.hpp"
#include "bench/ShopProcess.hpp"
#include "platform/controls/TextInput.hpp"
#include "src/Game.hpp"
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

constexpr int kDeviceWidth = 1080;
constexpr int kDeviceHeight = 1920;
constexpr const char* kCategory = "11";
const std::vector<std::string> kQueries = {"KOTOTT pulover 12", "atmeneti KABAT", "lm-1234", "xyzzy"};

std::shared_ptr<ProductsListScreen> openCategory(lumo::bench::HeadlessPhone& phone) {
  Game::currCat(kCategory);
  if (!phone.settle(300s)) throw std::runtime_error("the product list did not settle");
  auto list = Game::_mainScreen ? Game::_mainScreen->shownProductList() : nullptr;
  if (!list || list->rows().empty()) throw std::runtime_error("no product list with products on show");
  return list;
}

// The search texts are folded on a worker once the catalogue is stored.
void waitForTheSearchIndex(lumo::bench::HeadlessPhone& phone) {
  const auto limit = std::chrono::steady_clock::now() + 60s;
  while (!Game::productSearch.ready()) {
    if (std::chrono::steady_clock::now() > limit) throw std::runtime_error("the search index did not arrive");
    phone.frame({});
  }
}

double keystrokeMs(lumo::bench::HeadlessPhone& phone, ProductsListScreen& list, const std::string& text) {
  const auto start = std::chrono::steady_clock::now();
  list._searchInput->setText(text);
  const auto typed = std::chrono::steady_clock::now() - start;
  return milliseconds(std::chrono::duration_cast<std::chrono::nanoseconds>(typed) + phone.frame({}).work);
}

std::vector<double> typeTheQueries(lumo::bench::HeadlessPhone& phone, ProductsListScreen& list) {
  std::vector<double> ms;
  for (const std::string& query : kQueries) {
    for (std::size_t length = 1; length <= query.size(); ++length)
      ms.push_back(keystrokeMs(phone, list, query.substr(0, length)));
    for (std::size_t length = query.size(); length-- > 0;) ms.push_back(keystrokeMs(phone, list, query.substr(0, length)));
  }
  return ms;
}

void measure(int products) {
  lumo::bench::ShopProcess shop(LUMO_BENCH_SHOP_SERVICE, {"--seed-products", std::to_string(products),
                                                          "--seed-category", kCategory, "--fast-hash"});
  lumo::bench::HeadlessPhone phone(shop.url(), kDeviceWidth, kDeviceHeight, LUMO_BENCH_INSTALL_DIR);
  if (!phone.settle(300s)) throw std::runtime_error("the app did not settle after its launch");
  auto list = openCategory(phone);
  waitForTheSearchIndex(phone);
  const std::vector<double> ms = typeTheQueries(phone, *list);
  const std::string size = products >= 1000 ? std::to_string(products / 1000) + "k" : std::to_string(products);
  std::cerr << "search keystrokes at " << products << " products: " << ms.size() << " measured, p50 "
            << percentile(ms, 0.5) << " ms, longest " << percentile(ms, 1.0) << " ms\n";
  std::cout << "search-keystroke-p99-ms-" << size << ": " << percentile(ms, 0.99) << '\n';
}

}  // namespace

int main(int argc, char** argv) {
  try {
    std::vector<int> sizes = {10000, 100000};
    if (argc > 1) sizes = {std::stoi(argv[1])};
    for (int products : sizes) measure(products);
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "bench_search_keystrokes: " << error.what() << '\n';
    return 1;
  }
}
