#pragma once
// A headless phone for the size and colour selector: the app's test stage, theme,
// textures and layouts, a scripted transport that records the cart requests, and a
// small catalogue of options, combinations and stock written into the settings record.
#include "platform/net/FakeTransport.hpp"
#include "src/screens/SelectSizeColor.hpp"
#include "tests/unit/widgets/AppFixture.hpp"

#include <boost/json.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>
#include <string>

class SelectorFixture : public AppFixture {
 protected:
  // Product "8": colours Red "101" and Blue "102", sizes S "1" and M "2"; its four
  // combinations list their two option values in either order in "pac":
  //   "11" S/Red, "12" Blue/S, "13" M/Red, "14" M/Blue.
  // Product "9": Red and S only, its one combination "21" given as a single record.
  // Product "7": Red and Blue, no sizes.
  SelectorFixture();
  ~SelectorFixture() override;

  void signIn();
  void setStock(boost::json::object stock);
  // A cart of these rows (each {"id_product", "id_product_attribute", "quantity"}).
  void setCart(boost::json::array rows);

  // The selector in adding mode, laid over a stand-in of its product page.
  std::shared_ptr<SelectSizeColor> openAdding(const std::string& productId);
  // The selector in editing mode for a cart line, as the cart page opens it; the stock
  // request it sends is answered with the stored stock map.
  std::shared_ptr<SelectSizeColor> openEditing(const boost::json::value& line);
  // The same with its stock request left pending.
  std::shared_ptr<SelectSizeColor> openEditingAwaitingStock(const boost::json::value& line);
  // The pending stock request answered with these stock records, or lost.
  void answerStock(const boost::json::array& records);
  void loseStock();
  // The products that stock requests asked for, in order.
  std::vector<std::string> stockRequests() const;

  void tapOn(const lumo::DisplayObject& object);
  void tapOption(const std::string& buttonName);
  std::string stripText() const;
  std::string stripName() const;
  const boost::json::object& stripRecord() const;
  // The "options" of the cart requests sent so far.
  std::vector<boost::json::value> cartRequests() const;
  int calls(const std::string& call) const;

  // Turns of the loop until the answers given have been parsed and dispatched.
  void settle();
  std::optional<lumo::net::HttpTransport::RequestId> pendingStockRequest() const;

  std::filesystem::path storage_;
  lumo::net::FakeTransport http_{loop_};
  std::shared_ptr<lumo::Sprite> page_ = std::make_shared<lumo::Sprite>();
  std::shared_ptr<SelectSizeColor> selector_;
};
