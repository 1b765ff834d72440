/*
 * Tests a counter that moves a cash text step by step to the stored balance, with a coin sound at
 * each step. The fixture builds a screen that owns the counter. Credit stores the new balance and
 * starts the count, and the tests then run frames and read the text, the log and the audio events.
 * A count first holds still for about 2.7 seconds and then changes the text by at most
 * CashCounter::kStep per frame, which is why the waits below sit just before or after that moment.
 */
#include "menus/cash_counter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/settings/prefs.h"
#include "engine/time/time.h"
#include "engine/ui/ui_builder.h"
#include "game/state/pref_keys.h"
#include "tests/menus/shop_fixture.h"

namespace rescue::testing {
namespace {

using Kind = engine::AudioEvent::Kind;

// A menu screen as the counter's owners hold it: a cash text, a coin sound and the counter.
class CountingScreen : public engine::Component {
 public:
  engine::Text* playerCash = nullptr;
  engine::AudioSource* coin_Adding_Sound = nullptr;
  // The counter is tied to the component that owns it: the tests below show that hiding this
  // screen stops a running count.
  CashCounter counter{*this};
  void Update_Cash(int addCash) { counter.Update_Cash(addCash, playerCash, coin_Adding_Sound); }
};

// Sets the time scale to 0 in every Update, before the routines of the frame run.
class Stopper : public engine::Component {
 public:
  void Update() override { engine::Time::SetTimeScale(0); }
};

class CashCounterTest : public ShopTest {
 protected:
  void SetUp() override {
    BuildMenu([this](engine::Scene& scene) {
      engine::GameObject& ui = engine::UiCanvas(scene, "screen");
      screen = &ui.AddComponent<CountingScreen>();
      screen->playerCash = &engine::UiText(ui, "playerCash", "", {0.5f, 0.5f}, {}, {200, 40});
      screen->coin_Adding_Sound = &ui.CreateChild("coin_Adding_Sound").AddComponent<engine::AudioSource>();
      // The name "coin" is what Played looks for in the audio events. The 100 zero samples at
      // 22050 Hz last about 4.5 ms, so the clip is silent and very short.
      screen->coin_Adding_Sound->clip =
          std::make_shared<engine::AudioClip>(engine::AudioClip{"coin", 22050, std::vector<float>(100)});
    });
  }
  // Credits `amount` the way the callers do: stored first, then the count.
  void Credit(int amount) {
    // The order matters because the counter takes its target from the stored balance. With 250
    // stored and 100 credited it must find 350 and count from 350 - 100 = 250.
    engine::Prefs::SetInt(keys::kTotalStars, engine::Prefs::GetInt(keys::kTotalStars, 0) + amount);
    screen->Update_Cash(amount);
  }
  // Sets both the stored balance and the text without starting a count, so that a test begins from
  // a screen at rest.
  void ShowBalance(int cash) {
    engine::Prefs::SetInt(keys::kTotalStars, cash);
    screen->playerCash->text = std::to_string(cash);
  }
  // The text after each of the next `frames` frames.
  std::vector<std::string> Watch(int frames) {
    std::vector<std::string> shown;
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      shown.push_back(screen->playerCash->text);
    }
    return shown;
  }
  // Both ends are included when the distance is a multiple of the step: Run(255, 350) gives 255,
  // 260 and so on to 350, which is 20 values.
  static std::vector<std::string> Run(int from, int to) {
    std::vector<std::string> values;
    for (int v = from; v <= to; v += CashCounter::kStep) values.push_back(std::to_string(v));
    return values;
  }

  CountingScreen* screen = nullptr;
};

TEST_F(CashCounterTest, AHundredCountsUpFivePerFrameAfterItsPauseWithTheCoinAtEveryStep) {
  ShowBalance(250);
  Credit(100);
  EXPECT_EQ(screen->counter.cash, 350);
  EXPECT_EQ(screen->counter.temp_Cash, 100);
  GameSeconds(2.69);
  EXPECT_EQ(screen->playerCash->text, "250") << "the text holds still during the pause";

  // The exact frame of the first step is left open: 30 frames are watched, the leading ones that
  // still show 250 are dropped and the next 20 compared. If fewer were left, resize would fill up
  // with empty strings and the comparison would fail.
  std::vector<std::string> shown = Watch(30);
  while (!shown.empty() && shown.front() == "250") shown.erase(shown.begin());
  shown.resize(20);
  EXPECT_EQ(shown, Run(255, 350)) << "20 consecutive frames";
  EXPECT_EQ(screen->playerCash->text, "350");
  EXPECT_EQ(Played(Kind::Play, "coin"), 20);
  EXPECT_EQ(Played(Kind::Stop, ""), 1);
  EXPECT_FALSE(screen->coin_Adding_Sound->isPlaying());
  EXPECT_FALSE(screen->counter.counting());
  EXPECT_TRUE(LogHas("Add Cash: 250"));
}

struct AmountCase {
  int balance;
  int amount;
  std::vector<std::string> steps;
};

// The last step is cut short so that the text lands on the balance: 100 + 7 shows 105 and then
// 107, and 100 - 12 shows 95, 90 and 88. An amount of 0 never changes the text.
TEST_F(CashCounterTest, EveryAmountEndsOnTheNewBalance) {
  const AmountCase cases[] = {
      {100, 5, {"105"}},
      {100, 7, {"105", "107"}},
      {100, 3, {"103"}},
      {100, 0, {}},
      {100, -12, {"95", "90", "88"}},
  };
  for (const AmountCase& c : cases) {
    ShowBalance(c.balance);
    Credit(c.amount);
    GameSeconds(2.69);
    const std::vector<std::string> all = Watch(10);
    std::vector<std::string> steps;
    // Keeps only changes: frames that still show the old balance or repeat the last value are left
    // out, so the list does not depend on how many frames the pause took.
    for (const std::string& v : all)
      if (v != std::to_string(c.balance) && (steps.empty() || steps.back() != v)) steps.push_back(v);
    EXPECT_EQ(steps, c.steps) << c.amount;
    EXPECT_EQ(screen->playerCash->text, std::to_string(c.balance + c.amount)) << c.amount;
  }
}

TEST_F(CashCounterTest, ASecondCountWhileOneRunsGoesOnFromTheShownValueToTheLatestBalance) {
  ShowBalance(0);
  Credit(100);
  GameSeconds(0.1);
  Credit(100);
  // This is 2.75 seconds after the first credit but only 2.65 after the second, so the first count
  // is already moving while the second is still in its pause.
  GameSeconds(2.65);
  std::vector<int> shown;
  for (int frame = 0; frame < 80; ++frame) {
    Frames(1);
    shown.push_back(std::stoi(screen->playerCash->text));
  }
  for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i], shown[i - 1]) << "frame " << i;
  // The end is the stored balance, 200. The two amounts are not each added to whatever the text
  // shows, so overlapping counts do not overshoot.
  EXPECT_EQ(shown.back(), 200);
  EXPECT_FALSE(screen->counter.counting());

  // A count that starts after the first has ended simply counts on from there.
  Credit(50);
  GameSeconds(4);
  EXPECT_EQ(screen->playerCash->text, "250");
}

