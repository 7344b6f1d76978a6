#pragma once
// The home screen: a strip of promotion pictures (the pictures of product "1722") over
// the strip of the products opened last (hidden while there are none) and one block
// per top-level category, each a title strip and the category's picture.
// A tap on a block opens that category's product list; a drag of more than
// TAP_LIMIT units scrolls instead. The scroll position to come back to lives in
// Game::catPagePos, so a rebuilt screen returns to where the shopper left it.
#include "platform/layoutbuilder/LayoutOwner.hpp"
#include "platform/display/Point.hpp"
#include "platform/runtime/Timer.hpp"
#include "src/screens/ScreenTB.hpp"

#include <boost/json/value.hpp>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace lumo {
class Event;
class LayoutGroup;
class ScrollContainer;
class TouchEvent;
}  // namespace lumo

class CatButtonCont;
class RecentlyViewedStrip;
class TryLocalImageLoaderF;

class CategoriesList : public ScreenTB, public lumo::LayoutOwner {
 public:
  inline static const std::string PROMO_PRODUCT = "1722";
  static constexpr int TOP_LEVEL_PARENT = 1;
  static constexpr int LAST_CATEGORY = 14;
  static constexpr double PICTURE_WIDTH = 320;
  static constexpr double TAP_LIMIT = 30;
  static constexpr double PROMO_STEP_DELAY_MS = 2000;
  static constexpr double PROMO_STEP_SECONDS = 0.3;
  static constexpr double PROMO_HIDDEN_FROM = 500;
  static constexpr double RELAYOUT_DELAY_MS = 100;
  static constexpr double SCROLL_BACK_SECONDS = 0.2;

  explicit CategoriesList(int height);
  ~CategoriesList() override;

  void redraw() override;
  // Lays the blocks out again and scrolls back to Game::catPagePos.
  void readjustLayoutAll();

  // Whether a category record gets a block in the first walk (category 14 comes in a
  // second walk, after all others).
  static bool isListedTopLevel(const boost::json::value& category);

  // The block of a category id (nullptr when it has none).
  std::shared_ptr<CatButtonCont> block(const std::string& categoryId) const;
  const std::shared_ptr<RecentlyViewedStrip>& recentStrip() const { return recentStrip_; }

  std::shared_ptr<lumo::ScrollContainer> _scrollContainer;
  std::shared_ptr<lumo::ScrollContainer> _promoScroll;
  std::shared_ptr<lumo::LayoutGroup> _layoutGroup;

 private:
  void declareLayoutFields(lumo::LayoutFields& fields) override;
  void rebuildPromotionStrip();
  void loadPromotionPicture(const std::string& pictureId);
  void showPromotionPicture(const std::shared_ptr<TryLocalImageLoaderF>& loader);
  static void sortByPosition(boost::json::array& categories);
  void makeBlock(const boost::json::value& category);
  void showCategoryPicture(const std::shared_ptr<TryLocalImageLoaderF>& loader);
  // Keeps a loader alive until its picture arrives or the next redraw.
  void startLoader(const std::shared_ptr<TryLocalImageLoaderF>& loader,
                   void (CategoriesList::*onReady)(const std::shared_ptr<TryLocalImageLoaderF>&));
  void forgetLoader(const std::shared_ptr<TryLocalImageLoaderF>& loader);
  void dropLoaders();
  void rebuildBlocks();
  // The pictures of the previous redraw (shown or on their way), by address: the next
  // redraw takes those it still needs instead of loading them again, and a picture that
  // arrives later belongs to the redraw that took it; the rest are disposed.
  void keepPicturesOfLastRedraw();
  std::shared_ptr<TryLocalImageLoaderF> takePictureOfLastRedraw(const std::string& address);
  void disposeUnusedPictures();
  void stepPromotion();
  void onScroll();
  void onTouch(lumo::TouchEvent& event);
  void onTriggered(lumo::Event& event);

  std::shared_ptr<lumo::DisplayObject> root_;
  std::shared_ptr<RecentlyViewedStrip> recentStrip_;
  std::map<std::string, std::shared_ptr<CatButtonCont>> blocks_;
  std::set<std::shared_ptr<TryLocalImageLoaderF>> loading_;
  std::vector<std::weak_ptr<TryLocalImageLoaderF>> categoryPictures_;  // on show in the blocks
  std::map<std::string, std::shared_ptr<TryLocalImageLoaderF>> lastPictures_;  // during a redraw
  lumo::Point touchStart_;
  bool touchMoved_ = false;
  lumo::Timer promoStep_;
};
