// The product page in the app as the emulator runs it headless at 1080 x 1920 against the
// reference shop, frame by frame:
// - productpage-open-work-ms: the event thread's own work (raster excluded) from the
//   finger going down on a thumbnail of the product list to the first drawn frame of the
//   product page, the median of 50 openings of a product with 6 pictures whose files
//   are in the disk cache (each page closed again before the next opening);
// - zoom-pinch-work-p99-ms: the app's own work per frame (raster excluded) while two
//   fingers pinch the open zoom view for 200 frames, spreading and closing in turn.
// Baselines measured in the same run: building the page's layout document alone (the
// least an opening must do), and, for the pinch frames' raster, a plain SDL loop that
// draws the same quads on the same renderer right after each frame.
#include "bench/FrameStats.hpp"
#include "bench/HeadlessPhone.hpp"
#include "bench/QuadReplay.hpp"
#include "bench/ShopProcess.hpp"
#include "platform/controls/ScrollContainer.hpp"
#include "platform/display/Button.hpp"
#include "platform/display/Stage.hpp"
#include "platform/json/Json.hpp"
#include "src/Game.hpp"
#include "src/screens/MainScreen.hpp"
#include "src/screens/ProductPage.hpp"
#include "src/screens/ProductThumbnailRenderer.hpp"
#include "src/screens/ProductsListScreen.hpp"

#include <boost/json.hpp>

#include <cmath>
#include <iostream>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using lumo::TouchInput;
using lumo::TouchPhase;
using lumo::bench::HeadlessPhone;
using lumo::bench::milliseconds;
using lumo::bench::percentile;
using namespace std::chrono_literals;

constexpr int kDeviceWidth = 1080;
constexpr int kDeviceHeight = 1920;
// "New arrivals": the shop puts every generated product in it as well.
constexpr const char* kCategory = "11";
constexpr std::size_t kPictures = 6;
constexpr int kOpenings = 50;
constexpr int kPinchFrames = 200;
// Frames a step may take to show its result before the run counts as broken.
constexpr int kFrameLimit = 120;

// The two fingers of the pinch: their distance swings between these, one full swing
// every this many frames, about the middle of the stage.
constexpr double kPinchNear = 60;
constexpr double kPinchFar = 120;
constexpr int kPinchSwingFrames = 50;

