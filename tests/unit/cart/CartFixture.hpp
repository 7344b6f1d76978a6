#pragma once
// The started app with a signed-in customer, a two-product catalogue with its options,
// pictures and stock, two addresses, two carriers with delivery prices and a current cart of
// two rows (net 1000 x 2 and 500 x 1). Tests change the stored data before start().
#include "tests/unit/shell/ShellFixture.hpp"

#include <boost/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lumo {
class ScrollContainer;
}

class CartLine;
class MyCartPage;
class StripButton;

class CartFixture : public ShellFixture {
 protected:
  CartFixture();

  // The stored record the app starts with; tests edit it before startApp().
  boost::json::object stored_;
  // Starts the app on stored_ and answers the requests of the start.
  void startApp();

  static boost::json::object cartRow(const std::string& product, const std::string& combination,
                                     const std::string& quantity);
  // Replaces the stored cart's rows (a single row is stored as a record, as the shop sends it).
  void setStoredRows(const boost::json::array& rows);

  // The bottom bar's cart button, tapped.
  void openCart();
  MyCartPage* cartPage() const;
  std::vector<CartLine*> lines() const;
  // The strips of a scroller of the cart page, by name.
  std::vector<StripButton*> strips(const std::shared_ptr<lumo::ScrollContainer>& scroller) const;
  std::vector<std::string> stripNames(const std::shared_ptr<lumo::ScrollContainer>& scroller) const;
  // Names of the strips shown selected.
  std::vector<std::string> marked(const std::shared_ptr<lumo::ScrollContainer>& scroller) const;
  // A strip's activation event, as a tap on it sends it.
  void press(lumo::DisplayObject& button);
  // A finger tapping the middle of an object on the stage, laid out as it is drawn.
  void tapOn(const lumo::DisplayObject& object);

  // The text on show in the message layer ("" without a message).
  std::string message() const;
  // Dismisses the message box with a tap, once it takes taps.
  void dismissMessage();
  // Actions posted since the last call, in order.
  std::vector<std::string> newActions();
  // The options of the last posted request with this action.
  boost::json::value lastOptions(const std::string& action) const;
  // Answers the oldest pending post with an answer text.
  void answerPost(const std::string& answer);
  // Answers the request with this action once the transport has sent it.
  void answerAction(const std::string& action, const std::string& answer);
  // Ends the oldest pending post without an answer.
  void losePost(lumo::net::Outcome outcome);
  // The record stored in "prefs.conf" now.
  boost::json::value storedSettings() const;

 private:
  std::optional<lumo::net::HttpTransport::RequestId> oldestPost() const;

  std::size_t seenRequests_ = 0;
};
