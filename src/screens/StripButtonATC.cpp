/*
 * Adds the size holder last, so it draws over the colour holder.
 */
#include "src/screens/StripButtonATC.hpp"

StripButtonATC::StripButtonATC(double width, double height) : StripButton(width, height) {
  addChild(atcCol);
  addChild(atcSize);
}
