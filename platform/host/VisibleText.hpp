#pragma once
// Looks for text that a user would see: TextFields that are visible, with every
// ancestor visible and not fully transparent, and that lie at least partly inside the
// screen and inside every clipping rectangle around them (text scrolled out of a list
// or placed off the screen is not seen).
#include "platform/display/Rectangle.hpp"

#include <string>

namespace lumo {
class DisplayObject;
}

namespace lumo::host {

class VisibleText {
 public:
  // Some visible TextField under root that shows a text containing `text` lies partly
  // inside `screen` (a rectangle in root's space).
  static bool contains(const DisplayObject& root, const std::string& text, const Rectangle& screen);

 private:
  static bool search(const DisplayObject& object, const DisplayObject& root, const std::string& text,
                     const Rectangle& area);
};

}  // namespace lumo::host
