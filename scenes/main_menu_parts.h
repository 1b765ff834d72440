#pragma once
// The pieces of the main-menu scene, each built by its own file under the menu canvas, and what
// they share: the main-menu controller and the objects that several components refer to (the
// loading overlay, the awarded dialogue, the level selection and its two mode badges).
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/ui.h"

namespace rescue {
class UI_Controller;
class VehicleManager;
}  // namespace rescue

namespace rescue::scenes {

struct MainMenuParts {
  engine::GameObject* canvas = nullptr;
  UI_Controller* menu = nullptr;
  engine::GameObject* levelSelection = nullptr;
  engine::GameObject* ambulanceMode = nullptr;
  engine::GameObject* heliCopterMode = nullptr;
  // Back and close buttons for Escape, top-most first within each list.
  std::vector<engine::Button*> dialogueBacks;  // dialogues over the screens
  std::vector<engine::Button*> screenBacks;    // the screens themselves, upper screens first
  std::vector<engine::GameObject*> busy;       // while one shows, Escape does nothing
};

// In the order they are built (later ones paint over earlier ones). The vehicle screens are made
// before the level selection, which covers them; the scene wires them to it afterwards.
void BuildMainMenuPanel(MainMenuParts& parts);
void BuildModeSelection(MainMenuParts& parts);
void BuildLevelSelection(MainMenuParts& parts);
VehicleManager& BuildVehicleScreen(MainMenuParts& parts, int mode);
void BuildCharacterShop(MainMenuParts& parts);
void BuildSettings(MainMenuParts& parts);
void BuildExitConfirmation(MainMenuParts& parts);
void BuildAwardedDialogue(MainMenuParts& parts);
void BuildNotStoredDialogue(MainMenuParts& parts);
void BuildLoadingOverlay(MainMenuParts& parts);
void BuildMeters(MainMenuParts& parts);

// Once all of them are built: the objects that several components share are the main
// controller's; a vehicle screen uses its loading overlay, awarded dialogue and level selection.
void ShareWithVehicleScreens(const MainMenuParts& parts, VehicleManager& vehicles);

}  // namespace rescue::scenes
