// Whole frames of the product list while the shopper drags through a 10 000-product
// category at two per row, in the app as the emulator runs it headless at 1080 x 1920
// against the reference shop. Every frame is split into the app's own work (input, loop
// turn, timers, frame callbacks, tweens, the visibility pass, layout and the painter's
// walk) and the raster (time inside SDL's software renderer, which a phone's GPU
// replaces). The raster is judged, right after each frame and on the same renderer,
// against a plain SDL loop that draws the same quads (what the painter adds to SDL's
// own cost) and against the ideal frame that covers the same pixels once: opaque quads
// unblended and each pixel only by the topmost of them, blending only text and partly
// transparent pictures (what the frame draws in vain).
//
// The software raster of one frame takes tens of milliseconds, so dragging all 5 000
// rows at a finger's pace would take tens of minutes. The finger drags instead in stretches
// spread over the list, from its top to its end: the list jumps to each stretch's start
// (as a scroll bar would), settles with its pictures, and every frame of the drag that
// follows is measured.
#include "bench/FrameStats.hpp"
#include "bench/HeadlessPhone.hpp"
#include "bench/IdealFrame.hpp"
#include "bench/QuadReplay.hpp"
#include "bench/ShopProcess.hpp"
#include "platform/controls/ScrollContainer.hpp"
#include "src/Game.hpp"
#include "src/screens/MainScreen.hpp"
#include "src/screens/ProductsListScreen.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using lumo::TouchInput;
using lumo::TouchPhase;
using namespace std::chrono_literals;
using lumo::bench::milliseconds;
using lumo::bench::percentile;

constexpr int kDeviceWidth = 1080;
constexpr int kDeviceHeight = 1920;
constexpr int kProducts = 10000;
// "New arrivals": a top-level category on the home screen; the shop puts every
// generated product in it as well.
constexpr const char* kCategory = "11";
constexpr int kPerRow = 2;

// The finger's strokes: up the middle of the list, a fixed distance each frame.
constexpr double kFingerX = 160;
constexpr double kStrokeFrom = 470;
constexpr double kStrokeTo = 110;
constexpr double kFingerStep = 60;  // units per frame: 3 600 a second, a brisk drag
constexpr int kFingerId = 1;

// Stretches at the top, in between and at the end of the list; the last one starts this
// far above the last row and drags until the list ends.
constexpr int kStretches = 4;
constexpr int kFramesPerStretch = 100;
constexpr double kLastStretchDistance = 5000;
constexpr int kLastStretchFrameLimit = 1000;

// A finger that scrolls the list up in strokes: down at the bottom of the list, up by a
// step each frame, lifted at the top, and down again on the next frame.
class DraggingFinger {
 public:
  std::vector<TouchInput> next() {
    if (!down_) {
      down_ = true;
      y_ = kStrokeFrom;
      return {{kFingerId, TouchPhase::Began, kFingerX, y_}};
    }
    if (y_ - kFingerStep >= kStrokeTo) {
      y_ -= kFingerStep;
      return {{kFingerId, TouchPhase::Moved, kFingerX, y_}};
    }
    return lift();
  }
  // Ends the stroke (nothing when the finger is up already).
  std::vector<TouchInput> lift() {
    if (!down_) return {};
    down_ = false;
    return {{kFingerId, TouchPhase::Ended, kFingerX, y_}};
  }

 private:
  bool down_ = false;
  double y_ = kStrokeFrom;
};

struct Figures {
  std::vector<double> workMs;
  std::vector<double> rasterMs;
  std::vector<double> plainMs;
  std::vector<double> idealMs;
  std::vector<double> rasterRatios;
  std::vector<double> idealRatios;
  std::size_t mostLiveThumbnails = 0;
};

std::shared_ptr<ProductsListScreen> openCategory(lumo::bench::HeadlessPhone& phone) {
  Game::currCat(kCategory);
  if (!phone.settle(60s)) throw std::runtime_error("the product list did not settle");
  auto list = Game::_mainScreen ? Game::_mainScreen->shownProductList() : nullptr;
  if (!list || list->type() != kPerRow) throw std::runtime_error("no two-per-row product list on show");
  const auto rows = static_cast<int>(list->rows().size());
  if (rows != kProducts / kPerRow)
    throw std::runtime_error("the category shows " + std::to_string(rows) + " rows, not " +
                             std::to_string(kProducts / kPerRow));
  return list;
}

class StretchRunner {
 public:
  StretchRunner(lumo::bench::HeadlessPhone& phone, ProductsListScreen& list)
      : phone_(phone), list_(list), plain_(phone.sdlRenderer()) {}

