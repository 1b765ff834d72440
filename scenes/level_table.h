#pragma once
// The levels of both modes as data, read from the built-in document "Levels" (assets/Levels.json):
// where the player starts on foot, the vehicle and its entry, the checkpoints in order, the
// countdown, the reward, and the optional hazards, falling stones and pickups. A level that is
// missing or broken in the document plays the built-in level instead, with an error line; the
// reader never fails.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace rescue::scenes {

struct GroundPose {
  float x = 0, z = 0;
  float yaw = 0;  // degrees, clockwise seen from above, 0 = north (+z)
  engine::Vec3 Position() const { return {x, 0, z}; }
};

// Something that ends the mission on contact: a fire the vehicle drives into (a trigger zone) or
// a solid obstacle such as a mast in the helicopter's way.
struct HazardData {
  GroundPose at;
  float width = 3, depth = 3;
  bool solid = false;
};

struct StoneData {
  GroundPose at;         // where the stones roll out
  float interval = 2;    // seconds of game time between stones
};

struct PickupData {
  GroundPose at;
  std::string tag;  // "Health_" or "PikSword"
};

struct LevelData {
  int mode = 0;
  int number = 1;
  GroundPose playerStart;
  GroundPose vehicle;
  GroundPose entry;
  std::vector<GroundPose> checkpoints;
  float countdown = 120;
  int reward = 100;
  std::vector<HazardData> hazards;
  std::optional<StoneData> stones;
  std::vector<PickupData> pickups;
  bool builtIn = false;  // the built-in level stands in for a missing or broken entry
};

class LevelTable {
 public:
  static constexpr int kModes = 2;

  // Reads "Levels" from the built-in resources.
  static LevelTable Load();
  // Reads a document; every problem becomes an error line (also kept in problems()).
  static LevelTable Parse(std::string_view text);
  // The level that plays when the table has nothing usable for (mode, number).
  static LevelData BuiltInLevel(int mode, int number);

  // Level `number` (from 1) of `mode`; outside the table, the built-in level.
  LevelData Level(int mode, int number) const;
  int LevelCount(int mode) const;
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  std::vector<LevelData> levels_[kModes];
  std::vector<std::string> problems_;
};

}  // namespace rescue::scenes
