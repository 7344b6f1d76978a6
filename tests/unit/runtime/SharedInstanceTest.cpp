#include "platform/runtime/SharedInstance.hpp"

#include <gtest/gtest.h>

namespace {

struct Service {
  int made = ++count;
  static inline int count = 0;
};
struct OtherRole;

// While an owner lives its instance is the shared one; before and after, one made on
// first use serves, the same every time; a second role of the class is apart.
TEST(SharedInstanceTest, TheOwnersInstanceServesWhileTheOwnerLives) {
  using Shared = lumo::SharedInstance<Service>;
  Service& madeOnFirstUse = Shared::get();
  EXPECT_EQ(&Shared::get(), &madeOnFirstUse);
  {
    Service owned;
    const Shared::Owner owner(owned);
    EXPECT_EQ(&Shared::get(), &owned);
    using OtherShared = lumo::SharedInstance<Service, OtherRole>;
    EXPECT_NE(&OtherShared::get(), &owned);
  }
  EXPECT_EQ(&Shared::get(), &madeOnFirstUse);
}

}  // namespace
