/*
 * Builds the app's layout documents for the owners that receive their elements, then compares the
 * resulting trees with the expected geometry, order, styles, texts and textures. The kDocuments
 * table drives the tests that sweep over the documents and tells build whether to trim. Tests on
 * one page keep their own FieldsOwner and read the bound elements from it. The table-driven tests
 * call element, which builds the document afresh for each row and keeps owner and tree in the
 * fixture, so the raw pointer it returns stays usable until the test ends.
 */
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
#include "tests/unit/layouts/DocumentOwners.hpp"
#include "tests/unit/widgets/AppFixture.hpp"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <list>
#include <map>
#include <optional>
#include <set>

using namespace lumo;
using namespace document_owners;
using testing::ElementsAre;

namespace {

class LayoutDocumentsTest : public AppFixture {
 protected:
  // The name must belong to a parsed document, because the lookup result is dereferenced straight
  // away and is null for an unknown name. The result is null when the document's top element is
  // not a Sprite.
  std::shared_ptr<Sprite> build(const std::string& name, bool trim, FieldsOwner& owner) {
    return std::dynamic_pointer_cast<Sprite>(layouts_.builder->create(*ParsedLayouts::get(name), trim, &owner));
  }
  std::shared_ptr<Sprite> build(const DocumentCase& document, FieldsOwner& owner) {
    return build(document.name, document.trim, owner);
  }
  // An element of a built document: a bound name, "^" + a path for the parent of the
  // element the path names, or any other name, found depth first.
  static DisplayObject* locate(Sprite& root, const FieldsOwner& owner, const std::string& path) {
    // The prefix is peeled off one character at a time by recursion, so "^_price" finds _price and
    // steps up to its parent, and a second "^" would step up once more. A null from the inner
    // search is passed on.
    if (path.starts_with("^")) {
      DisplayObject* child = locate(root, owner, path.substr(1));
      return child ? child->parent() : nullptr;
    }
    // A bound element wins over the search by name, which matters where a name occurs twice.
    // Asking declares first means bound is called here only with names the owner knows; a declared
    // name that was left unbound still falls through to the search.
    if (owner.declares(path) && owner.bound(path)) return owner.bound(path).get();
    return findByName(root, path);
  }
  // Each child is compared before its own children are searched, and the first match ends the
  // walk, so later elements of the same name are not reached. The container passed in is not
  // compared itself, and only Sprites are descended into.
  static DisplayObject* findByName(Sprite& container, const std::string& name) {
    for (const auto& child : container.children()) {
      if (child->name() == name) return child.get();
      auto* inner = dynamic_cast<Sprite*>(child.get());
      if (DisplayObject* found = inner ? findByName(*inner, name) : nullptr) return found;
    }
    return nullptr;
  }
  // Builds the document for its owner and gives the element a path names in it.
  template <typename T>
  T* element(const std::string& document, const std::string& path) {
    // The owner goes into the list before the build, because the builder is given its address. The
    // result is null both when the path finds nothing and when the element is not a T, so callers
    // assert on it before use.
    owners_.push_back(documentNamed(document).owner());
    roots_.push_back(build(documentNamed(document), owners_.back()));
    return dynamic_cast<T*>(locate(*roots_.back(), owners_.back(), path));
  }

  // A std::list keeps its elements in place as it grows, so addresses given to the builder and
  // references held by a test survive later additions; a vector could move them.
  std::list<FieldsOwner> owners_;
  // Owns the trees that raw pointers from element lead into. Being declared after owners_, it is
  // destroyed first.
  std::vector<std::shared_ptr<Sprite>> roots_;

