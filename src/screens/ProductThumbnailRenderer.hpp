#pragma once
// One product of the product list: picture, name, price and sale mark in the layout of
// its list kind (1, 2 or 4 per row). The content is built the first time the thumbnail
// gets a parent, so a thumbnail made for a row that never shows costs nothing. A tap
// opens the product page; a touch taken over by the scrolling list, a move of 30 units
// or more, or a pinch of the list does not. A heart at the picture's top right toggles
// the product as a favourite. A favourite that left the catalogue is shown as no longer
// available: the logo, that notice and its heart, and a tap opens nothing.
#include "platform/display/Point.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/layoutbuilder/LayoutOwner.hpp"

#include <boost/json/value.hpp>

#include <memory>
#include <optional>
#include <string>

namespace lumo {
class Label;
class LayoutGroup;
class TextField;
class TouchEvent;
}  // namespace lumo

class FavouriteHeart;
class TryLocalImageLoaderF;

class ProductThumbnailRenderer : public lumo::Sprite, public lumo::LayoutOwner {
 public:
  // How far (units) the thumbnail may move on the stage during a tap.
  static constexpr double TAP_MOVE_LIMIT = 30;
  // The heart's side on the four-per-row thumbnails and on the larger ones, and its
  // distance from the picture's top and right edges.
  static constexpr double SMALL_HEART = 20;
  static constexpr double HEART = 28;
  static constexpr double HEART_MARGIN = 3;

  // The size a thumbnail of a kind (1, 2 or 4 per row) takes in a list; throws for
  // another kind.
  struct Size {
    int height;
    int width;
  };
  static Size sizeOf(int type);

  // productId: the key the product is stored under in the product map, by which it is
  // priced and opened (its record's own "id" may be written otherwise, "040" for "40").
  // available: false for a product the catalogue no longer offers (product may then be
  // empty).
  ProductThumbnailRenderer(std::string productId, boost::json::value product, int type, int itemHeight,
                           int itemWidth, bool available = true);
  ~ProductThumbnailRenderer() override;

  const std::string& id() const { return id_; }
  int type() const { return type_; }
  bool isBuilt() const { return built_; }
  bool available() const { return available_; }
  // The favourite heart, or nullptr before the build.
  const std::shared_ptr<FavouriteHeart>& heart() const { return heart_; }

  // Makes the thumbnail transparent and fades it in linearly to full opacity over the
  // duration, on the stage's animator (once it is on a stage).
  void fadeIn(double seconds);

  // Takes the picture loader out of _imageCont, releases its texture and disposes it.
  void disposeImage();
  // The picture loader, or nullptr before the build and after disposeImage().
  const std::shared_ptr<TryLocalImageLoaderF>& imageLoader() const { return loader_; }

  void declareLayoutFields(lumo::LayoutFields& fields) override;

  // Bound elements; the kind's layout binds only its own.
  std::shared_ptr<lumo::Sprite> _imageCont;
  std::shared_ptr<lumo::LayoutGroup> _pCont;
  std::shared_ptr<lumo::Label> _name;
  std::shared_ptr<lumo::Label> _price;
  std::shared_ptr<lumo::TextField> _sale;
  std::shared_ptr<lumo::Sprite> _sale_sp;
  std::shared_ptr<lumo::LayoutGroup> _sale_lg;

 private:
  void build();
  void addPlaceholderLogo();
  void startPictureLoader();
  void moveTextsUnder(double pictureHeight);
  void showSaleMark();
  void showTexts();
  void showUnavailable();
  void addHeart();
  std::string productName() const;
  bool hasSeveralCombinations() const;
  void onTouch(lumo::TouchEvent& event);
  void startFade();

  boost::json::value product_;
  std::string id_;
  int type_;
  int itemHeight_;
  int itemWidth_;
  bool available_;
  bool built_ = false;
  std::shared_ptr<FavouriteHeart> heart_;
  std::shared_ptr<TryLocalImageLoaderF> loader_;
  std::optional<lumo::Point> touchStart_;
  bool pinchNoted_ = false;
  std::optional<double> pendingFadeSeconds_;
};
