#pragma once
// The one event thread of the app: due timers, posted calls (network results among them) and
// per-frame callbacks all run here in turn. Only post() and an Awaited result may be used
// from another thread.
#include "platform/runtime/Clock.hpp"
#include "platform/runtime/TurnTimes.hpp"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace lumo {

class EventLoop {
 public:
  using Callback = std::function<void()>;
  using FrameCallback = std::function<void(double elapsedMs)>;
  using Id = std::uint64_t;

  explicit EventLoop(Clock& clock);
  // Calls posted afterwards through an Awaited result are dropped.
  ~EventLoop();
  EventLoop(const EventLoop&) = delete;
  EventLoop& operator=(const EventLoop&) = delete;

  Clock& clock() const { return clock_; }
  double nowMs() const { return clock_.nowMs(); }

  // One-shot call after delayMs of the loop's clock; timers due at the same moment
  // run in the order they were set.
  Id callLater(double delayMs, Callback callback);
  void cancel(Id timer);
  bool isPending(Id timer) const;
  // Milliseconds until the earliest timer, or a negative number when none is set.
  double msToNextTimer() const;

  // Thread-safe: runs callback on the event thread at the next turn.
  void post(Callback callback);

 private:
  struct Inbox;

 public:
  // The way back from a worker thread for one result: post() hands the result's call to
  // the event thread, and does nothing once the loop has gone. Until it is posted (or
  // the Awaited is dropped), advance() waits for it, so tests on a manual clock see
  // background work finish at a fixed point.
  class Awaited {
   public:
    Awaited(Awaited&& other) noexcept = default;
    Awaited& operator=(Awaited&&) = delete;
    Awaited(const Awaited&) = delete;
    ~Awaited();
    // Any thread, at most once.
    void post(Callback callback);

   private:
    friend class EventLoop;
    explicit Awaited(std::shared_ptr<Inbox> inbox);
    void settle();
    std::shared_ptr<Inbox> inbox_;
  };
  // Event thread: announces a result that a worker will post.
  Awaited await();

  // Called once per displayed frame with the time since the previous frame.
  Id addFrameCallback(FrameCallback callback);
  void removeFrameCallback(Id callback);

  // One turn: posted calls, then every timer that is due now.
  // Gives true when anything ran.
  bool runOnce();
  // Runs the frame callbacks once.
  void runFrame(double elapsedMs);

  // The longest turn (runOnce or runFrame, by the loop's clock) that ended within the
  // last second; 0 when there was none.
  double longestRecentTurnMs() const { return turns_.longestMs(nowMs()); }

  // Tests: moves a ManualClock forward by ms, stopping at each due timer in order and
  // running a turn there, so timers that re-arm themselves fire as often as they should.
  // Throws std::logic_error when the loop's clock is not a ManualClock.
  void advance(double ms);
  // advance() waits for awaited results (the default, which tests rely on); a benchmark
  // that runs simulated time against real worker threads turns that off.
  void setAdvanceAwaits(bool awaits) { advanceAwaits_ = awaits; }

  void quit() { quitting_ = true; }
  bool quitting() const { return quitting_; }

 private:
  bool runPosted();
  bool runDueTimers();
  bool hasPosted();
  // Blocks while awaited results are out and nothing is posted; gives true when a call
  // was posted meanwhile.
  bool waitForAwaited();
  bool hasDueTimer() const;
  // Runs turns at the current instant until nothing posted or due is left.
  void settleNow();
  void noteTurn(double startMs);

  Clock& clock_;
  Id lastId_ = 0;
  std::multimap<std::pair<double, Id>, Callback> timers_;
  std::map<Id, std::pair<double, Id>> timerKeys_;
  std::map<Id, FrameCallback> frameCallbacks_;
  std::shared_ptr<Inbox> inbox_;
  bool quitting_ = false;
  TurnTimes turns_;
  bool advanceAwaits_ = true;
};

}  // namespace lumo