  // Jumps to the position, waits for the list's pictures and drags for the given number
  // of frames, measuring each frame and the one that lifts the finger.
  void dragFrom(double position, int frames) {
    jumpTo(position);
    DraggingFinger finger;
    for (int frame = 0; frame < frames; ++frame) measureFrame(finger.next());
    if (const auto up = finger.lift(); !up.empty()) measureFrame(up);
  }
  // The same from the position until the list's last row is on show and the list can
  // go no further.
  void dragToTheEnd(double position) {
    jumpTo(position);
    lumo::ScrollContainer& scroller = *list_._scrollContainer;
    const std::string lastProduct = list_.rows().back().productIds.front();
    const auto atTheEnd = [&] {
      return list_.isShown(lastProduct) && scroller.verticalScrollPosition() >= scroller.maxVerticalScrollPosition();
    };
    DraggingFinger finger;
    for (int frame = 0; !atTheEnd(); ++frame) {
      if (frame == kLastStretchFrameLimit) throw std::runtime_error("the drag did not reach the end of the list");
      measureFrame(finger.next());
    }
    if (const auto up = finger.lift(); !up.empty()) measureFrame(up);
  }

  const Figures& figures() const { return figures_; }

 private:
  void measureFrame(const std::vector<TouchInput>& touches) {
    const auto cost = phone_.frame(touches);
    figures_.workMs.push_back(milliseconds(cost.work));
    noteLiveThumbnails();
    if (!cost.drawn) return;
    const double rasterMs = milliseconds(cost.raster);
    const double plainMs = milliseconds(plain_.draw(phone_.trace().quads));
    const double idealMs = milliseconds(plain_.draw(ideal_.of(phone_.trace().quads)));
    figures_.rasterMs.push_back(rasterMs);
    figures_.plainMs.push_back(plainMs);
    figures_.idealMs.push_back(idealMs);
    figures_.rasterRatios.push_back(rasterMs / plainMs);
    figures_.idealRatios.push_back(rasterMs / idealMs);
  }
  void jumpTo(double position) {
    list_._scrollContainer->setVerticalScrollPosition(position);
    if (!phone_.settle(60s)) throw std::runtime_error("the list did not settle after a jump");
    noteLiveThumbnails();
  }
  void noteLiveThumbnails() {
    figures_.mostLiveThumbnails = std::max(figures_.mostLiveThumbnails, list_.liveThumbnails());
  }

  lumo::bench::HeadlessPhone& phone_;
  ProductsListScreen& list_;
  const lumo::bench::QuadReplay plain_;
  lumo::bench::IdealFrame ideal_{kDeviceWidth, kDeviceHeight};
  Figures figures_;
};

Figures dragThroughTheList(lumo::bench::HeadlessPhone& phone, ProductsListScreen& list) {
  StretchRunner runner(phone, list);
  const double lastRow = list.rows().back().top;
  for (int stretch = 0; stretch + 1 < kStretches; ++stretch)
    runner.dragFrom(lastRow * stretch / (kStretches - 1), kFramesPerStretch);
  runner.dragToTheEnd(lastRow - kLastStretchDistance);
  return runner.figures();
}

// Rows whose tops can lie in the window of a visibility pass (from one pitch above the
// scroll position to a stage height and one pitch below it, end excluded), times
// products per row.
std::size_t windowThumbnails(const ProductsListScreen& list) {
  const double window = Game::stageHeight + 2.0 * list.rowPitch();
  return static_cast<std::size_t>(kPerRow * std::ceil(window / list.rowPitch()));
}

}  // namespace

int main() {
  try {
    lumo::bench::ShopProcess shop(LUMO_BENCH_SHOP_SERVICE, {"--seed-products", std::to_string(kProducts),
                                                            "--seed-category", kCategory, "--fast-hash"});
    lumo::bench::HeadlessPhone phone(shop.url(), kDeviceWidth, kDeviceHeight, LUMO_BENCH_INSTALL_DIR);
    if (!phone.settle(120s)) throw std::runtime_error("the app did not settle after its launch");
    auto list = openCategory(phone);
    const Figures figures = dragThroughTheList(phone, *list);
    std::cerr << "product list frames: " << figures.workMs.size() << " measured, " << figures.rasterMs.size()
              << " drawn; raster p50 " << percentile(figures.rasterMs, 0.5) << " ms, plain loop p50 "
              << percentile(figures.plainMs, 0.5) << " ms, ideal frame p50 " << percentile(figures.idealMs, 0.5)
              << " ms; live thumbnails at most " << figures.mostLiveThumbnails
              << " of a window of " << windowThumbnails(*list) << '\n';
    std::cout << "plist-work-p50-ms: " << percentile(figures.workMs, 0.5) << '\n'
              << "plist-work-p99-ms: " << percentile(figures.workMs, 0.99) << '\n'
              << "plist-render-ratio: " << percentile(figures.rasterRatios, 0.5) << '\n'
              << "plist-raster-ideal-ratio: " << percentile(figures.idealRatios, 0.5) << '\n'
              << "plist-live-thumbnails-max: " << figures.mostLiveThumbnails << '\n';
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "bench_product_list_frames: " << error.what() << '\n';
    return 1;
  }
}
