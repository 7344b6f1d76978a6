// What one visibility pass of the product list costs while the shopper scrolls: a
// category of 10 000 products against one of 100, both at two per row, scrolled a row
// pitch at a time so that every step runs a pass (one row's thumbnails dropped, one
// row's built and faded in). The two lists take turns within each iteration, so both
// are timed side by side under the same conditions; windowing keeps the ratio near 1.
#include "platform/controls/ScrollContainer.hpp"
#include "platform/display/AssetManager.hpp"
#include "platform/display/Stage.hpp"
#include "platform/net/HttpTransport.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/runtime/ManualClock.hpp"
#include "platform/runtime/Runtime.hpp"
#include "src/Game.hpp"
#include "src/layouts/LayoutMachinery.hpp"
#include "src/screens/MyThemeNew.hpp"
#include "src/screens/ProductsListScreen.hpp"

#include "bench/BenchReport.hpp"

#include <benchmark/benchmark.h>
#include <boost/json.hpp>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

namespace {

namespace json = boost::json;

constexpr int kLargeCount = 10000;
constexpr int kSmallCount = 100;
constexpr const char* kLargeCategory = "3";
constexpr const char* kSmallCategory = "5";
constexpr int kPitch = 255;
// The large list is scrolled in its far part, where a list without windowing would
// hold thousands of thumbnails above the window.
constexpr double kLargeStart = 1'000'000;
// Rows a list moves through before it turns back.
constexpr int kStepsEachWay = 20;

// Picture downloads that never answer: the bench times the list, not the network.
class SilentTransport : public lumo::net::HttpTransport {
 public:
  RequestId postForm(const std::string&, const std::string&, Completion) override { return ++last_; }
  RequestId postLargeForm(const std::string&, const std::string&, Completion) override { return ++last_; }
  RequestId download(const std::string&, Completion) override { return ++last_; }
  void cancel(RequestId) override {}
  std::size_t inFlight() const override { return 0; }

 private:
  RequestId last_ = 0;
};

// Built by appending, which GCC 12 compiles clean at -O3 (no false restrict warning).
std::string numbered(std::string text, int id) {
  text += std::to_string(id);
  return text;
}

json::object product(int id, const char* category) {
  json::array combinations;
  for (int c = 0; c < 3; ++c) combinations.push_back(json::object{{"id", std::to_string(id * 10 + c)}});
  return json::object{
      {"id", std::to_string(id)},
      {"active", true},
      {"price", "12990.000000"},
      {"my_price", id % 3 == 0 ? "9990.000000" : "12990.000000"},
      {"name", json::object{{"language", json::array{numbered("Dress ", id), numbered("Ruha ", id)}}}},
      {"idi", std::to_string(id * 3)},
      {"associations", json::object{{"categories", json::array{category}},
                                    {"combinations", json::object{{"combination", combinations}}}}},
  };
}

// Ids 1..10 000 in the large category, the next 100 in the small one.
json::object catalogue() {
  json::object products;
  for (int id = 1; id <= kLargeCount; ++id) products[std::to_string(id)] = product(id, kLargeCategory);
  for (int id = kLargeCount + 1; id <= kLargeCount + kSmallCount; ++id)
    products[std::to_string(id)] = product(id, kSmallCategory);
  return json::object{{"products", products}, {"categories", json::array{}}};
}

// One list on the stage, scrolled back and forth a pitch at a time from its start.
class ScrolledList {
 public:
  ScrolledList(lumo::Stage& stage, const char* category, double start) : start_(start) {
    Game::_currCat = category;
    list_ = std::make_shared<ProductsListScreen>(2, Game::stageHeight - 80, kPitch);
    stage.addChild(list_);
    list_->redraw();
    list_->_scrollContainer->setVerticalScrollPosition(start_);
  }

