#pragma once
// Builds clips from small recipes (tones, note sequences, clicks, noise), so the game needs no
// sound files. Every piece gets a short fade in and out: clips start and end at zero and loop or
// follow one another without a click.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"

namespace engine {

enum class Waveform { Sine, Square, Triangle, Saw };

constexpr int kSynthSampleRate = 22050;

struct SynthNote {
  float freqHz = 440;  // 0 is a rest
  float seconds = 0.2f;
};

// One steady tone of `seconds`. `volume` is the peak, 0..1.
std::shared_ptr<AudioClip> SynthTone(std::string name, float freqHz, float seconds, float volume = 0.5f,
                                     Waveform wave = Waveform::Sine);
// The notes one after another, each with its own fades; the total length is the sum of theirs.
std::shared_ptr<AudioClip> SynthSequence(std::string name, const std::vector<SynthNote>& notes, float volume = 0.5f,
                                         Waveform wave = Waveform::Sine);
// A short, quickly decaying blip, for buttons and ticks.
std::shared_ptr<AudioClip> SynthClick(std::string name, float freqHz = 1800, float seconds = 0.03f,
                                      float volume = 0.6f);
// White noise with fades; the same seed gives the same clip.
std::shared_ptr<AudioClip> SynthNoiseBurst(std::string name, float seconds, float volume = 0.4f,
                                           std::uint32_t seed = 1);

}  // namespace engine