TEST_F(CashCounterTest, EveryStepRestoresNormalSpeed) {
  ShowBalance(0);
  Credit(50);
  GameSeconds(2.7);
  // Stopper joins only after the pause, so that it acts on the counting frames. It sets the scale
  // to 0 in Update, and each step must have set it back to 1 by the end of the frame.
  At("screen")->AddComponent<Stopper>();
  int frames = 0;
  while (screen->counter.counting() && frames < 20) {
    Frames(1);
    ++frames;
    EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "frame " << frames;
  }
  // 50 in steps of 5 takes 10 frames, with one more allowed for the start. The limit of 20 in the
  // loop keeps a count that never ends from hanging the test.
  EXPECT_LE(frames, 11);
  EXPECT_EQ(screen->playerCash->text, "50");
}

TEST_F(CashCounterTest, TheGlobalAudioPauseIsLiftedWhenACountEnds) {
  ShowBalance(0);
  Credit(10);
  // Paused after the credit, so the start of the count cannot be what lifts it.
  engine::Audio::SetPaused(true);
  GameSeconds(3);
  EXPECT_FALSE(engine::Audio::paused());
}

TEST_F(CashCounterTest, WithoutACoinSoundTheCountIsSilentAndStillEnds) {
  screen->coin_Adding_Sound = nullptr;
  ShowBalance(0);
  Credit(20);
  GameSeconds(3);
  EXPECT_EQ(screen->playerCash->text, "20");
  EXPECT_EQ(Played(Kind::Play, "coin"), 0);
}

TEST_F(CashCounterTest, AnInactiveScreenDoesNotCountAndAHiddenScreenStopsItsCount) {
  ShowBalance(0);
  At("screen")->SetActive(false);
  // The balance rises to 100 while the screen is inactive, but no count starts and showing the
  // screen again does not make up for it. The text stays at 0.
  Credit(100);
  At("screen")->SetActive(true);
  GameSeconds(4);
  EXPECT_EQ(screen->playerCash->text, "0");
  EXPECT_FALSE(screen->counter.counting());

  Credit(100);  // balance 200, counting from 100
  GameSeconds(2.8);
  At("screen")->SetActive(false);
  const std::string kept = screen->playerCash->text;
  // At 2.8 seconds the count is past its pause but has not finished its 20 steps, so hiding the
  // screen catches it midway.
  EXPECT_NE(kept, "200");
  At("screen")->SetActive(true);
  GameSeconds(2);
  EXPECT_EQ(screen->playerCash->text, kept) << "the text keeps the last value shown";
  EXPECT_FALSE(screen->counter.counting());
}

TEST_F(CashCounterTest, AScreenWithoutItsTextStillCountsWithoutShowing) {
  screen->playerCash = nullptr;
  Credit(10);
  EXPECT_TRUE(LogHas("playerCash is not set"));
  GameSeconds(3);
  EXPECT_FALSE(screen->counter.counting());
  // The running value still reaches the balance of 10, so the count does its work and ends even
  // with no text to write to.
  EXPECT_EQ(screen->counter.add_Cash, 10);
}

// The vehicle screens' counter writes the balance when it starts and when it ends.
class LoggingScreen : public engine::Component {
 public:
  CashCounter counter{*this, /*logBalances=*/true};
};

TEST_F(CashCounterTest, TheVehicleScreensCounterLogsTheBalances) {
  auto& logging = At("screen")->AddComponent<LoggingScreen>();
  engine::Prefs::SetInt(keys::kTotalStars, 350);
  // Calls the counter directly because Credit would start the one of CountingScreen. It borrows
  // that screen's text and goes without a sound.
  logging.counter.Update_Cash(100, screen->playerCash, nullptr);
  EXPECT_TRUE(LogHas("Cash!!!: 350"));
  // The closing line must not be there yet: it belongs to the end of the count, after the pause
  // and 20 steps.
  EXPECT_FALSE(LogHas("Player_Cash: "));
  GameSeconds(3.2);
  EXPECT_TRUE(LogHas("Player_Cash: 350"));
}

}  // namespace
}  // namespace rescue::testing
