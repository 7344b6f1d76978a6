#pragma once
// Feeds bytes to the picture decoder the loaders share, as a download would reach it,
// and waits for its answer on the event thread. A picture it gives must be a texture
// within the decoder's size limits.
#include "platform/runtime/EventLoop.hpp"
#include "platform/runtime/ManualClock.hpp"

#include <string_view>

class PictureHarness {
 public:
  PictureHarness();

  // Throws std::runtime_error when the decoder answers wrongly.
  void run(std::string_view bytes);

 private:
  lumo::ManualClock clock_;
  lumo::EventLoop loop_;
};
