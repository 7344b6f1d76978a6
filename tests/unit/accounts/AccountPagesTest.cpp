// The account page signed in and out, the registration page, and what they send.
#include "platform/controls/DateTimeSpinner.hpp"
#include "platform/controls/LayoutGroup.hpp"
#include "platform/display/Button.hpp"
#include "platform/runtime/FileIO.hpp"
#include "src/screens/MainScreen.hpp"
#include "src/screens/MyAccountPage.hpp"
#include "src/screens/NewUserPage.hpp"
#include "src/screens/StripButton.hpp"
#include "tests/unit/accounts/AccountsFixture.hpp"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

// Reaches the pages through the controller and through taps, as a shopper would. The helpers build
// on each other: the registration page is reached by way of the account page, so a test of the one
// also runs through the other.
class AccountPagesTest : public AccountsFixture {
 protected:
  // The overlay is read only after play() has let the app run. The result is null when the overlay
  // holds another page or none, which the tests use as their check that the page opened.
  std::shared_ptr<MyAccountPage> openAccount() {
    Game::showMyAccount();
    play();
    return page<MyAccountPage>();
  }

  // The registration page reached from the account page with this e-mail.
  std::shared_ptr<NewUserPage> openRegistration(const std::string& email) {
    // The e-mail goes into the new customer's input, not the sign-in one, because that is the text
    // the registration page takes over.
    auto account = openAccount();
    typeInto(*account->_newEmailTextInput, email);
    tapNamed(*account, "newuser");
    return page<NewUserPage>();
  }

  // There is no e-mail parameter because openRegistration has already supplied it. The texts are
  // emitted as key input after a tap on each field, so the fields should be empty when this is
  // called.
  void fillRegistration(NewUserPage& registration, const std::string& lastname, const std::string& firstname,
                        const std::string& password) {
    typeInto(*registration._lastnameTextInput, lastname);
    typeInto(*registration._fornameTextInput, firstname);
    typeInto(*registration._passTextInput, password);
  }
};

// Both buttons must lead to the same page while nobody is signed in, with the sign-in panel shown
// and the customer's part and the settings button hidden.
TEST_F(AccountPagesTest, SignedOutTheBottomBarButtonsOpenTheSignInPanel) {
  for (double x : {160.0, 267.0}) {  // "MyAccount", then "MyCart" with nobody signed in
    tap(x, 460);
    auto account = page<MyAccountPage>();
    ASSERT_NE(account, nullptr) << x;
    EXPECT_TRUE(account->_loginPanel->visible());
    EXPECT_FALSE(account->_userInfos->visible());
    EXPECT_FALSE(account->_settings->visible());
    // Takes the first page away, so that the second tap reaches the bottom bar and the page found
    // next is the one it opened.
    Game::removeOverlay();
  }
  Game::goMyAccountPage();  // the add-to-cart strip of a signed-out shopper
  EXPECT_NE(page<MyAccountPage>(), nullptr);
}

// The expected prompts and captions are the keys of the words table, since the table is empty
// here.
TEST_F(AccountPagesTest, TheSignInPanelHasItsPromptsMaskedPasswordAndTwoStrips) {
  auto account = openAccount();
  ASSERT_NE(account, nullptr);
  EXPECT_EQ(account->_emailTextInput->prompt(), "Email");
  EXPECT_EQ(account->_passTextInput->prompt(), "Password");
  EXPECT_TRUE(account->_passTextInput->displayAsPassword());
  EXPECT_FALSE(account->_emailTextInput->displayAsPassword());
  EXPECT_EQ(account->_newEmailTextInput->prompt(), "NewUserEmail");
  EXPECT_EQ(account->_ExistingCustomer->text(), "ExistingCustomer");
  EXPECT_EQ(account->_NewCustomer->text(), "NewCustomer");
  for (const auto& [holder, name, caption] : {std::tuple{account->_loginCont, "login", "Login"},
                                              std::tuple{account->_newUserCont, "newuser", "NewUser"}}) {
    ASSERT_EQ(holder->numChildren(), 1);
    // getChildAt gives a general display object, so the cast also proves the class: anything but a
    // StripButton becomes null and stops the test before the strip is used.
    auto strip = std::dynamic_pointer_cast<StripButton>(holder->getChildAt(0));
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->name(), name);
    EXPECT_EQ(strip->text(), caption);
    EXPECT_EQ(strip->width(), 300);
    EXPECT_EQ(strip->height(), 40);
  }
}

