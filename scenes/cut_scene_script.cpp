/*
 * Plays the drive as one routine launched by Start: it waits a frame for the gate, moves the
 * ambulance by the clock, then holds and loads the menu.
 */
#include "scenes/cut_scene_script.h"

#include <algorithm>

#include "engine/app/log.h"
#include "engine/time/time.h"
#include "game/cut_scene_messages.h"
#include "game/scene_loading.h"
#include "game/start_cut_scene.h"
#include "game/state/shared_names.h"
#include "kits/common/ground_math.h"

namespace rescue::scenes {

void CutSceneScript::Start() { StartRoutine(Play()); }

void CutSceneScript::Say(const char* line) {
  if (caption) caption->text = line;
}

engine::Routine CutSceneScript::Play() {
  // The gate decides on its own first frame; look once it has.
  co_await engine::NextFrame{};
  // Without a playing gate the routine ends here: it loads nothing and finished() stays false.
  if (!gate || !gate->playing()) co_return;

  Say("An accident downtown. Every second counts...");
  const double start = engine::Time::time();
  bool enemiesIn = false;
  for (double t = 0; t < driveSeconds; t = engine::Time::time() - start) {
    if (ambulance) ambulance->transform.SetPosition(kits::Lerp(from, to, static_cast<float>(t / driveSeconds)));
    if (!enemiesIn && t >= enemiesAtSeconds) {
      enemiesIn = true;
      if (CutSceneMessages* hook = messages.Get()) hook->EnableEnemies();
      Say("Trouble: they are not alone.");
    }
    co_await engine::NextFrame{};
  }
  // The loop stops once t reaches driveSeconds, so its last step falls short: at 3.98 of 4 seconds
  // the ambulance is 99.5% along.
  if (ambulance) ambulance->transform.SetPosition(to);
  Say("The city needs you.");
  co_await engine::Seconds(holdSeconds);
  finished_ = true;
  LoadSceneIfRegistered(names::kMainMenuScene, "CutScene");
}

}  // namespace rescue::scenes
