/*
 * Sets the double-size view and attaches the trace before any test draws.
 */
#include "tests/unit/display/TracedStage.hpp"

namespace lumo {

TracedStage::TracedStage() {
  stage.setViewPort({0, 0, 200, 200});
  renderer->setTrace(&trace);
}

void TracedStage::draw() { renderer->renderFrame(stage, true); }

}  // namespace lumo
