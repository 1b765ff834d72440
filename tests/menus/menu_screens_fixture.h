#pragma once
// The main-menu screens on a fresh stored-settings store: the maker's root object (log gate on,
// ads on with no network, analytics), a sound player, and builders for just the screens a case
// needs, each built by the scene's own builder (scenes/main_menu_parts.h). A case that needs
// other prices sets them on the built screen before its first frame.
// Rewarded videos are paid the way a network does it: the ads manager hands the reward to the
// callback of the latest request.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/settings/settings_store.h"
#include "engine/ui/ui.h"
#include "tests/game/fresh_game_state.h"
#include "tests/support/engine_fixture.h"

namespace rescue {
class LevelController;
class UI_Controller;
class VehicleManager;
}  // namespace rescue

namespace rescue::testing {

// The faces the scene gives the buttons of the level selection built last: the locked one and
// the unlocked one (`imgOn`).
std::shared_ptr<engine::Sprite> LockedFace();
std::shared_ptr<engine::Sprite> UnlockedFace();

// The main-menu controller on `canvas` with the screens and dialogues the main menu scene builds
// around it (scenes/main_menu_parts.h): the main menu shown, mode selection, the two vehicle
// screens (hidden) when `vehicleScreens`, character shop, settings, exit confirmation, awarded
// and not-stored dialogues, the loading overlay. Build it first and the level selection after it,
// as the scene does. A screen it opens that the case does not build is a plain panel of that name.
UI_Controller& AddMainMenu(engine::GameObject& canvas, bool vehicleScreens = false);

// The level-selection panel as the scene builds it (inactive, two grids of locked buttons, the
// loading picture, the video offer), wired to the main menu when there is one.
LevelController& AddLevelSelection(engine::GameObject& canvas);

// The vehicle screen of `tag` as the scene builds it, with the catalogue's vehicles and prices,
// shown. Build it before the level selection, as the scene does. Once the case has built its
// screens, a vehicle screen shares the main menu's loading overlay, awarded dialogue and level
// selection; the ones the case did not build are built for it by the scene's builders.
VehicleManager& AddVehicleScreen(engine::GameObject& canvas, const std::string& tag);

class MenuScreensTest : public EngineTest, protected FreshGameState {
 protected:
  MenuScreensTest();
  ~MenuScreensTest() override;

  // Builds "MainMenu" (registered, so that reloads work) with the maker's root object, a sound
  // player when `soundPlayer`, and a canvas tagged "Menu" that `fill` furnishes.
  void BuildMenu(std::function<void(engine::GameObject& canvas)> fill, bool soundPlayer = true);
  // Closes the stored settings and opens them again from the same file, as a restart does.
  void ReopenStore();

  // What a network does once the player has watched a rewarded video to the end.
  void WatchVideo();
  // A rewarded video that ends any other way.
  void DeliverAdState(const std::string& adState);

  static int Events(std::string_view name);
  static int Clicks();  // menu clicks through the sound player
  static int Played(engine::AudioEvent::Kind kind, const std::string& clip);
  // Requests of an interstitial / rewarded video at `placeholder` since the log's mark.
  int InterstitialsAt(std::string_view placeholder) const;
  int RewardedAt(std::string_view placeholder) const;

  engine::GameObject* At(std::string_view path) const;
  bool Active(std::string_view path) const;
  std::string TextAt(std::string_view path) const;
  // Presses the button on `path`; fails the test when it does not react.
  void Press(std::string_view path);
};

}  // namespace rescue::testing
