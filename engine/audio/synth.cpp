/*
 * Computes clips sample by sample at one fixed rate, from tones, note lists, decaying clicks and
 * seeded noise. Each builder makes an empty named clip, checks its numbers, turns seconds into a
 * sample count and writes wave times envelope times volume. Bad frequencies or lengths give a
 * warning and an empty clip, or a skipped note in a sequence, and never a null pointer. There is
 * no shared state, so equal arguments give equal samples.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>

#include "engine/app/log.h"

namespace engine {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kAttackSeconds = 0.005;
constexpr double kReleaseSeconds = 0.015;

// Rejects NaN and infinity too, since rounding them to a sample count has no meaningful result.
bool Usable(float v) { return std::isfinite(v) && v >= 0; }

// Rounds to the nearest sample: 0.2 s at 22050 Hz gives 4410.
std::size_t SampleCount(float seconds) {
  return static_cast<std::size_t>(std::lround(static_cast<double>(seconds) * kSynthSampleRate));
}

float Volume(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

// Linear fade in and out, reaching exactly zero on the first and last sample. Very short pieces
// split their length between the two fades instead.
float Envelope(std::size_t i, std::size_t n) {
  if (n < 2) return 0;
  const double last = static_cast<double>(n - 1);
  // Normally the fades take 110.25 and 330.75 samples. With n = 5, last is 4, so they shrink to 1
  // and 2 and the envelope runs 0, 1, 1, 0.5, 0.
  const double attack = std::min(kAttackSeconds * kSynthSampleRate, last / 4);
  const double release = std::min(kReleaseSeconds * kSynthSampleRate, last / 2);
  const double x = static_cast<double>(i);
  double e = 1;
  if (attack > 0 && x < attack) e = x / attack;
  if (release > 0 && last - x < release) e = std::min(e, (last - x) / release);
  return static_cast<float>(std::clamp(e, 0.0, 1.0));
}

// The wave at `phase` cycles (only the fraction counts), in -1..1.
float Wave(Waveform wave, double phase) {
  const double f = phase - std::floor(phase);
  switch (wave) {
    case Waveform::Sine: return static_cast<float>(std::sin(kTwoPi * f));
    case Waveform::Square: return f < 0.5 ? 1.0f : -1.0f;
    // Rises from -1 at f = 0 to 1 at f = 0.5, then falls back, crossing zero at 0.25 and 0.75.
    case Waveform::Triangle: return static_cast<float>(f < 0.5 ? 4 * f - 1 : 3 - 4 * f);
    case Waveform::Saw: return static_cast<float>(2 * f - 1);
  }
  return 0;
}

// Appends exactly n samples. A frequency of 0 appends n zeros, which is how a rest keeps its
// length.
void AppendTone(std::vector<float>& out, float freqHz, std::size_t n, float volume, Waveform wave) {
  out.reserve(out.size() + n);
  for (std::size_t i = 0; i < n; ++i) {
    // Worked out from the index instead of added up, so rounding errors do not gather over a long
    // tone. Each note starts again at phase 0.
    const double phase = static_cast<double>(freqHz) * static_cast<double>(i) / kSynthSampleRate;
    out.push_back(freqHz > 0 ? std::clamp(volume * Envelope(i, n) * Wave(wave, phase), -1.0f, 1.0f) : 0.0f);
  }
}

std::shared_ptr<AudioClip> NewClip(std::string name) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->sampleRate = kSynthSampleRate;
  return clip;
}

}  // namespace

std::shared_ptr<AudioClip> SynthTone(std::string name, float freqHz, float seconds, float volume, Waveform wave) {
  auto clip = NewClip(std::move(name));
  if (!Usable(freqHz) || !Usable(seconds)) {
    Log::Warning("SynthTone " + clip->name + ": frequency and length must be zero or more; the clip is empty");
    return clip;
  }
  AppendTone(clip->samples, freqHz, SampleCount(seconds), Volume(volume), wave);
  return clip;
}

std::shared_ptr<AudioClip> SynthSequence(std::string name, const std::vector<SynthNote>& notes, float volume,
                                         Waveform wave) {
  auto clip = NewClip(std::move(name));
  // Notes start on the sample nearest their start time, so rounding does not add up over a long
  // loop and the clip lasts the sum of its notes.
  double at = 0;
  for (const SynthNote& note : notes) {
    if (!Usable(note.freqHz) || !Usable(note.seconds)) {
      Log::Warning("SynthSequence " + clip->name + ": a note with a negative or unusable value is skipped");
      continue;
    }
    // A skipped note never gets here, so it takes up no time in the clip.
    at += note.seconds;
    // Three notes of 0.0001 s (2.205 samples each) end at samples 2, 4 and 7, so they get 2, 2 and
    // 3 samples; rounding each alone would give 6 in total.
    const auto end = static_cast<std::size_t>(std::llround(at * kSynthSampleRate));
    // The min keeps the unsigned subtraction from wrapping below zero.
    AppendTone(clip->samples, note.freqHz, end - std::min(end, clip->samples.size()), Volume(volume), wave);
  }
  return clip;
}

std::shared_ptr<AudioClip> SynthClick(std::string name, float freqHz, float seconds, float volume) {
  auto clip = NewClip(std::move(name));
  if (!Usable(freqHz) || !Usable(seconds)) {
    Log::Warning("SynthClick " + clip->name + ": frequency and length must be zero or more; the clip is empty");
    return clip;
  }
  const std::size_t n = SampleCount(seconds);
  const float peak = Volume(volume);
  clip->samples.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    // Runs from 0 to just under 1 whatever the length, so a click of any duration decays to about
    // exp(-5), or 0.7% of its peak, before the fade out.
    const double t = static_cast<double>(i) / static_cast<double>(n);
    const double decay = std::exp(-5.0 * t);  // a blip, not a beep
    const double phase = static_cast<double>(freqHz) * static_cast<double>(i) / kSynthSampleRate;
    clip->samples.push_back(std::clamp(static_cast<float>(peak * decay * Envelope(i, n)) *
                                           Wave(Waveform::Sine, phase), -1.0f, 1.0f));
  }
  return clip;
}

std::shared_ptr<AudioClip> SynthNoiseBurst(std::string name, float seconds, float volume, std::uint32_t seed) {
  auto clip = NewClip(std::move(name));
  if (!Usable(seconds)) {
    Log::Warning("SynthNoiseBurst " + clip->name + ": length must be zero or more; the clip is empty");
    return clip;
  }
  const std::size_t n = SampleCount(seconds);
  const float peak = Volume(volume);
  std::uint32_t state = seed ? seed : 1;  // xorshift stays at zero forever from a zero seed
  clip->samples.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // Stretches the 32-bit state over 0..1 and then over -1..1, so the noise is centred on zero.
    const float white = static_cast<float>(state) / 4294967295.0f * 2.0f - 1.0f;
    clip->samples.push_back(std::clamp(peak * Envelope(i, n) * white, -1.0f, 1.0f));
  }
  return clip;
}

}  // namespace engine
