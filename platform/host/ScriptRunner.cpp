/*
 * Plays the steps in order from repeated update() calls and never blocks. update() keeps the
 * current step and its start time, and advanceStep does what is due now, giving true when the step
 * is over and false when it must be called again. Steps that are over at once run one after
 * another within a single update(). A failing step stores its message through fail(), and update()
 * starts no further step once failed() holds.
 */
#include "platform/host/ScriptRunner.hpp"

#include "platform/host/ScriptError.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace lumo::host {

namespace {

double progressOf(double elapsed, double duration) {
  // A duration of 0 counts as finished and avoids a division by zero. The cap at 1 makes a late
  // call land exactly on the end point: 1500 ms into a 1000 ms drag is still 1.
  return duration <= 0 ? 1.0 : std::min(1.0, elapsed / duration);
}

double between(double from, double to, double progress) { return from + (to - from) * progress; }

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

std::string noTextContains(const std::string& text) { return "no visible text contains " + quoted(text); }

// Names every match and where it shows, so that the script can name one alone.
std::string severalTextsContain(const std::string& text, const std::vector<ShownText>& found) {
  std::ostringstream reason;
  // Reads, for example: 2 visible texts contain "OK": "OK" at 40,60; "OK, next" at 40,90.
  reason << found.size() << " visible texts contain " << quoted(text) << ":";
  for (std::size_t i = 0; i < found.size(); ++i)
    reason << (i == 0 ? " " : "; ") << quoted(found[i].text) << " at " << std::lround(found[i].centre.x) << ","
           << std::lround(found[i].centre.y);
  return reason.str();
}

// The two fingers of a pinch lie on a horizontal line through the centre.
std::vector<Finger> pinchFingers(FingerPhase phase, double cx, double cy, double distance) {
  return {{0, phase, cx - distance / 2, cy}, {1, phase, cx + distance / 2, cy}};
}

}  // namespace

ScriptRunner::ScriptRunner(std::vector<ScriptStep> steps, std::string fileName, ScriptHost& host,
                           const Clock& clock)
    : steps_(std::move(steps)), fileName_(std::move(fileName)), host_(host), clock_(clock) {}

// Gives true while there is more to do, and false once the script has ended or failed.
bool ScriptRunner::update() {
  while (!failed() && next_ < steps_.size()) {
    const ScriptStep& step = steps_[next_];
    const double now = clock_.nowMs();
    // True only during the first advanceStep call of a step, which is when the touch steps put
    // their fingers down.
    starting_ = !stepStarted_;
    if (starting_) {
      stepStarted_ = true;
      stepStart_ = now;
      idleSince_ = -1;
    }
    if (!advanceStep(step, now - stepStart_)) return !failed();
    // The next step takes its own start time from the clock, so time that this one overran is not
    // taken off it.
    stepStarted_ = false;
    ++next_;
  }
  return false;
}

bool ScriptRunner::advanceStep(const ScriptStep& step, double elapsed) {
  switch (step.kind) {
    case StepKind::Tap:
      return advanceTap({step.numbers[0], step.numbers[1]}, elapsed);
    case StepKind::TapText:
      return advanceTapText(step, elapsed);
    case StepKind::WaitForText:
      return advanceWaitForText(step, elapsed);
    case StepKind::Drag:
      return advanceDrag(step, elapsed);
    case StepKind::Pinch:
      return advancePinch(step, elapsed);
    case StepKind::Type:
      host_.typeText(step.text);
      return true;
    case StepKind::Key:
      // The parser has already turned the key's name into this code.
      host_.pressKey(static_cast<int>(step.numbers[0]));
      return true;
    case StepKind::Clear:
      // A failed step also gives true; the loop in update() then stops on failed().
      if (!host_.clearFocusedInput()) fail(step, "no text input has the focus");
      return true;
    case StepKind::Wait:
      return elapsed >= step.numbers[0];
    case StepKind::WaitUntilIdle:
      return advanceWaitUntilIdle(step, elapsed);
    case StepKind::Screenshot:
      if (const std::string fault = host_.saveScreenshot(step.text); !fault.empty()) fail(step, fault);
      return true;
    case StepKind::Background:
      host_.setActive(false);
      return true;
    case StepKind::Foreground:
      host_.setActive(true);
      return true;
    case StepKind::ExpectText:
      if (host_.textsShowing(step.text).empty()) fail(step, noTextContains(step.text));
      return true;
    case StepKind::ExpectNoText:
      if (!host_.textsShowing(step.text).empty()) fail(step, "a visible text contains " + quoted(step.text));
      return true;
  }
  return true;
}

