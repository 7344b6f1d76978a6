/*
 * Checks how a signal behaves when listeners change its list during an emit, and what clearing it
 * or using an unknown token does. Listeners record their calls in a trace or counter, and tokens
 * identify them for disconnecting.
 */
#include "platform/runtime/Signal.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using lumo::Signal;
using testing::ElementsAre;

namespace {

TEST(Signal, EmitWorksOnASnapshotOfTheListeners) {
  Signal<int> signal;
  std::vector<std::string> trace;
  Signal<int>::Token self = 0;
  Signal<int>::Token later = 0;
  // self and later are captured by reference, as each gets its token only after its listener has
  // been made.
  self = signal.connect([&](int v) {
    trace.push_back("self" + std::to_string(v));
    signal.disconnect(self);
  });
  signal.connect([&](int v) {
    trace.push_back("remover" + std::to_string(v));
    signal.disconnect(later);
    signal.connect([&](int w) { trace.push_back("added" + std::to_string(w)); });
  });
  later = signal.connect([&](int v) { trace.push_back("later" + std::to_string(v)); });

  signal.emit(1);
  // Disconnected listeners are skipped at once; a listener connected during emit waits.
  EXPECT_THAT(trace, ElementsAre("self1", "remover1"));
  trace.clear();
  signal.emit(2);
  EXPECT_THAT(trace, ElementsAre("remover2", "added2"));
}

TEST(Signal, ClearAndEmptyAndDisconnectOfUnknownToken) {
  Signal<> signal;
  int calls = 0;
  EXPECT_TRUE(signal.empty());
  Signal<>::Token token = signal.connect([&] { ++calls; });
  // No listener has this token, so the call changes nothing and the next emit still counts one.
  signal.disconnect(token + 100);
  signal.emit();
  signal.clear();
  signal.emit();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(signal.empty());
}

}  // namespace
