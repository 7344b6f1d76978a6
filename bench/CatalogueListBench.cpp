#include "bench/CatalogueListBench.hpp"

#include "bench/FrameStats.hpp"
#include "bench/ShopProcess.hpp"
#include "src/Game.hpp"
#include "src/screens/MainScreen.hpp"
#include "src/screens/ProductsListScreen.hpp"

#include <chrono>
#include <iostream>
#include <memory>
#include <stdexcept>

namespace lumo::bench {

namespace {

using namespace std::chrono_literals;

constexpr int kDeviceWidth = 1080;
constexpr int kDeviceHeight = 1920;
constexpr const char* kCategory = "11";

std::shared_ptr<ProductsListScreen> openCategory(HeadlessPhone& phone) {
  Game::currCat(kCategory);
  if (!phone.settle(300s)) throw std::runtime_error("the product list did not settle");
  auto list = Game::_mainScreen ? Game::_mainScreen->shownProductList() : nullptr;
  if (!list || list->rows().empty()) throw std::runtime_error("no product list with products on show");
  return list;
}

// The search texts are folded on a worker once the catalogue is stored.
void waitForTheSearchIndex(HeadlessPhone& phone) {
  const auto limit = std::chrono::steady_clock::now() + 60s;
  while (!Game::productSearch.ready()) {
    if (std::chrono::steady_clock::now() > limit) throw std::runtime_error("the search index did not arrive");
    phone.frame({});
  }
}

void measure(int products, const std::string& what, const std::string& figure, const ListWork& work) {
  ShopProcess shop(LUMO_BENCH_SHOP_SERVICE,
                   {"--seed-products", std::to_string(products), "--seed-category", kCategory, "--fast-hash"});
  HeadlessPhone phone(shop.url(), kDeviceWidth, kDeviceHeight, LUMO_BENCH_INSTALL_DIR);
  if (!phone.settle(300s)) throw std::runtime_error("the app did not settle after its launch");
  auto list = openCategory(phone);
  waitForTheSearchIndex(phone);
  const std::vector<double> ms = work(phone, *list);
  const std::string size = products >= 1000 ? std::to_string(products / 1000) + "k" : std::to_string(products);
  std::cerr << what << " at " << products << " products: " << ms.size() << " measured, p50 " << percentile(ms, 0.5)
            << " ms, longest " << percentile(ms, 1.0) << " ms\n";
  std::cout << figure << '-' << size << ": " << percentile(ms, 0.99) << '\n';
}

}  // namespace

int runCatalogueListBench(int argc, char** argv, const std::string& program, const std::string& what,
                          const std::string& figure, const ListWork& work) {
  try {
    std::vector<int> sizes = {10000, 100000};
    if (argc > 1) sizes = {std::stoi(argv[1])};
    for (int products : sizes) measure(products, what, figure, work);
    return 0;
  } catch (const std::exception& error) {
    std::cerr << program << ": " << error.what() << '\n';
    return 1;
  }
}

}  // namespace lumo::bench
