#include "platform/controls/DateTimeSpinner.hpp"
#include "platform/controls/HorizontalLayout.hpp"
#include "platform/controls/HorizontalLayoutData.hpp"
#include "platform/controls/Label.hpp"
#include "platform/controls/LayoutGroup.hpp"
#include "platform/controls/NumericStepper.hpp"
#include "platform/controls/ScrollContainer.hpp"
#include "platform/controls/TextInput.hpp"
#include "platform/controls/VerticalLayout.hpp"
#include "platform/display/Button.hpp"
#include "platform/display/Event.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/TextField.hpp"
#include "src/layouts/EmbeddedLayouts.hpp"
#include "src/layouts/ParsedLayouts.hpp"
#include "tests/unit/layouts/FieldsOwner.hpp"
#include "tests/unit/widgets/AppFixture.hpp"

#include <gmock/gmock.h>

#include <set>

using namespace lumo;
using testing::ElementsAre;

namespace {

// The owners of the documents, with the fields their screens bind.
FieldsOwner mainScreen() {
  FieldsOwner owner;
  owner.field<Button>("_back").field<Button>("_searchButton").field<LayoutGroup>("_buttons");
  owner.field<Sprite>("_products").field<Sprite>("_myaccount").field<Sprite>("_stores");
  return owner;
}

FieldsOwner categoriesList() {
  FieldsOwner owner;
  owner.field<ScrollContainer>("_scrollContainer").field<ScrollContainer>("_promoScroll");
  owner.field<LayoutGroup>("_layoutGroup");
  return owner;
}

FieldsOwner catButtonCont() {
  FieldsOwner owner;
  owner.field<LayoutGroup>("_textCont").field<Label>("_cattext").field<LayoutGroup>("_catButtonLayout");
  return owner;
}

FieldsOwner productsListScreen() {
  FieldsOwner owner;
  owner.field<ScrollContainer>("_scrollContainer").field<LayoutGroup>("_layoutGroup");
  owner.field<LayoutGroup>("_catLayGroup").field<Button>("_settingsButton").field<TextInput>("_searchInput");
  return owner;
}

FieldsOwner productThumbnailRenderer() {
  FieldsOwner owner;
  owner.field<Sprite>("_imageCont").field<TextField>("_sale").field<Label>("_price").field<LayoutGroup>("_pCont");
  owner.field<Label>("_name").field<Sprite>("_sale_sp").field<LayoutGroup>("_sale_lg");
  return owner;
}

FieldsOwner productPage() {
  FieldsOwner owner;
  owner.field<ScrollContainer>("_scrollContainer").field<Label>("_description").field<Sprite>("_addToCartC");
  owner.field<Sprite>("_colors").field<Label>("_pname").field<LayoutGroup>("_sale_lg");
  owner.field<LayoutGroup>("_layoutColor").field<Sprite>("_tsContainer").field<Button>("_closebutton");
  return owner;
}

FieldsOwner selectSizeColor() {
  FieldsOwner owner;
  owner.field<Quad>("_bgscs").field<LayoutGroup>("_layoutRoot").field<Button>("_close");
  owner.field<ScrollContainer>("_scrollColor").field<LayoutGroup>("_layoutColor");
  owner.field<ScrollContainer>("_scrollSize").field<LayoutGroup>("_layoutSize");
  owner.field<NumericStepper>("_qtyStepper");
  return owner;
}

FieldsOwner myCartPage() {
  FieldsOwner owner;
  owner.field<ScrollContainer>("_cartitems").field<LayoutGroup>("_cartlist");
  for (const char* name : {"_delAddrLabel", "_invAddrLabel", "_delivLabel", "_payLabel"}) owner.field<Label>(name);
  for (const char* name : {"_deladdresses", "_invaddresses", "_seldev", "_selpay"}) owner.field<ScrollContainer>(name);
  return owner;
}

FieldsOwner cartLine() {
  FieldsOwner owner;
  owner.field<Button>("_bgbutton").field<Sprite>("_thumb").field<Button>("_delprod");
  for (const char* name : {"_pname", "_qty", "_price", "_pov"}) owner.field<Label>(name);
  return owner;
}

FieldsOwner myAccountPage() {
  FieldsOwner owner;
  owner.field<Button>("_settings").field<Button>("_close").field<LayoutGroup>("_userInfos");
  owner.field<LayoutGroup>("_loginPanel").field<Label>("_ExistingCustomer").field<Label>("_NewCustomer");
  owner.field<Sprite>("_loginCont").field<Sprite>("_newUserCont");
  for (const char* name : {"_euFirstName", "_euLastName", "_euEmail", "_euBirthDay", "_emailTextInput",
                           "_passTextInput", "_newEmailTextInput"}) {
    owner.field<TextInput>(name);
  }
  return owner;
}

FieldsOwner newUserPage() {
  FieldsOwner owner;
  owner.field<Button>("_close").field<Button>("_settings").field<Label>("_title");
  owner.field<DateTimeSpinner>("_bdayTimeSpinner").field<Sprite>("_loginCont");
  for (const char* name : {"_lastnameTextInput", "_fornameTextInput", "_emailTextInput", "_passTextInput"}) {
    owner.field<TextInput>(name);
  }
  return owner;
}

const std::vector<std::string> kAddressInputs = {"_euFirstName", "_euLastName", "_euCountry",   "_euAddr1",
                                                 "_euAddr2",     "_euZip",      "_euCity",      "_euOtherInfo",
                                                 "_euHomePhone", "_euMobilPhone", "_euAddressName"};

FieldsOwner addressEdit() {
  FieldsOwner owner;
  owner.field<Sprite>("_root").field<Button>("_close").field<Button>("_settings").field<Sprite>("_addressEdit");
  for (const std::string& name : kAddressInputs) owner.field<TextInput>(name);
  return owner;
}

struct DocumentCase {
  const char* name;
  bool trim;
  FieldsOwner (*owner)();
  std::vector<std::string> bound;
};

const std::vector<DocumentCase> kDocuments = {
    {"top", true, mainScreen, {"_back", "_searchButton"}},
    {"bottom", true, mainScreen, {"_buttons", "_products", "_myaccount", "_stores"}},
    {"categorieslist", false, categoriesList, {"_scrollContainer", "_promoScroll", "_layoutGroup"}},
    {"categButton", true, catButtonCont, {"_textCont", "_cattext", "_catButtonLayout"}},
    {"productslist", false, productsListScreen, {"_scrollContainer", "_layoutGroup"}},
    {"searchfield", false, productsListScreen, {"_searchInput"}},
    {"prod_thumb", true, productThumbnailRenderer, {"_imageCont", "_sale", "_price"}},
    {"prod_thumb2", true, productThumbnailRenderer, {"_pCont", "_imageCont", "_name", "_price", "_sale_sp"}},
    {"prod_thumb1", true, productThumbnailRenderer, {"_pCont", "_imageCont", "_name", "_price", "_sale_lg"}},
    {"productpage", true, productPage, productPage().names()},
    {"selColoSize", true, selectSizeColor, selectSizeColor().names()},
    {"cart", true, myCartPage, myCartPage().names()},
    {"cartline", true, cartLine, cartLine().names()},
    {"myaccountpage", true, myAccountPage, myAccountPage().names()},
    {"newuserpage", true, newUserPage, newUserPage().names()},
    {"addressedit", true, addressEdit, addressEdit().names()},
};

class LayoutDocumentsTest : public AppFixture {
 protected:
  std::shared_ptr<Sprite> build(const std::string& name, bool trim, FieldsOwner& owner) {
    return std::dynamic_pointer_cast<Sprite>(layouts_.builder->create(*ParsedLayouts::get(name), trim, &owner));
  }
  std::shared_ptr<Sprite> build(const DocumentCase& document, FieldsOwner& owner) {
    return build(document.name, document.trim, owner);
  }
  const DocumentCase& documentNamed(const std::string& name) {
    for (const DocumentCase& document : kDocuments) {
      if (document.name == name) return document;
    }
    throw std::logic_error("no such document " + name);
  }
};

TEST_F(LayoutDocumentsTest, TheAppEmbedsExactlyTheSixteenDocuments) {
  std::vector<std::string> expected;
  for (const DocumentCase& document : kDocuments) expected.push_back(document.name);
  EXPECT_EQ(EmbeddedLayouts::names(), expected);
  for (const std::string& name : expected) {
    const boost::json::value* parsed = ParsedLayouts::get(name);
    ASSERT_TRUE(parsed) << name;
    EXPECT_EQ(parsed->at("version"), "2.0") << name;
    EXPECT_EQ(parsed->at("setting").at("canvasColor"), 16777215) << name;
  }
  EXPECT_FALSE(ParsedLayouts::get("nosuch"));
}

TEST_F(LayoutDocumentsTest, EveryDocumentBuildsForItsOwnerAndBindsItsElements) {
  for (const DocumentCase& document : kDocuments) {
    FieldsOwner owner = document.owner();
    ASSERT_NO_THROW(build(document, owner)) << document.name;
    std::set<std::string> expected(document.bound.begin(), document.bound.end());
    for (const std::string& name : owner.names()) {
      EXPECT_EQ(owner.bound(name) != nullptr, expected.count(name) == 1) << document.name << " " << name;
    }
  }
}

TEST_F(LayoutDocumentsTest, TopBarHasItsButtonsAtTheirPlaces) {
  FieldsOwner owner = mainScreen();
  auto root = build(documentNamed("top"), owner);
  EXPECT_EQ(root->getChildByName("quad")->getBounds(root.get()), (Rectangle{0, 0, 320, 40}));
  auto back = owner.as<Button>("_back");
  EXPECT_EQ(back->upState(), Game::assets->getTexture("back"));
  EXPECT_EQ(back->getBounds(root.get()), (Rectangle{11, 9.5, 40, 36}));
  EXPECT_EQ(owner.bound("_searchButton")->getBounds(root.get()), (Rectangle{281, 8, 24, 24}));
  EXPECT_EQ(root->getChildByName("lumologo")->getBounds(root.get()), (Rectangle{115, 4, 90, 30}));
}

TEST_F(LayoutDocumentsTest, BottomBarHoldsThreeSlotsInACentredRow) {
  FieldsOwner owner = mainScreen();
  build(documentNamed("bottom"), owner);
  auto buttons = owner.as<LayoutGroup>("_buttons");
  ASSERT_EQ(buttons->numChildren(), 3);
  EXPECT_EQ(buttons->getChildAt(0), owner.bound("_products"));
  EXPECT_EQ(buttons->getChildAt(1), owner.bound("_myaccount"));
  EXPECT_EQ(buttons->getChildAt(2), owner.bound("_stores"));
  auto layout = std::dynamic_pointer_cast<HorizontalLayout>(buttons->layout());
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->horizontalAlign(), HorizontalAlign::Center);
  EXPECT_EQ(layout->verticalAlign(), VerticalAlign::Middle);
  EXPECT_EQ(layout->requestedColumnCount(), 3);
}

