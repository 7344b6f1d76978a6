#pragma once
// The account page, a full page over the main screen. Signed in, it shows the stored
// customer's names and e-mail address (display only) and "signout". Signed out, it
// shows the sign-in panel: e-mail and masked password with "login", which sends the
// sign-in request as typed (the page stays until the answer signs the customer in),
// and a new customer's e-mail with "newuser", which closes it and opens the
// registration page with that e-mail. Either way "favourites" under the shown panel
// closes it and shows the favourites list. Signed in, its order history lists the
// stored orders under that strip.
#include "src/screens/PageTB.hpp"

#include <memory>

namespace lumo {
class Button;
class Label;
class LayoutGroup;
class TextInput;
}  // namespace lumo

class OrderHistoryList;
class StripButton;

class MyAccountPage : public PageTB {
 public:
  static constexpr double STRIP_WIDTH = 300;
  static constexpr double STRIP_HEIGHT = 40;

  // Lays itself out at once from the stored customer.
  MyAccountPage();

  // The back key takes away an order's lines before the page.
  bool closeTopPart() override;
  // The signed-in customer's order history, nullptr while signed out.
  const std::shared_ptr<OrderHistoryList>& orders() const { return orders_; }

  std::shared_ptr<lumo::Button> _settings;
  std::shared_ptr<lumo::Button> _close;
  std::shared_ptr<lumo::LayoutGroup> _userInfos;
  std::shared_ptr<lumo::TextInput> _euFirstName;
  std::shared_ptr<lumo::TextInput> _euLastName;
  std::shared_ptr<lumo::TextInput> _euEmail;
  std::shared_ptr<lumo::TextInput> _euBirthDay;
  std::shared_ptr<lumo::LayoutGroup> _loginPanel;
  std::shared_ptr<lumo::Label> _ExistingCustomer;
  std::shared_ptr<lumo::TextInput> _emailTextInput;
  std::shared_ptr<lumo::TextInput> _passTextInput;
  std::shared_ptr<lumo::Sprite> _loginCont;
  std::shared_ptr<lumo::Label> _NewCustomer;
  std::shared_ptr<lumo::TextInput> _newEmailTextInput;
  std::shared_ptr<lumo::Sprite> _newUserCont;

 private:
  void declareLayoutFields(lumo::LayoutFields& fields) override;
  void onButton(const ButtonName& button, lumo::Event& event) override;
  void showCustomer();
  void showOrders(double top);
  void showSignIn();
  void signIn();
  void openRegistration();
  double addFavouritesStrip();

  std::shared_ptr<OrderHistoryList> orders_;
};
