#pragma once
// A headless phone for the product list: the app's test stage, theme, textures and
// layouts, a scripted transport for the pictures, and a catalogue written straight
// into the settings record.
#include "platform/net/FakeTransport.hpp"
#include "src/screens/ProductsListScreen.hpp"
#include "tests/unit/widgets/AppFixture.hpp"

#include <boost/json.hpp>

#include <memory>
#include <string>
#include <vector>

// One product of the test catalogue, as the settings store keeps it.
struct ProductSpec {
  int id = 0;
  std::vector<std::string> names = {"Dress"};
  std::string price = "1000.000000";
  std::string myPrice = "1000.000000";
  bool active = true;
  std::vector<std::string> categories = {"3"};
  int combinations = 1;
  std::string reference = "";  // none when empty
};

class ListFixture : public AppFixture {
 protected:
  static constexpr int kContentHeight = 400;
  static constexpr const char* kShop = "http://shop.test:8080";

  ListFixture();
  ~ListFixture() override;

  static boost::json::object productRecord(const ProductSpec& spec);
  // Products of category "3" with ids 1..count, each named "Product <id>".
  static std::vector<ProductSpec> numbered(int count);
  void setCatalogue(const std::vector<ProductSpec>& products, boost::json::array categories = {});

  // A list as the main screen shows one: made, put on the stage, redrawn.
  std::shared_ptr<ProductsListScreen> showList(int type, int rowPitch);
  // The listed product ids, row by row.
  std::vector<std::string> listedIds() const;
  void scrollTo(double position);
  // The thumbnails now in the scroll content.
  std::vector<std::shared_ptr<ProductThumbnailRenderer>> thumbnailsOnShow() const;
  // Answers every picture download still waiting with a JPEG picture of that size.
  void answerPictures(int width = 30, int height = 44);
  int calls(const std::string& call) const;

  lumo::net::FakeTransport http_{loop_};
  std::shared_ptr<ProductsListScreen> list_;
};