lumo::Point centreOf(const lumo::DisplayObject& object) {
  const lumo::Rectangle bounds = object.getBounds(nullptr);
  return {bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
}

std::vector<TouchInput> finger(TouchPhase phase, lumo::Point at) { return {{1, phase, at.x, at.y}}; }

std::vector<TouchInput> pinchFingers(TouchPhase phase, double apart) {
  const double cx = Game::stageWidth / 2.0, cy = Game::stageHeight / 2.0;
  return {{1, phase, cx - apart / 2, cy}, {2, phase, cx + apart / 2, cy}};
}

ProductPage* shownPage() {
  auto* page = dynamic_cast<ProductPage*>(Game::overlayContent.get());
  return page != nullptr && page->stage() != nullptr ? page : nullptr;
}

class PageRunner {
 public:
  explicit PageRunner(HeadlessPhone& phone) : phone_(phone), plain_(phone.sdlRenderer()) {}

  // Opens the category and gives its first product the pictures of the products after
  // it until it has six, stored as the settings store keeps the catalogue.
  void prepare() {
    Game::currCat(kCategory);
    settle("the product list");
    auto list = Game::_mainScreen ? Game::_mainScreen->shownProductList() : nullptr;
    if (!list || list->rows().empty()) throw std::runtime_error("no product list on show");
    productId_ = list->rows().front().productIds.front();
    givePictures();
    settle("the stored catalogue");
  }

  // The first opening downloads the pictures into the disk cache; it is not measured.
  void warmUp() {
    open();
    settle("the first product page");
    close();
  }

  double openingWork() {
    const lumo::Point thumbnail = centreOf(*thumbnailView());
    std::chrono::nanoseconds work = phone_.frame(finger(TouchPhase::Began, thumbnail)).work;
    HeadlessPhone::FrameCost cost = phone_.frame(finger(TouchPhase::Ended, thumbnail));
    work += cost.work;
    for (int frame = 0; !(cost.drawn && shownPage() != nullptr); ++frame) {
      if (frame == kFrameLimit) throw std::runtime_error("the product page was not drawn");
      cost = phone_.frame({});
      work += cost.work;
    }
    return milliseconds(work);
  }

  // The least an opening does: the page's layout document built once.
  double layoutBuildWork() {
    const auto start = std::chrono::steady_clock::now();
    auto tree = Game::buildLayout("productpage", true, nullptr);
    const auto spent = std::chrono::steady_clock::now() - start;
    tree->dispose();
    return milliseconds(std::chrono::duration_cast<std::chrono::nanoseconds>(spent));
  }

  void close() {
    ProductPage* page = shownPage();
    if (page == nullptr) throw std::runtime_error("no product page to close");
    tap(centreOf(*page->_closebutton));
    settle("the closed page");
    if (shownPage() != nullptr) throw std::runtime_error("the product page did not close");
  }

  void open() {
    tap(centreOf(*thumbnailView()));
    if (shownPage() == nullptr) throw std::runtime_error("the thumbnail did not open the product page");
  }

  // Opens the zoom view with a still tap on the first picture.
  void openZoom() {
    settle("the product page's pictures");
    ProductPage* page = shownPage();
    const auto& slots = page->pictureSlots();
    if (slots.empty() || slots.front()->name().empty()) throw std::runtime_error("the first picture did not arrive");
    const lumo::Rectangle picture = slots.front()->getBounds(nullptr);
    const lumo::Rectangle column = page->_scrollContainer->getBounds(nullptr);
    const lumo::Rectangle shown = picture.intersection(column);
    tap({shown.x + shown.width / 2, shown.y + shown.height / 2});
    settle("the zoom view");
    if (!page->zoomOpen()) throw std::runtime_error("the tap did not open the zoom view");
  }

  struct PinchFigures {
    std::vector<double> workMs;
    std::vector<double> rasterRatios;
  };

  PinchFigures pinch() {
    PinchFigures figures;
    phone_.frame(pinchFingers(TouchPhase::Began, kPinchNear));
    for (int frame = 1; frame <= kPinchFrames; ++frame) {
      const double swing = (1 - std::cos(2 * std::numbers::pi * frame / kPinchSwingFrames)) / 2;
      const auto cost = phone_.frame(pinchFingers(TouchPhase::Moved, kPinchNear + (kPinchFar - kPinchNear) * swing));
      figures.workMs.push_back(milliseconds(cost.work));
      if (cost.drawn) figures.rasterRatios.push_back(milliseconds(cost.raster) / milliseconds(plain_.draw(phone_.trace().quads)));
    }
    phone_.frame(pinchFingers(TouchPhase::Ended, kPinchNear));
    if (shownPage() == nullptr || !shownPage()->zoomOpen()) throw std::runtime_error("the pinch closed the zoom view");
    return figures;
  }

 private:
  void givePictures() {
    boost::json::object products = Game::settings.at("products").as_object();
    boost::json::array pictures;
    for (const auto& [id, record] : products) {
      const boost::json::value* images = lumo::json::walk(record, {"associations", "images"});
      if (images == nullptr || !images->is_array()) continue;
      for (const boost::json::value& image : images->get_array())
        if (pictures.size() < kPictures) pictures.push_back(image);
    }
    if (pictures.size() < kPictures) throw std::runtime_error("the catalogue has fewer than six pictures");
    products[productId_].as_object()["associations"].as_object()["images"] = std::move(pictures);
    Game::aa_readwriteSOL(boost::json::object{{"products", std::move(products)}});
  }

  std::shared_ptr<ProductThumbnailRenderer> thumbnailView() const {
    auto list = Game::_mainScreen ? Game::_mainScreen->shownProductList() : nullptr;
    auto thumbnail = list ? list->thumbnail(productId_) : nullptr;
    if (!thumbnail) throw std::runtime_error("the product's thumbnail is not on show");
    return thumbnail;
  }

  void tap(lumo::Point at) {
    phone_.frame(finger(TouchPhase::Began, at));
    phone_.frame(finger(TouchPhase::Ended, at));
  }

  void settle(const std::string& what) {
    if (!phone_.settle(60s)) throw std::runtime_error(what + " did not settle");
  }

  HeadlessPhone& phone_;
  const lumo::bench::QuadReplay plain_;
  std::string productId_;
};

}  // namespace

int main() {
  try {
    lumo::bench::ShopProcess shop(LUMO_BENCH_SHOP_SERVICE, {"--seed-category", kCategory, "--fast-hash"});
    HeadlessPhone phone(shop.url(), kDeviceWidth, kDeviceHeight, LUMO_BENCH_INSTALL_DIR);
    if (!phone.settle(120s)) throw std::runtime_error("the app did not settle after its launch");
    PageRunner runner(phone);
    runner.prepare();
    runner.warmUp();

    std::vector<double> openings;
    std::vector<double> layoutBuilds;
    for (int opening = 0; opening < kOpenings; ++opening) {
      openings.push_back(runner.openingWork());
      runner.close();
      layoutBuilds.push_back(runner.layoutBuildWork());
    }
    runner.open();
    runner.openZoom();
    const auto pinch = runner.pinch();

    const double openMs = percentile(openings, 0.5);
    const double layoutMs = percentile(layoutBuilds, 0.5);
    std::cerr << "product page: " << openings.size() << " openings, layout document alone p50 " << layoutMs
              << " ms; " << pinch.workMs.size() << " pinch frames, " << pinch.rasterRatios.size() << " drawn\n";
    std::cout << "productpage-open-work-ms: " << openMs << '\n'
              << "productpage-open-vs-layout-build: " << openMs / layoutMs << '\n'
              << "zoom-pinch-work-p50-ms: " << percentile(pinch.workMs, 0.5) << '\n'
              << "zoom-pinch-work-p99-ms: " << percentile(pinch.workMs, 0.99) << '\n'
              << "zoom-pinch-render-ratio: " << percentile(pinch.rasterRatios, 0.5) << '\n';
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "bench_product_page_frames: " << error.what() << '\n';
    return 1;
  }
}
