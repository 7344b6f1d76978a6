#pragma once
// The base of the full pages and dialogs (product page, selector, account, registration,
// address page): a white background, the page's layout document built and bound to its
// fields, the activation events of its buttons split by name, closing the overlay from
// a close button, disposal of the whole page once it leaves the stage (unless the page
// is one that is kept between showings), and room for the on-screen keyboard: while it
// covers the focused text input of the page, the page is lifted so that the input
// shows just above it.
#include "platform/layoutbuilder/LayoutOwner.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/runtime/Signal.hpp"

#include <memory>
#include <string>

namespace lumo {
class DisplayObject;
class Event;
class TouchEvent;
}  // namespace lumo

class ButtonName;

class PageTB : public lumo::Sprite, public lumo::LayoutOwner {
 public:
  enum class Lifetime {
    DisposedWhenRemoved,  // leaves the stage once, then is gone
    Kept,                 // taken off and shown again (the selector of a product page)
  };

  // Space kept between the focused input and the keyboard's top edge.
  static constexpr double KEYBOARD_MARGIN = 6;

  ~PageTB() override;

  // The back key: closes what the page shows over itself (the product page's selector
  // or zoom view) and answers true; false when there is nothing, and the page goes.
  virtual bool closeTopPart() { return false; }

  // How far the page is lifted now for the on-screen keyboard (0 while none covers it).
  double keyboardLift() const { return keyboardLift_; }

 protected:
  // separator: what joins a button's kind and id in this page's button names.
  explicit PageTB(Lifetime lifetime = Lifetime::DisposedWhenRemoved, char separator = '#');
  // For a page whose lifetime is known only after construction (the selector, kept by
  // its product page or set up for a cart line in the overlay).
  void setLifetime(Lifetime lifetime) { lifetime_ = lifetime; }

  // A white quad of the given size at the page's origin, below everything added later.
  void addBackground(double width, double height);
  // A white quad as large as the stage.
  void addStageBackground();
  // Builds the named layout document for this page (its "_" elements bound to the
  // page's fields) and adds it on top.
  std::shared_ptr<lumo::DisplayObject> addLayout(const std::string& name, bool trim);
  // The same for a document drawn Game::WIDTH wide: it is centred on the stage, which
  // is wider on tablets.
  std::shared_ptr<lumo::DisplayObject> addCentredLayout(const std::string& name, bool trim);
  // Moves a Game::WIDTH-wide part of the page to the middle of the stage.
  static void centreOnStage(lumo::DisplayObject& document);
  // Moves a part of a centred document back by the document's shift, so that a part
  // drawn as wide as the stage starts at the stage's left edge again.
  static void alignWithStage(lumo::DisplayObject& part);
  // Closes the overlay that shows the page; the event goes no further.
  static void closePage(lumo::Event& event);

  // An activation event that reached the page from one of its buttons. The page's
  // handler stops the event when it acted on it; the rest bubble on.
  virtual void onButton(const ButtonName& button, lumo::Event& event) = 0;
  // Called once, just before a disposed-when-removed page is disposed.
  virtual void onLeavingStage() {}

 private:
  void onTriggered(lumo::Event& event);
  void followKeyboard(bool onStage);
  void onTouch(const lumo::TouchEvent& event);
  void liftForKeyboard();

  Lifetime lifetime_;
  char separator_;
  lumo::Signal<>::Token keyboardToken_ = 0;
  double keyboardLift_ = 0;
  // A finger is down on the page: the page stays where it is until it is lifted, so
  // that a tap moving the focus to another input ends on the input it began on.
  bool touching_ = false;
};
