/*
 * Supplies the catalogue and the gestures with which tests drive a product page from outside. A
 * test passes catalogue() to start(), calls openPage(), answers the pending picture downloads and
 * then touches the stage. The page is looked up afresh through Game::overlayContent by the helpers
 * that need it, so they follow whichever page is open. wrapperOf() and visibleCentreOf() need an
 * open page with the picture already in its column.
 */
#include "tests/unit/productpage/PageFixture.hpp"

#include "platform/controls/ScrollContainer.hpp"
#include "platform/json/Json.hpp"
#include "src/screens/ProductPage.hpp"
#include "src/screens/TouchSheetIgnit.hpp"
#include "src/screens/TouchSheetLumo.hpp"
#include "src/utils/ReadData.hpp"

#include <algorithm>

namespace json = boost::json;

json::object PageFixture::catalogue() {
  json::object product{
      {"id", "5"},
      {"active", true},
      {"price", "100.000000"},
      {"my_price", "70.000000"},
      {"name", {{"language", json::array{"Silk dress", "Selyemruha"}}}},
      {"description", {{"language", json::array{"<p>Light silk.</p><p>Hand wash.</p>", "<p>Könnyű.</p>"}}}},
      {"associations",
       {{"images", json::array{"51", "52", "53"}},
        {"categories", json::array{"3"}},
        {"product_option_values", {{"product_option_value", json::array{{{"id", "1"}}, {{"id", "10"}}, {{"id", "2"}}}}}},
        {"combinations", {{"combination", json::array{{{"id", "501"}}, {{"id", "502"}}}}}}}},
  };
  // A colour is reached in steps: a value names its group, and "po" marks group 2 as the colour
  // group. The two combinations list colour and size in opposite order, so the colour cannot be
  // taken by position, and picture 52 belongs to no combination.
  return {
      {"products", {{"5", product}}},
      {"pov",
       {{"1", {{"id", "1"}, {"id_attribute_group", "2"}, {"color", "#FF0000"}}},
        {"2", {{"id", "2"}, {"id_attribute_group", "2"}, {"color", "#0000FF"}}},
        {"10", {{"id", "10"}, {"id_attribute_group", "1"}, {"color", ""}}}}},
      {"po", {{"1", {{"is_color_group", "0"}}}, {"2", {{"is_color_group", "1"}}}}},
      {"pai", {{"501", json::array{"51"}}, {"502", json::array{"53"}}}},
      {"pac", {{"501", json::array{"10", "1"}}, {"502", json::array{"2", "10"}}}},
  };
}

ProductPage& PageFixture::openPage(const std::string& productId) {
  Game::reqShowProduct(productId);
  play();
  ProductPage* page = shownPage();
  // Failing here gives a clear message instead of a reference made from a null pointer.
  if (page == nullptr) throw std::runtime_error("no product page on show");
  return *page;
}

ProductPage* PageFixture::shownPage() const {
  auto* page = dynamic_cast<ProductPage*>(Game::overlayContent.get());
  // A page that is still held as overlay content but has left the stage counts as closed.
  return page != nullptr && page->stage() != nullptr ? page : nullptr;
}

void PageFixture::answerPicturesInReverse(int width, int height) {
  const std::string picture = jpeg(width, height);
  // This is a copy, so answering a request cannot disturb the loop over it. Posts are dropped
  // because a picture is no answer to them, and play() after each answer lets the page lay itself
  // out with the pictures it has so far.
  auto downloads = http_.pending();
  std::erase_if(downloads, [](const auto& request) { return request.isPost; });
  std::reverse(downloads.begin(), downloads.end());
  for (const auto& request : downloads) {
    http_.answer(request.id, picture);
    play();
  }
}

TouchSheetIgnit& PageFixture::wrapperOf(const std::string& pictureId) {
  for (const auto& slot : shownPage()->pictureSlots()) {
    if (slot->name() != pictureId) continue;
    auto* holder = dynamic_cast<lumo::Sprite*>(slot.get());
    // A slot whose first child is not a wrapper does not count, so the search ends in the
    // exception below.
    if (auto* wrapper = dynamic_cast<TouchSheetIgnit*>(holder->getChildAt(0).get())) return *wrapper;
  }
  throw std::runtime_error("picture " + pictureId + " is not in the column");
}

lumo::Point PageFixture::visibleCentreOf(const std::string& pictureId) {
  // Clipping to the column matters for a picture scrolled partly out: the middle of its full
  // bounds could lie outside the column, where a touch would miss it.
  const lumo::Rectangle shown = wrapperOf(pictureId).getBounds(nullptr).intersection(
      shownPage()->_scrollContainer->getBounds(nullptr));
  return {shown.x + shown.width / 2, shown.y + shown.height / 2};
}

TouchSheetLumo* PageFixture::sheet() const {
  ProductPage* page = shownPage();
  if (page == nullptr) return nullptr;
  for (const auto& child : page->_tsContainer->children())
    if (auto* found = dynamic_cast<TouchSheetLumo*>(child.get())) return found;
  return nullptr;
}

void PageFixture::fingersAt(lumo::TouchPhase phase, lumo::Point centre, double apart) {
  // Both fingers go in with one call and keep the ids 1 and 2 through all phases, so the later
  // phases continue the same touches. A centre at x 160 with 100 apart puts them at 110 and 210.
  stage_->processTouches({{1, phase, centre.x - apart / 2, centre.y}, {2, phase, centre.x + apart / 2, centre.y}});
}

void PageFixture::holdPinch(lumo::Point from, lumo::Point to, double fromApart, double toApart, int steps) {
  fingersAt(lumo::TouchPhase::Began, from, fromApart);
  // Counting starts at 1 because the Began phase already covers the start, and the last step has t
  // = 1 and lands exactly on the target. With ten steps from 100 to 200 apart, the first move is
  // at 110.
  for (int i = 1; i <= steps; ++i) {
    play(16);
    const double t = static_cast<double>(i) / steps;
    fingersAt(lumo::TouchPhase::Moved, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t},
              fromApart + (toApart - fromApart) * t);
  }
}

void PageFixture::pinchAt(lumo::Point centre, double fromApart, double toApart, int steps) {
  holdPinch(centre, centre, fromApart, toApart, steps);
  // The fingers lift where the last move left them, so the release adds no movement of its own.
  fingersAt(lumo::TouchPhase::Ended, centre, toApart);
  play();
}

int PageFixture::calls(const std::string& call) const {
  return static_cast<int>(std::count(Game::screenCalls.begin(), Game::screenCalls.end(), call));
}

std::vector<json::value> PageFixture::requests() const {
  std::vector<json::value> found;
  // Posted requests come before queued ones, and a text that cannot be parsed is kept as null
  // instead of ending the search.
  for (const auto& request : http_.requests())
    if (request.isPost) found.push_back(lumo::json::parseOr(request.data, nullptr));
  for (const auto& queued : Game::readfromnet) found.push_back(lumo::json::parseOr(queued->requestText(), nullptr));
  return found;
}

json::value PageFixture::request(const std::string& action) const {
  for (const json::value& sent : requests())
    if (lumo::json::toText(lumo::json::member(sent, "action")) == action) return sent;
  return nullptr;
}
