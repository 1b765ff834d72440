// The game's purchases and payouts while another program holds the settings file: a second
// SQLite connection with an open write transaction (as a sqlite3 session or a second game would
// hold it) refuses the whole change, the screen says it was not saved, and nothing is written;
// and a second writer incrementing the balance at the same moments loses nothing to them.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/game_hooks.h"
#include "app/scenario_runner.h"
#include "engine/app/application.h"
#include "engine/app/data_folder.h"
#include "engine/app/log.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/settings/prefs.h"
#include "engine/settings/settings_store.h"
#include "game/state/constant.h"
#include "menus/player_buy_handler.h"
#include "menus/vehicle_manager.h"
#include "scenes/scene_registry.h"
#include "sdks/ad_stand_ins.h"
#include "sdks/analytics_journal.h"
#include "engine/ui/ui.h"
#include "wallet/cash_bundles_manager.h"

namespace {

namespace fs = std::filesystem;
constexpr double kFrame = 1.0 / 60.0;

// The real menus on a store of their own, driven by scenario lines.
class HeldSettingsTest : public ::testing::Test {
 protected:
  HeldSettingsTest() {
    engine::Prefs::Bind(store.get());
    engine::Application::SetDataFolder(folder);
    engine::Audio::SetBackend(nullptr);
    sdks::ResetAdStandIns();
    engine::Log::AddSink(log);
    rescue::scenes::RegisterGameScenes(engine);
  }
  ~HeldSettingsTest() override {
    engine::Log::RemoveSink(log);
    sdks::ResetAdStandIns();
    sdks::AnalyticsJournal::Reset();
    engine::Prefs::Bind(nullptr);
    store.reset();
    std::error_code ec;
    fs::remove_all(folder, ec);
  }

  // Runs scenario lines on the game as it stands; empty when every expectation held.
  std::string Run(const std::string& lines) {
    rescue::app::ScenarioRunner runner(engine, log, rescue::app::MakeGameHooks(engine), kFrame);
    std::istringstream in(lines);
    std::ostringstream out;
    return runner.Run("held.scn", in, out) == 0 ? "" : out.str();
  }

