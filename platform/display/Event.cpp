/*
 * Builds events; without an explicit bubbling flag the type decides it, so just "touch" and
 * "triggered" events bubble by default.
 */
#include "platform/display/Event.hpp"

#include <utility>

namespace lumo {

bool Event::bubblesByDefault(const std::string& type) {
  return type == "touch" || type == TRIGGERED;
}

Event::Event(std::string type) : Event(type, bubblesByDefault(type)) {}

Event::Event(std::string type, bool bubbles, std::any data)
    : type_(std::move(type)), bubbles_(bubbles), data_(std::move(data)) {}

}  // namespace lumo
