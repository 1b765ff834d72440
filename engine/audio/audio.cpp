/*
 * Hands what audio sources ask for to one backend shared by the whole process, and keeps the
 * global pause next to it. A source checks its clip and its active state, limits the volume to
 * what a mixer takes and then calls the backend through the facade. Until another backend is set,
 * the calls end up as events in the null backend. The pause flag lives outside the backend, so it
 * outlasts a change of backend.
 */
#include "engine/audio/audio.h"

#include <algorithm>

#include "engine/app/log.h"
#include "engine/core/game_object.h"
#include "engine/time/time.h"

namespace engine {

namespace {

// The fallback is kept for the life of the process, so setting a null backend returns to the same
// recorder with its earlier events still in it.
struct AudioState {
  std::shared_ptr<NullAudioBackend> fallback = std::make_shared<NullAudioBackend>();
  std::shared_ptr<AudioBackend> current = fallback;
  bool paused = false;
};

AudioState& State() {
  static AudioState s;
  return s;
}

AudioEvent MakeEvent(AudioEvent::Kind kind, const AudioSource& source, std::string clip, bool loop, float volume) {
  return AudioEvent{kind, std::move(clip), source.gameObject().Path(), loop, volume, Time::unscaledTime()};
}

// Backends expect a gain they can hand to a mixer as is.
float ClampVolume(float v) { return v >= 0 ? std::min(v, 1.0f) : 0.0f; }

}  // namespace

// ---------------------------------------------------------------- the null backend

void NullAudioBackend::Play(const AudioSource& source, const AudioClip& clip, bool loop, float volume) {
  events_.push_back(MakeEvent(AudioEvent::Kind::Play, source, clip.name, loop, volume));
}

void NullAudioBackend::Stop(const AudioSource& source) {
  events_.push_back(MakeEvent(AudioEvent::Kind::Stop, source, {}, false, 0));
}

void NullAudioBackend::PlayOneShot(const AudioSource& source, const AudioClip& clip, float volume) {
  events_.push_back(MakeEvent(AudioEvent::Kind::OneShot, source, clip.name, false, volume));
}

int NullAudioBackend::Count(AudioEvent::Kind kind, const std::string& clip) const {
  return static_cast<int>(std::count_if(events_.begin(), events_.end(),
                                        [&](const AudioEvent& e) { return e.kind == kind && e.clip == clip; }));
}

// ---------------------------------------------------------------- the facade

AudioBackend& Audio::backend() { return *State().current; }

void Audio::SetBackend(std::shared_ptr<AudioBackend> backend) {
  auto& s = State();
  s.current = backend ? std::move(backend) : std::static_pointer_cast<AudioBackend>(s.fallback);
  // A backend plugged in while the game is paused (an ad is showing) must start silent.
  s.current->SetPaused(s.paused);
}

NullAudioBackend* Audio::recorder() { return dynamic_cast<NullAudioBackend*>(State().current.get()); }

bool Audio::paused() { return State().paused; }

void Audio::SetPaused(bool paused) {
  State().paused = paused;
  State().current->SetPaused(paused);
}

// ---------------------------------------------------------------- sources

void AudioSource::Play() {
  if (!clip) {
    Log::Warning("AudioSource " + gameObject().Path() + " has no clip to play");
    return;
  }
  // A source off the hierarchy would never get the OnDisable that stops it.
  if (!isActiveAndEnabled()) {
    Log::Warning("AudioSource " + gameObject().Path() + " is inactive; " + clip->name + " not played");
    return;
  }
  // The volume is limited here and not in the field: 1.5 goes out as 1, while a negative or NaN
  // volume goes out as 0.
  Audio::backend().Play(*this, *clip, loop, ClampVolume(volume));
  playing_ = true;
}

void AudioSource::Stop() {
  if (!playing_) return;
  // Cleared first, so a second Stop, or the OnDisable that follows one, sends nothing more to the
  // backend.
  playing_ = false;
  Audio::backend().Stop(*this);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
  if (!oneShot) return;
  if (!isActiveAndEnabled()) {
    Log::Warning("AudioSource " + gameObject().Path() + " is inactive; " + oneShot->name + " not played");
    return;
  }
  // One-shots leave playing_ alone, so a source that played only one-shots sends no Stop when it
  // is disabled.
  Audio::backend().PlayOneShot(*this, *oneShot, ClampVolume(volume * volumeScale));
}

void AudioSource::OnEnable() {
  if (!playOnAwake || autoPlayed_) return;
  // Set before Play, so the one automatic start is used up even when there is no clip yet.
  autoPlayed_ = true;
  Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
