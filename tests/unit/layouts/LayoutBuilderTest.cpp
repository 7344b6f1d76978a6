/*
 * Feeds small JSON documents to LayoutBuilder and inspects the display tree that comes back. The
 * helpers paste element texts into a complete document, the fixture builds it with a fixed set of
 * textures and one translated string, and the tests look at the children, the owner's fields or
 * the error text. Between them they pin down the rules that layout documents depend on: which
 * names are bound, the order in which params are applied, how content is trimmed, and how texts
 * and nested documents are handled.
 */
#include "platform/display/Image.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/controls/Label.hpp"
#include "platform/controls/LayoutGroup.hpp"
#include "platform/layoutbuilder/LayoutBuilder.hpp"
#include "platform/layoutbuilder/LayoutError.hpp"
#include "tests/unit/layouts/TestLayoutAssets.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using lumo::LayoutBuilder;
using lumo::LayoutError;
using testing::ElementsAre;

namespace {

// A document whose root container holds the given children (JSON element texts).
std::string documentWith(const std::string& children, const std::string& rootParams = R"("name": "root")") {
  // Both arguments are pasted in unchanged: children need commas between them and none at the end,
  // and rootParams is the inside of an object without its braces. No children at all gives a valid
  // empty array.
  return R"({"version": "2.0", "setting": {}, "layout": {"cls": "lumo.display.Sprite", "params": {)" + rootParams +
         R"(}, "customParams": {}, "children": [)" + children + "]}}";
}

// params is again the inside of an object. std::to_string writes 10 as 10.000000, so the builder
// receives the sizes as floating-point numbers.
std::string quad(const std::string& params, double width = 10, double height = 10) {
  return R"({"cls": "lumo.display.Quad", "constructorParams": [{"value": )" + std::to_string(width) +
         R"(}, {"value": )" + std::to_string(height) + R"(}], "params": {)" + params + "}}";
}

// Unlike params, customParams is a whole object with its braces.
std::string label(const std::string& params, const std::string& customParams = "{}") {
  return R"({"cls": "lumo.controls.Label", "params": {)" + params + R"(}, "customParams": )" + customParams + "}";
}

// Gives the message of a LayoutError, or an empty string when the build succeeds. An exception of
// another type passes through and fails the test.
std::string errorOf(const std::function<void()>& build) {
  try {
    build();
  } catch (const LayoutError& error) {
    return error.what();
  }
  return "";
}

// _a accepts a Quad alone, while _root is declared as a plain DisplayObject so that it can take
// whatever element is the root.
struct QuadOwner : lumo::LayoutOwner {
  std::shared_ptr<lumo::Quad> _a;
  std::shared_ptr<lumo::DisplayObject> _root;
  void declareLayoutFields(lumo::LayoutFields& fields) override { fields.add("_a", _a).add("_root", _root); }
};

// With no fields declared, any underscore name that the builder tries to bind to this owner is an
// error.
struct NoFieldsOwner : lumo::LayoutOwner {
  void declareLayoutFields(lumo::LayoutFields&) override {}
};

class LayoutBuilderTest : public testing::Test {
 protected:
  // Must stay above builder, whose initialiser uses it. "close" and "white" are the texture names
  // it is given, so a test can ask for one that is missing.
  std::shared_ptr<TestLayoutAssets> assets =
      std::make_shared<TestLayoutAssets>(std::initializer_list<std::string>{"close", "white"});
  // "hello" is the one key with a translation; other keys take the path for missing strings.
  LayoutBuilder builder{assets, lumo::LayoutStrings(boost::json::parse(R"({"hello": {"en_US": "Hello"}})"), "en_US")};

