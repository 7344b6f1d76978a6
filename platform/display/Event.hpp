#pragma once
// An event travelling through the display tree (or sent by any EventDispatcher).
#include <any>
#include <string>

namespace lumo {

class EventDispatcher;

class Event {
 public:
  inline static const std::string ADDED = "added";
  inline static const std::string ADDED_TO_STAGE = "addedToStage";
  inline static const std::string REMOVED = "removed";
  inline static const std::string REMOVED_FROM_STAGE = "removedFromStage";
  inline static const std::string TRIGGERED = "triggered";
  inline static const std::string RESIZE = "resize";
  inline static const std::string COMPLETE = "complete";
  inline static const std::string ENTER_FRAME = "enterFrame";
  inline static const std::string CHANGE = "change";
  inline static const std::string SCROLL = "scroll";
  inline static const std::string ROOT_CREATED = "rootCreated";

  // The one list of event types that bubble by default: "touch" and "triggered".
  static bool bubblesByDefault(const std::string& type);

  explicit Event(std::string type);
  Event(std::string type, bool bubbles, std::any data = {});
  virtual ~Event() = default;

  const std::string& type() const { return type_; }
  bool bubbles() const { return bubbles_; }
  // The object the event was dispatched to, and the one whose listeners run now.
  EventDispatcher* target() const { return target_; }
  EventDispatcher* currentTarget() const { return currentTarget_; }
  template <typename T>
  T* targetAs() const { return dynamic_cast<T*>(target_); }
  template <typename T>
  T* currentTargetAs() const { return dynamic_cast<T*>(currentTarget_); }

  const std::any& data() const { return data_; }
  void setData(std::any data) { data_ = std::move(data); }

  // Stops after the listeners of the current object have run.
  void stopPropagation() { propagationStopped_ = true; }
  // Stops at once, even the remaining listeners of the current object.
  void stopImmediatePropagation() {
    propagationStopped_ = true;
    immediateStopped_ = true;
  }
  bool isPropagationStopped() const { return propagationStopped_; }
  bool isImmediatePropagationStopped() const { return immediateStopped_; }

 private:
  friend class EventDispatcher;

  std::string type_;
  bool bubbles_;
  std::any data_;
  EventDispatcher* target_ = nullptr;
  EventDispatcher* currentTarget_ = nullptr;
  bool propagationStopped_ = false;
  bool immediateStopped_ = false;
};

}  // namespace lumo
