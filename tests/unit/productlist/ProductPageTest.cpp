/*
 * Opens a product page for a catalogue entry with names in two languages, expects the first one,
 * then taps the middle of the close button and counts the recorded call that removes the overlay.
 */
#include "platform/controls/Label.hpp"
#include "platform/display/Button.hpp"
#include "src/screens/ProductPage.hpp"
#include "tests/unit/productlist/ListFixture.hpp"

#include <gtest/gtest.h>

namespace {

using ProductPageTest = ListFixture;

TEST_F(ProductPageTest, ShowsTheNameAndClosesTheOverlay) {
  setCatalogue({{.id = 12, .names = {"Wool scarf", "Gyapjúsál"}}});
  auto page = std::make_shared<ProductPage>("12");
  stage_->addChild(page);
  EXPECT_EQ(page->nameLabel()->text(), "Wool scarf");

  const auto close = page->closeButton()->getBounds(nullptr);
  tap(close.x + close.width / 2, close.y + close.height / 2);
  EXPECT_EQ(calls("removeOverlay()"), 1);
}

}  // namespace
