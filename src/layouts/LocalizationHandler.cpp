/*
 * Works in two steps on each call: the touched element's font face is dealt with first, since a
 * face change alters the measured bounds, and the pivots are then taken from the resulting bounds.
 */
#include "src/layouts/LocalizationHandler.hpp"

#include "platform/display/TextField.hpp"

namespace {

void switchFace(lumo::TextField& field, const std::string& locale) {
  if (locale == "cn_ZH" && field.fontName() == "mini") {
    field.setFontName("_sans");
  } else if (field.fontName() == "_sans") {
    field.setFontName("mini");
  }
}

void centrePivot(lumo::TextField& field) {
  // Bounds starting at x 4 with width 80 give a pivot x of 44.
  lumo::Rectangle bounds = field.localBounds();
  field.setPivotX(bounds.x + bounds.width / 2);
  field.setPivotY(bounds.y + bounds.height / 2);
}

}  // namespace

void LocalizationHandler::handle(lumo::DisplayObject& element, const std::string&,
                                 const lumo::LayoutElementTable& table, const std::string& locale) {
  if (auto* field = dynamic_cast<lumo::TextField*>(&element)) switchFace(*field, locale);
  for (const auto& entry : table.entries()) {
    auto* field = dynamic_cast<lumo::TextField*>(entry.element.get());
    if (field && field->autoSize() != lumo::TextAutoSize::None) centrePivot(*field);
  }
}
