#include "src/screens/CenteredLabelBox.hpp"

#include "platform/display/Quad.hpp"
#include "src/Game.hpp"

namespace {
// The app's embedded font family, regular and bold.
const std::string kRegularFace = "OpenSans-Regular";
const std::string kBoldFace = "OpenSans-Bold";
}  // namespace

CenteredLabelBox::CenteredLabelBox(const std::string& text, int width, int, int fontSize, std::uint32_t color,
                                   int backgroundColor, int padding, bool bold) {
  if (padding == -1) padding = static_cast<int>(Game::GAP);
  setWidth(width);
  setWordWrap(true);
  if (padding >= 0) setPadding(padding);
  setFontStyle({bold ? kBoldFace : kRegularFace, static_cast<double>(fontSize), color, bold});
  setTextAlign(lumo::HorizontalAlign::Center);
  setText(text);
  validate();
  if (backgroundColor >= 0) {
    addChildAt(std::make_shared<lumo::Quad>(width, actualHeight(), static_cast<std::uint32_t>(backgroundColor)), 0);
  }
}
