/*
 * Checks the accessors for stored progress and the functions that build the setting keys. The
 * storage cases write a raw number through Prefs, call an accessor and read the number back, so
 * both the stored form and its meaning are pinned. They run on ConstantTest because they need
 * bound settings; the index and key cases only compute from their arguments and need no fixture.
 */
#include "game/state/constant.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/settings/prefs.h"
#include "engine/settings/settings_store.h"
#include "game/state/pref_keys.h"
#include "tests/game/mission_fixture.h"

namespace rescue::testing {
namespace {

using engine::Prefs;

class ConstantTest : public GameTest {};

TEST_F(ConstantTest, FreshInstallReadsNoCashBothSwitchesOnAndLevelOneUnlocked) {
  EXPECT_EQ(Constant::GetTotalStars(), 0);
  EXPECT_TRUE(Constant::IsSoundOn());
  EXPECT_TRUE(Constant::IsMusicOn());
  // This check has to come before the getter: reading an absent count stores the default 1, which
  // the last line then finds under the key.
  EXPECT_FALSE(Prefs::HasKey(keys::kTotalLevelsUnlock));
  EXPECT_EQ(Constant::GetTotalLevelsUnlock(), 1);
  EXPECT_EQ(Prefs::GetInt(keys::kTotalLevelsUnlock), 1);
}

TEST_F(ConstantTest, AnyNonZeroSwitchValueMeansOff) {
  // The stored switch is inverted, with an absent key reading as on. The values 2 and -1 catch a
  // comparison with 1 alone.
  for (int stored : {1, 2, -1}) {
    Prefs::SetInt(keys::kIsSoundOn, stored);
    Prefs::SetInt(keys::kIsMusicOn, stored);
    EXPECT_FALSE(Constant::IsSoundOn()) << stored;
    EXPECT_FALSE(Constant::IsMusicOn()) << stored;
  }
}

TEST_F(ConstantTest, UnlockStopsAtTheLastLevelOfModeZero) {
  // One below the limit of 15, so the first call adds one and the second has no room left.
  Prefs::SetInt(keys::kTotalLevelsUnlock, 14);
  Constant::SetTotalLevelsUnlock();
  EXPECT_EQ(Prefs::GetInt(keys::kTotalLevelsUnlock), 15);
  Constant::SetTotalLevelsUnlock();
  EXPECT_EQ(Prefs::GetInt(keys::kTotalLevelsUnlock), 15);
}

TEST_F(ConstantTest, UnlockOfAStoredCountAtEitherEndOfTheRangeNeverWraps) {
  // Above 15 the count is left alone, so 16 stays 16; below it one is added, so -1 becomes 0.
  struct Case {
    int stored, after;
  } cases[] = {{std::numeric_limits<int>::max(), std::numeric_limits<int>::max()},
               {std::numeric_limits<int>::max() - 1, std::numeric_limits<int>::max() - 1},
               {16, 16},
               {std::numeric_limits<int>::min(), std::numeric_limits<int>::min() + 1},
               {-1, 0}};
  for (const Case& c : cases) {
    Prefs::SetInt(keys::kTotalLevelsUnlock, c.stored);
    Constant::SetTotalLevelsUnlock();
    EXPECT_EQ(Prefs::GetInt(keys::kTotalLevelsUnlock), c.after) << c.stored;
  }
}

TEST(LevelIndexTest, IsTheNumberBelowExceptAtTheBottomOfTheRange) {
  EXPECT_EQ(Constant::LevelIndex(1), 0);
  EXPECT_EQ(Constant::LevelIndex(0), -1);
  EXPECT_EQ(Constant::LevelIndex(std::numeric_limits<int>::max()), std::numeric_limits<int>::max() - 1);
  EXPECT_EQ(Constant::LevelIndex(std::numeric_limits<int>::min() + 1), std::numeric_limits<int>::min());
  // One less than the smallest int does not exist, so the number comes back unchanged.
  EXPECT_EQ(Constant::LevelIndex(std::numeric_limits<int>::min()), std::numeric_limits<int>::min());
}

TEST_F(ConstantTest, SetTotalStarsAddsAndIsOnDiskAtOnce) {
  Prefs::SetInt(keys::kTotalStars, 1000);
  // The argument is an amount to add, not a new total: 1000 + 250 = 1250.
  Constant::SetTotalStars(250);
  EXPECT_EQ(Constant::GetTotalStars(), 1250);
  engine::SettingsStore reader(store->File());  // another reader of the same file
  EXPECT_EQ(reader.GetInt(keys::kTotalStars), 1250);

  // Only 47 below the largest int, so adding 1000 cannot fit.
  Prefs::SetInt(keys::kTotalStars, 2147483600);
  Constant::SetTotalStars(1000);
  EXPECT_EQ(Constant::GetTotalStars(), 2147483647);  // saturates instead of wrapping negative
}

TEST(PrefKeysTest, ComposedKeysPutTheNumberInDecimalNextToTheText) {
  EXPECT_EQ(keys::StarKey(3), "3_Star_");
  EXPECT_EQ(keys::StarKey(12), "12_Star_");
  EXPECT_EQ(keys::VehicleKey(0, 0), "Ambulance0");
  EXPECT_EQ(keys::VehicleKey(1, 2), "Helicopter2");
  EXPECT_EQ(keys::BuyPlayerKey(2), "BuyPlayer_2");
  EXPECT_EQ(keys::AniVideoKey(3), "AniVideo3");
  EXPECT_EQ(keys::PpVidsKey(1), "ppVids1");
  // Mode 0 uses the bare key and mode 1 a suffixed one, which keeps the two counts apart.
  EXPECT_EQ(keys::UnlockKey(0), "TotalLevelsUnlock");
  EXPECT_EQ(keys::UnlockKey(1), "TotalLevelsUnlockMode1");
}

}  // namespace
}  // namespace rescue::testing
