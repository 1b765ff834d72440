/*
 * Checks the timed closing of a panel: activating the object sets the time scale back to 1 and
 * restarts the timer, and the panel switches itself off once enough game time has passed.
 */
#include "wallet/script_to_close.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/time/time.h"
#include "tests/wallet/wallet_fixture.h"

namespace rescue::testing {
namespace {

class ScriptToCloseTest : public WalletTest {};

TEST_F(ScriptToCloseTest, ThePanelClosesOnceItHasBeenOpenLongerThanItsTimeAndAgainAfterReopening) {
  scriptToClose* closer = nullptr;
  BuildScene([&](engine::Scene& scene) { closer = &scene.CreateObject("message").AddComponent<scriptToClose>(); },
             false);
  engine::Time::SetTimeScale(0.5f);
  engine::GameObject& panel = closer->gameObject();
  panel.SetActive(false);
  panel.SetActive(true);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "opening the panel restores normal speed";

  // The two waits bracket the closing time, which must fall between 2.45 and 2.55 seconds of game
  // time.
  GameSeconds(2.45);
  EXPECT_TRUE(panel.activeSelf());
  GameSeconds(0.1);
  EXPECT_FALSE(panel.activeSelf());

  panel.SetActive(true);
  EXPECT_EQ(closer->currentTime, 0.0f);
  GameSeconds(2.45);
  EXPECT_TRUE(panel.activeSelf());
  GameSeconds(0.1);
  EXPECT_FALSE(panel.activeSelf());
}

}  // namespace
}  // namespace rescue::testing
