#pragma once
// Looks for text that a user would see: TextFields that are visible, with every
// ancestor visible and not fully transparent, that lie at least partly inside the
// screen and inside every clipping rectangle around them (text scrolled out of a list
// or placed off the screen is not seen), and whose centre no covering layer drawn
// above them hides. A layer covers what it lies over when it is a Quad, or an Image of
// an opaque texture, drawn at half opacity or more: the blurred backdrop under a
// dialog or a message, a full page's background, a message box. Text under it may
// still shine through, but it is not what the user is shown, nor what a tap reaches.
#include "platform/display/Rectangle.hpp"
#include "platform/host/ShownText.hpp"

#include <string>
#include <vector>

namespace lumo {
class DisplayObject;
}

namespace lumo::host {

class VisibleText {
 public:
  // One display tree on the screen: its root, the part of root's space the screen
  // shows, and how many stage units one of root's units is.
  struct Layer {
    const DisplayObject* root = nullptr;
    Rectangle screen;
    double stageUnitsPerUnit = 1;
  };

  // The seen texts containing `text` on the layers, which are drawn first to last (a
  // later layer covers an earlier one), in drawing order.
  static std::vector<ShownText> find(const std::vector<Layer>& layers, const std::string& text);
  // Some seen text under root (one layer) contains `text`.
  static bool contains(const DisplayObject& root, const std::string& text, const Rectangle& screen);
};

}  // namespace lumo::host
