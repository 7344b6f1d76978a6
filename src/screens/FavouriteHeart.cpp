/*
 * Shows one product's favourite state as a heart and connects to Favourites::changed only between
 * joining and leaving the stage.
 */
#include "src/screens/FavouriteHeart.hpp"

#include "platform/display/AssetManager.hpp"
#include "platform/display/Event.hpp"
#include "src/Favourites.hpp"
#include "src/Game.hpp"

FavouriteHeart::FavouriteHeart(std::string productId, double size)
    : lumo::Button(Game::assets->getTexture("heart")), productId_(std::move(productId)), size_(size) {
  setName("favourite#" + productId_);
  showState();
  addEventListener(lumo::Event::TRIGGERED, [this](lumo::Event& event) {
    event.stopPropagation();
    Favourites::toggle(productId_);
  });
  addEventListener(lumo::Event::ADDED_TO_STAGE, [this](lumo::Event&) { follow(true); });
  addEventListener(lumo::Event::REMOVED_FROM_STAGE, [this](lumo::Event&) { follow(false); });
}

FavouriteHeart::~FavouriteHeart() { follow(false); }

void FavouriteHeart::showState() {
  filled_ = Favourites::holds(productId_);
  setUpState(Game::assets->getTexture(filled_ ? "heartfull" : "heart"));
  setWidth(size_);
  setHeight(size_);
}

void FavouriteHeart::follow(bool onStage) {
  // Token 0 means not connected; dropping the old connection first keeps a repeated call from
  // leaving two.
  if (token_ != 0) Favourites::changed().disconnect(token_);
  token_ = 0;
  if (!onStage) return;
  // A weak handle, so the connection does not keep the heart alive.
  std::weak_ptr<FavouriteHeart> self = lifeRef<FavouriteHeart>();
  token_ = Favourites::changed().connect([self] {
    if (auto heart = self.lock()) heart->showState();
  });
  // Changes made while off the stage went unheard, so the state is read again.
  showState();
}
