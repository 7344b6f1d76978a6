#pragma once
// The base of the screens shown in the main screen's content area. A screen rebuilds
// itself from the settings record in redraw(); the base has nothing to rebuild.
#include "platform/display/Sprite.hpp"

class ScreenTB : public lumo::Sprite {
 public:
  virtual void redraw() {}
};
