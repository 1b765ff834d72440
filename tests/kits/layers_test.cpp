/*
 * Goes through the whole table of layer pairs once the fixture has set it up, so a pair switched
 * off by mistake fails just as one left on does.
 */
#include "kits/layers.h"

#include <gtest/gtest.h>

#include "tests/kits/kit_world.h"

namespace kits::testing {
namespace {

class LayersTest : public KitsTest {};

TEST_F(LayersTest, SetUpLayersSwitchesOffExactlyTheKitsPairs) {
  const std::pair<int, int> ignored[] = {{layers::Air, layers::Buildings},
                                         {layers::Air, layers::Traffic},
                                         {layers::Air, layers::Walkers},
                                         {layers::Walkers, layers::Traffic}};
  for (int a = 0; a <= layers::Triggers; ++a)
    for (int b = 0; b <= layers::Triggers; ++b) {
      // Each ignored pair is listed once but counts in both orders.
      bool expected = false;
      for (auto [x, y] : ignored) expected = expected || (a == x && b == y) || (a == y && b == x);
      EXPECT_EQ(engine::Physics::GetIgnoreLayerCollision(a, b), expected) << a << " / " << b;
    }
}

}  // namespace
}  // namespace kits::testing
