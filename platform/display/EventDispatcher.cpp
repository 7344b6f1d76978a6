/*
 * Keeps listeners in the order they were added and runs those matching an event's type, first on
 * the object it is sent to, then up the bubbleParent() chain if it bubbles. The whole path is
 * fixed before the first listener runs, while an object's listeners are copied when its turn
 * comes. Weak references to life_ tell later steps whether an object still exists.
 */
#include "platform/display/EventDispatcher.hpp"

#include <algorithm>

namespace lumo {

EventDispatcher::Token EventDispatcher::lastToken_ = 0;

EventDispatcher::EventDispatcher() : life_(std::make_shared<bool>(true)) {}

EventDispatcher::~EventDispatcher() = default;

EventDispatcher::Token EventDispatcher::addEventListener(const std::string& type, Listener listener) {
  // Tokens count up from 1 across all dispatchers, so a token from another object matches nothing
  // here.
  Token token = ++lastToken_;
  listeners_.push_back({token, type, std::make_shared<Listener>(std::move(listener))});
  return token;
}

void EventDispatcher::removeEventListener(Token token) {
  std::erase_if(listeners_, [token](const Entry& e) { return e.token == token; });
}

void EventDispatcher::removeEventListeners(const std::string& type) {
  std::erase_if(listeners_, [&type](const Entry& e) { return e.type == type; });
}

void EventDispatcher::removeEventListeners() { listeners_.clear(); }

bool EventDispatcher::hasEventListener(const std::string& type) const {
  return std::any_of(listeners_.begin(), listeners_.end(),
                     [&type](const Entry& e) { return e.type == type; });
}

bool EventDispatcher::isRegistered(Token token) const {
  return std::any_of(listeners_.begin(), listeners_.end(),
                     [token](const Entry& e) { return e.token == token; });
}

void EventDispatcher::dispatchEvent(Event& event) {
  std::vector<const EventDispatcher*> visited;
  dispatchEvent(event, visited);
}

void EventDispatcher::dispatchEvent(Event& event, std::vector<const EventDispatcher*>& visited) {
  struct Step {
    EventDispatcher* object;
    std::weak_ptr<bool> life;
    std::shared_ptr<EventDispatcher> keep;  // holds shared-owned objects for the dispatch
  };
  std::vector<Step> path;
  for (EventDispatcher* at = this; at; at = event.bubbles() ? at->bubbleParent() : nullptr) {
    // A visited object is left out, but the climb goes on to its parent.
    if (std::find(visited.begin(), visited.end(), at) != visited.end()) continue;
    visited.push_back(at);
    // The lock gives null for objects no shared_ptr owns; for those the life check below is the
    // protection.
    path.push_back({at, at->life_, at->weak_from_this().lock()});
  }

  event.target_ = this;
  // Clearing both flags lets a stopped event be dispatched again.
  event.propagationStopped_ = false;
  event.immediateStopped_ = false;
  for (const Step& step : path) {
    if (step.life.expired()) continue;
    event.currentTarget_ = step.object;
    step.object->invokeListeners(event);
    if (event.isPropagationStopped()) break;
  }
  event.currentTarget_ = nullptr;
}

void EventDispatcher::invokeListeners(Event& event) {
  // Copies let listeners change the list while it runs: one added now waits for the next dispatch,
  // and the shared pointer keeps a listener that removes itself alive until it returns.
  std::vector<Entry> snapshot;
  for (const Entry& e : listeners_)
    if (e.type == event.type()) snapshot.push_back(e);
  std::weak_ptr<bool> life = life_;
  for (const Entry& e : snapshot) {
    if (life.expired() || !isRegistered(e.token)) return;
    (*e.listener)(event);
    if (event.isImmediatePropagationStopped()) return;
  }
}

void EventDispatcher::dispatchEventWith(const std::string& type) {
  Event event(type);
  dispatchEvent(event);
}

void EventDispatcher::dispatchEventWith(const std::string& type, bool bubbles, std::any data) {
  Event event(type, bubbles, std::move(data));
  dispatchEvent(event);
}

}  // namespace lumo
