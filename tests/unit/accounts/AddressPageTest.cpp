// The address page: how it opens, what it fills in, its checks, the record it sends,
// what the answer or its loss does, and room for the on-screen keyboard.
#include "platform/display/Button.hpp"
#include "src/screens/AddressEdit.hpp"
#include "src/screens/MainScreen.hpp"
#include "src/screens/StripButton.hpp"
#include "tests/unit/accounts/AccountsFixture.hpp"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

// The country is "Magyarország", unlike the "Hungary" of a new address, so a test can tell a
// filled page from a fresh one. "other" is null and some texts are empty, to cover members without
// a value.
constexpr const char* kStoredAddress =
    R"({"id":"7","alias":"Home","company":"","firstname":"Anna","lastname":"Kovács","address1":"Fő utca 1",)"
    R"("address2":"","postcode":"1011","city":"Budapest","country":"Magyarország","other":null,)"
    R"("phone":"","phone_mobile":"+36201234567"})";

// Each test starts with a signed-in customer who has one stored address, so an address added by an
// answer is the second.
class AddressPageTest : public AccountsFixture {
 protected:
  void SetUp() override {
    // The base must run first: it starts the app and marks which posts belong to the start, and
    // the settings changed below must be those of the running app.
    AccountsFixture::SetUp();
    signIn();
    Game::settings.as_object()["address"] = boost::json::array{boost::json::parse(kStoredAddress)};
  }

  // A null pointer asks for a new address; a pointer to a stored record opens that one for
  // editing.
  std::shared_ptr<AddressEdit> openNew() {
    AddressEdit::open(nullptr);
    play();
    return page<AddressEdit>();
  }

  // A new address with every field that must be filled filled.
  std::shared_ptr<AddressEdit> openFilled() {
    // The texts are set directly, without taps or focus, and replace what the inputs held. The
    // country is left out, so it keeps its preset. The leading space in " 2. em." and the short
    // "20 12" show later that texts are sent as typed.
    auto edit = openNew();
    for (const auto& [input, text] :
         {std::pair{edit->_euFirstName, "Anna"}, std::pair{edit->_euLastName, "Kovács"},
          std::pair{edit->_euAddr1, "Fő utca 1"}, std::pair{edit->_euAddr2, " 2. em."},
          std::pair{edit->_euZip, "1011"}, std::pair{edit->_euCity, "Budapest"},
          std::pair{edit->_euOtherInfo, "kapucsengő 12"}, std::pair{edit->_euHomePhone, "06 1 234 5678"},
          std::pair{edit->_euMobilPhone, "20 12"}, std::pair{edit->_euAddressName, "Office"}})
      input->setText(text);
    return edit;
  }

  // tapNamed taps the middle of the button, so the press takes the same path as a shopper's touch.
  void pressOk(AddressEdit& edit) { tapNamed(edit, "_ok"); }

  // The texts come in the order of inputs(), so two results can be compared place by place.
  std::vector<std::string> typedTexts(const AddressEdit& edit) const {
    std::vector<std::string> texts;
    for (const auto& input : inputs(edit)) texts.push_back(input->text());
    return texts;
  }
  // The expected lists in the tests rely on this order, with the country third; an input added or
  // moved here must be added or moved there too.
  static std::vector<std::shared_ptr<lumo::TextInput>> inputs(const AddressEdit& edit) {
    return {edit._euFirstName, edit._euLastName,  edit._euCountry,   edit._euAddr1,
            edit._euAddr2,     edit._euZip,       edit._euCity,      edit._euOtherInfo,
            edit._euHomePhone, edit._euMobilPhone, edit._euAddressName};
  }
};

TEST_F(AddressPageTest, ANewAddressOpensAsADialogShowingHungaryAndThePrompts) {
  auto edit = openNew();
  ASSERT_NE(edit, nullptr);
  EXPECT_THAT(Game::screenCalls, testing::Contains("addOverlay()"));
  EXPECT_FALSE(Game::_mainScreen->touchable()) << "the screen below is blocked";
  EXPECT_EQ(typedTexts(*edit),
            (std::vector<std::string>{"", "", "Hungary", "", "", "", "", "", "", "", ""}));
  std::vector<std::string> prompts;
  for (const auto& input : inputs(*edit)) prompts.push_back(input->prompt());
  EXPECT_THAT(prompts, ElementsAre("FirstName", "LastName", "Country", "Addr1", "Addr2", "Zip", "City", "OtherInfo",
                                   "HomePhone", "MobilPhone", "AddressName"));
  EXPECT_TRUE(edit->_settings->visible());
  auto* ok = dynamic_cast<StripButton*>(find(*edit, "_ok"));
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->text(), "OK");
  EXPECT_EQ(ok->width(), Game::stageWidth);
  EXPECT_EQ(ok->height(), 40);
  // The bounds are taken in the page's own coordinates: the strip's lower edge must meet the lower
  // edge of the stage.
  EXPECT_EQ(ok->getBounds(edit.get()).bottom(), Game::stageHeight);
}