TEST_F(AccountPagesTest, PromptsAndCaptionsComeFromTheWordsTable) {
  // The words are in place before the page opens. Only two keys get an entry; one is shown as a
  // prompt and the other as a strip's caption, so both ways of taking a text are covered.
  Game::l.words = boost::json::parse(R"({"Email":{"en":"E-mail address"},"Login":{"en":"Sign in"}})");
  auto account = openAccount();
  EXPECT_EQ(account->_emailTextInput->prompt(), "E-mail address");
  EXPECT_EQ(std::static_pointer_cast<StripButton>(account->_loginCont->getChildAt(0))->text(), "Sign in");
}

// Signing in is done by writing the customer into the settings, without a request, so any request
// found later would come from the page itself.
TEST_F(AccountPagesTest, SignedInItShowsTheCustomerOnlyAndTypingThereKeepsNothing) {
  signIn();
  auto account = openAccount();
  ASSERT_NE(account, nullptr);
  EXPECT_FALSE(account->_loginPanel->visible());
  EXPECT_TRUE(account->_userInfos->visible());
  EXPECT_EQ(account->_euFirstName->text(), "Anna");
  EXPECT_EQ(account->_euLastName->text(), "Kovács");
  EXPECT_EQ(account->_euEmail->text(), "anna@example.hu");
  EXPECT_EQ(account->_euBirthDay->text(), "1970-01-01");
  // The birthday is filled in although it is not shown, so its text and its visibility are checked
  // separately.
  EXPECT_FALSE(account->_euBirthDay->visible());

  typeInto(*account->_euFirstName, "Bea");
  EXPECT_EQ(account->_euFirstName->text(), "Anna");
  tapNamed(*account, "_close");
  EXPECT_EQ(page<MyAccountPage>(), nullptr);
  // Gives a queued request the time to leave before sent() is read; without it an empty list would
  // not prove that closing the page sent nothing.
  sendQueued();
  EXPECT_TRUE(sent().empty());
  EXPECT_EQ(Game::settings.at("customer").at("firstname"), "Anna");
}

TEST_F(AccountPagesTest, LoginSendsTheTextsAsTypedAndThePageWaitsUnderTheIndicator) {
  struct Case {
    const char* email;
    const char* password;
  };
  // The first case has outer spaces, an inner space and an accented letter; the second is empty in
  // both fields. Together they show that the page neither trims nor refuses what is typed and
  // leaves the judgement to the shop.
  for (const Case& c : {Case{" anna@example.hu ", "jelszó 123"}, Case{"", ""}}) {
    SCOPED_TRACE(c.email);
    auto account = openAccount();
    typeInto(*account->_emailTextInput, c.email);
    typeInto(*account->_passTextInput, c.password);
    tapNamed(*account, "login");
    EXPECT_EQ(page<MyAccountPage>(), account);
    sendQueued();
    ASSERT_FALSE(sent().empty());
    // sent() builds a new vector on each call, so the request is copied; a reference to its last
    // element would dangle. The last one is taken because the second round also sees the first
    // round's post.
    const boost::json::value request = sent().back();
    EXPECT_EQ(request.at("action"), "reqLogin");
    EXPECT_EQ(request.at("options"), (boost::json::object{{"email", c.email}, {"passw", c.password}}));
    EXPECT_EQ(Game::progressLayer->numChildren(), 2u);
    // Ends the round: the empty answers finish what is still pending, then the message and the
    // page go, so the second case starts from a free screen.
    answerEverything();
    Game::removeMessage();
    Game::removeOverlay();
  }
}

TEST_F(AccountPagesTest, AGoodSignInGreetsTheCustomerWhoIsThenSignedIn) {
  auto account = openAccount();
  typeInto(*account->_emailTextInput, "anna@example.hu");
  typeInto(*account->_passTextInput, "titok1234");
  tapNamed(*account, "login");
  sendQueued();
  ASSERT_EQ(http_.pending().size(), 1u);
  // One answer carries both the verdict and the customer's record. kCustomer is itself JSON text,
  // so it is spliced in as the value of "reqUserUpdate" and the outer brace is closed after it.
  http_.answer(http_.pending().front().id, std::string(R"({"reqLogin":true,"reqUserUpdate":)") + kCustomer + "}");
  play();
  EXPECT_EQ(messageText(), "Hello Anna Kovács!");
  EXPECT_EQ(Game::settings.at("customer").at("id_customer"), "5");
  EXPECT_EQ(page<MyAccountPage>(), nullptr) << "signed in, the page closes";
  EXPECT_EQ(Game::progressLayer->numChildren(), 0u);

  // The message does not take a tap until its guard time has passed, so the clock is moved on by
  // that time first.
  play(Game::kMessageTapGuardMs);
  tap(160, 240);  // the message goes; the account page now shows the customer
  auto again = openAccount();
  EXPECT_TRUE(again->_userInfos->visible());
  EXPECT_EQ(again->_euEmail->text(), "anna@example.hu");
}

