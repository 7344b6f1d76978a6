#pragma once
// The screens over the controller Game: the theme, the layout machinery, the layer
// stack on Game's display object (main screen, overlay, message and progress layers,
// their backdrops) and the main screen's operations that Game passes on. Game keeps
// the layers in its shared state and reaches this through ScreenOperations, so every
// include points from the screens down to Game.
#include "src/ScreenOperations.hpp"

#include <memory>
#include <string>

namespace lumo {
class Stage;
}  // namespace lumo

class Game;
class MainScreen;
class MyThemeNew;

class ScreenStack final : public ScreenOperations {
 public:
  // The controller created as the stage's root, with its screens given to it.
  static std::shared_ptr<Game> createRoot(lumo::Stage& stage);

  explicit ScreenStack(Game& root);
  ~ScreenStack() override;
  ScreenStack(const ScreenStack&) = delete;
  ScreenStack& operator=(const ScreenStack&) = delete;

  void setUpLayouts() override;
  void buildMainScreen() override;
  void reloadFailedPictures() override;

  void addOverlayFullPage(std::shared_ptr<lumo::Sprite> page) override;
  void addOverlay(std::shared_ptr<lumo::Sprite> dialog) override;
  void removeOverlay(lumo::Event* backdropEvent) override;
  void addMessage(const std::string& text, const std::string& afterAction) override;
  void removeMessage() override;
  void showProgressInd() override;
  void hideProgressInd() override;
  bool progressShown() const override;
  void backKey() override;

  void showCategoriesList(bool show) override;
  void showlastProd() override;
  void showprodlist2() override;
  void showCart() override;
  void showMyAccount() override;
  void showFavourites() override;
  void showProductPage(const std::string& productId) override;
  void prodlistUpdate() override;
  void refresh(const std::string& screenName) override;
  void readjustCategList() override;
  void captionBars() override;
  bool showsCartPage() const override;
  lumo::Sprite* contentArea() const override;
  void zoomIN() override;
  void zoomOUT() override;

 private:
  void addLayers();
  // A tap in the message layer: the after-action "categorylist" shows the category
  // screen, then the message closes.
  void onMessageButton();
  double messageAgeMs() const;
  // The main screen, nullptr before it is built.
  MainScreen* mainScreen() const;

  Game& root_;
  std::unique_ptr<MyThemeNew> theme_;
  double messageShownAtMs_ = 0;
};
