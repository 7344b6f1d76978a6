/*
 * Builds the account page once, in the constructor, from whether a customer is stored at that
 * moment. The layout document supplies both panels; showCustomer() or showSignIn() makes one
 * visible, and the favourites strip is then measured against that one. The strip's bottom edge in
 * turn sets where the order history starts. The strips carry names that onButton() matches, and
 * each match leads to a call on Game or on one of the page's own methods.
 */
#include "src/screens/MyAccountPage.hpp"

#include "platform/controls/Label.hpp"
#include "platform/controls/LayoutGroup.hpp"
#include "platform/controls/TextInput.hpp"
#include "platform/display/Button.hpp"
#include "platform/display/Event.hpp"
#include "platform/json/Json.hpp"
#include "src/Catalogue.hpp"
#include "src/Game.hpp"
#include "src/screens/NewUserPage.hpp"
#include "src/screens/OrderHistoryList.hpp"
#include "src/screens/StripButton.hpp"
#include "src/utils/ButtonName.hpp"

namespace {

// A missing member and a JSON null both give an empty string, so an absent birthday, for instance,
// leaves its field blank.
std::string customerText(const char* name) {
  const boost::json::value* value = lumo::json::walk(Game::settings, {"customer", name});
  return value == nullptr || value->is_null() ? std::string() : lumo::json::toText(*value);
}

void showOnly(lumo::TextInput& input, const char* customerMember) {
  input.setText(customerText(customerMember));
  input.setIsEditable(false);
}

// textKey only looks up the caption in the current language. The name is what onButton() compares,
// so the two must be changed separately.
std::shared_ptr<StripButton> strip(const char* textKey, const char* name) {
  auto button = std::make_shared<StripButton>(MyAccountPage::STRIP_WIDTH, MyAccountPage::STRIP_HEIGHT);
  button->setText(Game::l.getLang(textKey));
  button->setName(name);
  return button;
}

}  // namespace

MyAccountPage::MyAccountPage() {
  addStageBackground();
  addCentredLayout("myaccountpage", true);
  _settings->setVisible(false);
  const bool signedIn = Catalogue::customer() != nullptr;
  if (signedIn) {
    showCustomer();
  } else {
    showSignIn();
  }
  // Has to follow the choice of panel, because the strip goes under whichever panel is visible.
  // The returned bottom edge plus one gap becomes the top of the order history.
  const double favouritesBottom = addFavouritesStrip();
  if (signedIn) showOrders(favouritesBottom + Game::GAP);
}

void MyAccountPage::declareLayoutFields(lumo::LayoutFields& fields) {
  fields.add("_settings", _settings).add("_close", _close).add("_userInfos", _userInfos);
  fields.add("_euFirstName", _euFirstName).add("_euLastName", _euLastName).add("_euEmail", _euEmail);
  fields.add("_euBirthDay", _euBirthDay).add("_loginPanel", _loginPanel);
  fields.add("_ExistingCustomer", _ExistingCustomer).add("_emailTextInput", _emailTextInput);
  fields.add("_passTextInput", _passTextInput).add("_loginCont", _loginCont).add("_NewCustomer", _NewCustomer);
  fields.add("_newEmailTextInput", _newEmailTextInput).add("_newUserCont", _newUserCont);
}

void MyAccountPage::showCustomer() {
  _loginPanel->setVisible(false);
  _userInfos->setVisible(true);
  showOnly(*_euLastName, "lastname");
  showOnly(*_euFirstName, "firstname");
  showOnly(*_euEmail, "email");
  showOnly(*_euBirthDay, "birthday");
  _euBirthDay->setVisible(false);
  // In the place of the hidden birthday row, below the e-mail address.
  auto signOut = _userInfos->addChild(strip("SignOut", "signout"));
  signOut->setPosition((Game::WIDTH - STRIP_WIDTH) / 2, _euBirthDay->y() + Game::GAP);
}

void MyAccountPage::showOrders(double top) {
  // The list gets the height left below top: with a stage height of 800 and a top of 500 it is 300
  // high.
  orders_ = std::make_shared<OrderHistoryList>(Game::stageHeight - top);
  orders_->setPosition(Game::documentLeft(), top);
  addChild(orders_);
}

// Signed out there is no order list, so the result is false without asking it.
bool MyAccountPage::closeTopPart() { return orders_ && orders_->closeLines(); }

void MyAccountPage::showSignIn() {
  _loginPanel->setVisible(true);
  _userInfos->setVisible(false);
  _emailTextInput->setPrompt(Game::l.getLang("Email"));
  _passTextInput->setPrompt(Game::l.getLang("Password"));
  _passTextInput->setDisplayAsPassword(true);
  _ExistingCustomer->setText(Game::l.getLang("ExistingCustomer"));
  _NewCustomer->setText(Game::l.getLang("NewCustomer"));
  _newEmailTextInput->setPrompt(Game::l.getLang("NewUserEmail"));
  _loginCont->addChild(strip("Login", "login"));
  _newUserCont->addChild(strip("NewUser", "newuser"));
  // Comes last, since the captions and strips added above change what the panel has to lay out.
  _loginPanel->readjustLayout();
}

// Names not listed here fall through with the event still travelling.
void MyAccountPage::onButton(const ButtonName& button, lumo::Event& event) {
  const std::string& name = button.kind();
  if (name == "_close" || name == "_settings") {
    closePage(event);
  } else if (name == "login") {
    event.stopPropagation();
    signIn();
  } else if (name == "newuser") {
    event.stopPropagation();
    openRegistration();
  } else if (name == "signout") {
    event.stopPropagation();
    Game::signOut();
  } else if (name == "favourites") {
    event.stopPropagation();
    // The page is taken off first, so that the favourites list is not opened beneath it.
    Game::removeOverlay();
    Game::showFavourites();
  }
}

// The page stays, with what was typed, until the answer signs the customer in.
void MyAccountPage::signIn() {
  Game::reqLogin({{"email", _emailTextInput->text()}, {"passw", _passTextInput->text()}});
}

void MyAccountPage::openRegistration() {
  // Copied before the overlay goes, so nothing of this page is read after its removal.
  const std::string email = _newEmailTextInput->text();
  Game::removeOverlay();
  Game::addOverlayFullPage(std::make_shared<NewUserPage>(email));
}

// Below whichever panel shows, one gap under its last element; gives the strip's bottom.
double MyAccountPage::addFavouritesStrip() {
  const std::shared_ptr<lumo::LayoutGroup>& shown = _loginPanel->visible() ? _loginPanel : _userInfos;
  // Brings the panel's layout up to date before its height is read below. A panel at y 100 with
  // height 200 puts the strip at 300 plus the gap, and the result is 340 plus the gap.
  shown->validate();
  auto favourites = strip("Favourites", "favourites");
  favourites->setPosition(shown->x() + (Game::WIDTH - STRIP_WIDTH) / 2, shown->y() + shown->height() + Game::GAP);
  shown->parent()->addChild(favourites);
  return favourites->y() + STRIP_HEIGHT;
}
