// The level selection: the two grids of level buttons (15 for the rescue vehicle, 5 for the
// helicopter), each button with its number ("Text") and three stars ("Star1".."Star3"), the
// watch-video unlock, and the loading picture shown while a mission loads.
#include <memory>
#include <string>

#include "engine/ui/ui_builder.h"
#include "menus/level_controller.h"
#include "menus/ui_controller.h"
#include "scenes/main_menu_parts.h"
#include "scenes/menu_style.h"
#include "scenes/ui_art.h"

namespace rescue::scenes {

using namespace menu;

namespace {

constexpr Vec2 kLevelButton{150, 112};
constexpr float kLevelRadius = 18;
constexpr Color kOpenLevel{0.2f, 0.58f, 0.85f, 1};
// Shared by both grids: 15 levels fill three rows and 5 fill one.
constexpr int kColumns = 5;

// A button as the scene leaves it for the level screen to open: locked face, no number, no
// stars, not reacting.
engine::Button& LevelButton(GameObject& grid, LevelController& levels, int number, Vec2 pos) {
  // The number goes into both the object's name and the bound click. It starts at 1 in either
  // grid, so the number alone doesn't tell the two level 1 buttons apart.
  engine::Button& button = MenuButton(grid, "LevelClicked_" + std::to_string(number), "", kTopLeft, pos, kLevelButton,
                                      Color::White(), Call(levels, &LevelController::LevelClicked, number));
  button.interactable = false;
  button.gameObject().GetComponent<engine::Image>()->sprite = art::LockedFace(kLevelButton, kLevelRadius);
  // Relies on MenuButton giving the button a child named "Text" that holds the caption.
  auto* caption = button.gameObject().FindChild("Text")->GetComponent<engine::Text>();
  caption->fontSize = 44;
  caption->text = "";
  engine::UiPlace(caption->gameObject(), kTop, {0, 44}, {140, 60});
  for (int j = 1; j <= LevelController::kStarsPerLevel; ++j) {
    // The offsets (j - 2) * 34 give -34, 0 and 34, so star 2 sits in the middle. The 2 fits a
    // count of three; another kStarsPerLevel needs another middle.
    GameObject& star = Emblem(button.gameObject(), "Star" + std::to_string(j), art::Star(), kBottom,
                              {(static_cast<float>(j) - 2) * 34, -24}, {30, 30});
    // Only the image is switched off: the star object stays active, and enabling the image is
    // enough to show it.
    star.GetComponent<engine::Image>()->SetEnabled(false);
  }
  return button;
}

GameObject& Grid(GameObject& panel, LevelController& levels, const char* name, int count,
                 std::vector<engine::Button*>& list) {
  // Rounds up, so a part-filled last row still gets its height: 15 gives 3, 5 gives 1, and 6 would
  // give 2.
  const int rows = (count + kColumns - 1) / kColumns;
  const Vec2 cell{kLevelButton.x + 30, kLevelButton.y + 24};
  const Vec2 size{cell.x * kColumns, cell.y * static_cast<float>(rows)};
  GameObject& grid = panel.CreateChild(name);
  engine::UiPlace(grid, kMid, {0, 20}, size);
  for (int i = 0; i < count; ++i) {
    // The half puts each button in the middle of its 180 by 136 cell. Level 8 has i = 7, so column
    // 2 and row 1: x = 180 * 2.5 = 450 and y = 136 * 1.5 = 204, the centre of the 900 by 408 grid.
    const Vec2 pos{cell.x * (static_cast<float>(i % kColumns) + 0.5f), cell.y * (static_cast<float>(i / kColumns) + 0.5f)};
    // Buttons are stored in level order, so index i of the list holds level i + 1.
    list.push_back(&LevelButton(grid, levels, i + 1, pos));
  }
  // Both grids are placed at the same spot on the panel, so each starts hidden and they would
  // overlap if both were on.
  grid.SetActive(false);
  return grid;
}

}  // namespace

// Needs `menu` and `canvas` set in `parts` beforehand, as both are dereferenced straight away.
void BuildLevelSelection(MainMenuParts& parts) {
  UI_Controller& menu = *parts.menu;
  GameObject& panel = Screen(*parts.canvas, "levelSelection_Panel", "SELECT A LEVEL");
  menu.levelSelection_Panel = &panel;
  parts.levelSelection = &panel;
  auto& levels = panel.AddComponent<LevelController>();
  // The level selection covers the vehicle screen it was opened from, so its back comes first.
  parts.screenBacks.insert(parts.screenBacks.begin(),
                           &MenuButton(panel, "LevelSelection_Panel_Off", "BACK", kTopLeft, {110, 45}, {180, 56}, kBack,
                                       Call(menu, &UI_Controller::LevelSelection_Panel_Off)));

  parts.ambulanceMode = &Caption(panel, "ambulanceMode", "RESCUE VEHICLE", kTop, {0, 115}, {600, 34}, 24, kMutedInk).gameObject();
  parts.heliCopterMode = &Caption(panel, "heliCopterMode", "HELICOPTER", kTop, {0, 115}, {600, 34}, 24, kMutedInk).gameObject();
  parts.ambulanceMode->SetActive(false);
  parts.heliCopterMode->SetActive(false);
  levels.playerCash = &CashBadge(panel, "playerCash", kTopRight, {-200, 45});

  // The face is copied before it is renamed and coloured, so the sprite that art::Face returned
  // keeps its own name and colour.
  auto open = std::make_shared<engine::Sprite>(*art::Face(kLevelButton, kLevelRadius));
  open->name = "open";
  open->color = kOpenLevel;
  levels.imgOn = open;
  levels.levelsGroup1 = &Grid(panel, levels, "levelsGroup1", 15, levels.levelsList);
  levels.levelsGroup2 = &Grid(panel, levels, "levelsGroup2", 5, levels.levelsList1);

  MenuButton(panel, "EnableWatchVideoPanel", "UNLOCK A LEVEL", kBottom, {0, -100}, {320, 64}, kCash,
             Call(levels, &LevelController::EnableWatchVideoPanel));

  GameObject& offer = Dialog(panel, "watchVideoPanel", "UNLOCK THE NEXT LEVEL", {600, 300});
  // The controller is given the parent of the box that Dialog returns, so switching it takes along
  // everything under that parent, not just the box.
  levels.watchVideoPanel = offer.parent();
  Caption(offer, "line", "Watch a video to open one more level.", kTop, {0, 110}, {540, 34}, 24, kMutedInk);
  MenuButton(offer, "UnlockOneLevelByRewardedVideo", "WATCH VIDEO", kBottom, {-130, -60}, {240, 64}, kGo,
             Call(levels, &LevelController::UnlockOneLevelByRewardedVideo));
  // Goes in ahead of the backs already listed, so the order of the build calls decides the order
  // of this list.
  parts.dialogueBacks.insert(parts.dialogueBacks.begin(), &MenuButton(offer, "DisableWatchVideoPanel", "NOT NOW", kBottom, {130, -60}, {220, 64},
                                            kBack, Call(levels, &LevelController::DisableWatchVideoPanel)));


  GameObject& picture = engine::UiPanel(panel, "Loading_img", kMid, {}, kFullScreen, {0.05f, 0.05f, 0.08f, 1});
  Caption(picture, "Text", "LOADING...", kMid, {}, {400, 60}, 40);
  // Starts hidden; the controller and the `busy` list both point to this one object.
  picture.SetActive(false);
  levels.Loading_img = &picture;
  parts.busy.push_back(&picture);
}

}  // namespace rescue::scenes
