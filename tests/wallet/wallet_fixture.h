#pragma once
// A stored-settings store on a fresh data folder and the wallet laid out as the game names it:
// the maker's root object (log gate, ads manager with ads on, analytics manager), the wallet
// "cashBundlesManager" with its coin sound and canvas, whose first child is the more-cash panel
// with its confirmation panel, overlay and message. Rewarded videos end the way a network
// reports them: through the ads manager's stored callback.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio.h"
#include "engine/core/scene.h"
#include "engine/settings/settings_store.h"
#include "engine/ui/ui.h"
#include "tests/support/engine_fixture.h"

namespace rescue {
class cashBundlesManager;
class cashPlusButton;
class IN_APP_GameCont;
}  // namespace rescue

namespace rescue::testing {

class WalletTest : public EngineTest {
 protected:
  WalletTest();
  ~WalletTest() override;

  // Builds `name` as the active scene with the maker's objects, the wallet (when `withWallet`)
  // and whatever `more` adds.
  engine::Scene& BuildScene(const std::function<void(engine::Scene&)>& more = {}, bool withWallet = true,
                            std::string name = "MainMenu");
  // A cash display with its text showing `shown`, under a canvas of the active scene.
  cashPlusButton& AddDisplay(std::string name, std::string shown = "");

  // What an ad network does when the player watched the video to the end.
  void CompleteVideo();

  static int Balance();
  static void SetBalance(int cash);
  static int Events(std::string_view name);
  static int Played(engine::AudioEvent::Kind kind, const std::string& clip);
  // Frames until `seconds` of game time have passed (the clock runs at the test's frame time).
  void GameSeconds(double seconds);

  cashBundlesManager& wallet() const;
  IN_APP_GameCont& morePanel() const;
  engine::GameObject* At(std::string_view path) const;
  bool Active(std::string_view path) const;

  std::filesystem::path dataFolder;
  std::unique_ptr<engine::SettingsStore> store;
};

}  // namespace rescue::testing
