/*
 * Checks the order in which listeners hear an event and what happens when they interfere with the
 * dispatch. An event starts at the object it is sent from and, if it bubbles, climbs through the
 * parents; the target stays the same while the current target changes. Most tests use a chain of
 * three nested objects that note who heard the event. The harder cases stop, remove, dispose or
 * delete something from inside a listener, so they depend on the order of registration.
 */
#include "platform/display/Event.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Sprite.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumo {
namespace {

// grandparent > parent > leaf, each recording the events it hears.
struct Chain {
  std::shared_ptr<Sprite> grandparent = std::make_shared<Sprite>();
  // Each initialiser uses the member above it, so the order of these fields matters.
  std::shared_ptr<Sprite> parent = grandparent->addChild(std::make_shared<Sprite>());
  std::shared_ptr<Quad> leaf = parent->addChild(std::make_shared<Quad>(10, 10));
  std::vector<std::string> heard;

  void listen(const std::string& type) {
    for (auto [who, object] : {std::pair<const char*, DisplayObject*>{"grandparent", grandparent.get()},
                               {"parent", parent.get()},
                               {"leaf", leaf.get()}}) {
      // who is copied into a string owned by the listener. Wherever the event is heard, its target
      // must still be the leaf.
      object->addEventListener(type, [this, who = std::string(who)](Event& e) {
        EXPECT_EQ(e.target(), leaf.get());
        heard.push_back(who);
      });
    }
  }
};

TEST(EventDispatch, OnlyTouchAndTriggeredBubbleByDefault) {
  struct Case {
    std::string type;
    bool bubbles;
  } cases[] = {{"touch", true},       {Event::TRIGGERED, true},          {Event::ADDED, false},
               {Event::REMOVED, false}, {Event::ADDED_TO_STAGE, false},  {Event::REMOVED_FROM_STAGE, false},
               {Event::RESIZE, false},  {Event::COMPLETE, false},        {Event::ENTER_FRAME, false},
               {Event::CHANGE, false},  {Event::SCROLL, false}};
  for (const Case& c : cases) {
    // A new chain for each type, so that no listeners or entries carry over.
    Chain chain;
    chain.listen(c.type);
    // Whether to bubble is left out here, so the event type alone decides.
    chain.leaf->dispatchEventWith(c.type);
    std::vector<std::string> expected = c.bubbles ? std::vector<std::string>{"leaf", "parent", "grandparent"}
                                                  : std::vector<std::string>{"leaf"};
    EXPECT_EQ(chain.heard, expected) << c.type;
  }
}

TEST(EventDispatch, CurrentTargetFollowsThePath) {
  Chain chain;
  std::vector<EventDispatcher*> currents;
  for (DisplayObject* o : {static_cast<DisplayObject*>(chain.leaf.get()), static_cast<DisplayObject*>(chain.parent.get())})
    o->addEventListener(Event::TRIGGERED, [&currents](Event& e) { currents.push_back(e.currentTarget()); });
  chain.leaf->dispatchEventWith(Event::TRIGGERED);
  EXPECT_EQ(currents, (std::vector<EventDispatcher*>{chain.leaf.get(), chain.parent.get()}));
}

TEST(EventDispatch, StopPropagationFinishesTheCurrentObjectOnly) {
  Chain chain;
  // Registered before the recording listeners, so it runs first on the parent. The parent's
  // recorder still runs after it, but the grandparent no longer hears the event.
  chain.parent->addEventListener(Event::TRIGGERED, [](Event& e) { e.stopPropagation(); });
  chain.listen(Event::TRIGGERED);
  chain.leaf->dispatchEventWith(Event::TRIGGERED);
  EXPECT_EQ(chain.heard, (std::vector<std::string>{"leaf", "parent"}));
}

TEST(EventDispatch, StopImmediatePropagationSkipsTheRestOfTheObjectsListeners) {
  Chain chain;
  // Same order as above, but this call also skips the parent's recorder, leaving only the leaf.
  chain.parent->addEventListener(Event::TRIGGERED, [](Event& e) { e.stopImmediatePropagation(); });
  chain.listen(Event::TRIGGERED);
  chain.leaf->dispatchEventWith(Event::TRIGGERED);
  EXPECT_EQ(chain.heard, (std::vector<std::string>{"leaf"}));
}

TEST(EventDispatch, ListenerThatDisposesAndDropsItsOwnObjectMidDispatch) {
  Chain chain;
  std::vector<std::string> heard;
  // A weak pointer shows when the parent is freed without keeping it alive.
  std::weak_ptr<Sprite> watch = chain.parent;
  chain.parent->addEventListener(Event::TRIGGERED, [&chain, &heard](Event&) {
    heard.push_back("parent first");
    // Disposing drops the parent's listeners, so its second one must not run. This listener is
    // itself among those dropped but still uses its captures below, so the dispatch has to keep it
    // alive until it returns.
    chain.parent->removeFromParent(true);
    // The tree and the chain have now both let go, which leaves the running dispatch as the
    // parent's last holder. The grandparent still hears the event although the link to it is cut,
    // so the route cannot depend on the parent's current place in the tree.
    chain.parent.reset();
    chain.leaf.reset();
  });
  chain.parent->addEventListener(Event::TRIGGERED, [&heard](Event&) { heard.push_back("parent second"); });
  chain.grandparent->addEventListener(Event::TRIGGERED, [&heard](Event&) { heard.push_back("grandparent"); });

  chain.leaf->dispatchEventWith(Event::TRIGGERED);
  EXPECT_EQ(heard, (std::vector<std::string>{"parent first", "grandparent"}));
  EXPECT_TRUE(watch.expired());  // released once the dispatch let go of it
}

TEST(EventDispatch, DispatcherDestroyedByItsListenerIsNotTouchedAgain) {
  std::vector<std::string> heard;
  // With no shared_ptr, the dispatch cannot keep this object alive and has to notice that it is
  // gone before going on to the second listener.
  auto* plain = new EventDispatcher;  // not owned by a shared_ptr
  plain->addEventListener("go", [&](Event&) {
    // Noted before the delete, because the listener and its captures may go with the dispatcher.
    heard.push_back("first");
    delete plain;
  });
  plain->addEventListener("go", [&](Event&) { heard.push_back("second"); });
  plain->dispatchEventWith("go");
  EXPECT_EQ(heard, (std::vector<std::string>{"first"}));
}

TEST(EventDispatch, RemovingListeners) {
  EventDispatcher dispatcher;
  int a = 0, b = 0, c = 0;
  auto tokenA = dispatcher.addEventListener("one", [&](Event&) { ++a; });
  dispatcher.addEventListener("one", [&](Event&) { ++b; });
  dispatcher.addEventListener("two", [&](Event&) { ++c; });
  // A listener removed by an earlier one during the same dispatch does not run.
  EventDispatcher::Token later = 0;
  // later is captured by reference and read only during the dispatch, after the next statement has
  // set it.
  dispatcher.addEventListener("three", [&](Event&) { dispatcher.removeEventListener(later); });
  later = dispatcher.addEventListener("three", [&](Event&) { ++c; });

  // A token removes just its own listener; the other one for "one" still runs.
  dispatcher.removeEventListener(tokenA);
  dispatcher.dispatchEventWith("one");
  dispatcher.dispatchEventWith("three");
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
  // Stays 0 because "two" is never sent and the second listener for "three" is removed before its
  // turn.
  EXPECT_EQ(c, 0);

  dispatcher.removeEventListeners("one");
  EXPECT_FALSE(dispatcher.hasEventListener("one"));
  EXPECT_TRUE(dispatcher.hasEventListener("two"));
  // Without a type, the listeners of every type are removed.
  dispatcher.removeEventListeners();
  EXPECT_FALSE(dispatcher.hasEventListener("two"));
}

TEST(EventDispatch, DataTravelsWithTheEvent) {
  EventDispatcher dispatcher;
  int received = 0;
  // The cast must name the exact type that was stored: 42 is kept as an int, and asking for
  // another type would throw.
  dispatcher.addEventListener(Event::CHANGE, [&](Event& e) { received = std::any_cast<int>(e.data()); });
  dispatcher.dispatchEventWith(Event::CHANGE, false, 42);
  EXPECT_EQ(received, 42);
}

}  // namespace
}  // namespace lumo
