/*
 * Each update shows the figures unless the objective panel is active; a missing panel counts as
 * closed.
 */
#include "scenes/hud_counters.h"

namespace rescue::scenes {

void HudCounters::Update() {
  engine::GameObject* panel = objective.Get();
  const bool playing = !panel || !panel->activeSelf();
  for (const auto& ref : figures)
    if (engine::GameObject* o = ref.Get(); o && o->activeSelf() != playing) o->SetActive(playing);
}

}  // namespace rescue::scenes
