#pragma once
// The whole headless app with a small catalogue around one product and its product page
// opened as a shopper would open it: product 5 "Silk dress" with the pictures 51, 52
// and 53, the colours red (value 1) and blue (value 2) and the size M (value 10), and
// the combinations 501 (M, red; picture 51) and 502 (M, blue; picture 53).
#include "tests/unit/shell/ShellFixture.hpp"

#include <boost/json.hpp>

#include <memory>
#include <string>
#include <vector>

class ProductPage;
class TouchSheetIgnit;
class TouchSheetLumo;

class PageFixture : public ShellFixture {
 protected:
  static boost::json::object catalogue();
  // The page of the product over the main screen, built from the stored catalogue.
  ProductPage& openPage(const std::string& productId = "5");
  ProductPage* shownPage() const;
  // Answers the page's picture downloads, last picture first, each width x height.
  void answerPicturesInReverse(int width, int height);

  // The wrapper of a picture in the column and the centre of its visible part.
  TouchSheetIgnit& wrapperOf(const std::string& pictureId);
  lumo::Point visibleCentreOf(const std::string& pictureId);
  // The zoom view's sheet, or nullptr while it is closed.
  TouchSheetLumo* sheet() const;
  // Fingers 1 and 2 on a horizontal line through the centre, `apart` from each other.
  void fingersAt(lumo::TouchPhase phase, lumo::Point centre, double apart);
  // Both fingers down around `from`, then moved in steps of 16 ms while their midpoint
  // goes to `to` and their distance from `fromApart` to `toApart`; they stay down.
  void holdPinch(lumo::Point from, lumo::Point to, double fromApart, double toApart, int steps = 10);
  // A whole pinch about one point, lifted at the end.
  void pinchAt(lumo::Point centre, double fromApart, double toApart, int steps = 10);
  int calls(const std::string& call) const;
  // The requests posted or still queued so far (one may show in both).
  std::vector<boost::json::value> requests() const;
  // The first of them with the action, or null.
  boost::json::value request(const std::string& action) const;
};
