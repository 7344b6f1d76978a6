#pragma once
// The layout builder's locale hook: after an element received a localised text, a
// text field switches between the "mini" and "_sans" faces for the locale, and every
// auto-sized text field of the build gets its pivot at the centre of its bounds.
#include "platform/display/DisplayObject.hpp"
#include "platform/layoutbuilder/LayoutElementTable.hpp"

#include <string>

class LocalizationHandler {
 public:
  static void handle(lumo::DisplayObject& element, const std::string& text,
                     const lumo::LayoutElementTable& table, const std::string& locale);
};
