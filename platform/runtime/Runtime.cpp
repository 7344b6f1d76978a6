/*
 * Holds the pointer to the process's current Runtime and turns reports from the platform into
 * signals. The setters for activity, keyboard and safe area return early when nothing changed;
 * otherwise they store the new value first and emit last, so a listener that reads the getters
 * sees the new state.
 */
#include "platform/runtime/Runtime.hpp"

#include <lumo/AppDescriptor.hpp>
#include <malloc.h>

#include <stdexcept>

namespace lumo {

namespace {
Runtime* currentRuntime = nullptr;
}

Runtime::Runtime(EventLoop& loop, DeviceFacts device, std::filesystem::path storageDir,
                 std::filesystem::path installDir)
    : loop_(loop), device_(std::move(device)), storageDir_(std::move(storageDir)), installDir_(std::move(installDir)) {
  makeCurrent();
}

Runtime::~Runtime() {
  // A Runtime created later may have taken over; then its pointer stays. An earlier Runtime does
  // not become current again by itself.
  if (currentRuntime == this) currentRuntime = nullptr;
}

Runtime& Runtime::current() {
  if (currentRuntime == nullptr) throw std::logic_error("no Runtime is current");
  return *currentRuntime;
}

bool Runtime::hasCurrent() { return currentRuntime != nullptr; }

void Runtime::makeCurrent() { currentRuntime = this; }

std::string Runtime::versionNumber() { return app_descriptor::versionNumber; }

net::HttpTransport& Runtime::http() const {
  if (http_ == nullptr) throw std::logic_error("Runtime has no HTTP transport");
  return *http_;
}

void Runtime::setActive(bool active) {
  if (active == active_) return;
  active_ = active;
  if (active_)
    activated.emit();
  else
    deactivated.emit();
}

void Runtime::showSoftKeyboard(bool visible) {
  if (softKeyboard_ == visible) return;
  softKeyboard_ = visible;
  softKeyboardChanged.emit();
}

void Runtime::setSoftKeyboardHeight(int pixels) {
  if (pixels == softKeyboardHeight_) return;
  softKeyboardHeight_ = pixels;
  // A height set while the keyboard is hidden is only stored: after 0 becomes 600, the next
  // showSoftKeyboard(true) emits and coveredByKeyboard() gives 600.
  if (softKeyboard_) softKeyboardChanged.emit();
}

void Runtime::setSafeArea(int top, int bottom) {
  if (top == device_.safeAreaTop && bottom == device_.safeAreaBottom) return;
  device_.safeAreaTop = top;
  device_.safeAreaBottom = bottom;
  safeAreaChanged.emit();
}

void Runtime::reportLowMemory() {
  // These listeners go first, so that the memory they free is already on the heap's free lists
  // when the collection trims it.
  lowMemory.emit();
  requestGarbageCollection();
}

void Runtime::requestGarbageCollection() {
  ++gcRequests_;
  garbageCollectionRequested.emit();
  // After the listeners have dropped their caches, hand the freed heap back.
  malloc_trim(0);
}

}  // namespace lumo
