#pragma once
// What the controller Game asks of the screens above it: the layout machinery and the
// layer stack at start, the overlay, message and progress layers, and the main screen.
// Game calls these through its class-wide screen operations; the screens themselves
// (ScreenStack) implement them, so that Game includes no screen.
#include <memory>
#include <string>

namespace lumo {
class Event;
class Sprite;
}  // namespace lumo

class ScreenOperations {
 public:
  virtual ~ScreenOperations() = default;

  // ---- start ----
  // The asset mediator and the layout builder over Game's asset set, every embedded
  // layout document parsed.
  virtual void setUpLayouts() = 0;
  // The layer stack on the first call; then the main screen moved below the status bar
  // and built.
  virtual void buildMainScreen() = 0;
  // Pictures that failed while the shop was unreachable are asked for again.
  virtual void reloadFailedPictures() = 0;

  // ---- overlay, message and progress layers ----
  virtual void addOverlayFullPage(std::shared_ptr<lumo::Sprite> page) = 0;
  virtual void addOverlay(std::shared_ptr<lumo::Sprite> dialog) = 0;
  virtual void removeOverlay(lumo::Event* backdropEvent) = 0;
  virtual void addMessage(const std::string& text, const std::string& afterAction) = 0;
  virtual void removeMessage() = 0;
  virtual void showProgressInd() = 0;
  virtual void hideProgressInd() = 0;
  virtual bool progressShown() const = 0;
  // The back key: closes the message box, else the top part of the overlay, else goes
  // one level up in the product lists; on the categories screen the app goes to the
  // background. Nothing happens while the indicator waits for an answer.
  virtual void backKey() = 0;

  // ---- the main screen (each does nothing before it is built) ----
  virtual void showCategoriesList(bool show) = 0;
  virtual void showlastProd() = 0;
  // The product list of Game's current category at two per row.
  virtual void showprodlist2() = 0;
  virtual void showCart() = 0;
  virtual void showMyAccount() = 0;
  virtual void showFavourites() = 0;
  virtual void showProductPage(const std::string& productId) = 0;
  virtual void prodlistUpdate() = 0;
  virtual void refresh(const std::string& screenName) = 0;
  virtual void readjustCategList() = 0;
  // The bottom bar's captions in the current language.
  virtual void captionBars() = 0;
  virtual bool showsCartPage() const = 0;
  // The content area that a pinch scales (nullptr before the main screen is built),
  // and the density steps of the product list shown in it.
  virtual lumo::Sprite* contentArea() const = 0;
  virtual void zoomIN() = 0;
  virtual void zoomOUT() = 0;
};
