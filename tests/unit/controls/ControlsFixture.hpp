#pragma once
// A headless phone for control tests: manual clock, scripted transport, a 320 x 480
// stage, the stock theme, and finger helpers that let the clock run between moves.
#include "platform/controls/MobileTheme.hpp"
#include "platform/display/Stage.hpp"
#include "platform/net/FakeTransport.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/runtime/ManualClock.hpp"
#include "platform/runtime/Runtime.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

class ControlsFixture : public ::testing::Test {
 protected:
  ControlsFixture();
  ~ControlsFixture() override;

  void press(double x, double y, int id = 1);
  void moveTo(double x, double y, int id = 1);
  void release(double x, double y, int id = 1);
  void tap(double x, double y);
  // Down at the start, `steps` moves of `msPerStep` each to the end, up there.
  void drag(double x1, double y1, double x2, double y2, int steps = 10, double msPerStep = 16);
  // Runs the loop for a while (timers, posted calls, transport answers).
  void advance(double ms) { loop_.advance(ms); }
  // Runs turns of the loop until answers and decoded pictures have all been handed over.
  void settle();

  // A PNG picture of the given size, as its file bytes.
  static std::string png(int width, int height);

  std::filesystem::path storage_;
  lumo::ManualClock clock_;
  lumo::EventLoop loop_{clock_};
  lumo::net::FakeTransport http_{loop_};
  std::unique_ptr<lumo::Runtime> runtime_;
  std::shared_ptr<lumo::Stage> stage_;
  std::unique_ptr<lumo::MobileTheme> theme_;
};
