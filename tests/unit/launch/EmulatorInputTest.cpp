/*
 * Drives the pieces that stand between a desktop window and the app: key codes, fingers made from
 * the mouse, window events, the on-screen keyboard's share of the touches, and the search for text
 * a user can see. They are called directly, with no window opened. MouseFingers and
 * KeyboardTouches remember what earlier calls began, so the order of calls in their tests matters.
 * The visibility tests build small display trees in which a later child is drawn above an earlier
 * one and may cover it.
 */
#include "platform/display/Image.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/Texture.hpp"
#include "platform/display/TextField.hpp"
#include "platform/host/KeyCodes.hpp"
#include "platform/emulator/KeyboardTouches.hpp"
#include "platform/host/MouseFingers.hpp"
#include "platform/host/VisibleText.hpp"
#include "platform/host/WindowActivity.hpp"

#include <SDL_keycode.h>
#include <SDL_video.h>
#include <optional>
#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace lumo::emulator;
using namespace lumo::host;

// SDL names letter keys by their lower-case character, 97 for a, while the app expects the
// upper-case code, 65. Space, digits, return and backspace have the same number on both sides, and
// a key the app has no code for gives -1.
TEST(EmulatorInput, KeysBecomeTheAppsKeyCodes) {
  const std::pair<int, int> cases[] = {{SDLK_SPACE, 32}, {SDLK_a, 65}, {SDLK_x, 88},     {SDLK_z, 90},
                                       {SDLK_0, 48},     {SDLK_9, 57}, {SDLK_RETURN, 13}, {SDLK_BACKSPACE, 8},
                                       {SDLK_F5, -1},    {SDLK_LSHIFT, -1}};
  for (const auto& [sdl, app] : cases) EXPECT_EQ(appKeyCode(sdl), app) << "SDL key " << sdl;
}

TEST(EmulatorInput, MouseIsOneFingerAndAModifierDragPinchesAboutWhereItBegan) {
  MouseFingers mouse;
  EXPECT_TRUE(mouse.move(10, 10).empty()) << "no finger while the button is up";
  auto down = mouse.press(100, 200, false);
  // The size is asserted before the first element is read, since an empty result would make the
  // index invalid.
  ASSERT_EQ(down.size(), 1u);
  EXPECT_EQ(down[0].phase, FingerPhase::Down);
  EXPECT_EQ(mouse.move(110, 210)[0].phase, FingerPhase::Move);
  EXPECT_EQ(mouse.release(120, 220)[0].phase, FingerPhase::Up);
  EXPECT_FALSE(mouse.pressed());

  // Pressed at (60, 400), far from the middle of the stage: the fingers start 40 apart
  // about that point.
  const auto start = mouse.press(60, 400, true);
  ASSERT_EQ(start.size(), 2u);
  // The gap of 40 is split evenly about x = 60: 60 - 20 = 40 and 60 + 20 = 80, both at the height
  // of the press.
  EXPECT_DOUBLE_EQ(start[0].x, 40);
  EXPECT_DOUBLE_EQ(start[1].x, 80);
  EXPECT_DOUBLE_EQ(start[0].y, 400);
  EXPECT_DOUBLE_EQ(start[1].y, 400);

  // The mouse has moved by (20, 10). The second finger takes that step from (80, 400) to (100,
  // 410), and the first goes the opposite way from (40, 400) to (20, 390), so their midpoint stays
  // at (60, 400).
  const auto spread = mouse.move(80, 410);
  ASSERT_EQ(spread.size(), 2u);
  EXPECT_EQ(spread[0].id, 0);
  EXPECT_EQ(spread[1].id, 1);
  EXPECT_EQ(spread[1].phase, FingerPhase::Move);
  EXPECT_DOUBLE_EQ(spread[1].x, 100) << "the second finger follows the mouse";
  EXPECT_DOUBLE_EQ(spread[1].y, 410);
  EXPECT_DOUBLE_EQ(spread[0].x, 20) << "the first mirrors it through the point where the drag began";
  EXPECT_DOUBLE_EQ(spread[0].y, 390);
  // Releasing the button lifts both fingers together; one left down would leave the app with a
  // touch that never ends.
  EXPECT_EQ(mouse.release(80, 410).size(), 2u);

  // Only the midpoint is checked, which would be wrong if the centre of the previous pinch at (60,
  // 400) were kept.
  const auto elsewhere = mouse.press(200, 100, true);
  EXPECT_DOUBLE_EQ((elsewhere[0].x + elsewhere[1].x) / 2, 200) << "each pinch turns about its own start";
  EXPECT_DOUBLE_EQ((elsewhere[0].y + elsewhere[1].y) / 2, 100);
  mouse.release(200, 100);
  EXPECT_EQ(mouse.press(1, 1, false).size(), 1u) << "a plain press after a pinch is one finger again";
}

