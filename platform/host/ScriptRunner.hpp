#pragma once
// Replays parsed script steps against a ScriptHost, one step after another, driven by
// update() from the emulator's main loop. Time comes from a Clock: real time in the
// emulator, a ManualClock in tests.
#include "platform/display/Point.hpp"
#include "platform/host/ScriptHost.hpp"
#include "platform/host/ScriptStep.hpp"
#include "platform/runtime/Clock.hpp"

#include <string>
#include <vector>

namespace lumo::host {

class ScriptRunner {
 public:
  static constexpr double kTapHoldMs = 30;        // finger down to finger up
  // Idle this long counts as settled, so that the short follow-up delays an app
  // starts after an answer or a picture (such as a relayout 100 ms later) run first.
  static constexpr double kIdleQuietMs = 250;
  static constexpr double kIdleTimeoutMs = 30000; // wait-until-idle gives up after this
  static constexpr double kTextTimeoutMs = kIdleTimeoutMs;  // wait-for-text without MS

  ScriptRunner(std::vector<ScriptStep> steps, std::string fileName, ScriptHost& host, const Clock& clock);

  // Advances as far as the time allows. Gives true while steps remain and none failed.
  bool update();
  bool finished() const { return next_ >= steps_.size() && error_.empty(); }
  bool failed() const { return !error_.empty(); }
  // "FILE:LINE: LINE-TEXT: reason" of the failed step.
  const std::string& error() const { return error_; }

 private:
  // Works on the current step; gives true when it is complete.
  bool advanceStep(const ScriptStep& step, double elapsed);
  bool advanceTap(Point at, double elapsed);
  bool advanceTapText(const ScriptStep& step, double elapsed);
  bool advanceWaitForText(const ScriptStep& step, double elapsed);
  bool advanceDrag(const ScriptStep& step, double elapsed);
  bool advancePinch(const ScriptStep& step, double elapsed);
  bool advanceWaitUntilIdle(const ScriptStep& step, double elapsed);
  void fail(const ScriptStep& step, const std::string& reason);

  std::vector<ScriptStep> steps_;
  std::string fileName_;
  ScriptHost& host_;
  const Clock& clock_;
  std::size_t next_ = 0;
  bool stepStarted_ = false;
  bool starting_ = false;  // the current step is being worked on for the first time
  double stepStart_ = 0;
  double idleSince_ = -1;
  Point tapTextAt_;  // where the current tap-text step's text showed when it began
  std::string error_;
};

}  // namespace lumo::host
