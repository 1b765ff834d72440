/*
 * Builds a run-time object from a recipe; position and rotation are set before fill runs, so fill
 * can read or replace them.
 */
#include "game/object_template.h"

#include "engine/core/engine.h"

namespace rescue {

engine::GameObject& MakeCopy(const ObjectTemplate& recipe, engine::Vec3 position, engine::Vec3 eulerAngles) {
  return engine::Engine::Current().Instantiate(recipe.name, [&](engine::GameObject& copy) {
    copy.transform.SetPosition(position);
    copy.transform.SetEulerAngles(eulerAngles);
    if (recipe.fill) recipe.fill(copy);
  });
}

}  // namespace rescue
