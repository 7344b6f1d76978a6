#pragma once
// The bubbling "touch" event. It carries every current touch of the stage: those that
// changed have their own phase, the others are Stationary. It is dispatched to each
// target that has a changed touch.
#include "platform/display/Event.hpp"
#include "platform/display/Touch.hpp"

#include <optional>
#include <string>
#include <vector>

namespace lumo {

class TouchEvent : public Event {
 public:
  inline static const std::string TOUCH = "touch";

  TouchEvent(std::vector<Touch> touches, double timestamp);

  const std::vector<Touch>& touches() const { return touches_; }
  double timestamp() const { return timestamp_; }

  // Touches whose target is `target` or one of its descendants, optionally of one phase.
  std::vector<const Touch*> getTouches(const DisplayObject* target,
                                       std::optional<TouchPhase> phase = std::nullopt) const;
  // The first such touch, or nullptr.
  const Touch* getTouch(const DisplayObject* target,
                        std::optional<TouchPhase> phase = std::nullopt) const;
  // Whether any touch concerns `target` or its descendants.
  bool interactsWith(const DisplayObject* target) const;

 private:
  std::vector<Touch> touches_;
  double timestamp_;
};

}  // namespace lumo
