#include "tests/unit/productlist/ListFixture.hpp"
#include "tests/support/TestStorage.hpp"

#include "platform/controls/ScrollContainer.hpp"
#include "platform/display/PictureDecoder.hpp"
#include "src/screens/ProductThumbnailRenderer.hpp"


#include <algorithm>

namespace json = boost::json;

namespace {


}  // namespace

ListFixture::ListFixture() {
  runtime_->setHttp(&http_);
  Game::layoutBuilder = layouts_.builder;
  Game::shopUrl = kShop;
  Game::sclaleFactor = 2;
  Game::_currCat = "3";
  Game::recordScreenCalls = true;
}

ListFixture::~ListFixture() {
  // The order matters: decoding finishes first, then the display objects go, and a last turn runs
  // queued work while the transport and the loop still exist. The globals are cleared at the end
  // so the next test does not inherit them.
  lumo::PictureDecoder::shared().waitIdle();
  stage_->removeChildren(true);
  list_.reset();
  loop_.runOnce();
  Game::settings = json::object{};
  Game::layoutBuilder.reset();
}

json::object ListFixture::productRecord(const ProductSpec& spec) {
  json::array names;
  for (const std::string& name : spec.names) names.emplace_back(name);
  json::array categories;
  for (const std::string& category : spec.categories) categories.emplace_back(category);
  json::array combinations;
  for (int i = 0; i < spec.combinations; ++i) combinations.push_back(json::object{{"id", std::to_string(spec.id * 100LL + i)}});
  json::value combination = combinations.size() == 1 ? combinations[0] : json::value(combinations);
  json::object record{
      {"id", std::to_string(spec.id)},
      {"active", spec.active},
      {"price", spec.price},
      {"my_price", spec.myPrice},
      {"name", json::object{{"language", names}}},
      {"idi", std::to_string(spec.id * 10LL)},
      {"associations",
       json::object{{"categories", categories}, {"combinations", json::object{{"combination", combination}}}}},
  };
  if (!spec.reference.empty()) record["reference"] = spec.reference;
  return record;
}

std::vector<ProductSpec> ListFixture::numbered(int count) {
  std::vector<ProductSpec> products;
  for (int id = 1; id <= count; ++id) products.push_back({.id = id, .names = {"Product " + std::to_string(id)}});
  return products;
}

void ListFixture::setCatalogue(const std::vector<ProductSpec>& products, json::array categories) {
  json::object map;
  for (const ProductSpec& spec : products) {
    map[std::to_string(spec.id)] = productRecord(spec);
    // The maximum only grows within a test: a second catalogue with smaller ids leaves it as it
    // was.
    Game::maxProdId = std::max(Game::maxProdId, spec.id);
  }
  Game::settings = json::object{{"products", map}, {"categories", std::move(categories)}};
}

std::shared_ptr<ProductsListScreen> ListFixture::showList(int type, int rowPitch) {
  list_ = std::make_shared<ProductsListScreen>(type, kContentHeight, rowPitch);
  stage_->addChild(list_);
  list_->redraw();
  return list_;
}

std::vector<std::string> ListFixture::listedIds() const {
  std::vector<std::string> ids;
  for (const ProductsListScreen::Row& row : list_->rows()) ids.insert(ids.end(), row.productIds.begin(), row.productIds.end());
  return ids;
}

void ListFixture::scrollTo(double position) { list_->_scrollContainer->setVerticalScrollPosition(position); }

std::vector<std::shared_ptr<ProductThumbnailRenderer>> ListFixture::thumbnailsOnShow() const {
  std::vector<std::shared_ptr<ProductThumbnailRenderer>> shown;
  // The scroll content may hold other children too; the cast keeps just the thumbnails.
  for (const auto& child : list_->_scrollContainer->children())
    if (auto thumb = std::dynamic_pointer_cast<ProductThumbnailRenderer>(child)) shown.push_back(thumb);
  return shown;
}

void ListFixture::answerPictures(int width, int height) {
  const std::string picture = lumo::testsupport::jpegBytes(width, height, 40, 90, 200);
  for (const auto& request : http_.pending()) http_.answer(request.id, picture);
  // Answers arrive at the next turn; decoded pictures come back one turn after that.
  for (int turn = 0; turn < 3; ++turn) {
    loop_.runOnce();
    // Waiting here means the next turn finds the decoded pictures ready, however slow the decoder
    // is.
    lumo::PictureDecoder::shared().waitIdle();
  }
}

int ListFixture::calls(const std::string& call) const {
  // Matches the whole recorded text, parentheses included, as in "removeOverlay()".
  return static_cast<int>(std::count(Game::screenCalls.begin(), Game::screenCalls.end(), call));
}
