#pragma once
// The game's seven sounds, synthesised at start (no sound files), and the set-up of a sound
// player object for scene builders.
#include <memory>

#include "engine/audio/audio.h"
#include "engine/core/game_object.h"

namespace rescue {

class SoundController;

struct GameClips {
  std::shared_ptr<engine::AudioClip> menuMusic;        // loopable
  std::shared_ptr<engine::AudioClip> btnClickSound;
  std::shared_ptr<engine::AudioClip> ingameMusic;      // loopable
  std::shared_ptr<engine::AudioClip> gameOverMusic;
  std::shared_ptr<engine::AudioClip> gameComplete;
  std::shared_ptr<engine::AudioClip> cashCountSound;
  std::shared_ptr<engine::AudioClip> checkPointSound;
};

// Synthesises a fresh set; each clip is named after the SoundController field it fills.
GameClips BuildGameClips();
// One set for the whole process, built on first use: the player survives scene loads, but a
// test or a tool may build many players, and the clips never change.
const GameClips& SharedGameClips();

void AssignGameClips(SoundController& player, const GameClips& clips);

// Makes `object` a sound player: a looping music source, an effects source and a SoundController
// wired to both with the shared clips. `object` should be a root object, since the player keeps
// its whole root across scene loads.
SoundController& AddSoundPlayer(engine::GameObject& object);

}  // namespace rescue
