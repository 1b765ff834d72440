#pragma once
// The selected mode and the helpers over the most used stored settings. Static only: every read
// and write goes straight to the stored settings, nothing is cached here.
#include <limits>

namespace rescue {

class Constant {
 public:
  Constant() = delete;
  static constexpr int kLowestInt = std::numeric_limits<int>::min();

  // 0 = ground rescue vehicle, 1 = helicopter. Process-wide, never stored; a run that enters the
  // gameplay scene without the menus plays the helicopter.
  static int SelectedMode;

  // Levels per mode; also the ceilings of the stored unlock keys.
  static constexpr int kLevelsMode0 = 15;
  static constexpr int kLevelsMode1 = 5;
  static constexpr int LevelCount(int mode) { return mode != 0 ? kLevelsMode1 : kLevelsMode0; }
  // A level number's index in its mode's list (the number - 1). Level numbers come from stored
  // settings and the command line and may hold any 32-bit value; the lowest one has no number
  // below it and stays as it is instead of wrapping.
  static constexpr int LevelIndex(int levelNumber) {
    return levelNumber > kLowestInt ? levelNumber - 1 : levelNumber;
  }

  // The switches are stored inverted: 0 (also when absent) means on.
  static bool IsSoundOn();
  static bool IsMusicOn();

  // Stores 1 under "TotalLevelsUnlock" when the key is absent.
  static void Initialize();
  static int GetTotalLevelsUnlock();
  // Unlocks one more level of mode 0, never past the last one.
  static void SetTotalLevelsUnlock();

  static int GetTotalStars();
  // Adds `newCount` to the cash balance (despite the name) and flushes the store at once, so that
  // a payout survives even a power loss. The balance is read and written inside one stored
  // change, so a payout in another game on the same file is never lost. False, with nothing
  // written, when that change could not begin (the settings are held elsewhere; logged).
  static bool SetTotalStars(int newCount);
};

}  // namespace rescue
