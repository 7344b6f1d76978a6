#pragma once
// The full page of one product, opened over the main screen when a product of a list
// is tapped: the name, a scrolling column with the description and the large pictures
// in picture order, colour swatches that scroll the column to that colour's pictures,
// a red sale band when the product is reduced, and the add-to-cart strip with the gross
// price ("atc" opens the size and colour selector, "pli" the account page while nobody
// is signed in). A still tap or a two-finger gesture on a picture opens the zoom view
// (TouchSheetLumo) over everything but the close button. Opening the page asks the shop
// for the product's stock. A heart at the top left toggles the product as a favourite.
// Leaving the stage disposes the page, its selector and zoom
// view, and releases its large pictures from the loaded-picture registry.
#include "src/screens/PageTB.hpp"

#include <boost/json/value.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace lumo {
class Button;
class DisplayObject;
class Label;
class LayoutGroup;
class ScrollContainer;
class TouchEvent;
}  // namespace lumo

class FavouriteHeart;
class SelectSizeColor;
class StripButton;
class TouchSheetIgnit;
class TryLocalImageLoader;

class ProductPage : public PageTB {
 public:
  static constexpr double PICTURE_WIDTH = 230;
  static constexpr double SWATCH_SIZE = 40;
  static constexpr double SWATCH_MARGIN = 4;
  static constexpr double STRIP_HEIGHT = 40;
  static constexpr double SALE_BAND_HEIGHT = 26;
  static constexpr double ZOOM_MAX_SCALE = 3;
  static constexpr double ZOOM_MIN_SCALE = 1;
  static constexpr double SCROLL_TO_COLOUR_SECONDS = 0.2;
  static constexpr double HEART_SIZE = 24;
  // The heart's place from the name row's left end, across from the close button.
  static constexpr double HEART_X = 5;
  static constexpr double HEART_Y = 2;

  // One combination of the product: its picture ids ("pai") and option value ids ("pac").
  struct Combination {
    std::string id;
    std::vector<std::string> pictureIds;
    std::vector<std::string> optionValueIds;
  };

  explicit ProductPage(std::string productId);
  ~ProductPage() override;

  // Lays the size and colour selector over the page, making it on first use.
  void showColorAndSize();
  // Opens the zoom view on a picture of the column and hands it the touch event that
  // opened it, so that a pinch in progress carries on (called by the picture's wrapper).
  void showTouchSheet(const std::shared_ptr<lumo::DisplayObject>& picture, TouchSheetIgnit& wrapper,
                      lumo::TouchEvent& event);
  // Closes the zoom view and puts the picture back into its wrapper.
  void resetTouch();

  const std::string& productId() const { return productId_; }
  const std::vector<Combination>& combinations() const { return combinations_; }
  // The vertical offset within the column of every picture on show, by picture id.
  const std::map<std::string, double>& pictureOffsets() const { return pictureOffsets_; }
  // The column's slots in picture order: a placeholder until the picture arrives, then
  // the holder (named with the picture id) of its wrapper.
  const std::vector<std::shared_ptr<lumo::DisplayObject>>& pictureSlots() const { return slots_; }
  const std::shared_ptr<StripButton>& addToCartStrip() const { return strip_; }
  const std::shared_ptr<FavouriteHeart>& favouriteHeart() const { return heart_; }
  const std::shared_ptr<SelectSizeColor>& selector() const { return selector_; }
  bool zoomOpen() const { return zoomPicture_ != nullptr; }
  bool closeTopPart() override;
  const std::shared_ptr<lumo::Label>& oldPriceLabel() const { return oldPrice_; }
  const std::shared_ptr<lumo::Label>& discountLabel() const { return discount_; }

  std::shared_ptr<lumo::Label> _pname;
  std::shared_ptr<lumo::ScrollContainer> _scrollContainer;
  std::shared_ptr<lumo::Label> _description;
  std::shared_ptr<lumo::LayoutGroup> _layoutColor;
  std::shared_ptr<lumo::LayoutGroup> _sale_lg;
  std::shared_ptr<lumo::Sprite> _addToCartC;
  std::shared_ptr<lumo::Sprite> _colors;
  std::shared_ptr<lumo::Sprite> _tsContainer;
  std::shared_ptr<lumo::Button> _closebutton;

 private:
  void declareLayoutFields(lumo::LayoutFields& fields) override;
  void onButton(const ButtonName& button, lumo::Event& event) override;
  void onLeavingStage() override;

  void buildLayout();
  void startPictureLoaders();
  void showTexts();
  void showSaleBand(double basePrice, double netPrice);
  void collectCombinations();
  void addToCartStripFor(double netPrice);
  void addColourSwatches();
  void addColourSwatch(const std::string& valueId, const std::string& colour);

  void onPictureArrived(const std::shared_ptr<TryLocalImageLoader>& loader);
  void recordPictureOffsets();
  void scrollToColour(const std::string& valueId);

  std::string productId_;
  boost::json::value product_;
  std::vector<Combination> combinations_;
  std::vector<std::shared_ptr<lumo::DisplayObject>> slots_;
  // The picture loaders, kept while their pictures are on the way.
  std::vector<std::shared_ptr<TryLocalImageLoader>> loaders_;
  std::map<std::string, double> pictureOffsets_;
  std::shared_ptr<lumo::Label> oldPrice_;
  std::shared_ptr<lumo::Label> discount_;
  std::shared_ptr<StripButton> strip_;
  std::shared_ptr<FavouriteHeart> heart_;
  std::shared_ptr<SelectSizeColor> selector_;
  std::shared_ptr<lumo::DisplayObject> zoomPicture_;
  std::weak_ptr<TouchSheetIgnit> zoomWrapper_;
};