TEST(EmulatorInput, OnlyTextAUserCanSeeIsFound) {
  const lumo::Rectangle screen{0, 0, 320, 568};
  auto root = std::make_shared<lumo::Sprite>();
  // Each text sits in a layer, and the cases below mostly change the layer and not the text, so
  // visibility has to be worked out through the parents.
  const auto addText = [](const std::shared_ptr<lumo::Sprite>& parent, const std::string& text, double x, double y) {
    auto field = std::make_shared<lumo::TextField>(100, 20, text);
    field->setPosition(x, y);
    parent->addChild(field);
  };
  const auto addLayer = [&root] {
    auto layer = std::make_shared<lumo::Sprite>();
    root->addChild(layer);
    return layer;
  };
  addText(addLayer(), "My Cart", 10, 10);
  auto hidden = addLayer();
  addText(hidden, "Secret", 10, 40);
  hidden->setVisible(false);
  auto faded = addLayer();
  addText(faded, "Ghost", 10, 70);
  faded->setAlpha(0);
  auto offScreen = addLayer();
  // Starts at x = 330, beyond the screen's width of 320, so no part of it shows.
  addText(offScreen, "Beyond the right edge", 330, 100);
  // Covers 558 to 578 on a screen that ends at 568: the upper half shows, and that is enough to be
  // found.
  addText(offScreen, "Half past the bottom", 10, 558);
  // A list 200 units high whose content has scrolled up by 300 units.
  auto list = addLayer();
  list->setY(100);
  // The window shows the content from 300 to 500, so the row at 350 is inside it while those at 50
  // and 520 are outside.
  list->setClipRect(lumo::Rectangle{0, 300, 320, 200});
  auto rows = std::make_shared<lumo::Sprite>();
  list->addChild(rows);
  addText(rows, "Scrolled away", 10, 50);
  addText(rows, "In the window", 10, 350);
  addText(rows, "Below the window", 10, 520);
  // Moved onto the screen by its container's scale.
  auto scaled = addLayer();
  // The text's x of 400 is off the screen by itself, but halved it becomes 200. A search that read
  // positions without the parents' scale would miss it.
  scaled->setScale(0.5);
  addText(scaled, "Shrunk into view", 400, 20);

  // Part of a text is enough for a match, so "Cart" finds "My Cart". The last row asks for a text
  // that was never added.
  const std::pair<const char*, bool> cases[] = {
      {"Cart", true},          {"Secret", false},         {"Ghost", false},
      {"Beyond", false},       {"Half past", true},       {"Scrolled away", false},
      {"In the window", true}, {"Below the window", false}, {"Shrunk into view", true},
      {"Products", false},
  };
  for (const auto& [text, found] : cases) EXPECT_EQ(VisibleText::contains(*root, text, screen), found) << text;
}

namespace {

// Puts the text above what the parent already holds, so whether this is called before or after
// adding a cover decides which of them is on top.
std::shared_ptr<lumo::TextField> addField(lumo::Sprite& parent, const std::string& text, lumo::Rectangle box) {
  auto field = std::make_shared<lumo::TextField>(box.width, box.height, text);
  field->setPosition(box.x, box.y);
  parent.addChild(field);
  return field;
}

}  // namespace

