#pragma once
// A text a user sees on the screen, and the point a finger taps to touch it.
#include "platform/display/Point.hpp"

#include <string>

namespace lumo::host {

struct ShownText {
  std::string text;   // the whole text of its field
  Point centre;       // of the part of its glyphs that shows, in stage units
};

}  // namespace lumo::host