  std::shared_ptr<lumo::Sprite> build(const std::string& document, bool trim = false,
                                      lumo::LayoutOwner* owner = nullptr) {
    // The view points into document, which outlives the call. A root that is not a Sprite comes
    // back as null.
    return std::dynamic_pointer_cast<lumo::Sprite>(builder.create(std::string_view(document), trim, owner));
  }
};

TEST_F(LayoutBuilderTest, BindsUnderscoreNamesToTheOwnerAndFailsOnAMissingField) {
  std::string document = documentWith(quad(R"("name": "_a")") + "," + quad(R"("name": "_x")"));
  QuadOwner owner;
  EXPECT_EQ(errorOf([&] { build(document, false, &owner); }), "Property name not defined: _x");
  // Without an owner nothing is bound, so the same document with the undeclared _x builds.
  EXPECT_NO_THROW(build(document));

  // The second argument replaces the default root params, which names the root itself _root: the
  // root is bound like any other element.
  std::string bindable = documentWith(quad(R"("name": "_a")"), R"("name": "_root")");
  auto root = build(bindable, false, &owner);
  EXPECT_EQ(owner._root, root);
  ASSERT_TRUE(owner._a);
  EXPECT_EQ(owner._a, root->getChildAt(0));
}

// The owner does declare these four names, so the fields stay null just because the underscore is
// missing. The last quad shows that a null name is accepted too.
TEST_F(LayoutBuilderTest, BindsOnlyNamesThatBeginWithAnUnderscore) {
  struct PlainNamesOwner : lumo::LayoutOwner {
    std::shared_ptr<lumo::DisplayObject> layoutGroup, quad, label, lumologo;
    void declareLayoutFields(lumo::LayoutFields& fields) override {
      fields.add("layoutGroup", layoutGroup).add("quad", quad).add("label", label).add("lumologo", lumologo);
    }
  } owner;
  std::string document = documentWith(quad(R"("name": "layoutGroup")") + "," + quad(R"("name": "quad")") + "," +
                                      quad(R"("name": "label")") + "," + quad(R"("name": "lumologo")") + "," +
                                      quad(R"("name": null)"));
  EXPECT_NO_THROW(build(document, false, &owner));
  EXPECT_FALSE(owner.layoutGroup || owner.quad || owner.label || owner.lumologo);
}

TEST_F(LayoutBuilderTest, AFieldOfAnotherTypeIsAnError) {
  struct LabelOwner : lumo::LayoutOwner {
    std::shared_ptr<lumo::Label> _a;
    void declareLayoutFields(lumo::LayoutFields& fields) override { fields.add("_a", _a); }
  } owner;
  EXPECT_EQ(errorOf([&] { build(documentWith(quad(R"("name": "_a")")), false, &owner); }),
            "Property type does not fit: _a");
}

TEST_F(LayoutBuilderTest, AppliesParamsByRankThenByKey) {
  boost::json::object params = boost::json::parse(R"({"rotation": 1, "scaleY": 1, "width": 1, "y": 1, "name": 1,
      "x": 1, "scaleX": 1, "height": 1, "text": 1, "layout": 1, "pivotX": 1, "styleName": 1})").as_object();
  // Four ranks, each sorted by key: the general params from layout to y, then height and width,
  // then the two scales, then rotation. The keys are shuffled in the JSON, so the result cannot
  // come from the document's order.
  EXPECT_THAT(LayoutBuilder::parameterOrder(params),
              ElementsAre("layout", "name", "pivotX", "styleName", "text", "x", "y", "height", "width", "scaleX",
                          "scaleY", "rotation"));
}

TEST_F(LayoutBuilderTest, WidthIsAppliedBeforeTheScaleAndXBeforeTheWidth) {
  // scaleX is written first on purpose: the order in the document must not matter.
  auto root = build(documentWith(quad(R"("scaleX": 2, "width": 100, "x": 7, "pivotX": 5)")));
  auto& made = *root->getChildAt(0);
  // width 100 first (scale 10), then scaleX 2 replaces that scale.
  EXPECT_DOUBLE_EQ(made.scaleX(), 2);
  // The quad's own width of 10 times the scale of 2. Applying width last would have left 100 here.
  EXPECT_DOUBLE_EQ(made.width(), 20);
  EXPECT_DOUBLE_EQ(made.x(), 7);
  EXPECT_DOUBLE_EQ(made.pivotX(), 5);
}

TEST_F(LayoutBuilderTest, UnknownParamsAreSkippedSilently) {
  auto root = build(documentWith(quad(R"("noSuchProperty": 5, "color": 255, "name": "q")")));
  auto made = std::dynamic_pointer_cast<lumo::Quad>(root->getChildByName("q"));
  ASSERT_TRUE(made);
  // The param beside the unknown one still takes effect: 255 is 0x0000FF, pure blue.
  EXPECT_EQ(made->color(), 0x0000FFu);
}

