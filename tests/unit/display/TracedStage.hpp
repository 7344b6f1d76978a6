#pragma once
// A 100x100 stage drawn at twice its size by the software renderer, so that places in the
// trace of what reached SDL are in output pixels.
#include "platform/display/Painter.hpp"
#include "platform/display/Renderer.hpp"
#include "platform/display/Stage.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace lumo {

struct TracedStage : ::testing::Test {
  TracedStage();
  void draw();

  std::unique_ptr<Renderer> renderer = Renderer::createSoftware(200, 200);
  Stage stage{100, 100};
  Painter::Trace trace;
};

}  // namespace lumo