  fs::path folder = engine::MakeTemporaryDataFolder();
  fs::path file = folder / "settings.sqlite3";
  std::unique_ptr<engine::SettingsStore> store = std::make_unique<engine::SettingsStore>(file);
  std::shared_ptr<engine::MemoryLogSink> log = std::make_shared<engine::MemoryLogSink>();
  engine::Engine engine;
};

// Another connection to the settings file that holds its write lock until it is destroyed.
class WriteLockHolder {
 public:
  explicit WriteLockHolder(const fs::path& file) {
    EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  ~WriteLockHolder() {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
  }
  WriteLockHolder(const WriteLockHolder&) = delete;
  WriteLockHolder& operator=(const WriteLockHolder&) = delete;

 private:
  sqlite3* db_ = nullptr;
};

constexpr const char* kToMainMenu =
    "set-pref MainCutScene 1\n"
    "set-pref TotalStars 10000\n"
    "until-active MenuCanvas/mainMenuPanel 5\n";
constexpr const char* kToGroundVehicles =
    "click mainMenuPanel/ModeSelection_Panel\n"
    "click modeSelection_Panel/ModeSelection_0\n"
    "frames 1\n";
constexpr const char* kMenuSaysNotSaved = "expect-active MenuCanvas/notStoredDialogue yes\n";
constexpr const char* kWalletSaysNotSaved = "expect-text panelConfirmation/confirmCash NOT SAVED: TRY AGAIN\n";

struct HeldCase {
  const char* name;
  std::string before;  // the way to the screen, run while nothing is held
  std::string press;   // the purchase or payout, run while the settings are held
  const char* says;    // what the screen shows then
};

// Every purchase and payout of the menus and the wallet.
std::vector<HeldCase> HeldCases() {
  const std::string ground = std::string(kToMainMenu) + kToGroundVehicles;
  return {
      {"character purchase", std::string(kToMainMenu) + "click mainMenuPanel/PlayerBuy_Panel\n",
       "click playerBuy_Panel/BuyPlayer_2_\n", kMenuSaysNotSaved},
      {"weapon choice", std::string(kToMainMenu) + "click mainMenuPanel/PlayerBuy_Panel\n",
       "click playerBuy_Panel/BuyGUN_2\n", kMenuSaysNotSaved},
      {"vehicle purchase", ground + "click ambulance_Selection/Right\n", "click ambulance_Selection/Buy_Character\n",
       kMenuSaysNotSaved},
      {"free cash gift", ground, "click ambulance_Selection/FreeCash\n", kMenuSaysNotSaved},
      {"vehicle screen video",
       ground + "click ambulance_Selection/earn/Enable_GameObject_watch_Confirmation_Simple\n",
       "click watch_Confirmation_Simple/Show_One_Rewarded_Video\nseconds 6\n", kMenuSaysNotSaved},
      {"video bundle due", ground + "set-pref AniVideo1 1\nclick ambulance_Selection/Set_Rewarded_Video_Num_1\n",
       "click ambulance_Selection/Show_More_Rewarded_Video\nseconds 6\n", kMenuSaysNotSaved},
      {"main menu video", kToMainMenu, "click mainMenuPanel/Show_One_Rewarded_Video\nseconds 6\n", kMenuSaysNotSaved},
      {"main menu direct video", kToMainMenu, "click mainMenuPanel/RewardOnAdWatchButton2_Test\nseconds 6\n",
       kMenuSaysNotSaved},
      {"wallet free claim", std::string(kToMainMenu) + "click mainMenuPanel/Open_More_Cash_Dialogue\nframes 1\n",
       "click InAppScript/functionVideo_0\n", kWalletSaysNotSaved},
      {"wallet bundle video due",
       std::string(kToMainMenu) + "set-pref ppVids1 1\nclick mainMenuPanel/Open_More_Cash_Dialogue\nframes 1\n",
       "click InAppScript/functionVideo_1\nseconds 6\n", kWalletSaysNotSaved},
      {"more-cash panel video", std::string(kToMainMenu) + "click mainMenuPanel/Open_More_Cash_Dialogue\nframes 1\n",
       "click InAppScript/watchVideo\nseconds 6\n", kWalletSaysNotSaved},
      {"cash display video", std::string(kToMainMenu) + "click mainMenuPanel/ModeSelection_Panel\n",
       "click modeSelection_Panel/cashPlusButton/zWatchVideo\nseconds 6\n", kWalletSaysNotSaved},
  };
}

TEST_F(HeldSettingsTest, APurchaseOrPayoutWhoseChangeCannotBeginIsRefusedWholeAndSaysSo) {
  for (const HeldCase& c : HeldCases()) {
    SCOPED_TRACE(c.name);
    engine::Prefs::DeleteAll();
    // Time for an interstitial on screen to close and the networks to load again.
    ASSERT_EQ(Run("scene MainMenu\n" + c.before + "seconds 4\n"), "");
    // The wallet's confirmation panel lives across scenes; a text left by an earlier case must
    // not pass for this one's.
    if (engine::GameObject* confirm = engine.FindPath("panelConfirmation/confirmCash"))
      confirm->GetComponent<engine::Text>()->text.clear();
    const auto before = store->All();
    {
      const WriteLockHolder holder(file);
      EXPECT_EQ(Run("mark\n" + c.press + c.says + "expect-log Not stored \n"), "");
    }
    EXPECT_EQ(store->All(), before) << "something of the refused change was written";
    EXPECT_EQ(log->Count("Settings: cannot start a group of writes"), 1) << "one refusal, one line";
    EXPECT_FALSE(log->Contains("is not made: its group of writes could not start")) << "a write was tried anyway";
  }
}

// The same presses once the other connection has let go: the change goes through, so the refusal
// above was the lock's doing, not the screen's.
TEST_F(HeldSettingsTest, OnceTheOtherConnectionLetsGoTheSamePurchaseIsStored) {
  ASSERT_EQ(Run(std::string("scene MainMenu\n") + kToMainMenu + kToGroundVehicles + "click ambulance_Selection/Right\n"),
            "");
  {
    const WriteLockHolder holder(file);
    ASSERT_EQ(Run("click ambulance_Selection/Buy_Character\n"), "");
  }
  EXPECT_EQ(Run("click MenuCanvas/notStoredDialogue/NotStored_Off\n"
                "expect-active MenuCanvas/notStoredDialogue no\n"
                "expect-active ambulance_Selection/Buy_Character yes\n"
                "mark\n"
                "click ambulance_Selection/Buy_Character\n"
                "expect-pref Ambulance1 1\n"
                "expect-pref TotalStars 8500\n"
                "expect-log Stored purchase of Ambulance vehicle 1 for 1500: Ambulance1=1 TotalStars=8500\n"),
            "");
}

// A second writer (another game, a tool) adds to the balance at the very moments the game buys
// and pays out: each round it has its change of +700 open, holding the write lock, when the game
// starts one purchase or payout, and commits it right after. A game that read the balance before
// its own change began would write back a balance without the 700; nothing may be lost.
TEST_F(HeldSettingsTest, ASecondWriterAtTheSameMomentsLosesNothing) {
  ASSERT_EQ(Run(std::string("scene MainMenu\n") + kToMainMenu + kToGroundVehicles), "");
  engine::Prefs::SetInt("TotalStars", 1'000'000);
  engine::GameObject* ground = engine.FindPath("ambulance_Selection");
  engine::GameObject* shopPanel = engine.FindPath("playerBuy_Panel");
  ASSERT_TRUE(ground && shopPanel);
  auto* vehicles = ground->GetComponent<rescue::VehicleManager>();
  auto* shop = shopPanel->GetComponent<rescue::PlayerBuyHandler>();
  ASSERT_TRUE(vehicles && shop);
  vehicles->currentPlayerIndex = 1;  // 1500

  std::mutex mutex;
  std::condition_variable wake;
  int asked = 0;  // rounds the game is ready for (its own resets are done)
  int ready = 0;  // rounds whose +700 is written and not yet committed
  int go = 0;     // rounds the game has started its own change in
  int done = 0;   // rounds the second writer committed; negative when one could not begin
  constexpr int kRounds = 60;
  std::thread other([&] {
    engine::SettingsStore second(file);
    for (int round = 1; round <= kRounds; ++round) {
      {
        std::unique_lock lock(mutex);
        wake.wait(lock, [&] { return asked >= round; });
      }
      const bool began = second.Begin();
      second.SetInt("TotalStars", second.GetInt("TotalStars", 0) + 700);
      {
        std::unique_lock lock(mutex);
        ready = round;
        wake.notify_all();
        wake.wait(lock, [&] { return go >= round; });
      }
      const bool committed = second.End();
      std::lock_guard lock(mutex);
      done = began && committed ? round : -1;
      wake.notify_all();
    }
  });

  long long expected = 1'000'000 + 700LL * kRounds;
  for (int round = 1; round <= kRounds; ++round) {
    engine::Prefs::SetInt("Ambulance1", 0);
    engine::Prefs::SetInt("BuyPlayer_2", 0);
    {
      std::unique_lock lock(mutex);
      asked = round;
      wake.notify_all();
      wake.wait(lock, [&] { return ready >= round || done < 0; });
      go = round;
      wake.notify_all();
    }
    switch (round % 4) {
      case 0:
        vehicles->Buy_Character();
        expected -= 1500;
        break;
      case 1:
        shop->BuyPlayer_2_();
        expected -= 4000;
        break;
      case 2:
        rescue::cashBundlesManager::addCash(100);
        expected += 100;
        break;
      default:
        rescue::Constant::SetTotalStars(250);
        expected += 250;
        break;
    }
    std::unique_lock lock(mutex);
    wake.wait(lock, [&] { return done >= round || done < 0; });
  }
  other.join();
  ASSERT_EQ(done, kRounds) << "the second writer could not commit a change";
  EXPECT_EQ(engine::Prefs::GetInt("TotalStars", 0), expected);
  EXPECT_FALSE(log->Contains("Not stored")) << "a short overlap must wait, not refuse";
}

}  // namespace
