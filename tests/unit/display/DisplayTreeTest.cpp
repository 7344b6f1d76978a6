/*
 * Checks the geometry and the bookkeeping of the display tree. The geometry tests mostly share one
 * scene of nested, moved, scaled and turned containers, and ask the same quad for hits, bounds and
 * points in several coordinate spaces, with answers that can be worked out by hand. The others
 * build small trees to check child order, moves between parents, the events sent on adding and
 * removing, and disposal.
 */
#include "platform/display/Quad.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/Stage.hpp"

#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

namespace lumo {
namespace {

constexpr double kQuarterTurn = std::numbers::pi / 2;

// A 40x20 quad in a container at (100,100) with pivot (20,10), scale 2 and a quarter
// turn: the quad's centre lands on (100,100) and it covers x 80..120, y 60..140.
struct TurnedScene {
  Stage stage{320, 480};
  std::shared_ptr<Sprite> outer = std::make_shared<Sprite>();
  std::shared_ptr<Sprite> container = std::make_shared<Sprite>();
  std::shared_ptr<Quad> quad = std::make_shared<Quad>(40, 20, 0xFF0000);

  // A point of the quad is mapped by taking off the pivot, doubling, turning (x, y) into (-y, x)
  // and adding both positions, (30+70, 40+60). So (0, 0) becomes (-20, -10), (-40, -20), (20, -40)
  // and lands on (120, 60); the opposite corner (40, 20) lands on (80, 140).
  TurnedScene() {
    outer->setPosition(30, 40);
    container->setPosition(70, 60);
    container->setPivotX(20);
    container->setPivotY(10);
    container->setScale(2);
    container->setRotation(kQuarterTurn);
    container->addChild(quad);
    outer->addChild(container);
    stage.addChild(outer);
  }
};

TEST(DisplayTree, HitTestingThroughTurnedScaledPivotedContainer) {
  TurnedScene scene;
  // The inside points include two close to opposite corners. The first four outside points lie one
  // unit beyond the left, top, right and bottom edges.
  struct Case {
    double x, y;
    bool inside;
  } cases[] = {
      {100, 100, true}, {85, 65, true},    {118, 138, true},  {100, 130, true},
      {79, 100, false}, {100, 59, false},  {121, 100, false}, {100, 141, false},
      // inside the untransformed rectangle's place but not the turned one's
      {130, 100, false}, {65, 95, false},
  };
  for (const Case& c : cases) {
    DisplayObject* hit = scene.stage.hitTest({c.x, c.y});
    EXPECT_EQ(hit == scene.quad.get(), c.inside) << c.x << "," << c.y;
  }
}

TEST(DisplayTree, InvisibleOrUntouchableObjectsAreNotHit) {
  TurnedScene scene;
  scene.quad->setTouchable(false);
  // The containers are no hit targets in their own right, so with the quad ruled out the stage
  // itself answers.
  EXPECT_EQ(scene.stage.hitTest({100, 100}), &scene.stage);
  scene.quad->setTouchable(true);
  scene.container->setVisible(false);
  EXPECT_EQ(scene.stage.hitTest({100, 100}), &scene.stage);
  scene.container->setVisible(true);
  // An untouchable container shuts out everything below it, even though the quad is touchable
  // again by now.
  scene.container->setTouchable(false);
  EXPECT_EQ(scene.stage.hitTest({100, 100}), &scene.stage);
}

TEST(DisplayTree, ClipRectLimitsHits) {
  Sprite box;
  auto quad = box.addChild(std::make_shared<Quad>(100, 100));
  // The clip is in the box's own coordinates. The quad covers (60, 10), but the clip ends at 50;
  // with no stage behind the box, the miss gives null.
  box.setClipRect(Rectangle{0, 0, 50, 50});
  EXPECT_EQ(box.hitTest({10, 10}), quad.get());
  EXPECT_EQ(box.hitTest({60, 10}), nullptr);
}

TEST(DisplayTree, BoundsInOtherSpaces) {
  TurnedScene scene;
  // Bounds are the upright rectangle around the turned quad, in the space of the object passed in.
  // The quarter turn makes the doubled 80x40 into 40x80.
  Rectangle inStage = scene.quad->getBounds(&scene.stage);
  EXPECT_NEAR(inStage.x, 80, 1e-9);
  EXPECT_NEAR(inStage.y, 60, 1e-9);
  EXPECT_NEAR(inStage.width, 40, 1e-9);
  EXPECT_NEAR(inStage.height, 80, 1e-9);

  // The stage result less the outer position: 80 - 30 and 60 - 40.
  Rectangle inOuter = scene.quad->getBounds(scene.outer.get());
  EXPECT_NEAR(inOuter.x, 50, 1e-9);
  EXPECT_NEAR(inOuter.y, 20, 1e-9);

  // From a sibling's space back into the quad's own: the container's transformation undone.
  auto sibling = scene.stage.addChild(std::make_shared<Sprite>());
  // Placed exactly on the quad's top left corner in the stage, so the expected position is (0, 0).
  sibling->setPosition(80, 60);
  Rectangle inSibling = scene.quad->getBounds(sibling.get());
  EXPECT_NEAR(inSibling.x, 0, 1e-9);
  EXPECT_NEAR(inSibling.y, 0, 1e-9);

  // In its own space nothing is transformed, so the result can be compared exactly.
  Rectangle own = scene.quad->getBounds(scene.quad.get());
  EXPECT_EQ(own, (Rectangle{0, 0, 40, 20}));
  EXPECT_NEAR(scene.container->width(), 40, 1e-9);
  EXPECT_NEAR(scene.container->height(), 80, 1e-9);
}

TEST(DisplayTree, LocalAndGlobalPointsRoundTrip) {
  TurnedScene scene;
  // (20, 10) is the quad's centre and also the container's pivot, so scale and turn leave it at
  // (100, 100).
  Point global = scene.quad->localToGlobal({20, 10});
  EXPECT_NEAR(global.x, 100, 1e-9);
  EXPECT_NEAR(global.y, 100, 1e-9);
  Point local = scene.quad->globalToLocal({85, 65});
  Point back = scene.quad->localToGlobal(local);
  EXPECT_NEAR(back.x, 85, 1e-9);
  EXPECT_NEAR(back.y, 65, 1e-9);
}

TEST(DisplayTree, SettingWidthAndHeightScales) {
  Sprite parent;
  auto quad = parent.addChild(std::make_shared<Quad>(40, 20));
  // Size is set by way of scale: 80 / 40 gives 2, and 5 / 20 gives 0.25.
  quad->setWidth(80);
  quad->setHeight(5);
  EXPECT_DOUBLE_EQ(quad->scaleX(), 2);
  EXPECT_DOUBLE_EQ(quad->scaleY(), 0.25);
  EXPECT_DOUBLE_EQ(quad->width(), 80);
}

TEST(DisplayTree, ChildOrderAndLookup) {
  Sprite parent;
  auto a = std::make_shared<Quad>(1, 1);
  auto b = std::make_shared<Quad>(1, 1);
  auto c = std::make_shared<Quad>(1, 1);
  a->setName("a");
  b->setName("b");
  c->setName("c");
  parent.addChild(a);
  parent.addChild(c);
  parent.addChildAt(b, 1);
  EXPECT_EQ(parent.getChildAt(1), b);
  EXPECT_EQ(parent.getChildByName("c"), c);
  EXPECT_EQ(parent.getChildByName("x"), nullptr);
  // An index past the end gives null and does not throw.
  EXPECT_EQ(parent.getChildAt(3), nullptr);

  // Moving a to the end shifts the others down: a, b, c becomes b, c, a.
  parent.setChildIndex(a.get(), 2);
  EXPECT_EQ(parent.getChildIndex(a.get()), 2);
  EXPECT_EQ(parent.getChildIndex(b.get()), 0);

  Sprite other;
  other.addChild(b);  // moves it
  EXPECT_EQ(parent.numChildren(), 2);
  EXPECT_EQ(b->parent(), &other);
  EXPECT_TRUE(other.contains(b.get()));
  EXPECT_FALSE(parent.contains(b.get()));

  auto nested = other.addChild(std::make_shared<Sprite>());
  // A container inside itself would form a loop in the tree, so this is refused with an exception.
  EXPECT_THROW(nested->addChild(nested), std::invalid_argument);

  // The argument asks for the removed children to be disposed as well. b moved to another parent
  // earlier and must be spared.
  parent.removeChildren(true);
  EXPECT_EQ(parent.numChildren(), 0);
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_TRUE(a->isDisposed());
  EXPECT_TRUE(c->isDisposed());
  EXPECT_FALSE(b->isDisposed());
}

TEST(DisplayTree, AddAndRemoveEventsReachDescendantsOnStageOnly) {
  Stage stage(100, 100);
  auto holder = std::make_shared<Sprite>();
  auto leaf = holder->addChild(std::make_shared<Quad>(1, 1));
  std::vector<std::string> seen;
  auto record = [&seen](const std::string& who) {
    // who is copied, because the string it refers to is a temporary that is gone by the time an
    // event arrives.
    return [&seen, who](Event& e) { seen.push_back(who + ":" + e.type()); };
  };
  for (const auto& type : {Event::ADDED, Event::ADDED_TO_STAGE, Event::REMOVED, Event::REMOVED_FROM_STAGE}) {
    holder->addEventListener(type, record("holder"));
    leaf->addEventListener(type, record("leaf"));
  }
  seen.clear();
  stage.addChild(holder);
  // ADDED goes only to the object that was added. ADDED_TO_STAGE goes on to its descendants,
  // parent before child; removal below follows the same pattern.
  EXPECT_EQ(seen, (std::vector<std::string>{"holder:added", "holder:addedToStage", "leaf:addedToStage"}));
  EXPECT_EQ(leaf->stage(), &stage);

  seen.clear();
  holder->removeFromParent();
  EXPECT_EQ(seen, (std::vector<std::string>{"holder:removed", "holder:removedFromStage", "leaf:removedFromStage"}));
  EXPECT_EQ(leaf->stage(), nullptr);

  seen.clear();
  // This parent is not on a stage itself, so no stage event may follow.
  Sprite offStage;
  offStage.addChild(holder);
  EXPECT_EQ(seen, (std::vector<std::string>{"holder:added"}));
}

TEST(DisplayTree, DisposeIsIdempotentAndDropsListeners) {
  auto quad = std::make_shared<Quad>(1, 1);
  quad->addEventListener("x", [](Event&) {});
  quad->dispose();
  quad->dispose();
  EXPECT_TRUE(quad->isDisposed());
  EXPECT_FALSE(quad->hasEventListener("x"));
}

}  // namespace
}  // namespace lumo
