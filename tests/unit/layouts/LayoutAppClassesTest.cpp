/*
 * Exercises the helpers around the layout builder: loading embedded pictures and texts into an
 * asset set, looking up textures and parsed documents through the mediator, and the font and pivot
 * changes made while localising. The first test fills an AssetManager of its own, while the other
 * two work on the fixture's Game::assets and layouts_.
 */
#include "platform/display/TextField.hpp"
#include "src/layouts/AssetMediator.hpp"
#include "src/layouts/EmbeddedAssets.hpp"
#include "src/layouts/LocalizationHandler.hpp"
#include "src/layouts/ParsedLayouts.hpp"
#include "tests/unit/widgets/AppFixture.hpp"

#include <boost/json/parse.hpp>

namespace {

class LayoutAppClassesTest : public AppFixture {};

TEST_F(LayoutAppClassesTest, EmbeddedAssetsJoinTheAssetSet) {
  lumo::AssetManager assets(2);
  EmbeddedAssets::enqueueInto(assets);
  // The lookups below come after this load, since enqueueInto is only handed the queue's owner.
  assets.loadQueueNow();
  auto atlas = assets.getTexture("ui");
  ASSERT_TRUE(atlas);
  EXPECT_DOUBLE_EQ(atlas->width(), 48);
  for (const char* region : {"ui-background", "ui-line", "ui-ink"}) {
    auto texture = assets.getTexture(region);
    ASSERT_TRUE(texture) << region;
    // Sharing the atlas as parent shows a region is cut from it rather than loaded apart; three
    // regions of 16 add up to its 48.
    EXPECT_EQ(texture->parent(), atlas) << region;
    EXPECT_DOUBLE_EQ(texture->width(), 16) << region;
  }
  EXPECT_EQ(assets.getText("ui_xml"), std::string(EmbeddedAssets::uiXml()));
  EXPECT_EQ(assets.getObject("words").at("deliveryAddress").at("hu"), "Szállítási cím");
}

TEST_F(LayoutAppClassesTest, TheMediatorGivesTexturesOfTheSetAndParsedDocuments) {
  AssetMediator mediator(Game::assets);
  EXPECT_EQ(mediator.texture("close"), Game::assets->getTexture("close"));
  EXPECT_FALSE(mediator.texture("nosuch"));
  EXPECT_EQ(mediator.document("cartline"), ParsedLayouts::get("cartline"));
  EXPECT_FALSE(mediator.document("nosuch"));
}

TEST_F(LayoutAppClassesTest, LocalisedTextFieldsSwitchTheSansFaceAndAutoSizedOnesCentreTheirPivot) {
  const char* document = R"({"version": "2.0", "layout": {"cls": "lumo.display.Sprite", "params": {}, "children": [
      {"cls": "lumo.display.TextField", "constructorParams": [{"value": 100}, {"value": 20}, {"value": ""}],
       "params": {"name": "sans", "format": {"cls": "lumo.display.TextFormat", "params": {"font": "_sans"}}},
       "customParams": {"localizeKey": "sale"}},
      {"cls": "lumo.display.TextField", "constructorParams": [{"value": 100}, {"value": 20}, {"value": ""}],
       "params": {"name": "mini", "format": {"cls": "lumo.display.TextFormat", "params": {"font": "mini"}}},
       "customParams": {"localizeKey": "SALE"}}]}})";
  auto root = std::dynamic_pointer_cast<lumo::Sprite>(layouts_.builder->create(std::string_view(document), false));
  auto sans = std::dynamic_pointer_cast<lumo::TextField>(root->getChildByName("sans"));
  auto mini = std::dynamic_pointer_cast<lumo::TextField>(root->getChildByName("mini"));
  EXPECT_EQ(sans->text(), "sale");
  EXPECT_EQ(sans->fontName(), "mini");
  EXPECT_EQ(mini->fontName(), "mini");
  // The field has a fixed size of 100 by 20, so localising leaves its pivot at 0.
  EXPECT_DOUBLE_EQ(sans->pivotX(), 0);

  mini->setAutoSize(lumo::TextAutoSize::BothDirections);
  lumo::LayoutElementTable table;
  // The table, not the first argument, supplies the element whose pivot is checked: sans is
  // passed, yet mini gets centred.
  table.add({mini, nullptr, nullptr});
  LocalizationHandler::handle(*sans, "sale", table, "en_US");
  lumo::Rectangle bounds = mini->localBounds();
  EXPECT_DOUBLE_EQ(mini->pivotX(), bounds.x + bounds.width / 2);
  EXPECT_DOUBLE_EQ(mini->pivotY(), bounds.y + bounds.height / 2);

  LocalizationHandler::handle(*mini, "sale", table, "cn_ZH");
  // The same field moves from mini to _sans once the locale is cn_ZH.
  EXPECT_EQ(mini->fontName(), "_sans");
}

}  // namespace
