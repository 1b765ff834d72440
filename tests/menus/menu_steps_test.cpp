/*
 * Tests the callback that menu::PayOnce makes from an owner component, a log label and a payment
 * function. The cases call it directly with an ad state and a tag, then check how often the
 * payment ran and what was logged.
 */
#include "menus/menu_steps.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "tests/support/engine_fixture.h"

namespace rescue::testing {
namespace {

class Wallet : public engine::Component {
 public:
  int paid = 0;
};

class PayOnceTest : public EngineTest {
 protected:
  Wallet& MakeOwner() {
    engine.CreateScene("MainMenu", [&](engine::Scene& s) { owner = &s.CreateObject("owner").AddComponent<Wallet>(); });
    return *owner;
  }
  Wallet* owner = nullptr;
};

TEST_F(PayOnceTest, PaysOnlyForAVideoWatchedToTheEndAndOnlyOnce) {
  Wallet& w = MakeOwner();
  auto callback = menu::PayOnce<Wallet>(w, "test video", [](Wallet& target) { ++target.paid; });
  // A skipped video, an empty state and the right word in capitals: the state has to match
  // exactly, including case.
  for (const char* other : {"incentivized_result_skipped", "", "INCENTIVIZED_RESULT_COMPLETE"}) callback(other, "tag");
  EXPECT_EQ(w.paid, 0);
  // The second identical call must add nothing, so paid goes 0, 1, 1, with one log line for the
  // refusal.
  callback("incentivized_result_complete", "Kavo_rewardedReceiveReward");
  callback("incentivized_result_complete", "Kavo_rewardedReceiveReward");
  EXPECT_EQ(w.paid, 1);
  EXPECT_EQ(LogCount("test video: reward already paid for this video; ignored"), 1);

  // A new request pays again.
  menu::PayOnce<Wallet>(w, "test video", [](Wallet& target) { ++target.paid; })("incentivized_result_complete", "");
  EXPECT_EQ(w.paid, 2);
}

TEST_F(PayOnceTest, AVideoThatEndsAfterItsOwnerIsGonePaysNothing) {
  Wallet& w = MakeOwner();
  // Counted in a local because the Wallet is gone by the time of the check.
  int paid = 0;
  auto callback = menu::PayOnce<Wallet>(w, "test video", [&paid](Wallet&) { ++paid; });
  engine.Destroy(&w.gameObject());
  Frames(1);
  callback("incentivized_result_complete", "");
  EXPECT_EQ(paid, 0);
  EXPECT_TRUE(LogHas("test video: reward arrived after its screen closed; ignored"));
}

}  // namespace
}  // namespace rescue::testing