  // A mistyped name ends the test with an exception instead of a null to check. The reference
  // points into kDocuments, so it outlives the call.
  const DocumentCase& documentNamed(const std::string& name) {
    for (const DocumentCase& document : kDocuments) {
      if (document.name == name) return document;
    }
    throw std::logic_error("no such document " + name);
  }
};

TEST_F(LayoutDocumentsTest, TheAppEmbedsExactlyItsDocuments) {
  std::vector<std::string> expected;
  for (const DocumentCase& document : kDocuments) expected.push_back(document.name);
  // Order counts as well as content: a document added to the app needs its entry at the matching
  // position in kDocuments.
  EXPECT_EQ(EmbeddedLayouts::names(), expected);
  for (const std::string& name : expected) {
    const boost::json::value* parsed = ParsedLayouts::get(name);
    ASSERT_TRUE(parsed) << name;
    EXPECT_EQ(parsed->at("version"), "2.0") << name;
    // 16777215 is 0xFFFFFF, so each document is expected to have a white canvas.
    EXPECT_EQ(parsed->at("setting").at("canvasColor"), 16777215) << name;
  }
  EXPECT_FALSE(ParsedLayouts::get("nosuch"));
}

TEST_F(LayoutDocumentsTest, EveryDocumentBuildsForItsOwnerAndBindsItsElements) {
  for (const DocumentCase& document : kDocuments) {
    // A fresh owner for each document keeps bindings of an earlier build from being counted for
    // this one.
    FieldsOwner owner = document.owner();
    ASSERT_NO_THROW(build(document, owner)) << document.name;
    std::set<std::string> expected(document.bound.begin(), document.bound.end());
    for (const std::string& name : owner.names()) {
      // Works in both directions: a declared name listed for the document must be bound, and a
      // declared name not listed must have stayed null.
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
  // Bounds are taken in the root's coordinates as x, y, width, height. This button reaches from
  // 9.5 down to 45.5, past the lower edge of the 40 high bar.
  EXPECT_EQ(back->getBounds(root.get()), (Rectangle{11, 9.5, 40, 36}));
  // With 8 units above and 24 of height, 8 remain below, which centres the button in the bar's 40.
  EXPECT_EQ(owner.bound("_searchButton")->getBounds(root.get()), (Rectangle{281, 8, 24, 24}));
  // 115 on the left, 90 of width and 115 on the right make 320, so the logo sits in the middle of
  // the bar.
  EXPECT_EQ(root->getChildByName("lumologo")->getBounds(root.get()), (Rectangle{115, 4, 90, 30}));
}

TEST_F(LayoutDocumentsTest, BottomBarHoldsThreeSlotsInACentredRow) {
  FieldsOwner owner = mainScreen();
  // The returned root is not kept; the test goes on with the elements bound in the owner.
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
  // The mark is a plain TextField carrying its own font, size and colour, whereas the price below
  // is a Label that takes its look from a style name.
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
  // The close button is nested inside the first row rather than being the row, hence a containment
  // check here and identity checks for the other three.
  EXPECT_TRUE(std::dynamic_pointer_cast<Sprite>(root->getChildAt(0))->contains(owner.bound("_close").get()));
  EXPECT_EQ(root->getChildAt(1), owner.bound("_scrollColor"));
  EXPECT_EQ(root->getChildAt(2), owner.bound("_scrollSize"));
  EXPECT_EQ(root->getChildAt(3), owner.bound("_qtyStepper"));
  auto stepper = owner.as<NumericStepper>("_qtyStepper");
  // The order is minimum, maximum, step, value: the quantity runs from 0 to 100 in ones and starts
  // at 0.
  EXPECT_EQ(std::make_tuple(stepper->minimum(), stepper->maximum(), stepper->step(), stepper->value()),
            std::make_tuple(0.0, 100.0, 1.0, 0.0));
}

TEST_F(LayoutDocumentsTest, CartHeadingsAreLocalisedAndInOrder) {
  FieldsOwner owner = myCartPage();
  build(documentNamed("cart"), owner);
  auto items = owner.as<ScrollContainer>("_cartitems");
  // Headings sit at the even indexes 0, 2, 4 and 6, each a group whose first child is the label;
  // the section it introduces follows at the next index. Index 8, the cart list, has no heading.
  auto headingOf = [&](int index) {
    auto group = std::dynamic_pointer_cast<LayoutGroup>(items->getChildAt(index));
    return std::dynamic_pointer_cast<Label>(group->getChildAt(0));
  };
  std::vector<std::string> order;
  for (int i = 0; i < items->numChildren(); ++i) order.push_back(items->getChildAt(i)->name());
  // The heading groups all answer to the name layoutGroup, so this list fixes their positions but
  // cannot tell them apart; the identity and text checks below do that.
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
  // The order of children is the order on screen, as the panel is expected to have a vertical
  // layout in GroupsLayTheirChildrenOutAsDesigned.
  EXPECT_THAT(order, ElementsAre("_ExistingCustomer", "_emailTextInput", "_passTextInput", "_loginCont",
                                 "_NewCustomer", "_newEmailTextInput", "_newUserCont"));
  EXPECT_EQ(owner.as<TextInput>("_passTextInput")->explicitWidth(), 300);
  EXPECT_EQ(owner.as<TextInput>("_euBirthDay")->explicitWidth(), 280);
  EXPECT_EQ(owner.as<Label>("_NewCustomer")->styleName(), "graynormsmall");
}

TEST_F(LayoutDocumentsTest, AddressEditorBindsItsRootAndStacksElevenInputs) {
  FieldsOwner owner = addressEdit();
  auto root = build(documentNamed("addressedit"), owner);
  // The document's top element can be bound like the ones inside it; here the owner must hold the
  // very object the builder returned.
  EXPECT_EQ(owner.bound("_root"), root);
  auto editor = owner.as<Sprite>("_addressEdit");
  ASSERT_EQ(editor->numChildren(), 11);
  for (int i = 0; i < 11; ++i) {
    EXPECT_EQ(editor->getChildAt(i)->name(), kAddressInputs[i]);
    EXPECT_EQ(editor->getChildAt(i), owner.bound(kAddressInputs[i]));
    // Rows start 27 units apart, from 0 for the first to 270 for the eleventh. Together with the
    // loop below this limits the first ten inputs to a height of 27.
    EXPECT_DOUBLE_EQ(editor->getChildAt(i)->y(), 27 * i);
  }
  // Each input ends where the next begins, so none covers the underline above it.
  for (int i = 0; i + 1 < 11; ++i) {
    EXPECT_LE(editor->getChildAt(i)->getBounds(editor.get()).bottom(), editor->getChildAt(i + 1)->y())
        << kAddressInputs[i];
  }
}

TEST_F(LayoutDocumentsTest, BothCloseButtonsOfTheRegistrationPageReachThePageAsClose) {
  FieldsOwner owner = newUserPage();
  auto page = build(documentNamed("newuserpage"), owner);
  // The page has to be on the stage before the taps, which are aimed at stage positions.
  stage_->addChild(page);
  std::vector<std::string> triggered;
  // The listener sits on the page while the event's target is the tapped button, so a name
  // recorded here also proves that the event travelled up from button to page.
  page->addEventListener(Event::TRIGGERED, [&](Event& event) {
    triggered.push_back(event.targetAs<DisplayObject>()->name());
  });
  // Two buttons share one name, and the owner has a single slot for it. Both are therefore
  // collected from the header's children, and the test accepts either as the bound one.
  std::vector<std::shared_ptr<DisplayObject>> closes;
  auto header = std::dynamic_pointer_cast<Sprite>(page->getChildAt(0));
  for (const auto& child : header->children()) {
    if (child->name() == "_close") closes.push_back(child);
  }
  ASSERT_EQ(closes.size(), 2u);
  EXPECT_TRUE(owner.bound("_close") == closes[0] || owner.bound("_close") == closes[1]);
  for (const auto& close : closes) {
    Rectangle bounds = close->getBounds(nullptr);
    // Aiming at the centre of the bounds hits the button wherever the document puts it.
    tap(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
  }
  // An exact list: a tap that triggers nothing, triggers twice or reaches another named element
  // changes it and fails the test.
  EXPECT_THAT(triggered, ElementsAre("_close", "_close"));
  EXPECT_EQ(owner.as<Label>("_title")->text(), "New User");
  auto spinner = owner.as<DateTimeSpinner>("_bdayTimeSpinner");
  EXPECT_EQ(spinner->editingMode(), "date");
  EXPECT_EQ(spinner->explicitWidth(), 200);
}

TEST_F(LayoutDocumentsTest, EveryDocumentHasItsDesignCanvas) {
  // Only departures from 320 by 480 are listed; a document missing here is held to that size.
  const std::map<std::string, std::pair<int, int>> unusual = {
      {"categButton", {320, 800}}, {"searchfield", {320, 40}}, {"prod_thumb", {72, 140}},
      {"recentstrip", {320, 194}}};
  for (const DocumentCase& document : kDocuments) {
    auto found = unusual.find(document.name);
    auto [width, height] = found == unusual.end() ? std::make_pair(320, 480) : found->second;
    // Read from the parsed document itself, so nothing is built for this check.
    const boost::json::value& size = ParsedLayouts::get(document.name)->at("setting").at("canvasSize");
    EXPECT_EQ(size.at("x"), width) << document.name;
    EXPECT_EQ(size.at("y"), height) << document.name;
  }
}

// Every element named once in its document is built at the size the document gives it
// (a control's explicit size, the drawn size of anything else) and, where no layout of its
// group places it, at the document's position; a trimmed build moves the whole content so
// that it starts at the origin, the elements keeping their places among each other.
TEST_F(LayoutDocumentsTest, ElementsTakeTheSizesAndPlacesTheirDocumentsGive) {
  struct Declared {
    std::string name;
    // An empty value means the document gives no number for it, and the matching check is skipped.
    std::optional<double> width, height, x, y;
    bool scaled = false;        // a scale of its own changes its drawn size
    bool placedByGroup = false;  // its parent lays its children out
  };
  // The declared geometry of a node's params, and of a quad's constructor.
  auto declaredOf = [](const boost::json::object& node, bool placedByGroup) {
    Declared declared;
    declared.placedByGroup = placedByGroup;
    const boost::json::object& params = node.at("params").as_object();
    declared.name = std::string(params.at("name").as_string());
    // Accepts the null that if_contains returns for a missing key, and turns it, like a value that
    // is not a number, into an empty optional.
    auto number = [](const boost::json::value* v) -> std::optional<double> {
      if (v == nullptr || !v->is_number()) return std::nullopt;
      return v->to_number<double>();
    };
    declared.width = number(params.if_contains("width"));
    declared.height = number(params.if_contains("height"));
    declared.x = number(params.if_contains("x"));
    declared.y = number(params.if_contains("y"));
    declared.scaled = params.contains("scaleX") || params.contains("scaleY");
    // Constructor arguments are read after the params, so a width or height named here replaces
    // one given there. Arguments without a name are passed over, since their position alone does
    // not say what they mean to this check.
    if (const boost::json::value* arguments = node.if_contains("constructorParams"); arguments && arguments->is_array()) {
      for (const boost::json::value& argument : arguments->as_array()) {
        const boost::json::value* name = argument.as_object().if_contains("name");
        if (name == nullptr || !name->is_string()) continue;
        if (name->as_string() == "width") declared.width = number(argument.as_object().if_contains("value"));
        if (name->as_string() == "height") declared.height = number(argument.as_object().if_contains("value"));
      }
    }
    return declared;
  };
  // A std::function rather than auto, because the lambda calls itself and needs a name whose type
  // is already known.
  std::function<void(const boost::json::object&, bool, std::vector<Declared>&)> collect =
      [&](const boost::json::object& node, bool placedByGroup, std::vector<Declared>& out) {
        const boost::json::object& params = node.at("params").as_object();
        if (const boost::json::value* name = params.if_contains("name"); name && name->is_string())
          out.push_back(declaredOf(node, placedByGroup));
        // Concerns the direct children only: the flag is worked out anew at each level, so an
        // element two levels below a laid out group counts as placed by its document if its own
        // parent has no layout.
        const bool laysOut = params.contains("layout");
        if (const boost::json::value* children = node.if_contains("children"))
          for (const boost::json::value& child : children->as_array()) collect(child.as_object(), laysOut, out);
      };
  auto widthOf = [](DisplayObject& e) {
    auto* control = dynamic_cast<Control*>(&e);
    // A control without an explicit size yields NAN, which is near no number. A size the document
    // declares but the builder failed to set thus fails the check instead of passing on a measured
    // size.
    return control ? control->explicitWidth().value_or(NAN) : e.width();
  };
  auto heightOf = [](DisplayObject& e) {
    auto* control = dynamic_cast<Control*>(&e);
    return control ? control->explicitHeight().value_or(NAN) : e.height();
  };
  int checked = 0;
  for (const DocumentCase& document : kDocuments) {
    std::vector<Declared> declared;
    collect(ParsedLayouts::get(document.name)->at("layout").as_object(), false, declared);
    // Names are counted before any element is checked, because locate returns one element per
    // name. In categorieslist, for example, two children are called quad, and comparing both
    // declarations with the first one found would mislead.
    std::map<std::string, int> uses;
    for (const Declared& d : declared) ++uses[d.name];
    FieldsOwner& owner = owners_.emplace_back(document.owner());
    std::shared_ptr<Sprite> root = build(document.name, false, owner);
    // The second build gets an owner of its own; binding into the first would replace the elements
    // that locate must find in the untrimmed tree.
    FieldsOwner& trimmedOwner = owners_.emplace_back(document.owner());
    std::shared_ptr<Sprite> trimmed = build(document.name, true, trimmedOwner);
    for (const Declared& d : declared) {
      if (uses[d.name] != 1 || d.name == "root") continue;
      SCOPED_TRACE(std::string(document.name) + " " + d.name);
      DisplayObject* made = locate(*root, owner, d.name);
      DisplayObject* madeTrimmed = locate(*trimmed, trimmedOwner, d.name);
      // Guards the dereferences below, since locate returns null for an element it cannot find.
      ASSERT_TRUE(made && madeTrimmed);
      // A scale on either axis switches off both size checks, as the drawn size then differs from
      // the declared one.
      if (d.width && !d.scaled) {
        EXPECT_NEAR(widthOf(*made), *d.width, 1e-9);
      }
      if (d.height && !d.scaled) {
        EXPECT_NEAR(heightOf(*made), *d.height, 1e-9);
      }
      if (!d.placedByGroup && d.x) {
        EXPECT_NEAR(made->x(), *d.x, 1e-9);
      }
      if (!d.placedByGroup && d.y) {
        EXPECT_NEAR(made->y(), *d.y, 1e-9);
      }
      const Rectangle bounds = made->getBounds(root.get());
      const Rectangle trimmedBounds = madeTrimmed->getBounds(trimmed.get());
      // The root's bounds in its own coordinates give the corner of the content. If that is (10,
      // 5), an element at (30, 25) must appear at (20, 20) in the trimmed tree.
      const Rectangle content = root->getBounds(root.get());
      // Both builds are made for each document, but the shift is compared only where the table
      // asks for trimming.
      if (document.trim) {
        EXPECT_NEAR(trimmedBounds.x, bounds.x - content.x, 1e-6);
        EXPECT_NEAR(trimmedBounds.y, bounds.y - content.y, 1e-6);
      }
      ++checked;
    }
  }
  // Keeps the test from passing without having compared an element, for instance if no names were
  // collected.
  EXPECT_GT(checked, 0);
}

TEST_F(LayoutDocumentsTest, GroupsLayTheirChildrenOutAsDesigned) {
  enum class Axis { None, Horizontal, Vertical };
  using H = HorizontalAlign;
  using V = VerticalAlign;
  // The defaults are part of the expectation: a row that stops early still demands gap 0, padding
  // 0, left and top. Padding is one number for the four sides, so the 10 of "^_close" stands for
  // 10 on each.
  struct Case {
    const char* document;
    const char* element;
    Axis axis;
    double gap = 0;
    double padding = 0;
    H horizontal = H::Left;
    V vertical = V::Top;
  };
  // Groups without a name of their own are reached through a child, as "^_searchInput" is for the
  // group around the search input.
  const Case cases[] = {
      {"bottom", "_buttons", Axis::Horizontal, 0, 0, H::Center, V::Middle},
      {"categorieslist", "_scrollContainer", Axis::Vertical, 0, 0, H::Center},
      {"categorieslist", "_promoScroll", Axis::Horizontal},
      {"categorieslist", "_layoutGroup", Axis::Vertical, 3, 0, H::Center},
      {"categButton", "_textCont", Axis::Horizontal, 0, 15},
      {"categButton", "_catButtonLayout", Axis::Vertical},
      {"productslist", "_scrollContainer", Axis::None},
      {"searchfield", "^_searchInput", Axis::Horizontal, 0, 0, H::Center, V::Middle},
      {"prod_thumb", "^_price", Axis::Horizontal, 0, 0, H::Center},
      {"prod_thumb2", "_pCont", Axis::Vertical, 0, 0, H::Center},
      {"prod_thumb1", "_pCont", Axis::Vertical, 0, 0, H::Center},
      {"prod_thumb1", "_sale_lg", Axis::Horizontal, 5, 0, H::Center},
      {"productpage", "_scrollContainer", Axis::Vertical, 10, 0, H::Center},
      {"productpage", "^_description", Axis::Horizontal, 0, 0, H::Center},
      {"productpage", "^_pname", Axis::Horizontal, 0, 0, H::Center},
      {"productpage", "_sale_lg", Axis::Horizontal, 0, 0, H::Center, V::Middle},
      {"productpage", "_layoutColor", Axis::Vertical, 5, 0, H::Center},
      {"selColoSize", "_layoutRoot", Axis::Vertical, 5, 0, H::Center},
      {"selColoSize", "^_close", Axis::Horizontal, 0, 10, H::Right},
      {"selColoSize", "_layoutColor", Axis::Horizontal, 2},
      {"selColoSize", "_layoutSize", Axis::Horizontal, 2},
      {"cart", "_cartitems", Axis::Vertical, 5},
      {"cart", "^_delAddrLabel", Axis::Horizontal, 0, 0, H::Center, V::Middle},
      {"cart", "^_invAddrLabel", Axis::Horizontal, 0, 0, H::Center, V::Middle},
      {"cart", "^_delivLabel", Axis::Horizontal, 0, 0, H::Center, V::Middle},
      {"cart", "^_payLabel", Axis::Horizontal, 0, 0, H::Center, V::Middle},
      {"cart", "_deladdresses", Axis::Horizontal, 5, 0, H::Center},
      {"cart", "_invaddresses", Axis::Horizontal, 5, 0, H::Center},
      {"cart", "_seldev", Axis::Horizontal, 5, 0, H::Center, V::Middle},
      {"cart", "_selpay", Axis::Horizontal, 5, 0, H::Center, V::Middle},
      {"cart", "_cartlist", Axis::Vertical, 5},
      {"myaccountpage", "_userInfos", Axis::None},
      {"myaccountpage", "_loginPanel", Axis::Vertical, 5, 0, H::Center},
      {"newuserpage", "^_title", Axis::Vertical, 5, 0, H::Center},
  };
  for (const Case& c : cases) {
    auto* group = element<LayoutGroup>(c.document, c.element);
    ASSERT_TRUE(group) << c.document << " " << c.element;
    const std::shared_ptr<Layout>& layout = group->layout();
    auto* linear = dynamic_cast<LinearLayout*>(layout.get());
    // A cast from a null pointer gives null, so a group without a linear layout falls through to
    // None.
    Axis axis = dynamic_cast<HorizontalLayout*>(linear) ? Axis::Horizontal
                : dynamic_cast<VerticalLayout*>(linear) ? Axis::Vertical
                                                          : Axis::None;
    ASSERT_EQ(axis, c.axis) << c.document << " " << c.element;
    // None alone would also fit a layout of some other kind, so the pointer itself must be empty.
    // The rest of the loop reads through linear and has to be skipped.
    if (!linear) {
      EXPECT_FALSE(layout) << c.document << " " << c.element;
      continue;
    }
    EXPECT_EQ(linear->gap(), c.gap) << c.document << " " << c.element;
    EXPECT_EQ((std::vector{linear->paddingTop(), linear->paddingRight(), linear->paddingBottom(),
                           linear->paddingLeft()}),
              std::vector<double>(4, c.padding))
        << c.document << " " << c.element;
    EXPECT_EQ(linear->horizontalAlign(), c.horizontal) << c.document << " " << c.element;
    EXPECT_EQ(linear->verticalAlign(), c.vertical) << c.document << " " << c.element;
  }
}

TEST_F(LayoutDocumentsTest, LabelsHaveTheirStylesAndFixedTexts) {
  using std::nullopt;
  // An empty optional leaves that property unchecked, which is not the same as an empty string:
  // the "" of _cattext demands a label without text.
  struct Case {
    const char* document;
    const char* element;
    std::optional<std::string> style;
    std::optional<std::string> text;
    std::optional<bool> wordWrap;
  };
  const Case cases[] = {
      {"categButton", "_cattext", "blacknormnorm", "", nullopt},
      {"prod_thumb", "_price", "blacknormxsmall", nullopt, true},
      {"prod_thumb2", "_name", "blacknormxsmall", nullopt, nullopt},
      {"prod_thumb2", "_price", "blacknormxsmall", nullopt, nullopt},
      {"prod_thumb1", "_name", "blacknormxsmall", nullopt, nullopt},
      {"prod_thumb1", "_price", "blacknormxsmall", nullopt, nullopt},
      {"prod_thumb1", "label", nullopt, "sale", nullopt},
      {"productpage", "_description", nullopt, nullopt, true},
      {"productpage", "label", nullopt, "SALE", nullopt},
      {"cart", "_delAddrLabel", nullopt, "Delivery Address", nullopt},
      {"cart", "_invAddrLabel", nullopt, "Invoice Address", nullopt},
      {"cart", "_delivLabel", nullopt, "Delivery method", nullopt},
      {"cart", "_payLabel", nullopt, "Payment method", nullopt},
      {"cartline", "_pname", "blacknormsmall", nullopt, nullopt},
      {"cartline", "_qty", "blacknormsmall", nullopt, nullopt},
      {"cartline", "_price", "blacknormsmall", nullopt, nullopt},
      {"cartline", "_pov", "graynormsmall", nullopt, nullopt},
      {"myaccountpage", "_ExistingCustomer", "graynormsmall", nullopt, nullopt},
      {"myaccountpage", "_NewCustomer", "graynormsmall", nullopt, nullopt},
      {"newuserpage", "_title", "blacknormnorm", "New User", nullopt},
  };
  for (const Case& c : cases) {
    // The elements called label are not told apart by name alone; the document selects between the
    // one reading "sale" and the one reading "SALE".
    auto* label = element<Label>(c.document, c.element);
    ASSERT_TRUE(label) << c.document << " " << c.element;
    if (c.style) {
      EXPECT_EQ(label->styleName(), *c.style) << c.document << " " << c.element;
    }
    if (c.text) {
      EXPECT_EQ(label->text(), *c.text) << c.document << " " << c.element;
    }
    if (c.wordWrap) {
      EXPECT_EQ(label->wordWrap(), *c.wordWrap) << c.document << " " << c.element;
    }
  }
}

TEST_F(LayoutDocumentsTest, PicturesAndTextureButtonsShowTheirTextures) {
  struct Case {
    const char* document;
    const char* element;
    const char* texture;
  };
  const Case cases[] = {
      {"top", "lumologo", "lumologo"},           {"top", "_back", "back"},
      {"top", "_searchButton", "search"},        {"productpage", "_closebutton", "close"},
      {"selColoSize", "_close", "close"},        {"cartline", "_bgbutton", "white"},
      {"cartline", "_delprod", "close"},         {"myaccountpage", "lumologo", "lumologo"},
      {"myaccountpage", "_settings", "settings"}, {"myaccountpage", "_close", "close"},
      {"newuserpage", "lumologo", "lumologo"},   {"newuserpage", "_settings", "settings"},
      {"newuserpage", "_close", "close"},        {"addressedit", "lumologo", "lumologo"},
      {"addressedit", "_close", "close"},        {"addressedit", "_settings", "settings"},
  };
  for (const Case& c : cases) {
    auto* made = element<DisplayObject>(c.document, c.element);
    ASSERT_TRUE(made) << c.document << " " << c.element;
    auto* button = dynamic_cast<Button*>(made);
    auto* image = dynamic_cast<Image*>(made);
    // One of the two casts must succeed, because the comparison below reads from the image
    // whenever the element is not a button.
    ASSERT_TRUE(button || image) << c.document << " " << c.element;
    // Compares with the object the asset set hands out, so an equal looking copy of the picture
    // would not do. A button is judged by its up state.
    EXPECT_EQ(button ? button->upState() : image->texture(), Game::assets->getTexture(c.texture))
        << c.document << " " << c.element;
  }
}

TEST_F(LayoutDocumentsTest, SaleBandsLieOnRedBackgrounds) {
  struct Case {
    const char* document;
    std::uint32_t color;
    // Size is stated as scale factors of the background quad, not in units.
    double scaleX, scaleY;
  };
  for (const Case& c : {Case{"prod_thumb1", 0xFF0000, 6, 0.38}, Case{"productpage", 0xFD0000, 6.4, 0.52}}) {
    auto* band = element<LayoutGroup>(c.document, "_sale_lg");
    ASSERT_TRUE(band) << c.document;
    // Taken from the band's skin property and not searched by name, so the quad needs no name in
    // the document.
    auto background = std::dynamic_pointer_cast<Quad>(band->backgroundSkin());
    ASSERT_TRUE(background) << c.document;
    EXPECT_EQ(background->color(), c.color) << c.document;
    EXPECT_DOUBLE_EQ(background->scaleX(), c.scaleX) << c.document;
    EXPECT_DOUBLE_EQ(background->scaleY(), c.scaleY) << c.document;
  }
}

TEST_F(LayoutDocumentsTest, ContainersHoldTheirPartsInOrder) {
  struct Case {
    const char* document;
    const char* element;
    // An empty list is a real expectation: such a container must come out of the build without
    // children.
    std::vector<std::string> children;
  };
  const Case cases[] = {
      {"categorieslist", "_scrollContainer", {"_promoScroll", "_layoutGroup"}},
      {"categorieslist", "_layoutGroup", {"quad", "quad"}},
      {"categButton", "_textCont", {"_cattext"}},
      {"prod_thumb2", "_pCont", {"_imageCont", "_name", "_price"}},
      {"prod_thumb2", "_imageCont", {"quad"}},
      {"prod_thumb1", "_pCont", {"_imageCont", "_name", "_price"}},
      {"prod_thumb1", "_sale_lg", {"label"}},
      {"productpage", "^_description", {"_description"}},
      {"productpage", "_addToCartC", {}},
      {"productpage", "_colors", {}},
      {"productpage", "_tsContainer", {}},
      {"prod_thumb2", "_sale_sp", {}},
      {"prod_thumb", "_imageCont", {}},
      {"selColoSize", "_scrollColor", {"_layoutColor"}},
      {"selColoSize", "_scrollSize", {"_layoutSize"}},
      {"myaccountpage", "_userInfos", {"_euFirstName", "_euLastName", "_euEmail", "_euBirthDay"}},
      {"myaccountpage", "^_settings", {"lumologo", "_settings", "_close"}},
      {"newuserpage", "^_settings", {"lumologo", "_close", "_settings", "_close"}},
      {"newuserpage", "^_title",
       {"_title", "_lastnameTextInput", "_fornameTextInput", "_emailTextInput", "_passTextInput",
        "_bdayTimeSpinner", "_loginCont"}},
      {"addressedit", "^_settings", {"lumologo", "_close", "_settings"}},
  };
  for (const Case& c : cases) {
    auto* container = element<Sprite>(c.document, c.element);
    ASSERT_TRUE(container) << c.document << " " << c.element;
    std::vector<std::string> names;
    for (const auto& child : container->children()) {
      auto* group = dynamic_cast<LayoutGroup*>(container);
      // A group's background skin can turn up among its children, so it is left out; otherwise
      // _sale_lg would list its red quad beside the label. A Sprite that is not a LayoutGroup has
      // no skin and keeps each child.
      if (!group || child != group->backgroundSkin()) names.push_back(child->name());
    }
    // Compares order and number too, so the header of newuserpage must list _close twice, the pair
    // that the registration page test taps.
    EXPECT_EQ(names, c.children) << c.document << " " << c.element;
  }
}

}  // namespace
