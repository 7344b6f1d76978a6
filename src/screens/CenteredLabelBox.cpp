/*
 * Wraps and centres a text inside a fixed width and, when a colour is given, slips a rectangle of
 * the resulting height behind it.
 */
#include "src/screens/CenteredLabelBox.hpp"

#include "platform/controls/MobileTheme.hpp"
#include "platform/display/Quad.hpp"
#include "src/Game.hpp"

CenteredLabelBox::CenteredLabelBox(const std::string& text, int width, int, int fontSize, std::uint32_t color,
                                   int backgroundColor, int padding, bool bold) {
  if (padding == -1) padding = static_cast<int>(Game::GAP);
  setWidth(width);
  setWordWrap(true);
  if (padding >= 0) setPadding(padding);
  // The app's embedded font family, drawn without the theme.
  const std::string& face = bold ? lumo::MobileTheme::BOLD_FONT_FAMILY : lumo::MobileTheme::REGULAR_FONT_NAME;
  setFontStyle({face, static_cast<double>(fontSize), color, bold});
  setTextAlign(lumo::HorizontalAlign::Center);
  setText(text);
  // Lays the text out now, because the background below takes its height from actualHeight();
  // index 0 then puts that rectangle behind the text.
  validate();
  if (backgroundColor >= 0) {
    addChildAt(std::make_shared<lumo::Quad>(width, actualHeight(), static_cast<std::uint32_t>(backgroundColor)), 0);
  }
}