// Neither "wide" nor an empty object can serve as a size, so the quad is made without arguments
// and its width is 0. The params are applied all the same, which is why it can be found by name.
TEST_F(LayoutBuilderTest, ArgumentsThatDoNotFitFallBackToConstructionWithoutArguments) {
  std::string document = documentWith(
      R"({"cls": "lumo.display.Quad", "constructorParams": [{"value": "wide"}, {"value": {}}], "params": {"name": "q"}})");
  auto root = build(document);
  ASSERT_TRUE(root->getChildByName("q"));
  EXPECT_DOUBLE_EQ(root->getChildByName("q")->width(), 0);
}

TEST_F(LayoutBuilderTest, TextureReferencesComeFromTheAssets) {
  // A texture argument carries a class and a textureName in place of a value, and the builder
  // looks that name up in its assets.
  auto image = [](const std::string& texture) {
    return R"({"cls": "lumo.display.Image", "params": {"name": "img"}, "constructorParams": [{"cls": "lumo.display.Texture", "textureName": ")" +
           texture + R"("}]})";
  };
  auto root = build(documentWith(image("close")));
  auto made = std::dynamic_pointer_cast<lumo::Image>(root->getChildByName("img"));
  ASSERT_TRUE(made);
  EXPECT_EQ(made->texture(), assets->texture("close"));
  EXPECT_EQ(errorOf([&] { build(documentWith(image("nosuch"))); }), "Texture nosuch not found");
}

TEST_F(LayoutBuilderTest, UnknownKindsAreAnError) {
  EXPECT_EQ(errorOf([&] { build(documentWith(R"({"cls": "lumo.display.Nothing", "params": {}})")); }),
            "Unknown element kind: lumo.display.Nothing");
}

// One trimming case: where the 10 by 10 quads are placed and where they must be after the build,
// in the same order.
struct TrimCase {
  const char* what;
  std::vector<std::pair<double, double>> positions;
  bool trim;
  std::vector<std::pair<double, double>> expected;
};

class TrimTest : public LayoutBuilderTest, public testing::WithParamInterface<TrimCase> {};

TEST_P(TrimTest, MovesTheContentToTheOrigin) {
  const TrimCase& c = GetParam();
  std::string children;
  for (auto [x, y] : c.positions) {
    // The comma goes before every quad but the first, so an empty list of positions still gives
    // valid JSON.
    if (!children.empty()) children += ",";
    children += quad(R"("x": )" + std::to_string(x) + R"(, "y": )" + std::to_string(y));
  }
  auto root = build(documentWith(children), c.trim);
  ASSERT_EQ(root->numChildren(), static_cast<int>(c.expected.size()));
  for (int i = 0; i < root->numChildren(); ++i) {
    EXPECT_DOUBLE_EQ(root->getChildAt(i)->x(), c.expected[i].first) << c.what << " child " << i;
    EXPECT_DOUBLE_EQ(root->getChildAt(i)->y(), c.expected[i].second) << c.what << " child " << i;
  }
}

// The smallest x and the smallest y are taken off every child, and they may come from different
// children: for 11,30 and 40,4 they are 11 and 4, giving 0,26 and 29,0. A negative minimum moves
// content right, as -5 does by 5. With no children there is nothing to measure and the build must
// still succeed.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrimTest,
    testing::Values(TrimCase{"offset content", {{11, 30}, {40, 4}}, true, {{0, 26}, {29, 0}}},
                    TrimCase{"content at the origin", {{0, 0}, {40, 4}}, true, {{0, 0}, {40, 4}}},
                    TrimCase{"trim off", {{11, 30}, {40, 4}}, false, {{11, 30}, {40, 4}}},
                    TrimCase{"content left of the origin", {{-5, 2}, {10, 8}}, true, {{0, 0}, {15, 6}}},
                    TrimCase{"no children", {}, true, {}}));

// Trimming shifts the children, not the root, so the position the document gives the root
// survives.
TEST_F(LayoutBuilderTest, TrimmingLeavesTheRootItselfInPlace) {
  auto root = build(documentWith(quad(R"("x": 11, "y": 4)"), R"("x": 3, "y": 2)"), true);
  EXPECT_DOUBLE_EQ(root->x(), 3);
  EXPECT_DOUBLE_EQ(root->y(), 2);
  EXPECT_DOUBLE_EQ(root->getChildAt(0)->x(), 0);
}

