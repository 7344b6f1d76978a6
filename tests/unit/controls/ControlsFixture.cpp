/*
 * Builds a phone without a screen in a temporary folder and drives it by hand. The constructor
 * joins the loop, the scripted transport and the runtime, and the finger helpers pass touches
 * straight to the stage. Time stands still unless a test or drag() advances the loop.
 */
#include "tests/unit/controls/ControlsFixture.hpp"

#include "platform/display/PictureDecoder.hpp"
#include "tests/support/PictureBytes.hpp"

#include <random>

ControlsFixture::ControlsFixture() {
  // The random suffix keeps test processes running side by side from sharing a folder that one of
  // them deletes.
  storage_ = std::filesystem::temp_directory_path() / ("lumo-controls-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(storage_);
  runtime_ = std::make_unique<lumo::Runtime>(loop_, lumo::DeviceFacts{}, storage_, storage_ / "install");
  runtime_->setHttp(&http_);
  stage_ = std::make_shared<lumo::Stage>(320, 480);
  theme_ = std::make_unique<lumo::MobileTheme>();
}

ControlsFixture::~ControlsFixture() {
  lumo::PictureDecoder::shared().waitIdle();  // no decoded picture may be posted to a dead loop
  stage_->removeChildren();
  std::filesystem::remove_all(storage_);
}

void ControlsFixture::settle() {
  // An answer can start a decode whose picture needs a further turn to arrive, so one turn is not
  // enough.
  for (int turn = 0; turn < 3; ++turn) {
    loop_.advance(0);
    lumo::PictureDecoder::shared().waitIdle();
  }
}

void ControlsFixture::press(double x, double y, int id) { stage_->processTouch(id, lumo::TouchPhase::Began, x, y); }

void ControlsFixture::moveTo(double x, double y, int id) { stage_->processTouch(id, lumo::TouchPhase::Moved, x, y); }

void ControlsFixture::release(double x, double y, int id) { stage_->processTouch(id, lumo::TouchPhase::Ended, x, y); }

void ControlsFixture::tap(double x, double y) {
  press(x, y);
  release(x, y);
}

void ControlsFixture::drag(double x1, double y1, double x2, double y2, int steps, double msPerStep) {
  press(x1, y1);
  for (int i = 1; i <= steps; ++i) {
    advance(msPerStep);
    // With 10 steps t runs from 0.1 to 1, so the last move already reaches the end point.
    const double t = static_cast<double>(i) / steps;
    moveTo(x1 + (x2 - x1) * t, y1 + (y2 - y1) * t);
  }
  release(x2, y2);
}

std::string ControlsFixture::png(int width, int height) {
  return lumo::testsupport::pictureBytes(lumo::testsupport::PictureFormat::Png, width, height, 0xFF2878C8);
}
