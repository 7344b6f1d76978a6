// Keystrokes in the product list's search field, in the app as the emulator runs it
// headless against the reference shop, with a category that holds the whole generated
// catalogue (10 000 and 100 000 products). Each keystroke's figure is the event
// thread's work from the changed text to the updated list, the next frame's layout and
// visibility pass included and its raster not: what decides whether typing keeps up
// with a phone's 60 Hz.
//
// Queries are typed a letter at a time, without accents and in other case than the
// names, deleted again letter by letter, and replaced by another, as a shopper does.
#include "bench/CatalogueListBench.hpp"
#include "bench/FrameStats.hpp"
#include "platform/controls/TextInput.hpp"
#include "src/screens/ProductsListScreen.hpp"

#include <chrono>
#include <string>
#include <vector>

namespace {

using lumo::bench::milliseconds;

const std::vector<std::string> kQueries = {"KOTOTT pulover 12", "atmeneti KABAT", "lm-1234", "xyzzy"};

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

}  // namespace

int main(int argc, char** argv) {
  return lumo::bench::runCatalogueListBench(argc, argv, "bench_search_keystrokes", "search keystrokes",
                                            "search-keystroke-p99-ms", typeTheQueries);
}
