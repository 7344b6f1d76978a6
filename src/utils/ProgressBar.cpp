/*
 * Gathers the spokes in one child sprite, so a step turns that sprite and leaves the spokes
 * untouched. An ENTER_FRAME listener counts frames and makes the steps.
 */
#include "src/utils/ProgressBar.hpp"

#include "platform/display/Event.hpp"
#include "platform/display/Quad.hpp"

namespace {

constexpr double kSpokeLength = 8;
constexpr double kSpokeThickness = 2;
constexpr double kSpokeInner = 5;
constexpr double kRadius = kSpokeInner + kSpokeLength;  // 13
constexpr std::uint32_t kGreyStep = 0x131313;

}  // namespace

ProgressBar::ProgressBar() : wheel_(std::make_shared<lumo::Sprite>()) {
  // The spokes reach 13 units from the centre, so this puts the leftmost end at x = 0.
  wheel_->setX(kRadius);
  addSpokes();
  addChild(wheel_);
  addEventListener(lumo::Event::ENTER_FRAME, [this](lumo::Event&) { onFrame(); });
}

void ProgressBar::addSpokes() {
  for (int k = 0; k < kSpokes; ++k) {
    // The last spoke, k = 11, gets 0xD1D1D1, so no colour channel carries into the next.
    auto spoke = std::make_shared<lumo::Quad>(kSpokeLength, kSpokeThickness, kGreyStep * static_cast<std::uint32_t>(k));
    // The pivot puts the bar's near end 5 units out on the spoke's axis.
    spoke->setPivotX(-kSpokeInner);
    spoke->setPivotY(kSpokeThickness / 2);
    spoke->setRotation(k * kStepRadians);
    spoke->setAlpha(0.5);
    wheel_->addChild(spoke);
  }
}

void ProgressBar::onFrame() {
  if (++frames_ % kFramesPerStep != 0) return;
  wheel_->setRotation(wheel_->rotation() + kStepRadians);
}