TEST_F(LayoutDocumentsTest, ThumbnailSaleMarkIsAnOrangeTextField) {
  FieldsOwner owner = productThumbnailRenderer();
  auto root = build(documentNamed("prod_thumb"), owner);
  EXPECT_EQ(root->name(), "");
  EXPECT_DOUBLE_EQ(root->scaleY(), 1.03);
  auto sale = owner.as<TextField>("_sale");
  EXPECT_EQ(sale->text(), "new");
  EXPECT_EQ(sale->fontName(), "Avenir");
  EXPECT_DOUBLE_EQ(sale->fontSize(), 32);
  EXPECT_EQ(sale->textColor(), 0xBB4900u);
  EXPECT_EQ(sale->hAlign(), HAlign::Left);
  EXPECT_EQ(sale->vAlign(), VAlign::Top);
  EXPECT_DOUBLE_EQ(sale->y(), 80);
  auto price = owner.as<Label>("_price");
  EXPECT_EQ(price->styleName(), "blacknormxsmall");
  EXPECT_TRUE(price->wordWrap());
  EXPECT_EQ(price->explicitWidth(), 67);
}

TEST_F(LayoutDocumentsTest, SelectorRowsComeInOrderWithTheQuantityStepper) {
  FieldsOwner owner = selectSizeColor();
  auto page = build(documentNamed("selColoSize"), owner);
  auto background = owner.as<Quad>("_bgscs");
  EXPECT_EQ(background->color(), 0x515151u);
  EXPECT_DOUBLE_EQ(background->width(), 320);
  EXPECT_DOUBLE_EQ(background->height(), 342);
  auto root = owner.as<LayoutGroup>("_layoutRoot");
  ASSERT_EQ(root->numChildren(), 4);
  EXPECT_TRUE(std::dynamic_pointer_cast<Sprite>(root->getChildAt(0))->contains(owner.bound("_close").get()));
  EXPECT_EQ(root->getChildAt(1), owner.bound("_scrollColor"));
  EXPECT_EQ(root->getChildAt(2), owner.bound("_scrollSize"));
  EXPECT_EQ(root->getChildAt(3), owner.bound("_qtyStepper"));
  auto stepper = owner.as<NumericStepper>("_qtyStepper");
  EXPECT_EQ(std::make_tuple(stepper->minimum(), stepper->maximum(), stepper->step(), stepper->value()),
            std::make_tuple(0.0, 100.0, 1.0, 0.0));
}