// Follows the e-mail from the account page into the registration page, then checks the rest of the
// page as it opens: prompts, masked password, and a birthday that is preset but hidden.
TEST_F(AccountPagesTest, NewUserCarriesTheEmailToTheRegistrationPage) {
  auto registration = openRegistration("new@example.hu");
  ASSERT_NE(registration, nullptr);
  EXPECT_EQ(registration->_emailTextInput->text(), "new@example.hu");
  EXPECT_EQ(registration->_lastnameTextInput->prompt(), "lastname");
  EXPECT_EQ(registration->_fornameTextInput->prompt(), "firstname");
  EXPECT_EQ(registration->_emailTextInput->prompt(), "email");
  EXPECT_EQ(registration->_passTextInput->prompt(), "password");
  EXPECT_TRUE(registration->_passTextInput->displayAsPassword());
  EXPECT_FALSE(registration->_bdayTimeSpinner->visible());
  EXPECT_EQ(registration->_bdayTimeSpinner->dateText(), "1970-01-01");
  // A cast of a null pointer stays null, so the one assertion below covers both a missing element
  // and one of another class.
  auto* send = dynamic_cast<StripButton*>(find(*registration, "registration"));
  ASSERT_NE(send, nullptr);
  EXPECT_EQ(send->text(), "Send registration");
  sendQueued();
  EXPECT_TRUE(sent().empty()) << "opening the pages sends nothing";
}

TEST_F(AccountPagesTest, BothCloseButtonsOfTheRegistrationPageCloseIt) {
  for (const char* side : {"left", "right"}) {
    SCOPED_TRACE(side);
    auto registration = openRegistration("");
    // named() returns elements in drawing order; the first is taken as the left button and the
    // last as the right one. The count of two makes sure that they are different buttons.
    const auto closes = named(*registration, "_close");
    ASSERT_EQ(closes.size(), 2u);
    tapOn(*(std::string(side) == "left" ? closes.front() : closes.back()));
    EXPECT_EQ(page<NewUserPage>(), nullptr);
  }
}

TEST_F(AccountPagesTest, ARefusedFieldShowsItsMessageKeepsThePageAndSendsNothing) {
  // The domain has no dot, and the other three fields are filled acceptably, so the refusal can
  // only come from the e-mail.
  auto registration = openRegistration("anna@example");
  fillRegistration(*registration, "Kovács", "Anna", "titok1234");
  tapNamed(*registration, "registration");
  EXPECT_EQ(messageText(), "CheckEmail");
  EXPECT_EQ(page<NewUserPage>(), registration);
  EXPECT_EQ(registration->_lastnameTextInput->text(), "Kovács");
  EXPECT_EQ(registration->_passTextInput->text(), "titok1234");
  sendQueued();
  EXPECT_TRUE(sent().empty());
}