// A text drawn under a layer that covers what lies below (the backdrop of a dialog or a
// message, a full page, a message box) is not seen; one drawn above it, or under a layer
// that is too faint, too small, clipped away or hidden, still is.
TEST(EmulatorInput, TextUnderACoveringLayerDrawnAboveItIsNotSeen) {
  using lumo::Rectangle;
  const Rectangle screen{0, 0, 320, 568};
  const auto quad = [](Rectangle area, double alpha) {
    auto cover = std::make_shared<lumo::Quad>(area.width, area.height);
    cover->setPosition(area.x, area.y);
    cover->setAlpha(alpha);
    return std::shared_ptr<lumo::DisplayObject>(cover);
  };
  // Takes two opacities, that of the picture's own pixels and that of the object showing it,
  // because either can let the text below through.
  const auto image = [](double textureAlpha, double alpha) {
    auto cover = std::make_shared<lumo::Image>(lumo::Texture::fromColor(320, 568, 0x000000, textureAlpha));
    cover->setAlpha(alpha);
    return std::shared_ptr<lumo::DisplayObject>(cover);
  };
  // The limit is set on the parent while the cover itself stays whole and opaque, so the search
  // has to take clipping, hiding and fading from the ancestors.
  const auto inContainer = [](std::shared_ptr<lumo::DisplayObject> cover, const std::function<void(lumo::Sprite&)>& set) {
    auto container = std::make_shared<lumo::Sprite>();
    container->addChild(cover);
    set(*container);
    return std::shared_ptr<lumo::DisplayObject>(container);
  };
  struct Case {
    const char* layer;
    std::shared_ptr<lumo::DisplayObject> cover;
    bool seen;
  };
  // The text's box runs from (110, 274) to (210, 294), so its centre is (160, 284). The box ending
  // at x = 150 misses that point and hides nothing, while the small one from (150, 270) to (170,
  // 290) contains it and hides the text. The clipped page ends at y = 100, well above. A quad
  // covers at 0.5 but not at 0.4.
  const Case cases[] = {
      {"a dialog's backdrop at half opacity", quad(screen, 0.5), false},
      {"a quad too faint to cover", quad(screen, 0.4), true},
      {"a full page: an opaque picture", image(1, 1), false},
      {"a message's backdrop: an opaque picture at 0.8", image(1, 0.8), false},
      {"a half-transparent picture", image(0.5, 1), true},
      {"a box over the text's left half, short of its centre", quad({0, 0, 150, 568}, 1), true},
      {"a message box around the text's centre", quad({150, 270, 20, 20}, 1), false},
      {"a page clipped to the screen's top",
       inContainer(quad(screen, 1), [](lumo::Sprite& s) { s.setClipRect(Rectangle{0, 0, 320, 100}); }), true},
      {"a page in a hidden layer", inContainer(quad(screen, 1), [](lumo::Sprite& s) { s.setVisible(false); }), true},
      {"a page in a layer at quarter opacity", inContainer(quad(screen, 1), [](lumo::Sprite& s) { s.setAlpha(0.25); }),
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layer);
    // A new root for each case keeps the covers of earlier cases from lying over the text.
    lumo::Sprite root;
    addField(root, "Sale", {110, 274, 100, 20});
    root.addChild(c.cover);
    EXPECT_EQ(VisibleText::contains(root, "Sale", screen), c.seen);
  }

  // The same opaque quad as in the table's pages, but added first, so the text lies above it.
  lumo::Sprite root;
  root.addChild(quad(screen, 1));
  addField(root, "Sale", {110, 274, 100, 20});
  EXPECT_TRUE(VisibleText::contains(root, "Sale", screen)) << "a text drawn on its page is seen";
}

// The texts found are every seen one that contains the text, in drawing order, each with
// the centre of its glyphs' showing part in stage units; a layer drawn later (the native
// overlay, in its own units) covers the layers before it.
TEST(EmulatorInput, SeenTextsComeWithTheCentreATapReaches) {
  using lumo::Rectangle;
  lumo::Sprite stage;
  addField(stage, "Add to cart", {110, 274, 100, 20});
  addField(stage, "Cart", {217, 539, 100, 20});
  addField(stage, "My cart is empty", {10, 380, 100, 20});
  // Two stage units to one overlay unit: a keyboard over the screen's bottom 100 units.
  lumo::Sprite overlay;
  // Spans 936 to 1136 in overlay units, which is 468 to 568 on the stage. That hides "Cart",
  // centred at y = 549, and leaves "My cart is empty" at y = 390 free.
  auto keyboard = std::make_shared<lumo::Quad>(640, 200);
  keyboard->setY(936);
  overlay.addChild(keyboard);
  // Its centre is (300, 220) in overlay units and is expected as (150, 110), since results are
  // given in stage units.
  addField(overlay, "Cart hint", {200, 200, 200, 40});
  // The layers go from bottom to top, each with its screen in its own units and the factor that
  // turns those into stage units: 640 by 1136 at 0.5 is the stage's 320 by 568.
  const std::vector<VisibleText::Layer> layers{{&stage, {0, 0, 320, 568}, 1}, {&overlay, {0, 0, 640, 1136}, 0.5}};

  const auto centres = [&layers](const std::string& text) {
    std::vector<std::pair<std::string, lumo::Point>> found;
    for (const ShownText& shown : VisibleText::find(layers, text)) found.emplace_back(shown.text, shown.centre);
    return found;
  };
  using Found = std::vector<std::pair<std::string, lumo::Point>>;
  EXPECT_EQ(centres("Add to"), (Found{{"Add to cart", {160, 284}}}));
  // Upper and lower case are told apart: "Add to cart" and "My cart is empty" do not match "Cart".
  EXPECT_EQ(centres("Cart"), (Found{{"Cart hint", {150, 110}}})) << "the bar's caption under the keyboard is hidden";
  // The overlay's text comes last because its layer is drawn last, whatever its place on the
  // screen.
  EXPECT_EQ(centres("art"), (Found{{"Add to cart", {160, 284}}, {"My cart is empty", {60, 390}}, {"Cart hint", {150, 110}}}));
  EXPECT_TRUE(centres("Basket").empty());
}

