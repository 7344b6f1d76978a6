/*
 * Keeps a touch's current and previous global positions and converts both into an object's local
 * space on request.
 */
#include "platform/display/Touch.hpp"

#include "platform/display/DisplayObject.hpp"

namespace lumo {

Touch::Touch(int id, TouchPhase phase, double globalX, double globalY)
    : id_(id), phase_(phase), globalX_(globalX), globalY_(globalY),
      previousGlobalX_(globalX), previousGlobalY_(globalY) {}

// The old position must be saved before it is overwritten.
void Touch::setPosition(double globalX, double globalY) {
  previousGlobalX_ = globalX_;
  previousGlobalY_ = globalY_;
  globalX_ = globalX;
  globalY_ = globalY;
}

namespace {

Point inSpace(Point global, const DisplayObject* space) {
  return space ? space->globalToLocal(global) : global;
}

}  // namespace

Point Touch::getLocation(const DisplayObject* space) const {
  return inSpace({globalX_, globalY_}, space);
}

Point Touch::getPreviousLocation(const DisplayObject* space) const {
  return inSpace({previousGlobalX_, previousGlobalY_}, space);
}

// Both points go through the space's present transform, so its offset cancels out: in a space
// scaled by 2, a global move of 20 gives 10.
Point Touch::getMovement(const DisplayObject* space) const {
  Point now = getLocation(space), before = getPreviousLocation(space);
  return {now.x - before.x, now.y - before.y};
}

}  // namespace lumo