// Follows a registration from start to end: the checks pass, the request leaves, the page waits
// under the indicator, and the answer signs the customer in and closes the page.
TEST_F(AccountPagesTest, AGoodRegistrationSendsTheRecordAndWelcomesTheSignedInCustomer) {
  auto registration = openRegistration("anna@example.hu");
  fillRegistration(*registration, "Kovács", "Anna", "titok1234");
  tapNamed(*registration, "registration");
  // No message right after the tap means that the page's own checks let the texts through.
  EXPECT_EQ(messageText(), "");
  EXPECT_EQ(page<NewUserPage>(), registration) << "the page waits for the answer";
  sendQueued();
  ASSERT_EQ(sent().size(), 1u);
  EXPECT_EQ(sent()[0].at("action"), "createNewCustomer");
  // Four members are the typed texts and the others are fixed values, the ids being strings. The
  // birthday is the hidden spinner's 1970-01-01 in its long form. Boost.JSON compares objects
  // without regard to the order of members.
  EXPECT_EQ(sent()[0].at("options"), boost::json::parse(R"({"passwd":"titok1234","lastname":"Kovács",
      "firstname":"Anna","email":"anna@example.hu","id_lang":"2","id_group":"1","id_gender":"1",
      "id_country":"1","birthday":"Thu Jan 01 1970"})"));
  EXPECT_EQ(Game::progressLayer->numChildren(), 2u);

  http_.answer(http_.pending().front().id,
               std::string(R"({"createNewCustomer":true,"reqUserUpdate":)") + kCustomer + "}");
  play();
  EXPECT_EQ(messageText(), Game::kRegistrationDone);
  EXPECT_EQ(page<NewUserPage>(), nullptr);
  EXPECT_EQ(Game::progressLayer->numChildren(), 0u);
  EXPECT_TRUE(lumo::json::member(Game::settings, "customer") != nullptr);
}

// Every answer that signs nobody in keeps the registration page as typed and says why.
struct RegistrationRefusal {
  // Becomes the last part of the test's name, so it may hold only letters, digits and underscores
  // and must differ from row to row.
  const char* name;
  const char* answer;  // nullptr: the request is lost
  const char* message;
};

// Only the parameter interface is added, because the fixture already derives from testing::Test;
// testing::TestWithParam would bring in that base a second time.
class RegistrationRefusalTest : public AccountPagesTest, public testing::WithParamInterface<RegistrationRefusal> {};

TEST_P(RegistrationRefusalTest, KeepsThePageAsTypedAndTells) {
  auto registration = openRegistration("anna@example.hu");
  fillRegistration(*registration, "Kovács", "Anna", "titok1234");
  tapNamed(*registration, "registration");
  sendQueued();
  ASSERT_EQ(http_.pending().size(), 1u);
  // The request is ended in one of two ways: a row with text gets it as the answer's body, while a
  // null row makes the transport report a network error.
  if (GetParam().answer != nullptr) {
    http_.answer(http_.pending().front().id, GetParam().answer);
  } else {
    http_.fail(http_.pending().front().id, lumo::net::Outcome::NetworkError);
  }
  play();
  // Whatever the ending, the message differs but the rest is the same: same page object, same
  // texts, no indicator, and no customer in the settings.
  EXPECT_EQ(messageText(), GetParam().message);
  EXPECT_EQ(page<NewUserPage>(), registration);
  EXPECT_EQ(registration->_lastnameTextInput->text(), "Kovács");
  EXPECT_EQ(registration->_emailTextInput->text(), "anna@example.hu");
  EXPECT_EQ(Game::progressLayer->numChildren(), 0u);
  EXPECT_EQ(lumo::json::member(Game::settings, "customer"), nullptr);
}

// The first three answers can be read but sign nobody in: a plain refusal, a success without
// "reqUserUpdate", and a customer record without "secure_key". They share the refusal message. An
// unreadable body and a lost request share the other one.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegistrationRefusalTest,
    testing::Values(RegistrationRefusal{"AddressTaken", R"({"now":"1","createNewCustomer":false})", Game::kRegistrationRefused},
                    RegistrationRefusal{"NoCustomerRecord", R"({"now":"1","createNewCustomer":true})",
                                        Game::kRegistrationRefused},
                    RegistrationRefusal{"CustomerWithoutKey",
                                        R"({"createNewCustomer":true,"reqUserUpdate":{"id_customer":"5","lastname":"K"}})",
                                        Game::kRegistrationRefused},
                    RegistrationRefusal{"Unreadable", "<html>Bad gateway</html>", Game::kNoAnswerMessage},
                    RegistrationRefusal{"Lost", nullptr, Game::kNoAnswerMessage}),
    [](const testing::TestParamInfo<RegistrationRefusal>& info) { return std::string(info.param.name); });

TEST_F(AccountPagesTest, AFailedSignInKeepsThePageWithTheTypedEmail) {
  auto account = openAccount();
  typeInto(*account->_emailTextInput, "anna@example.hu");
  typeInto(*account->_passTextInput, "wrong-one");
  tapNamed(*account, "login");
  sendQueued();
  // A readable answer with "reqLogin" false is a refusal, not a lost request, so the message
  // speaks of the e-mail and password.
  http_.answer(http_.pending().front().id, R"({"now":"1","reqLogin":false})");
  play();
  EXPECT_EQ(messageText(), "The email or password is incorrect!");
  EXPECT_EQ(page<MyAccountPage>(), account);
  EXPECT_EQ(account->_emailTextInput->text(), "anna@example.hu");
  EXPECT_EQ(Game::progressLayer->numChildren(), 0u);
}

