#pragma once
// Looks for text that a user would see: TextFields that are visible, with every
// ancestor visible and not fully transparent.
#include <string>

namespace lumo {
class DisplayObject;
}

namespace lumo::emulator {

class VisibleText {
 public:
  // Some visible TextField in the tree under root shows a text containing `text`.
  static bool contains(const DisplayObject& root, const std::string& text);
};

}  // namespace lumo::emulator
