#pragma once
// Feeds the bytes a shop returns through the app's answer path: the transport hands
// them to a queued request, which cleans and parses them, and the dispatcher works
// on a controller reset to a first start with its own temporary store. Afterwards the
// store must still read back as the settings file it was.
#include "platform/net/FakeTransport.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/runtime/ManualClock.hpp"
#include "platform/runtime/Runtime.hpp"

#include <filesystem>
#include <memory>
#include <string_view>

class AnswerHarness {
 public:
  AnswerHarness();
  ~AnswerHarness();
  AnswerHarness(const AnswerHarness&) = delete;
  AnswerHarness& operator=(const AnswerHarness&) = delete;

  // Throws std::runtime_error when the store no longer parses; anything else the
  // path throws passes through.
  void run(std::string_view answer);

 private:
  void startFresh();
  void checkStoreReadsBack() const;

  std::filesystem::path storage_;
  lumo::ManualClock clock_;
  lumo::EventLoop loop_;
  lumo::net::FakeTransport transport_;
  std::unique_ptr<lumo::Runtime> runtime_;
};
