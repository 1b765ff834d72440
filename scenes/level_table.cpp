/*
 * Turns the JSON level table into a full set of levels for each mode, checking every entry as it
 * goes. Load fetches the text and hands it to Parse, which runs a LevelReader over each entry and
 * puts the built-in level in place of one that is absent or has a bad field. Each problem is both
 * logged and kept in the table, and none of them stops the loading. Afterwards Level answers for
 * any mode and number, falling back to the same built-in level outside the table.
 */
#include "scenes/level_table.h"

#include <charconv>
#include <cmath>

#include "engine/app/log.h"
#include "engine/json/json_node.h"
#include "engine/resources/resources.h"
#include "game/state/constant.h"
#include "game/state/shared_names.h"

namespace rescue::scenes {

using engine::JsonNode;

namespace {

constexpr const char* kResource = "Levels";

// What went wrong with one field, as "checkpoints[2].x is not a number".
struct FieldError {
  std::string what;
};

// Accepts only a real JSON number: a quoted "12" is refused, and so is a missing node, an object
// or a list. The caller gets nullopt for all of these and words the error itself.
std::optional<double> Number(const JsonNode& node) {
  if (!node.Exists() || node.IsString() || node.IsObject() || node.IsArray()) return std::nullopt;
  const std::optional<std::string> text = node.AsText();
  if (!text || text->empty()) return std::nullopt;
  double value = 0;
  const char* end = text->data() + text->size();
  const auto [ptr, ec] = std::from_chars(text->data(), end, value);
  // The whole text must be used up, so trailing characters are an error. from_chars also
  // understands "inf" and "nan", which the finite test turns away.
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

// The reading of one level entry; the first bad field stops it.
class LevelReader {
 public:
  explicit LevelReader(const JsonNode& entry) : entry_(entry) {}

  // Fills `level` as it goes and returns nullopt on success. After an error the level is left half
  // filled, so the caller must not use it.
  std::optional<FieldError> Read(LevelData& level) {
    if (!entry_.IsObject()) return FieldError{"is not an object"};
    if (auto e = Float(entry_, "countdown", level.countdown)) return e;
    if (level.countdown <= 0) return FieldError{"countdown must be above 0"};
    float reward = 0;
    if (auto e = Float(entry_, "reward", reward)) return e;
    // The upper limit also keeps the cast below exact: a float holds every whole number up to 1e6,
    // so 250 passes and 250.5 is refused.
    if (reward < 0 || reward > 1e6f || reward != std::floor(reward)) return FieldError{"reward must be a whole number of cash from 0"};
    level.reward = static_cast<int>(reward);
    // The player and the vehicle must state a yaw; the entry point may leave it out and then keeps
    // the default of GroundPose.
    if (auto e = Pose(entry_, "playerStart", level.playerStart, true)) return e;
    if (auto e = Pose(entry_, "vehicle", level.vehicle, true)) return e;
    if (auto e = Pose(entry_, "entry", level.entry, false)) return e;

    const JsonNode checkpoints = entry_["checkpoints"];
    // Every second checkpoint delivers a patient, so an odd last one would open the patient
    // notification over the complete panel.
    if (!checkpoints.IsArray() || checkpoints.Count() == 0 || checkpoints.Count() % 2 != 0)
      return FieldError{"checkpoints must be a list of an even number of points"};
    for (int i = 0; i < checkpoints.Count(); ++i) {
      GroundPose p;
      // The index goes into the name, so a bad x in the third point is reported as
      // "checkpoints[2].x is not a number".
      if (auto e = PoseOf(checkpoints[i], "checkpoints[" + std::to_string(i) + "]", p, false)) return e;
      level.checkpoints.push_back(p);
    }

    const JsonNode hazards = entry_["hazards"];
    // Hazards may be left out altogether, but when present they must be a list; pickups follow the
    // same rule.
    if (hazards.Exists() && !hazards.IsArray()) return FieldError{"hazards must be a list"};
    for (int i = 0; i < hazards.Count(); ++i) {
      const std::string name = "hazards[" + std::to_string(i) + "]";
      HazardData h;
      if (auto e = PoseOf(hazards[i], name, h.at, false)) return e;
      if (auto e = Float(hazards[i], "width", h.width, name)) return e;
      if (auto e = Float(hazards[i], "depth", h.depth, name)) return e;
      if (h.width <= 0 || h.depth <= 0) return FieldError{name + " must have a positive width and depth"};
      h.solid = hazards[i]["solid"].AsBool();
      level.hazards.push_back(h);
    }

    const JsonNode stones = entry_["stones"];
    if (stones.Exists()) {
      StoneData s;
      if (auto e = PoseOf(stones, "stones", s.at, false)) return e;
      if (auto e = Float(stones, "interval", s.interval, "stones")) return e;
      if (s.interval <= 0) return FieldError{"stones.interval must be above 0"};
      // Set only after both checks have passed, so a level without a "stones" entry keeps its
      // `stones` member untouched.
      level.stones = s;
    }

    const JsonNode pickups = entry_["pickups"];
    if (pickups.Exists() && !pickups.IsArray()) return FieldError{"pickups must be a list"};
    for (int i = 0; i < pickups.Count(); ++i) {
      const std::string name = "pickups[" + std::to_string(i) + "]";
      PickupData p;
      if (auto e = PoseOf(pickups[i], name, p.at, false)) return e;
      // A missing tag becomes empty text, so it is reported by the tag check below like any other
      // wrong tag.
      p.tag = pickups[i]["tag"].AsText().value_or("");
      if (p.tag != names::kTagHealth && p.tag != names::kTagPikSword)
        return FieldError{name + ".tag must be \"Health_\" or \"PikSword\""};
      level.pickups.push_back(p);
    }
    return std::nullopt;
  }

 private:
  // `out` is written only on success. Values beyond 1e6 either way are refused, while exactly 1e6
  // passes. `owner` is put before the key in messages, as in "stones.interval".
  static std::optional<FieldError> Float(const JsonNode& object, const char* key, float& out,
                                         const std::string& owner = {}) {
    const std::optional<double> v = Number(object[key]);
    const std::string name = owner.empty() ? key : owner + "." + key;
    if (!v) return FieldError{name + " is not a number"};
    if (std::fabs(*v) > 1e6) return FieldError{name + " is out of range"};
    out = static_cast<float>(*v);
    return std::nullopt;
  }
  static std::optional<FieldError> PoseOf(const JsonNode& node, const std::string& name, GroundPose& out,
                                          bool needsYaw) {
    if (!node.IsObject()) return FieldError{name + " must be an object with x and z"};
    if (auto e = Float(node, "x", out.x, name)) return e;
    if (auto e = Float(node, "z", out.z, name)) return e;
    // An optional yaw may be absent, but one that is present must still be a number, so a typing
    // mistake is reported instead of ignored.
    if (needsYaw || node["yaw"].Exists())
      if (auto e = Float(node, "yaw", out.yaw, name)) return e;
    return std::nullopt;
  }
  std::optional<FieldError> Pose(const JsonNode& object, const char* key, GroundPose& out, bool needsYaw) {
    return PoseOf(object[key], key, out, needsYaw);
  }

  JsonNode entry_;
};

}  // namespace

// Stands in for bad table entries and for requests outside the table, so it must work for any
// arguments: each mode other than 0 gets the second layout, and the number is only recorded.
LevelData LevelTable::BuiltInLevel(int mode, int number) {
  // Two checkpoints a short way up the road from the start, on either layout, with time to
  // spare: a mission that any player (and the autopilot) finishes.
  LevelData level;
  level.mode = mode;
  level.number = number;
  level.builtIn = true;
  level.countdown = 150;
  level.reward = 100;
  if (mode == 0) {
    level.playerStart = {-33.5f, -112, 0};
    level.vehicle = {-34.5f, -96, 0};
    // The entry point lies 4.5 from the vehicle on both layouts: here along z, from -96 to -100.5,
    // and below along x, from -60 to -55.5.
    level.entry = {-34.5f, -100.5f, 0};
    // These levels don't pass through LevelReader, so the even number of checkpoints has to be
    // kept by hand.
    level.checkpoints = {{-34.5f, -60, 0}, {-20, -45.5f, 90}};
  } else {
    level.playerStart = {-54, 48, 0};
    level.vehicle = {-60, 60, 0};
    level.entry = {-55.5f, 60, 0};
    level.checkpoints = {{-20, 80, 0}, {20, 120, 0}};
  }
  return level;
}

LevelTable LevelTable::Load() {
  const std::optional<std::string> text = engine::Resources::LoadText(kResource);
  // A resource that can't be loaded becomes empty text, which Parse reports as a missing table.
  return Parse(text ? *text : std::string());
}

// Whatever the text holds, each mode ends up with exactly Constant::LevelCount(mode) levels, in
// order of number, so later lookups can go by index.
LevelTable LevelTable::Parse(std::string_view text) {
  LevelTable table;
  auto problem = [&table](std::string line) {
    engine::Log::Error(line);
    table.problems_.push_back(std::move(line));
  };
  // Empty text skips the JSON parser and takes the same path as text that fails to parse.
  const std::optional<JsonNode> document = text.empty() ? std::nullopt : JsonNode::Parse(text);
  if (!document || !document->IsObject())
    problem("Levels: the level table is missing or not a JSON object; every level plays the built-in level");

  for (int mode = 0; mode < kModes; ++mode) {
    const int count = Constant::LevelCount(mode);
    const std::string key = "mode" + std::to_string(mode);
    const JsonNode list = document ? (*document)[key] : JsonNode();
    // Silent when the document itself is bad, since that has been reported once and already covers
    // every mode.
    if (document && document->IsObject() && !list.IsArray())
      problem("Levels: " + key + " is not a list of levels; every level of mode " + std::to_string(mode) +
              " plays the built-in level");
    if (list.Count() > count)
      problem("Levels: " + key + " has " + std::to_string(list.Count()) + " levels; only the first " +
              std::to_string(count) + " are played");
    for (int number = 1; number <= count; ++number) {
      const std::string where = "Levels: mode " + std::to_string(mode) + " level " + std::to_string(number);
      // Levels count from 1 and list entries from 0, so level 3 is read from list[2]. Entries past
      // the count are never read.
      const JsonNode entry = list[number - 1];
      LevelData level;
      level.mode = mode;
      level.number = number;
      std::optional<FieldError> error;
      if (!entry.Exists()) {
        // Reported only when the list is there; without a list, one line for the mode has replaced
        // a line for each level.
        if (list.IsArray()) problem(where + " is missing; it plays the built-in level");
      } else {
        error = LevelReader(entry).Read(level);
        if (error) problem(where + ": " + error->what + "; it plays the built-in level");
      }
      // The whole level is replaced, not just the bad field: an error in the third checkpoint
      // would otherwise leave a level with two checkpoints and no hazards.
      if (!entry.Exists() || error) level = BuiltInLevel(mode, number);
      table.levels_[mode].push_back(std::move(level));
    }
  }
  return table;
}

// Returns a copy, so a caller can change it without touching the table. Number 0, or one past the
// last, gives the built-in level carrying the mode and number asked for.
LevelData LevelTable::Level(int mode, int number) const {
  if (mode >= 0 && mode < kModes && number >= 1 && number <= static_cast<int>(levels_[mode].size()))
    return levels_[mode][static_cast<std::size_t>(number - 1)];
  return BuiltInLevel(mode, number);
}

// Gives 0 for a mode outside the range, so a loop over its levels simply doesn't run.
int LevelTable::LevelCount(int mode) const {
  return mode >= 0 && mode < kModes ? static_cast<int>(levels_[mode].size()) : 0;
}

}  // namespace rescue::scenes