TEST_F(LayoutDocumentsTest, CartHeadingsAreLocalisedAndInOrder) {
  FieldsOwner owner = myCartPage();
  build(documentNamed("cart"), owner);
  auto items = owner.as<ScrollContainer>("_cartitems");
  auto headingOf = [&](int index) {
    auto group = std::dynamic_pointer_cast<LayoutGroup>(items->getChildAt(index));
    return std::dynamic_pointer_cast<Label>(group->getChildAt(0));
  };
  std::vector<std::string> order;
  for (int i = 0; i < items->numChildren(); ++i) order.push_back(items->getChildAt(i)->name());
  EXPECT_THAT(order, ElementsAre("layoutGroup", "_deladdresses", "layoutGroup", "_invaddresses", "layoutGroup",
                                 "_seldev", "layoutGroup", "_selpay", "_cartlist"));
  EXPECT_EQ(headingOf(0), owner.bound("_delAddrLabel"));
  EXPECT_EQ(headingOf(0)->text(), "Delivery Address");
  EXPECT_EQ(headingOf(2)->text(), "Invoice Address");
  EXPECT_EQ(headingOf(4)->text(), "Delivery method");
  EXPECT_EQ(headingOf(6)->text(), "Payment method");
  auto data = std::dynamic_pointer_cast<HorizontalLayoutData>(
      std::dynamic_pointer_cast<LayoutGroup>(items->getChildAt(0))->layoutData());
  ASSERT_TRUE(data);
  EXPECT_EQ(data->percentWidth(), 50);
  EXPECT_EQ(data->percentHeight(), 50);
}