TEST_F(AccountPagesTest, SigningOutForgetsTheCustomerCartAndChoicesAndShowsTheSignedOutPage) {
  // The cart's id 77 is held in the settings, inside the stored cart and, through the line after
  // this call, in Game::currCartId. Signing out has to clear each of them.
  Game::aa_readwriteSOL(boost::json::object{
      {"customer", boost::json::parse(kCustomer)},
      {"currCartId", "77"},
      {"currCart", boost::json::parse(R"({"id":"77","associations":{"cart_rows":{"cart_row":
                       {"id_product":"10","id_product_attribute":"101","quantity":"1"}}}})")},
      {"address", boost::json::parse(R"([{"id":"31","alias":"Home"}])")},
      {"selDeliv", "12"}, {"selDelivAddr", "31"}, {"selInvAddr", "31"}, {"selPayment", "bankwire"}});
  Game::currCartId = "77";
  auto account = openAccount();
  // Proves that the customer was signed in before the tap; otherwise the checks after it could
  // pass without a sign-out.
  ASSERT_TRUE(account->_userInfos->visible());
  tapNamed(*account, "signout");
  // The settings are written out now, so that the file read next holds the state after the
  // sign-out.
  Game::flushSettings();
  const boost::json::value root = lumo::json::parseOr(*lumo::fileio::readFile(Game::settingsFile()), nullptr);
  const boost::json::value& stored = root.at("data");
  // Forgetting takes three forms in the file: the customer and addresses lose their members, the
  // cart stays as null, and the cart id and the choices stay as empty strings.
  EXPECT_EQ(lumo::json::member(stored, "customer"), nullptr);
  EXPECT_EQ(lumo::json::member(stored, "address"), nullptr);
  EXPECT_TRUE(stored.at("currCart").is_null());
  EXPECT_EQ(stored.at("currCartId"), "");
  for (const char* key : {"selDeliv", "selDelivAddr", "selInvAddr", "selPayment"}) EXPECT_EQ(stored.at(key), "") << key;
  EXPECT_EQ(Game::currCartId, "");
  // The page is looked up again, so the checks apply to what the overlay holds after the sign-out,
  // not to the pointer from before.
  auto signedOut = page<MyAccountPage>();
  ASSERT_NE(signedOut, nullptr);
  EXPECT_TRUE(signedOut->_loginPanel->visible());
  EXPECT_FALSE(signedOut->_userInfos->visible());
}

TEST_F(AccountPagesTest, NoPasswordReachesTheTrace) {
  // The capture starts before the first page opens and ends after the last answer, so it covers
  // typing, sending and both endings.
  testing::internal::CaptureStderr();
  auto account = openAccount();
  typeInto(*account->_emailTextInput, "anna@example.hu");
  typeInto(*account->_passTextInput, "SecretOne1");
  tapNamed(*account, "login");
  sendQueued();
  // The answer repeats the password twice, once as a plain member and once inside a string that is
  // itself escaped JSON, so both forms must stay out of the trace.
  http_.answer(http_.pending().front().id,
               R"({"reqLogin":false,"debug":{"passw":"SecretOne1","request":"{\"passw\":\"SecretOne1\"}"}})");
  play();
  EXPECT_EQ(messageText(), "The email or password is incorrect!");
  play(Game::kMessageTapGuardMs);
  tap(160, 240);
  auto registration = openRegistration("anna@example.hu");
  fillRegistration(*registration, "Kovács", "Anna", "SecretTwo2");
  tapNamed(*registration, "registration");
  sendQueued();
  // The second password goes through the other ending, a request that fails, and differs from the
  // first, so a leak shows which path it came from.
  http_.fail(http_.pending().front().id, lumo::net::Outcome::NetworkError);
  play();
  const std::string trace = testing::internal::GetCapturedStderr();
  // npos means that the text was not found; on failure the whole trace is printed.
  EXPECT_EQ(trace.find("SecretOne1"), std::string::npos) << trace;
  EXPECT_EQ(trace.find("SecretTwo2"), std::string::npos) << trace;
}

}  // namespace