TEST_F(AddressPageTest, AStoredAddressOpensAsAFullPageFilledFromItsMembers) {
  // A reference into the settings themselves, whose address is passed to the page; it holds only
  // while the address array is not changed.
  const boost::json::value& stored = Game::settings.at("address").at(0);
  AddressEdit::open(&stored);
  play();
  auto edit = page<AddressEdit>();
  ASSERT_NE(edit, nullptr);
  EXPECT_THAT(Game::screenCalls, testing::Contains("addOverlayFullPage()"));
  // A stored address opens as a full page, which leaves the main screen touchable, unlike the
  // dialog for a new one.
  EXPECT_TRUE(Game::_mainScreen->touchable());
  // "other" is null: an empty text
  EXPECT_EQ(typedTexts(*edit), (std::vector<std::string>{"Anna", "Kovács", "Magyarország", "Fő utca 1", "", "1011",
                                                         "Budapest", "", "", "+36201234567", "Home"}));
}

TEST_F(AddressPageTest, BothHeaderButtonsCloseThePage) {
  for (const char* name : {"_close", "_settings"}) {
    SCOPED_TRACE(name);
    auto edit = openNew();
    // Cleared in each round, so that the record of screen calls starts with the tap on the button.
    Game::screenCalls.clear();
    tapNamed(*edit, name);
    EXPECT_EQ(page<AddressEdit>(), nullptr);
    EXPECT_TRUE(Game::_mainScreen->touchable());
  }
}

TEST_F(AddressPageTest, ARefusedCheckShowsItsMessageKeepsEverythingAndSendsNothing) {
  auto edit = openFilled();
  // Both phone inputs fail at once: "123" does not count as a phone number and the mobile one is
  // empty. The remaining fields stay good, so the phone message is the one to expect.
  edit->_euHomePhone->setText("123");
  edit->_euMobilPhone->setText("");
  const auto typed = typedTexts(*edit);
  // Drops the calls made while the page opened, so the check for removeOverlay() below sees only
  // what the press on OK caused.
  Game::screenCalls.clear();
  pressOk(*edit);
  EXPECT_EQ(messageText(), "Please fill least one Phone field too! For example: +36201234567");
  EXPECT_THAT(Game::screenCalls, testing::Not(testing::Contains("removeOverlay()"))) << "the tap stays on the page";
  EXPECT_EQ(page<AddressEdit>(), edit);
  EXPECT_EQ(typedTexts(*edit), typed);
  sendQueued();
  EXPECT_TRUE(sent().empty());
}

TEST_F(AddressPageTest, OkSendsTheNewAddressRecordAsTypedAndBlocksTheScreenUntilTheAnswer) {
  auto edit = openFilled();
  edit->_euCountry->setText("Austria");
  pressOk(*edit);
  EXPECT_EQ(messageText(), "");
  // Checked before the request is sent: the indicator is there from the press on.
  EXPECT_GT(Game::progressLayer->numChildren(), 0u);
  EXPECT_EQ(page<AddressEdit>(), edit) << "the page stays until the answer";
  sendQueued();
  ASSERT_EQ(sent().size(), 1u);
  EXPECT_EQ(sent()[0].at("action"), "reqAddNewAddress");
  // The country input is not sent: the country is always 143. The secure key tells
  // the shop who is asking.
  EXPECT_EQ(sent()[0].at("options"), boost::json::parse(R"({"id_customer":"5","id_country":143,"id_state":0,
      "alias":"Office","id_manufacturer":0,"id_supplier":0,"id_warehouse":0,"deleted":0,"lastname":"Kovács",
      "firstname":"Anna","address1":"Fő utca 1","address2":" 2. em.","postcode":"1011","city":"Budapest",
      "phone_mobile":"20 12","phone":"06 1 234 5678","secure_key":"k5"})"));
}

TEST_F(AddressPageTest, TheAnswerClosesThePageAndAddsTheAddress) {
  auto edit = openFilled();
  pressOk(*edit);
  sendQueued();
  // The answer carries the shop's own record with its new id "8". It must land behind the stored
  // address, which makes two entries with the new one at index 1.
  http_.answer(http_.pending().front().id,
               R"({"reqAddNewAddress":{"ok":true,"answer":{"address":{"id":"8","alias":"Office"}}}})");
  play();
  EXPECT_EQ(page<AddressEdit>(), nullptr);
  EXPECT_EQ(Game::progressLayer->numChildren(), 0u);
  EXPECT_TRUE(Game::_mainScreen->touchable());
  ASSERT_EQ(Game::settings.at("address").as_array().size(), 2u);
  EXPECT_EQ(Game::settings.at("address").at(1).at("id"), "8");
  EXPECT_EQ(messageText(), "");
}