  // One pass: the list moves by one pitch.
  std::chrono::nanoseconds step() {
    step_ = (step_ + 1) % (2 * kStepsEachWay);
    const int row = step_ < kStepsEachWay ? step_ : 2 * kStepsEachWay - step_;
    const auto begin = std::chrono::steady_clock::now();
    list_->_scrollContainer->setVerticalScrollPosition(start_ + row * kPitch);
    return std::chrono::steady_clock::now() - begin;
  }

  std::size_t liveThumbnails() const { return list_->liveThumbnails(); }

 private:
  std::shared_ptr<ProductsListScreen> list_;
  double start_;
  int step_ = 0;
};

// A headless phone of 1080 x 1920 pixels: a 320 x 568 stage with the app's 3x pictures
// and fonts, its theme and layout documents.
struct App {
  App() : runtime(loop, lumo::DeviceFacts{}, std::filesystem::temp_directory_path(),
                  std::filesystem::temp_directory_path()),
          stage(std::make_shared<lumo::Stage>(320, 568)) {
    runtime.setHttp(&transport);
    Game::stageWidth = 320;
    Game::stageHeight = 568;
    Game::stageHeightFull = 568;
    Game::sclaleFactor = 3;
    Game::shopUrl = "http://127.0.0.1:8080";
    auto assets = std::make_shared<lumo::AssetManager>(3);
    assets->enqueue(std::filesystem::path(LUMO_BENCH_INSTALL_DIR) / "textures" / "3x");
    assets->enqueue(std::filesystem::path(LUMO_BENCH_INSTALL_DIR) / "fonts" / "3x");
    assets->loadQueueNow();
    Game::assets = assets;
    theme = std::make_unique<MyThemeNew>();
    Game::layoutBuilder = LayoutMachinery::setUp(assets).builder;
    Game::settings = catalogue();
    Game::maxProdId = kLargeCount + kSmallCount;
  }
  // The shared pictures and fonts go before the font library's own statics do.
  ~App() {
    Game::layoutBuilder.reset();
    Game::assets.reset();
  }

  lumo::ManualClock clock;
  lumo::EventLoop loop{clock};
  SilentTransport transport;
  lumo::Runtime runtime;
  std::shared_ptr<lumo::Stage> stage;
  std::unique_ptr<MyThemeNew> theme;
};

App& app() {
  static App instance;
  return instance;
}

struct Figures {
  double smallNs = 0;
  double largeNs = 0;
  std::size_t mostLive = 0;
};
Figures figures;

void scrollSmallAndLargeSideBySide(benchmark::State& state) {
  App& phone = app();
  ScrolledList small(*phone.stage, kSmallCategory, 0);
  ScrolledList large(*phone.stage, kLargeCategory, kLargeStart);
  std::chrono::nanoseconds smallTotal{0};
  std::chrono::nanoseconds largeTotal{0};
  bool smallFirst = true;
  for (auto _ : state) {
    if (smallFirst) {
      smallTotal += small.step();
      largeTotal += large.step();
    } else {
      largeTotal += large.step();
      smallTotal += small.step();
    }
    smallFirst = !smallFirst;
    state.PauseTiming();
    phone.stage->advanceTime(1.1);  // the fades end and leave the animator
    figures.mostLive = std::max({figures.mostLive, small.liveThumbnails(), large.liveThumbnails()});
    state.ResumeTiming();
  }
  const double iterations = static_cast<double>(state.iterations());
  figures.smallNs = static_cast<double>(smallTotal.count()) / iterations;
  figures.largeNs = static_cast<double>(largeTotal.count()) / iterations;
  state.counters["small-pass-us"] = figures.smallNs / 1000;
  state.counters["large-pass-us"] = figures.largeNs / 1000;
  phone.stage->removeChildren(true);
}

BENCHMARK(scrollSmallAndLargeSideBySide)->Unit(benchmark::kMicrosecond)->MinTime(2);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  app();
  lumo::bench::runBenchmarks();
  std::cout << "productlist-scroll-ratio: " << figures.largeNs / figures.smallNs << '\n'
            << "productlist-live-thumbnails-max: " << figures.mostLive << '\n';
  benchmark::Shutdown();
}
