#pragma once
// The frame of the app and the lowest layer: the top bar (logo, back button), the
// bottom bar (catalogue, account, cart) and the content area between them, which shows
// one screen at a time: the categories screen, a product list at one, two or four
// products per row, or the cart page. The bars stay clear of the device's safe area (the
// system bars and cut-outs at the screen's edges), following its changes. It keeps the category back stack in Game,
// switches the list density on a pinch and passes refresh requests on. On the categories
// screen a heart in the top bar opens the favourites list.
#include "platform/display/Sprite.hpp"
#include "platform/layoutbuilder/LayoutOwner.hpp"

#include "src/screens/ProductsListScreen.hpp"

#include <memory>
#include <string>

namespace lumo {
class Button;
class Event;
class LayoutGroup;
}  // namespace lumo

class CategoriesList;
class MyCartPage;
class ScreenTB;

class MainScreen : public lumo::Sprite, public lumo::LayoutOwner {
 public:
  static constexpr double BUTTON_WIDTH = 106;
  static constexpr double BUTTON_HEIGHT = 40;
  static constexpr double ONE_PER_ROW_PITCH = 510;
  static constexpr double TWO_PER_ROW_PITCH = 255;

  MainScreen();

  void init();
  // The bottom bar's captions in the current language.
  void captionBars();

  void showCategoriesList(bool show = true);
  void showlastProd();
  void showprodlist1();
  void showprodlist2();
  void showprodlist4();
  // The favourites as a product list at two per row; its back button returns to the
  // category list it was opened over, else to the categories screen.
  void showFavourites();
  void zoomIN();
  void zoomOUT();
  void showCart();
  void showMyAccount();
  void showProductPage(const std::string& productId);
  void prodlistUpdate();
  // "catlist" redraws the categories screen (shown or not); "mycart" the cart page.
  void refresh(const std::string& screenName);
  void readjustCategList();
  // The back key on the content area: one level up from a product list or the cart
  // page; false on the categories screen, where there is no level above.
  bool stepBack();
  static void deleteAllProdPic();

  // The content area: holds exactly one screen at a time.
  std::shared_ptr<lumo::Sprite> container = std::make_shared<lumo::Sprite>();
  double contentHeight() const { return contentHeight_; }
  const std::shared_ptr<CategoriesList>& categoryScreen() const { return categoryScreen_; }
  // The product list on show (nullptr when the content area holds another screen).
  std::shared_ptr<ProductsListScreen> shownProductList() const;
  // The cart page on show (nullptr when the content area holds another screen).
  std::shared_ptr<MyCartPage> shownCartPage() const;

  // The top bar's heart, shown with the categories screen.
  const std::shared_ptr<lumo::Button>& favouritesButton() const { return favouritesButton_; }

  std::shared_ptr<lumo::Button> _back;
  std::shared_ptr<lumo::Button> _searchButton;
  std::shared_ptr<lumo::LayoutGroup> _buttons;
  std::shared_ptr<lumo::Sprite> _products;
  std::shared_ptr<lumo::Sprite> _myaccount;
  std::shared_ptr<lumo::Sprite> _stores;

 private:
  void declareLayoutFields(lumo::LayoutFields& fields) override;
  void addBottomButtons();
  void onTriggered(lumo::Event& event);
  void goBack();
  void showProductList(int perRow, ProductsListScreen::Source source = ProductsListScreen::Source::Category);
  void addFavouritesButton();
  void showBackButton(bool show);
  void showScreen(const std::shared_ptr<lumo::DisplayObject>& screen);
  void centreContent();
  // The bars inside the safe area and the content area between them.
  void placeBars();
  // A new safe area: the bars move and the screen on show is rebuilt to the new height.
  void followSafeArea();

  std::shared_ptr<lumo::DisplayObject> topBar_;
  std::shared_ptr<lumo::DisplayObject> bottomBar_;
  double topBarHeight_ = 0;
  double bottomBarHeight_ = 0;
  double contentHeight_ = 0;
  std::shared_ptr<CategoriesList> categoryScreen_;
  std::shared_ptr<lumo::Button> favouritesButton_;
  // The favourites list was opened over a category's list: back returns there.
  bool favouritesOverCategory_ = false;
};
