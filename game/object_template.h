#pragma once
// A recipe for objects that components make at run time (a stone, a pickup): the name of the
// copies and the function that fills each one before it wakes.
#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace rescue {

struct ObjectTemplate {
  std::string name;
  std::function<void(engine::GameObject&)> fill;
  explicit operator bool() const { return static_cast<bool>(fill); }
};

// A copy of `recipe` at a world position and rotation, at the root of the active scene. It wakes
// once filled, like every object made at run time.
engine::GameObject& MakeCopy(const ObjectTemplate& recipe, engine::Vec3 position, engine::Vec3 eulerAngles);

}  // namespace rescue
