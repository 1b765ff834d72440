#pragma once
// The audio model: clips, sources on game objects, and the global pause. What actually makes
// sound is a backend: the null backend records what played (tests read it), the window plugs in
// SDL2_mixer.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace engine {

// A mono clip of float samples at `sampleRate`, synthesised at start (no sound files).
struct AudioClip {
  std::string name;
  int sampleRate = 22050;
  std::vector<float> samples;
  float length() const { return samples.empty() ? 0.0f : static_cast<float>(samples.size()) / sampleRate; }
};

class AudioSource;

struct AudioEvent {
  enum class Kind { Play, Stop, OneShot } kind;
  std::string clip;   // empty for Stop
  std::string source;  // the source's object path
  bool loop = false;
  float volume = 1;
  double time = 0;  // unscaled time
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void Play(const AudioSource& source, const AudioClip& clip, bool loop, float volume) = 0;
  virtual void Stop(const AudioSource& source) = 0;
  virtual void PlayOneShot(const AudioSource& source, const AudioClip& clip, float volume) = 0;
  virtual void SetPaused(bool paused) = 0;
};

// Records every play, stop and one-shot; keeps nothing else.
class NullAudioBackend : public AudioBackend {
 public:
  void Play(const AudioSource& source, const AudioClip& clip, bool loop, float volume) override;
  void Stop(const AudioSource& source) override;
  void PlayOneShot(const AudioSource& source, const AudioClip& clip, float volume) override;
  void SetPaused(bool paused) override { paused_ = paused; }

  const std::vector<AudioEvent>& events() const { return events_; }
  int Count(AudioEvent::Kind kind, const std::string& clip) const;
  void Clear() { events_.clear(); }
  bool paused() const { return paused_; }

 private:
  std::vector<AudioEvent> events_;
  bool paused_ = false;
};

class Audio {
 public:
  // The backend in use; a NullAudioBackend until the front end sets another.
  static AudioBackend& backend();
  static void SetBackend(std::shared_ptr<AudioBackend> backend);
  static NullAudioBackend* recorder();  // the backend when it is the null one, else null

  // The engine's global audio pause (ads pause the game's sound).
  static bool paused();
  static void SetPaused(bool paused);
};

class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  float volume = 1;
  bool playOnAwake = false;  // plays `clip` the first time the source is enabled

  // Starts `clip` (restarting it when it already plays). Without a clip, or on an inactive or
  // disabled source, it warns and plays nothing.
  void Play();
  void Stop();
  void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);
  // From Play until Stop or until the source is disabled (a clip that ran out still counts).
  bool isPlaying() const { return playing_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  bool playing_ = false;
  bool autoPlayed_ = false;
};

}  // namespace engine