TEST_F(LayoutDocumentsTest, AccountPanelHoldsItsControlsInOrder) {
  FieldsOwner owner = myAccountPage();
  build(documentNamed("myaccountpage"), owner);
  auto panel = owner.as<LayoutGroup>("_loginPanel");
  std::vector<std::string> order;
  for (int i = 0; i < panel->numChildren(); ++i) order.push_back(panel->getChildAt(i)->name());
  EXPECT_THAT(order, ElementsAre("_ExistingCustomer", "_emailTextInput", "_passTextInput", "_loginCont",
                                 "_NewCustomer", "_newEmailTextInput", "_newUserCont"));
  EXPECT_EQ(owner.as<TextInput>("_passTextInput")->explicitWidth(), 300);
  EXPECT_EQ(owner.as<TextInput>("_euBirthDay")->explicitWidth(), 280);
  EXPECT_EQ(owner.as<Label>("_NewCustomer")->styleName(), "graynormsmall");
}

TEST_F(LayoutDocumentsTest, AddressEditorBindsItsRootAndStacksElevenInputs) {
  FieldsOwner owner = addressEdit();
  auto root = build(documentNamed("addressedit"), owner);
  EXPECT_EQ(owner.bound("_root"), root);
  auto editor = owner.as<Sprite>("_addressEdit");
  ASSERT_EQ(editor->numChildren(), 11);
  for (int i = 0; i < 11; ++i) {
    EXPECT_EQ(editor->getChildAt(i)->name(), kAddressInputs[i]);
    EXPECT_EQ(editor->getChildAt(i), owner.bound(kAddressInputs[i]));
    EXPECT_DOUBLE_EQ(editor->getChildAt(i)->y(), 27 * i);
  }
}

TEST_F(LayoutDocumentsTest, BothCloseButtonsOfTheRegistrationPageReachThePageAsClose) {
  FieldsOwner owner = newUserPage();
  auto page = build(documentNamed("newuserpage"), owner);
  stage_->addChild(page);
  std::vector<std::string> triggered;
  page->addEventListener(Event::TRIGGERED, [&](Event& event) {
    triggered.push_back(event.targetAs<DisplayObject>()->name());
  });
  std::vector<std::shared_ptr<DisplayObject>> closes;
  auto header = std::dynamic_pointer_cast<Sprite>(page->getChildAt(0));
  for (const auto& child : header->children()) {
    if (child->name() == "_close") closes.push_back(child);
  }
  ASSERT_EQ(closes.size(), 2u);
  EXPECT_TRUE(owner.bound("_close") == closes[0] || owner.bound("_close") == closes[1]);
  for (const auto& close : closes) {
    Rectangle bounds = close->getBounds(nullptr);
    tap(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
  }
  EXPECT_THAT(triggered, ElementsAre("_close", "_close"));
  EXPECT_EQ(owner.as<Label>("_title")->text(), "New User");
  auto spinner = owner.as<DateTimeSpinner>("_bdayTimeSpinner");
  EXPECT_EQ(spinner->editingMode(), "date");
  EXPECT_EQ(spinner->explicitWidth(), 200);
}

}  // namespace