TEST(EmulatorInput, OnlyMinimisingTheWindowSendsTheAppToTheBackground) {
  // An empty optional means that the event leaves the app as it is, false sends it to the
  // background and true brings it back. Losing the focus is in the first group, so clicking on
  // another window does not pause the app.
  const std::pair<SDL_WindowEventID, std::optional<bool>> cases[] = {
      {SDL_WINDOWEVENT_FOCUS_LOST, std::nullopt}, {SDL_WINDOWEVENT_FOCUS_GAINED, std::nullopt},
      {SDL_WINDOWEVENT_MINIMIZED, false},         {SDL_WINDOWEVENT_HIDDEN, false},
      {SDL_WINDOWEVENT_RESTORED, true},           {SDL_WINDOWEVENT_SHOWN, true},
      {SDL_WINDOWEVENT_EXPOSED, std::nullopt},    {SDL_WINDOWEVENT_MOVED, std::nullopt}};
  // SDL carries the window event's number in a single byte, hence the cast from the enumeration.
  for (const auto& [windowEvent, foreground] : cases)
    EXPECT_EQ(foregroundAfter(static_cast<std::uint8_t>(windowEvent)), foreground) << "window event " << windowEvent;
}

TEST(EmulatorInput, FingersThatComeDownOnTheKeyboardStayThereAndLiftingOneHidesIt) {
  KeyboardTouches keyboard;
  // Starts as true so that the first call is seen to write false, and not merely to leave the flag
  // alone.
  bool hideKey = true;
  // The keyboard takes up everything from this height down, so a y of 300 is above it and 400 is
  // on it.
  const double top = 340;
  // A finger above the keyboard reaches the app all the way, also when it slides onto it.
  EXPECT_EQ(keyboard.reachingApp({{0, FingerPhase::Down, 100, 300}}, top, hideKey).size(), 1u);
  EXPECT_FALSE(hideKey);
  // At y = 400 the finger is now over the keyboard, but where it came down decides, not where it
  // is.
  EXPECT_EQ(keyboard.reachingApp({{0, FingerPhase::Move, 100, 400}}, top, hideKey).size(), 1u);
  EXPECT_EQ(keyboard.reachingApp({{0, FingerPhase::Up, 100, 400}}, top, hideKey).size(), 1u);
  EXPECT_FALSE(hideKey);

  // One that comes down on it stays with it, also when it slides off, and presses its hide key.
  EXPECT_TRUE(keyboard.reachingApp({{0, FingerPhase::Down, 100, 400}}, top, hideKey).empty());
  EXPECT_TRUE(keyboard.reachingApp({{0, FingerPhase::Move, 100, 200}}, top, hideKey).empty());
  EXPECT_FALSE(hideKey);
  EXPECT_TRUE(keyboard.reachingApp({{0, FingerPhase::Up, 100, 200}}, top, hideKey).empty());
  // The flag is set by the lift alone, even though the finger has slid up to y = 200 by then;
  // coming down and moving left it false.
  EXPECT_TRUE(hideKey);

  // Of two fingers changing together only the one above reaches the app.
  const auto both =
      keyboard.reachingApp({{0, FingerPhase::Down, 10, 100}, {1, FingerPhase::Down, 10, 500}}, top, hideKey);
  // Both fingers arrive in one call, so the list has to be split finger by finger and not passed
  // or held back as a whole.
  ASSERT_EQ(both.size(), 1u);
  EXPECT_EQ(both[0].id, 0);

  // Without a keyboard every finger reaches the app.
  const double none = std::numeric_limits<double>::infinity();
  // No y reaches a top edge at infinity, so even 560, near the bottom of the screen, counts as
  // above it. The new id keeps this finger apart from the two still down.
  EXPECT_EQ(keyboard.reachingApp({{2, FingerPhase::Down, 10, 560}}, none, hideKey).size(), 1u);
}