// Down and Up go out in different update() calls, at least kTapHoldMs apart, so the app gets to
// run while the finger is down.
bool ScriptRunner::advanceTap(Point at, double elapsed) {
  if (starting_) {
    host_.touch({{0, FingerPhase::Down, at.x, at.y}});
    return false;
  }
  if (elapsed < kTapHoldMs) return false;
  host_.touch({{0, FingerPhase::Up, at.x, at.y}});
  return true;
}

// The text is looked for once, when the step begins; the finger stays where it was.
bool ScriptRunner::advanceTapText(const ScriptStep& step, double elapsed) {
  if (starting_) {
    const std::vector<ShownText> found = host_.textsShowing(step.text);
    // Exactly one match is required, because with several it would be unclear which one to tap.
    if (found.size() != 1) {
      fail(step, found.empty() ? noTextContains(step.text) : severalTextsContain(step.text, found));
      return true;
    }
    // Kept in a member because the finger is lifted in a later call, which must use the same
    // point.
    tapTextAt_ = found.front().centre;
  }
  return advanceTap(tapTextAt_, elapsed);
}

bool ScriptRunner::advanceWaitForText(const ScriptStep& step, double elapsed) {
  // Looked for before the time is checked, so a text that appears just at the limit still counts,
  // and a time of 0 gives it one look.
  if (!host_.textsShowing(step.text).empty()) return true;
  const double timeout = step.numbers.empty() ? kTextTimeoutMs : step.numbers[0];
  if (elapsed >= timeout) fail(step, noTextContains(step.text) + " after " + std::to_string(int(timeout)) + " ms");
  return failed();
}

bool ScriptRunner::advanceDrag(const ScriptStep& step, double elapsed) {
  const auto& n = step.numbers;
  if (starting_) {
    host_.touch({{0, FingerPhase::Down, n[0], n[1]}});
    return false;
  }
  // From x 100 to 300 in 400 ms, a call at 100 ms has progress 0.25 and moves the finger to 150.
  const double progress = progressOf(elapsed, n[4]);
  const double x = between(n[0], n[2], progress), y = between(n[1], n[3], progress);
  // The last Move reaches the end point before Up is sent there, so even a drag of 0 ms gives
  // Down, Move and Up.
  host_.touch({{0, FingerPhase::Move, x, y}});
  if (progress < 1) return false;
  host_.touch({{0, FingerPhase::Up, x, y}});
  return true;
}

// With CX2 CY2 the fingers' midpoint pans from the first centre to the second while
// their distance changes.
bool ScriptRunner::advancePinch(const ScriptStep& step, double elapsed) {
  const auto& n = step.numbers;
  if (starting_) {
    host_.touch(pinchFingers(FingerPhase::Down, n[0], n[1], n[2]));
    return false;
  }
  // The parser lets only 5 or 7 numbers through, so indices 5 and 6 exist whenever this is true.
  const bool pans = n.size() >= 7;
  const double progress = progressOf(elapsed, n[4]);
  // FROM 100 TO 300 is 200 halfway, which puts each finger 100 from the midpoint.
  const double distance = between(n[2], n[3], progress);
  const double cx = pans ? between(n[0], n[5], progress) : n[0];
  const double cy = pans ? between(n[1], n[6], progress) : n[1];
  host_.touch(pinchFingers(FingerPhase::Move, cx, cy, distance));
  if (progress < 1) return false;
  host_.touch(pinchFingers(FingerPhase::Up, cx, cy, distance));
  return true;
}

bool ScriptRunner::advanceWaitUntilIdle(const ScriptStep& step, double elapsed) {
  const double now = clock_.nowMs();
  if (!host_.idle()) {
    // A busy moment restarts the quiet period; -1 means that none is running.
    idleSince_ = -1;
    // The timeout is tested only while the app is busy, so a quiet period that began in time may
    // end after it.
    if (elapsed >= kIdleTimeoutMs) fail(step, "still busy after " + std::to_string(int(kIdleTimeoutMs)) + " ms");
    return failed();
  }
  if (idleSince_ < 0) idleSince_ = now;
  // The app must stay idle for kIdleQuietMs on end, so a short gap between two pieces of work does
  // not end the step.
  return now - idleSince_ >= kIdleQuietMs;
}

void ScriptRunner::fail(const ScriptStep& step, const std::string& reason) {
  // The exception is built only for its formatted message and is not thrown.
  error_ = ScriptError(fileName_, step.line, step.source, reason).what();
}

}  // namespace lumo::host
