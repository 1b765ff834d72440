#pragma once
// Going straight into a mission without the menus (the autoplay, `--mode`/`--level`, a window
// started on the gameplay scene) leaves the stored progress as the level screen and its button
// would have left it, so that a win unlocks the next level and next level goes on.
namespace rescue::scenes {

// Stores 1 under each mode's unlock key that is absent, as the level screen does when it opens.
void StoreFirstUnlocks();

// Selects the mission as a level button does: mode, level, "LevelCheck" and "LevelNo"; and
// stores the first unlocks.
void SelectMissionDirectly(int mode, int level);

}  // namespace rescue::scenes
