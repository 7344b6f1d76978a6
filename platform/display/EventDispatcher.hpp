#pragma once
// Listeners by event type, and dispatch to an object and (for bubbling events) its
// ancestors. Dispatch first takes a snapshot of the path and of each object's
// listeners; an object destroyed by an earlier listener is skipped, and a listener
// removed by an earlier one does not run. So a handler may dispose or replace its
// own object safely.
#include "platform/display/Event.hpp"

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lumo {

class EventDispatcher : public std::enable_shared_from_this<EventDispatcher> {
 public:
  using Listener = std::function<void(Event&)>;
  using Token = std::uint64_t;

  EventDispatcher();
  virtual ~EventDispatcher();
  EventDispatcher(const EventDispatcher&) = delete;
  EventDispatcher& operator=(const EventDispatcher&) = delete;

  Token addEventListener(const std::string& type, Listener listener);
  void removeEventListener(Token token);
  void removeEventListeners(const std::string& type);
  void removeEventListeners();
  bool hasEventListener(const std::string& type) const;

  // Runs the listeners of this object, then of each ancestor while the event
  // bubbles and nobody stopped it.
  void dispatchEvent(Event& event);
  // dispatchEvent that skips the objects in `visited` and adds the ones it reaches,
  // so one event sent along several overlapping paths reaches each object once.
  void dispatchEvent(Event& event, std::vector<const EventDispatcher*>& visited);
  // Dispatches a plain Event; `bubbles` defaults to the type's own rule.
  void dispatchEventWith(const std::string& type);
  void dispatchEventWith(const std::string& type, bool bubbles, std::any data = {});

  // This object as a shared_ptr of its own class (it must be owned by a shared_ptr).
  template <typename T>
  std::shared_ptr<T> sharedAs() {
    return std::dynamic_pointer_cast<T>(shared_from_this());
  }
  template <typename T>
  std::weak_ptr<T> weakAs() {
    return std::dynamic_pointer_cast<T>(weak_from_this().lock());
  }
  // A weak reference that expires when this object is destroyed, whether or not a
  // shared_ptr owns it. Locking it does not keep the object alive.
  template <typename T>
  std::weak_ptr<T> lifeRef() {
    T* self = dynamic_cast<T*>(this);
    if (!self) return {};
    return std::shared_ptr<T>(life_, self);
  }

 protected:
  // The next object on a bubbling path (display objects give their parent).
  virtual EventDispatcher* bubbleParent() const { return nullptr; }

 private:
  struct Entry {
    Token token;
    std::string type;
    std::shared_ptr<Listener> listener;
  };

  bool isRegistered(Token token) const;
  void invokeListeners(Event& event);

  std::vector<Entry> listeners_;
  std::shared_ptr<bool> life_;
  static Token lastToken_;
};

}  // namespace lumo
