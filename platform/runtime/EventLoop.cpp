#include "platform/runtime/EventLoop.hpp"

#include "platform/runtime/ManualClock.hpp"

#include <algorithm>
#include <stdexcept>

namespace lumo {

namespace {

// A turn that keeps scheduling more work for the same instant (a zero-delay timer
// re-arming itself for ever) would stop advance() from ever moving the clock.
constexpr int kMaxTurnsPerInstant = 10000;

template <typename Map>
std::vector<typename Map::key_type> keysOf(const Map& map) {
  std::vector<typename Map::key_type> keys;
  keys.reserve(map.size());
  for (const auto& entry : map) keys.push_back(entry.first);
  return keys;
}

}  // namespace

// What workers share with the loop: the posted calls and the results still out.
struct EventLoop::Inbox {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<Callback> posted;
  int awaited = 0;
  bool open = true;
};

EventLoop::EventLoop(Clock& clock) : clock_(clock), inbox_(std::make_shared<Inbox>()) {}

EventLoop::~EventLoop() {
  std::lock_guard<std::mutex> lock(inbox_->mutex);
  inbox_->open = false;
  inbox_->posted.clear();
}

EventLoop::Awaited::Awaited(std::shared_ptr<Inbox> inbox) : inbox_(std::move(inbox)) {}

EventLoop::Awaited::~Awaited() { settle(); }

void EventLoop::Awaited::post(Callback callback) {
  if (!inbox_) return;
  {
    std::lock_guard<std::mutex> lock(inbox_->mutex);
    if (inbox_->open) inbox_->posted.push_back(std::move(callback));
  }
  settle();
}

void EventLoop::Awaited::settle() {
  if (!inbox_) return;
  {
    std::lock_guard<std::mutex> lock(inbox_->mutex);
    --inbox_->awaited;
  }
  inbox_->changed.notify_all();
  inbox_.reset();
}

EventLoop::Awaited EventLoop::await() {
  std::lock_guard<std::mutex> lock(inbox_->mutex);
  ++inbox_->awaited;
  return Awaited(inbox_);
}

EventLoop::Id EventLoop::callLater(double delayMs, Callback callback) {
  Id id = ++lastId_;
  std::pair<double, Id> key{nowMs() + std::max(0.0, delayMs), id};
  timers_.emplace(key, std::move(callback));
  timerKeys_.emplace(id, key);
  return id;
}

void EventLoop::cancel(Id timer) {
  auto it = timerKeys_.find(timer);
  if (it == timerKeys_.end()) return;
  timers_.erase(it->second);
  timerKeys_.erase(it);
}

bool EventLoop::isPending(Id timer) const { return timerKeys_.count(timer) != 0; }

double EventLoop::msToNextTimer() const {
  if (timers_.empty()) return -1;
  return std::max(0.0, timers_.begin()->first.first - nowMs());
}

void EventLoop::post(Callback callback) {
  {
    std::lock_guard<std::mutex> lock(inbox_->mutex);
    inbox_->posted.push_back(std::move(callback));
  }
  inbox_->changed.notify_all();
}

EventLoop::Id EventLoop::addFrameCallback(FrameCallback callback) {
  Id id = ++lastId_;
  frameCallbacks_.emplace(id, std::move(callback));
  return id;
}

void EventLoop::removeFrameCallback(Id callback) { frameCallbacks_.erase(callback); }

bool EventLoop::runOnce() {
  const double start = nowMs();
  bool ran = runPosted();
  ran = runDueTimers() || ran;
  noteTurn(start);
  return ran;
}

void EventLoop::runFrame(double elapsedMs) {
  const double start = nowMs();
  for (Id id : keysOf(frameCallbacks_)) {
    auto it = frameCallbacks_.find(id);
    if (it == frameCallbacks_.end()) continue;
    FrameCallback callback = it->second;
    callback(elapsedMs);
  }
  noteTurn(start);
}

void EventLoop::noteTurn(double startMs) {
  const double end = nowMs();
  turns_.add(end, end - startMs);
}

// Calls posted before this turn began run now; calls they post wait for the next turn.
bool EventLoop::runPosted() {
  std::vector<Callback> batch;
  {
    std::lock_guard<std::mutex> lock(inbox_->mutex);
    batch.swap(inbox_->posted);
  }
  for (Callback& callback : batch) callback();
  return !batch.empty();
}

// Timers set during this turn wait for the next one, even when already due, so a
// zero-delay call never runs inside the turn (or the call) that set it.
bool EventLoop::runDueTimers() {
  const double now = nowMs();
  const Id newestBeforeTurn = lastId_;
  bool ran = false;
  // Timers set during the turn sort after every older timer due by `now`.
  while (!timers_.empty()) {
    auto it = timers_.begin();
    if (it->first.first > now || it->first.second > newestBeforeTurn) break;
    Callback callback = std::move(it->second);
    timerKeys_.erase(it->first.second);
    timers_.erase(it);
    callback();
    ran = true;
  }
  return ran;
}

bool EventLoop::hasPosted() {
  std::lock_guard<std::mutex> lock(inbox_->mutex);
  return !inbox_->posted.empty();
}

bool EventLoop::waitForAwaited() {
  std::unique_lock<std::mutex> lock(inbox_->mutex);
  inbox_->changed.wait(lock, [this] { return inbox_->awaited == 0 || !inbox_->posted.empty(); });
  return !inbox_->posted.empty();
}

bool EventLoop::hasDueTimer() const { return !timers_.empty() && timers_.begin()->first.first <= nowMs(); }

void EventLoop::settleNow() {
  runOnce();
  for (int turn = 1; hasPosted() || hasDueTimer() || (advanceAwaits_ && waitForAwaited()); ++turn) {
    if (turn >= kMaxTurnsPerInstant) throw std::runtime_error("EventLoop::advance: work never settles at one instant");
    runOnce();
  }
}

void EventLoop::advance(double ms) {
  auto* manual = dynamic_cast<ManualClock*>(&clock_);
  if (manual == nullptr) throw std::logic_error("EventLoop::advance needs a ManualClock");
  const double target = manual->nowMs() + std::max(0.0, ms);
  settleNow();
  while (!timers_.empty() && timers_.begin()->first.first <= target) {
    manual->set(std::max(manual->nowMs(), timers_.begin()->first.first));
    settleNow();
  }
  manual->set(target);
  settleNow();
}

}  // namespace lumo
