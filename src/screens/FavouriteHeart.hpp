#pragma once
// The heart of one product, on the product page and on list thumbnails: outlined while
// the product is no favourite, filled red while it is. A tap toggles the favourite at
// once; the activation event goes no further, so the page or thumbnail under the heart
// does not act on it. While on the stage it follows every change of the favourites, so
// all hearts of a product show the same.
#include "platform/display/Button.hpp"
#include "platform/runtime/Signal.hpp"

#include <string>

class FavouriteHeart : public lumo::Button {
 public:
  FavouriteHeart(std::string productId, double size);
  ~FavouriteHeart() override;

  const std::string& productId() const { return productId_; }
  bool filled() const { return filled_; }

 private:
  void showState();
  void follow(bool onStage);

  std::string productId_;
  double size_;
  bool filled_ = false;
  lumo::Signal<>::Token token_ = 0;
};
