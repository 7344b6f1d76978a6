/*
 * Runs the shared life of a page through listeners it puts on itself. Button events become
 * onButton calls with the name already split, and arriving on or leaving the stage connects or
 * disconnects the keyboard signal. Leaving also disposes the page unless it is kept. While
 * connected, keyboard changes and the end of a touch both lead to liftForKeyboard, which works out
 * the page's shift afresh.
 */
#include "src/screens/PageTB.hpp"

#include "platform/controls/TextInput.hpp"
#include "platform/display/Event.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/TouchEvent.hpp"
#include "platform/runtime/Runtime.hpp"
#include "src/Game.hpp"
#include "src/utils/ButtonName.hpp"

#include <algorithm>

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;

// The keyboard's top edge in stage units; the stage fills the screen's height.
double keyboardTop(const lumo::Stage& stage, int coveredPixels) {
  // A viewport 1136 pixels high over a 568-unit stage gives 2 pixels per unit, so 432 covered
  // pixels put the edge at 568 - 216 = 352. An empty viewport falls back to 1, which avoids
  // dividing by zero.
  const double pixelsPerUnit = stage.viewPort().height > 0 ? stage.viewPort().height / stage.stageHeight() : 1;
  return stage.stageHeight() - coveredPixels / pixelsPerUnit;
}

}  // namespace

PageTB::PageTB(Lifetime lifetime, char separator) : lifetime_(lifetime), separator_(separator) {
  addEventListener(lumo::Event::TRIGGERED, [this](lumo::Event& event) { onTriggered(event); });
  addEventListener(lumo::TouchEvent::TOUCH,
                   [this](lumo::Event& event) { onTouch(static_cast<const lumo::TouchEvent&>(event)); });
  addEventListener(lumo::Event::ADDED_TO_STAGE, [this](lumo::Event& event) {
    if (event.targetAs<lumo::DisplayObject>() == this) followKeyboard(true);
  });
  addEventListener(lumo::Event::REMOVED_FROM_STAGE, [this](lumo::Event& event) {
    // Only the page's own removal counts, not that of one of its children.
    if (event.targetAs<lumo::DisplayObject>() != this || isDisposed()) return;
    followKeyboard(false);
    if (lifetime_ != Lifetime::DisposedWhenRemoved) return;
    // Comes before dispose so that the override still finds the page's children in place.
    onLeavingStage();
    dispose();
  });
}

// The signal's callback holds a bare pointer to this page, so it must be gone before the page is.
PageTB::~PageTB() { followKeyboard(false); }

void PageTB::addBackground(double width, double height) {
  // Index 0 puts the quad beneath children that are already there as well.
  addChildAt(std::make_shared<lumo::Quad>(width, height, kWhite), 0);
}

void PageTB::addStageBackground() { addBackground(Game::stageWidth, Game::stageHeight); }

std::shared_ptr<lumo::DisplayObject> PageTB::addLayout(const std::string& name, bool trim) {
  return addChild(Game::buildLayout(name, trim, this));
}

std::shared_ptr<lumo::DisplayObject> PageTB::addCentredLayout(const std::string& name, bool trim) {
  auto document = addLayout(name, trim);
  centreOnStage(*document);
  return document;
}

void PageTB::centreOnStage(lumo::DisplayObject& document) { document.setX(Game::documentLeft()); }

// Relative, unlike centreOnStage, so call it once per part: with a document left of 40, a part at
// 0 moves to -40 and a second call would make it -80.
void PageTB::alignWithStage(lumo::DisplayObject& part) { part.setX(part.x() - Game::documentLeft()); }

void PageTB::closePage(lumo::Event& event) {
  event.stopPropagation();
  Game::removeOverlay();
}

void PageTB::onTriggered(lumo::Event& event) {
  auto* button = event.targetAs<lumo::DisplayObject>();
  if (button == nullptr || button == this) return;
  onButton(ButtonName(button->name(), separator_), event);
}

// ---- room for the on-screen keyboard ----

void PageTB::followKeyboard(bool onStage) {
  if (!lumo::Runtime::hasCurrent()) return;
  lumo::Runtime& runtime = lumo::Runtime::current();
  // Dropping the old connection first keeps at most one alive, however often this runs; token 0
  // means none.
  if (keyboardToken_ != 0) runtime.softKeyboardChanged.disconnect(keyboardToken_);
  keyboardToken_ = 0;
  touching_ = false;
  if (onStage) {
    keyboardToken_ = runtime.softKeyboardChanged.connect([this] {
      // A change skipped during a touch is not lost, as onTouch recalculates when the finger
      // lifts.
      if (!touching_) liftForKeyboard();
    });
  }
}

void PageTB::onTouch(const lumo::TouchEvent& event) {
  for (const lumo::Touch& touch : event.touches()) {
    if (touch.phase() == lumo::TouchPhase::Began) touching_ = true;
    if (touch.phase() == lumo::TouchPhase::Ended) {
      touching_ = false;
      liftForKeyboard();
    }
  }
}

// Every call computes the full lift from nothing, so with no keyboard or no focused input on this
// page the lift is 0 and the page returns to its place.
void PageTB::liftForKeyboard() {
  const lumo::Stage* stage = this->stage();
  lumo::TextInput* input = lumo::TextInput::focusedInput();
  const int covered = lumo::Runtime::hasCurrent() ? lumo::Runtime::current().coveredByKeyboard() : 0;
  double lift = 0;
  if (stage != nullptr && input != nullptr && covered > 0 && contains(input)) {
    // The measured bottom already includes the current lift; adding it back gives the unlifted
    // position. With the bottom at 400 and the keyboard's top at 352 the lift is 400 + 6 - 352 =
    // 54; the next call measures 346, adds 54 and gets 54 again.
    const double inputBottom = input->getBounds(stage).bottom() + keyboardLift_;
    lift = std::max(0.0, inputBottom + KEYBOARD_MARGIN - keyboardTop(*stage, covered));
  }
  // Swaps the old lift for the new one and so preserves any other offset in y.
  setY(y() + keyboardLift_ - lift);
  keyboardLift_ = lift;
}
