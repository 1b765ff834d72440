/*
 * Builds and clears away the world the wallet tests run in. The constructor binds a new settings
 * store and resets static state that would otherwise carry over between tests, and the destructor
 * undoes this. BuildScene then creates the objects, and the remaining helpers act on them or read
 * the stored balance, the analytics journal and the audio recorder. AddDisplay, CompleteVideo,
 * wallet and morePanel look up objects of the scene, so BuildScene has to run before them.
 */
#include "tests/wallet/wallet_fixture.h"

#include "ads/kavo_ads_manager.h"
#include "analytics/kavo_analytics_manager.h"
#include "engine/app/application.h"
#include "engine/app/data_folder.h"
#include "engine/core/engine.h"
#include "engine/settings/prefs.h"
#include "engine/time/time.h"
#include "engine/ui/ui_builder.h"
#include "game/state/constant.h"
#include "game/state/pref_keys.h"
#include "package/kavo_logs_manager.h"
#include "sdks/analytics_journal.h"
#include "wallet/cash_bundles_manager.h"
#include "wallet/cash_plus_button.h"
#include "wallet/in_app_game_cont.h"

namespace rescue::testing {

using engine::GameObject;
using engine::Vec2;

namespace {

constexpr Vec2 kMid{0.5f, 0.5f};

GameObject& Panel(GameObject& parent, std::string name, bool active) {
  GameObject& panel = engine::UiPanel(parent, std::move(name), kMid, {}, {600, 400});
  panel.SetActive(active);
  return panel;
}

void AddWallet(engine::Scene& scene) {
  GameObject& root = scene.CreateObject("cashBundlesManager");
  auto& wallet = root.AddComponent<cashBundlesManager>();
  auto& coin = root.CreateChild("coinRefreshSound").AddComponent<engine::AudioSource>();
  // Played counts by clip name, so the name is what a test can look for; the 100 zero samples are
  // just silence.
  coin.clip = std::make_shared<engine::AudioClip>(engine::AudioClip{"coinRefresh", 22050, std::vector<float>(100)});
  wallet.coinRefreshSound = &coin;

  GameObject& canvas = root.CreateChild("canvasGameobject");
  canvas.AddComponent<engine::Canvas>();
  canvas.SetActive(false);
  wallet.canvasGameobject = &canvas;
  // Must stay the first child of the canvas, because showHideCashBundle activates Child(0). Canvas
  // and panel both start inactive, so a test can see each of them being opened.
  GameObject& more = Panel(canvas, "morePanel", false);
  auto& panel = more.AddComponent<IN_APP_GameCont>();
  // Capturing `panel` by reference binds to the component itself, not to the local name, so the
  // callback still works after AddWallet has returned.
  engine::UiButton(more, "watchVideo", "watchVideo", kMid, {}, {200, 50}, [&panel] { panel.watchVideo(); });
  panel.blackOut = &Panel(more, "blackOut", true);
  panel.panelConfirmation = &Panel(more, "panelConfirmation", false);
  panel.confirmCash = &engine::UiText(*panel.panelConfirmation, "confirmCash", "", kMid, {}, {300, 40});
  wallet.InAppScript = &panel;
}

}  // namespace

WalletTest::WalletTest() : dataFolder(engine::MakeTemporaryDataFolder()) {
  store = std::make_unique<engine::SettingsStore>(dataFolder / "settings.sqlite3");
  // Prefs gets a raw pointer; the fixture keeps ownership and unbinds it in the destructor before
  // the store member is destroyed.
  engine::Prefs::Bind(store.get());
  engine::Application::SetDataFolder(dataFolder);
  engine::Application::SetIdentifier("com.example.rescue");
  engine::Audio::SetBackend(nullptr);
  engine::Audio::recorder()->Clear();
  engine::Audio::SetPaused(false);
  sdks::AnalyticsJournal::Reset();
  sdks::AnalyticsJournal::Mark();
  // Start can replace CASH_STR with CASH_STR_ASSIGN, while Balance and SetBalance use kTotalStars
  // directly. Putting the key back keeps both on the same entry for the next test.
  cashBundlesManager::CASH_STR = std::string(keys::kTotalStars);
  cashBundlesManager::refreshDelegate = nullptr;
  cashPlusButton::instances.clear();
}

WalletTest::~WalletTest() {
  cashBundlesManager::CASH_STR = std::string(keys::kTotalStars);
  cashBundlesManager::refreshDelegate = nullptr;
  cashPlusButton::instances.clear();
  engine::Prefs::Bind(nullptr);
  sdks::AnalyticsJournal::Reset();
  // With an error_code, remove_all reports file errors through `ec` instead of throwing, and an
  // exception must not leave a destructor.
  std::error_code ec;
  std::filesystem::remove_all(dataFolder, ec);
}

engine::Scene& WalletTest::BuildScene(const std::function<void(engine::Scene&)>& more, bool withWallet,
                                      std::string name) {
  // `more` runs last, so it can use the plugin objects, the wallet and the "displays" canvas
  // created before it.
  return engine.CreateScene(std::move(name), [&](engine::Scene& scene) {
    GameObject& kavoRoot = scene.CreateObject("KavoAllPlugins");
    kavoRoot.AddComponent<kavo::KavoLogsManager>()._DebugLog = true;
    kavoRoot.AddComponent<kavo::KavoAdsManager>()._AllEnabled = true;
    kavoRoot.AddComponent<kavo::KavoAnalyticsManager>();
    if (withWallet) AddWallet(scene);
    engine::UiCanvas(scene, "displays");
    if (more) more(scene);
  });
}

cashPlusButton& WalletTest::AddDisplay(std::string name, std::string shown) {
  GameObject* canvas = engine.FindPath("displays");
  EXPECT_NE(canvas, nullptr);
  cashPlusButton* display = nullptr;
  // Relies on Instantiate running the callback before it returns, since `display` is set in there
  // and dereferenced below.
  engine.Instantiate(
      std::move(name),
      [&](GameObject& object) {
        engine::UiPlace(object, kMid, {}, {200, 40});
        display = &object.AddComponent<cashPlusButton>();
        display->cashText = &engine::UiText(object, "cashText", shown, kMid, {}, {200, 40});
        display->popup_confirmation = &Panel(object, "popup_confirmation", true);
      },
      canvas);
  return *display;
}

void WalletTest::CompleteVideo() {
  kavo::KavoAdsManager* ads = kavo::KavoAdsManager::Instance();
  // ASSERT_NE leaves just this helper when it fails; the calling test goes on.
  ASSERT_NE(ads, nullptr);
  ads->ReportReward();
}

int WalletTest::Balance() { return engine::Prefs::GetInt(keys::kTotalStars, 0); }
// Writes the preference directly, so unlike setCash it triggers no coin sound, display refresh or
// hook.
void WalletTest::SetBalance(int cash) { engine::Prefs::SetInt(keys::kTotalStars, cash); }
int WalletTest::Events(std::string_view name) { return sdks::AnalyticsJournal::CountSinceMark(name); }

int WalletTest::Played(engine::AudioEvent::Kind kind, const std::string& clip) {
  return engine::Audio::recorder()->Count(kind, clip);
}

void WalletTest::GameSeconds(double seconds) {
  // The small tolerance absorbs rounding in the summed frame times, which could otherwise cost an
  // extra frame when `seconds` is a whole number of frames.
  const double end = engine::Time::time() + seconds - 1e-9;
  while (engine::Time::time() < end) engine.Step(kFrame);
}

// Needs a scene built with the wallet, since a returned reference cannot stand for a missing one.
cashBundlesManager& WalletTest::wallet() const {
  cashBundlesManager* found = cashBundlesManager::instance.Get();
  EXPECT_NE(found, nullptr);
  return *found;
}

IN_APP_GameCont& WalletTest::morePanel() const { return *wallet().InAppScript; }

GameObject* WalletTest::At(std::string_view path) const { return engine.FindPath(path, true); }

bool WalletTest::Active(std::string_view path) const {
  GameObject* object = At(path);
  EXPECT_NE(object, nullptr) << "no object " << path;
  // Looks at the whole parent chain: a panel that is switched on below a closed canvas counts as
  // inactive.
  return object && object->activeInHierarchy();
}

}  // namespace rescue::testing