// A lost request, or an answer that cannot be read, has no member that would take the
// indicator and the page down: the shopper is told, and can correct and send again.
TEST_F(AddressPageTest, ALostOrUnreadableAnswerUnblocksTheScreenKeepsThePageAndTells) {
  // Each row pairs a name for the failure output with a function that ends one pending request:
  // two through fail() with different outcomes, one through a body that is not JSON.
  const std::vector<std::pair<const char*, std::function<void(lumo::net::FakeTransport&, lumo::net::HttpTransport::RequestId)>>>
      endings = {
          {"lost", [](auto& http, auto id) { http.fail(id, lumo::net::Outcome::NetworkError); }},
          {"unreachable", [](auto& http, auto id) { http.fail(id, lumo::net::Outcome::IoError); }},
          {"unreadable", [](auto& http, auto id) { http.answer(id, "<html>502 Bad Gateway</html>"); }},
      };
  for (const auto& [ending, end] : endings) {
    SCOPED_TRACE(ending);
    auto edit = openFilled();
    // The texts are noted before the press, so the comparison after the failed request shows
    // whether any input was changed.
    const auto typed = typedTexts(*edit);
    pressOk(*edit);
    sendQueued();
    ASSERT_EQ(http_.pending().size(), 1u);
    end(http_, http_.pending().front().id);
    play();
    EXPECT_EQ(Game::progressLayer->numChildren(), 0u);
    EXPECT_NE(messageText(), "");
    EXPECT_EQ(page<AddressEdit>(), edit);
    EXPECT_EQ(typedTexts(*edit), typed);

    // Moves the clock past the time in which the message ignores taps; an earlier tap would leave
    // it on the screen and the input below could not be reached.
    play(Game::kMessageTapGuardMs);
    tap(160, 240);  // the message goes; the page takes touches again
    EXPECT_EQ(messageText(), "");
    tapOn(*edit->_euCity);
    EXPECT_TRUE(edit->_euCity->hasFocus());
    // Finishes what is still pending and removes the page, so that the next ending starts with a
    // new page and a single pending request.
    answerEverything();
    Game::removeOverlay();
  }
}

TEST_F(AddressPageTest, TheKeyboardLiftsThePageWhileItWouldCoverTheFocusedInput) {
  // With a stage 480 high, a keyboard of 200 leaves its top edge at 280, the value the check of
  // the lifted input uses.
  runtime_->setSoftKeyboardHeight(200);  // the stage's pixels are its units here: top edge at 280
  const boost::json::value& stored = Game::settings.at("address").at(0);
  AddressEdit::open(&stored);
  play();
  auto edit = page<AddressEdit>();
  const double restingY = edit->y();

  tapOn(*edit->_euFirstName);  // high on the page: nothing moves
  EXPECT_TRUE(edit->_euFirstName->hasFocus());
  EXPECT_EQ(edit->keyboardLift(), 0);

  tapOn(*edit->_euAddressName);  // the lowest input would lie under the keyboard
  ASSERT_TRUE(edit->_euAddressName->hasFocus());
  EXPECT_GT(edit->keyboardLift(), 0);
  // The lift is just large enough: the input's lower edge ends exactly one margin above the
  // keyboard. The page's y is its resting place less the lift, so a lift of 50 would put it 50
  // higher.
  EXPECT_DOUBLE_EQ(edit->_euAddressName->getBounds(nullptr).bottom(), 280 - PageTB::KEYBOARD_MARGIN);
  EXPECT_DOUBLE_EQ(edit->y(), restingY - edit->keyboardLift());
  runtime_->textInput.emit("Home 2");
  EXPECT_EQ(edit->_euAddressName->text(), "HomeHome 2") << "typing goes on into the lifted input";

  // The bounds are read after the lift, since the input has moved with the page; a tap at its
  // resting place would miss it.
  const lumo::Rectangle city = edit->_euCity->getBounds(nullptr);
  tap(city.x + 5, city.y + city.height / 2);  // from one lifted input to another
  EXPECT_TRUE(edit->_euCity->hasFocus());

  // Losing the focus has to undo the whole lift, so the page must return exactly to the y noted
  // before the first tap.
  tap(160, 20);  // a tap beside the inputs: the keyboard goes and the page comes down
  EXPECT_FALSE(runtime_->softKeyboardVisible());
  EXPECT_EQ(edit->keyboardLift(), 0);
  EXPECT_DOUBLE_EQ(edit->y(), restingY);
}

}  // namespace
