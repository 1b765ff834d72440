/*
 * Composes the game's tunes as note lists, has them synthesised into clips and wires those into a
 * sound player. AddSoundPlayer draws on SharedGameClips, which runs BuildGameClips on its first
 * call only, so players made this way share the same clip objects.
 */
#include "game/game_clips.h"

#include <vector>

#include "engine/audio/synth.h"
#include "game/sound_controller.h"

namespace rescue {

namespace {

// Equal-tempered note frequencies used below.
constexpr float C3 = 130.81f, E3 = 164.81f, G3 = 196.00f, A3 = 220.00f, B3 = 246.94f;
constexpr float C4 = 261.63f, D4 = 293.66f, E4 = 329.63f, F4 = 349.23f, G4 = 392.00f, A4 = 440.00f;
constexpr float C5 = 523.25f, E5 = 659.25f, G5 = 783.99f, C6 = 1046.50f, E6 = 1318.51f, G6 = 1567.98f;

// A bright arpeggio over C, A minor, F and G; four bars that end where they began.
std::vector<engine::SynthNote> MenuTune() {
  std::vector<engine::SynthNote> notes;
  for (float root : {C4, A3, F4, G4}) {
    // Four and seven equal-tempered semitones above the root: from C4, 261.63 becomes 329.63 and
    // 392.00, the values of E4 and G4.
    const float third = root * 1.2599f, fifth = root * 1.4983f;
    // Four notes of 0.25 per root give 16 notes with a total length of 4.
    for (float f : {root, third, fifth, third}) notes.push_back({f, 0.25f});
  }
  return notes;
}

// A driving minor ostinato with a rest on every fourth beat, for the missions.
std::vector<engine::SynthNote> MissionTune() {
  std::vector<engine::SynthNote> notes;
  for (float f : {A3, C4, E4, 0.0f, A3, C4, F4, 0.0f, G3, B3, D4, 0.0f, G3, B3, E4, 0.0f})
    notes.push_back({f, 0.2f});
  return notes;
}

}  // namespace

GameClips BuildGameClips() {
  GameClips clips;
  clips.menuMusic = engine::SynthSequence("menuMusic", MenuTune(), 0.35f, engine::Waveform::Triangle);
  clips.btnClickSound = engine::SynthClick("btnClickSound", 1800, 0.03f, 0.6f);
  clips.ingameMusic = engine::SynthSequence("ingameMusic", MissionTune(), 0.3f, engine::Waveform::Square);
  clips.gameOverMusic = engine::SynthSequence("gameOverMusic", {{G3, 0.3f}, {E3, 0.3f}, {C3, 0.7f}}, 0.5f,
                                              engine::Waveform::Saw);
  clips.gameComplete = engine::SynthSequence(
      "gameComplete", {{C5, 0.12f}, {E5, 0.12f}, {G5, 0.12f}, {C6, 0.45f}}, 0.5f, engine::Waveform::Triangle);
  clips.cashCountSound = engine::SynthClick("cashCountSound", 2600, 0.025f, 0.45f);
  clips.checkPointSound = engine::SynthSequence("checkPointSound", {{E6, 0.08f}, {G6, 0.18f}}, 0.45f);
  return clips;
}

const GameClips& SharedGameClips() {
  static const GameClips clips = BuildGameClips();
  return clips;
}

void AssignGameClips(SoundController& player, const GameClips& clips) {
  // Shared pointers are handed over, not sample data, so a change to a clip would be heard in each
  // player holding it.
  player.menuMusic = clips.menuMusic;
  player.btnClickSound = clips.btnClickSound;
  player.ingameMusic = clips.ingameMusic;
  player.gameOverMusic = clips.gameOverMusic;
  player.gameComplete = clips.gameComplete;
  player.cashCountSound = clips.cashCountSound;
  player.checkPointSound = clips.checkPointSound;
}

SoundController& AddSoundPlayer(engine::GameObject& object) {
  // Music and effects get separate sources because the loop flag belongs to the source, and
  // effects must not repeat.
  auto& music = object.AddComponent<engine::AudioSource>();
  music.loop = true;
  auto& effects = object.AddComponent<engine::AudioSource>();
  auto& player = object.AddComponent<SoundController>();
  // The sources and clips are wired only after the component exists, so the SoundController
  // constructor cannot use them.
  player.audioLoop = &music;
  player.audioPlayOneShoot = &effects;
  AssignGameClips(player, SharedGameClips());
  return player;
}

}  // namespace rescue
