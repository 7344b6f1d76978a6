// Every text of the bars, the account page, the registration page and the address page
// fits where it is drawn, in both languages and on a phone's and a tablet's stage (the
// four devices of the journey have these two: 720 x 1280 and 1080 x 1920 a 320-unit
// phone stage, 768 x 1024 and 1536 x 2048 a 384-unit tablet one), measured with the
// app's own words and the real font faces: a strip's caption keeps every word whole
// inside its strip, and a label lies inside the stage.
#include "platform/controls/Label.hpp"
#include "src/Lang.hpp"
#include "src/ScreenStack.hpp"
#include "src/layouts/EmbeddedAssets.hpp"
#include "src/screens/AddressEdit.hpp"
#include "src/screens/ButtonVantor.hpp"
#include "tests/unit/accounts/AccountsFixture.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// The words of text that no line of the label shows whole (cut across two lines).
std::vector<std::string> brokenWords(lumo::Label& label) {
  const std::vector<std::string> lines = label.textRenderer().lines();
  std::vector<std::string> broken;
  std::istringstream words(label.text());
  for (std::string word; words >> word;) {
    bool whole = false;
    for (const std::string& line : lines) {
      std::istringstream shown(line);
      for (std::string part; shown >> part;) whole = whole || part == word;
    }
    if (!whole) broken.push_back(word);
  }
  return broken;
}

// One line per text that does not fit, naming it.
void collectMisfits(const lumo::DisplayObject& object, double stageWidth, std::vector<std::string>& misfits) {
  if (!object.visible()) return;
  if (const auto* button = dynamic_cast<const ButtonVantor*>(&object); button && button->caption()) {
    lumo::Label& caption = *button->caption();
    const double scale = caption.scaleX();
    const lumo::Rectangle& room = button->textBounds();
    if (!caption.text().empty() &&
        (!brokenWords(caption).empty() || caption.actualWidth() * scale > room.width + 0.5 ||
         caption.actualHeight() * scale > room.height + 0.5))
      misfits.push_back("strip \"" + caption.text() + "\"");
    return;
  }
  if (const auto* label = dynamic_cast<const lumo::Label*>(&object); label && !label->text().empty()) {
    const lumo::Rectangle bounds = label->getBounds(nullptr);
    if (bounds.x < -0.5 || bounds.x + bounds.width > stageWidth + 0.5)
      misfits.push_back("label \"" + label->text() + "\" at " + std::to_string(bounds.x) + ".." +
                        std::to_string(bounds.x + bounds.width));
  }
  if (const auto* container = dynamic_cast<const lumo::Sprite*>(&object))
    for (const auto& child : container->children()) collectMisfits(*child, stageWidth, misfits);
}

struct Device {
  const char* name;
  double width, height;
};

class TextsFitTest : public AccountsFixture, public testing::WithParamInterface<std::tuple<Device, const char*>> {
 protected:
  void SetUp() override {
    const auto& [device, language] = GetParam();
    stage_ = std::make_shared<lumo::Stage>(device.width, device.height);
    game_ = ScreenStack::createRoot(*stage_);
    Game::l = Lang(EmbeddedAssets::words());
    Game::lang = language;
    AccountsFixture::SetUp();
    ASSERT_EQ(Game::l.currLang(), language);
  }

  void expectEveryTextFits(const std::string& screen) {
    layOut();
    std::vector<std::string> misfits;
    collectMisfits(*stage_, std::get<0>(GetParam()).width, misfits);
    for (const std::string& misfit : misfits) ADD_FAILURE() << screen << ": " << misfit;
  }
};

TEST_P(TextsFitTest, OnTheAccountRegistrationAndAddressPages) {
  expectEveryTextFits("home");
  Game::showMyAccount();
  play(300);
  expectEveryTextFits("account page");
  auto* newUser = find(*stage_, "newuser");
  ASSERT_NE(newUser, nullptr);
  tapOn(*newUser);
  play(300);
  expectEveryTextFits("registration page");
  Game::removeOverlay();
  Game::addOverlay(std::make_shared<AddressEdit>());
  play(300);
  expectEveryTextFits("address page");
  Game::removeOverlay();
  play(300);

  // The cart page with one line, no address yet, and the sample shop's carriers.
  Game::aa_readwriteSOL(boost::json::parse(R"({
    "customer": {"id_customer": "5", "secure_key": "k5", "firstname": "Anna", "lastname": "Kovács"},
    "langs": [{"id": "1", "iso_code": "hu"}, {"id": "2", "iso_code": "en"}],
    "products": {"63": {"id": "63", "active": true, "price": "16527.56", "my_price": "16527.56", "idi": "5",
                        "name": {"language": ["Klasszikus kötött kardigán", "Classic knitted cardigan"]}}},
    "carriers": {"carrier": [{"id": "11", "name": "Futárszolgálat"}, {"id": "12", "name": "Postai kézbesítés"},
                             {"id": "13", "name": "Személyes átvétel az üzletben"}]},
    "countries": [{"id": "143"}],
    "currCart": {"id": "77", "associations": {"cart_rows": {"cart_row":
                 {"id_product": "63", "id_product_attribute": "0", "quantity": "1"}}}}
  })").as_object());
  Game::showCart();
  play(300);
  expectEveryTextFits("cart page");
}

INSTANTIATE_TEST_SUITE_P(Devices, TextsFitTest,
                         testing::Combine(testing::Values(Device{"phone", 320, 568.9}, Device{"tablet", 384, 512}),
                                          testing::Values("en", "hu")),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param);
                         });

}  // namespace
