#pragma once
// A wrapped, centred text in the app's embedded font, not styled by the theme, with
// an optional solid background as high as the measured text. The message box shows
// its text in one.
#include "platform/controls/Label.hpp"

#include <string>

class CenteredLabelBox : public lumo::Label {
 public:
  // A padding of -1 means the layout gap cut to a whole number (10); a background
  // colour of -1 means none. The height follows the wrapped text; `height` is unused.
  CenteredLabelBox(const std::string& text, int width, int height, int fontSize = 16, std::uint32_t color = 0xCCCCCC,
                   int backgroundColor = -1, int padding = -1, bool bold = false);
};
