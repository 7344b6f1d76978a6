#include "src/screens/ProductPage.hpp"

#include "platform/controls/Label.hpp"
#include "platform/display/AssetManager.hpp"
#include "platform/display/Button.hpp"
#include "platform/display/Quad.hpp"
#include "platform/json/Json.hpp"
#include "src/Game.hpp"
#include "src/screens/ProductsListScreen.hpp"

namespace {
constexpr double kCloseSize = 24;
}  // namespace

ProductPage::ProductPage(std::string productId) : productId_(std::move(productId)) {
  addChild(std::make_shared<lumo::Quad>(Game::stageWidth, Game::stageHeight, 0xFFFFFF));

  name_ = std::make_shared<lumo::Label>();
  name_->setStyleName("blackboldnorm");
  name_->setWordWrap(true);
  name_->setWidth(Game::stageWidth - 2 * Game::GAP - kCloseSize);
  name_->setPosition(Game::GAP, Game::GAP);
  const boost::json::value* product = lumo::json::walk(Game::settings, {"products", productId_});
  name_->setText(product != nullptr ? ProductsListScreen::shownName(*product) : "");
  addChild(name_);

  close_ = std::make_shared<lumo::Button>(Game::assets->getTexture("close"));
  close_->setName("_closebutton");
  close_->setWidth(kCloseSize);
  close_->setHeight(kCloseSize);
  close_->setPosition(Game::stageWidth - kCloseSize - Game::GAP / 2, Game::GAP / 2);
  close_->addEventListener(lumo::Event::TRIGGERED, [](lumo::Event& event) {
    event.stopPropagation();
    Game::removeOverlay();
  });
  addChild(close_);
}
