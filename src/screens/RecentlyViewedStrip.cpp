#include "src/screens/RecentlyViewedStrip.hpp"

#include "platform/controls/Label.hpp"
#include "platform/controls/ScrollContainer.hpp"
#include "platform/json/Json.hpp"
#include "platform/runtime/Runtime.hpp"
#include "src/Favourites.hpp"
#include "src/Catalogue.hpp"
#include "src/Game.hpp"
#include "src/RecentlyViewed.hpp"
#include "src/screens/ProductThumbnailRenderer.hpp"

RecentlyViewedStrip::RecentlyViewedStrip() {
  addChild(Game::buildLayout("recentstrip", false, this));
  _recentTitle->setText(Game::l.getLang("RecentlyViewed"));
  // As wide as the category blocks below; the screen's layout centres it like them.
  _recentScroll->setVerticalScrollPolicy(lumo::ScrollPolicy::Off);
  // A product page opened from the strip reorders it: redrawn at the next turn, as the
  // thumbnail that was tapped is still handling its touch.
  std::weak_ptr<RecentlyViewedStrip> self = lifeRef<RecentlyViewedStrip>();
  token_ = RecentlyViewed::changed().connect([self] {
    lumo::Runtime::current().loop().post([self] {
      if (auto strip = self.lock(); strip && !strip->isDisposed()) strip->redraw();
    });
  });
}

RecentlyViewedStrip::~RecentlyViewedStrip() {
  RecentlyViewed::changed().disconnect(token_);
  dropThumbnails();
}

void RecentlyViewedStrip::declareLayoutFields(lumo::LayoutFields& fields) {
  fields.add("_recentTitleRow", _recentTitleRow).add("_recentTitle", _recentTitle).add("_recentScroll", _recentScroll);
}

void RecentlyViewedStrip::redraw() {
  dropThumbnails();
  // At the size of a four-per-row list's thumbnails.
  const ProductThumbnailRenderer::Size size = ProductThumbnailRenderer::sizeOf(4);
  for (const std::string& id : RecentlyViewed::ids()) {
    if (!Favourites::isInCatalogue(id)) continue;
    auto thumb = std::make_shared<ProductThumbnailRenderer>(id, *Catalogue::product(id), 4, size.height, size.width);
    _recentScroll->addChild(thumb);
    thumbnails_.push_back(std::move(thumb));
  }
  const bool any = !thumbnails_.empty();
  setVisible(any);
  setIncludeInLayout(any);
  _recentScroll->readjustLayout();
  _recentScroll->setHorizontalScrollPosition(0);
}

std::vector<std::string> RecentlyViewedStrip::shownIds() const {
  std::vector<std::string> ids;
  for (const auto& thumb : thumbnails_) ids.push_back(thumb->id());
  return ids;
}

void RecentlyViewedStrip::dropThumbnails() {
  for (const auto& thumb : thumbnails_) {
    _recentScroll->removeChild(thumb.get());
    thumb->disposeImage();
    thumb->dispose();
  }
  thumbnails_.clear();
}
