/*
 * Filters the touches an event carries by walking up from each touch's target through its parents.
 */
#include "platform/display/TouchEvent.hpp"

#include "platform/display/DisplayObject.hpp"
#include "platform/display/Sprite.hpp"

#include <algorithm>

namespace lumo {

TouchEvent::TouchEvent(std::vector<Touch> touches, double timestamp)
    : Event(TOUCH), touches_(std::move(touches)), timestamp_(timestamp) {}

namespace {

// An object counts as within itself. A null object, such as a destroyed target, is within nothing.
bool isWithin(const DisplayObject* object, const DisplayObject* target) {
  for (const DisplayObject* at = object; at; at = at->parent())
    if (at == target) return true;
  return false;
}

}  // namespace

// The pointers refer into this event's own list, so they must not outlive it.
std::vector<const Touch*> TouchEvent::getTouches(const DisplayObject* target,
                                                 std::optional<TouchPhase> phase) const {
  std::vector<const Touch*> found;
  for (const Touch& touch : touches_) {
    if (phase && touch.phase() != *phase) continue;
    if (isWithin(touch.target(), target)) found.push_back(&touch);
  }
  return found;
}

const Touch* TouchEvent::getTouch(const DisplayObject* target, std::optional<TouchPhase> phase) const {
  auto found = getTouches(target, phase);
  return found.empty() ? nullptr : found.front();
}

// Ended touches don't count, so this turns false once the last finger on the target lifts.
bool TouchEvent::interactsWith(const DisplayObject* target) const {
  auto found = getTouches(target);
  return std::any_of(found.begin(), found.end(),
                     [](const Touch* t) { return t->phase() != TouchPhase::Ended; });
}

}  // namespace lumo