TEST_F(LayoutBuilderTest, LocalisesTextsAndShowsMissingKeysThemselves) {
  std::vector<std::string> hookTexts;
  // The hook sees the text after translation, with the element already in the table. It runs for
  // elements with a localizeKey, so "plain" does not turn up in hookTexts.
  builder.setLocaleHook([&](lumo::DisplayObject& element, const std::string& text,
                            const lumo::LayoutElementTable& table, const std::string& locale) {
    EXPECT_TRUE(table.find(&element));
    EXPECT_EQ(locale, "en_US");
    hookTexts.push_back(text);
  });
  auto root = build(documentWith(label(R"("name": "a", "text": "design")", R"({"localizeKey": "hello"})") + "," +
                                 label(R"("name": "b")", R"({"localizeKey": "missingKey"})") + "," +
                                 label(R"("name": "c", "text": "plain")")));
  auto text = [&](const char* name) {
    return std::dynamic_pointer_cast<lumo::Label>(root->getChildByName(name))->text();
  };
  EXPECT_EQ(text("a"), "Hello");
  // This label has no text of its own and its key has no translation, so the key itself is shown.
  EXPECT_EQ(text("b"), "missingKey");
  EXPECT_EQ(text("c"), "plain");
  EXPECT_THAT(hookTexts, ElementsAre("Hello", "missingKey"));
}

// Without strings and a locale the localizeKey is ignored, and the text from the document stays.
TEST_F(LayoutBuilderTest, ABuilderWithoutALocaleLeavesTextsAlone) {
  LayoutBuilder plain(assets, lumo::LayoutStrings());
  auto root = std::dynamic_pointer_cast<lumo::Sprite>(plain.create(
      std::string_view(documentWith(label(R"("name": "a", "text": "design")", R"({"localizeKey": "hello"})"))),
      false));
  EXPECT_EQ(std::dynamic_pointer_cast<lumo::Label>(root->getChildAt(0))->text(), "design");
}

TEST_F(LayoutBuilderTest, SourceDocumentsAreAppendedTrimmedAndNotBoundToTheOwner) {
  // The quad is placed at 30,20 and named _inner, so both trimming and any attempt to bind it
  // would be noticed.
  assets->addDocument("inner", documentWith(quad(R"("name": "_inner", "x": 30, "y": 20)"), R"("name": "innerRoot")"));
  std::string document = documentWith(
      R"({"cls": "lumo.display.Sprite", "params": {"name": "holder"}, "customParams": {"source": "inner"}, "children": [)" +
      quad(R"("name": "first")") + "]}");
  // Declares nothing, so the build would throw if names inside the source document were bound to
  // the outer owner.
  NoFieldsOwner owner;
  auto root = build(document, false, &owner);
  auto holder = std::dynamic_pointer_cast<lumo::Sprite>(root->getChildByName("holder"));
  ASSERT_EQ(holder->numChildren(), 2);
  // The element's own children come first and the source document's root is added after them.
  EXPECT_EQ(holder->getChildAt(0)->name(), "first");
  auto appended = std::dynamic_pointer_cast<lumo::Sprite>(holder->getChildAt(1));
  EXPECT_EQ(appended->name(), "innerRoot");
  // The x of 30 has become 0 although the outer build was asked not to trim.
  EXPECT_DOUBLE_EQ(appended->getChildAt(0)->x(), 0);
}

TEST_F(LayoutBuilderTest, NestedElementsAreBuiltAndAssigned) {
  // The layout and the background are elements inside params, so the builder has to build each one
  // before it can assign it.
  std::string group = R"({"cls": "lumo.controls.LayoutGroup", "params": {"name": "g", "width": 100,
      "layout": {"cls": "lumo.controls.HorizontalLayout", "params": {"gap": 5, "padding": 3}},
      "backgroundSkin": )" + quad(R"("color": 16711680)") + R"(}, "children": [)" +
                      quad("", 10, 10) + "," + quad("", 20, 10) + "]}";
  auto root = build(documentWith(group));
  auto made = std::dynamic_pointer_cast<lumo::LayoutGroup>(root->getChildByName("g"));
  ASSERT_TRUE(made && made->layout() && made->backgroundSkin());
  // Lays the children out now; their positions are read right after.
  made->validate();
  auto items = made->children();
  std::vector<double> xs;
  for (const auto& child : items) {
    // The background is not one of the laid-out items, so it is left out of the positions.
    if (child != made->backgroundSkin()) xs.push_back(child->x());
  }
  // The first child starts at the padding of 3, and the second at 3 + 10 wide + gap 5 = 18.
  EXPECT_THAT(xs, ElementsAre(3, 18));
}

}  // namespace
