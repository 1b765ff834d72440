#pragma once
// Sound through SDL2_mixer. Each clip becomes a mixer chunk once (in the device's format); each
// AudioSource plays and stops on a channel of its own, kept from one-shots so that a Stop never
// cuts someone else's sound; one-shots take any free channel of their pool.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio.h"

namespace frontend {

class MixerAudioBackend : public engine::AudioBackend {
 public:
  // Opens the default audio device; null (and a log line) when there is none, so that the
  // engine keeps its recording backend.
  static std::shared_ptr<MixerAudioBackend> Open();
  ~MixerAudioBackend() override;
  MixerAudioBackend(const MixerAudioBackend&) = delete;
  MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

  void Play(const engine::AudioSource& source, const engine::AudioClip& clip, bool loop, float volume) override;
  void Stop(const engine::AudioSource& source) override;
  void PlayOneShot(const engine::AudioSource& source, const engine::AudioClip& clip, float volume) override;
  void SetPaused(bool paused) override;
  // The window is away (minimised or without the focus): everything is silent until it is back,
  // when only what the game itself has not paused plays on.
  void SetWindowAway(bool away);

  std::size_t cachedClips() const { return chunks_.size(); }

 private:
  MixerAudioBackend(int frequency, Uint16 format, int channels);
  struct Chunk {
    std::string name;
    std::size_t sampleCount = 0;
    std::vector<Uint8> data;  // the mixer plays straight from here
    Mix_Chunk* chunk = nullptr;
  };
  Mix_Chunk* ChunkFor(const engine::AudioClip& clip);
  int ChannelFor(const engine::AudioSource& source);
  bool GrowSourceChannels();

  int frequency_;
  Uint16 format_;
  int channels_;
  bool paused_ = false;
  bool away_ = false;
  int sourceChannels_;  // channels [0, sourceChannels_) belong to sources, the rest to one-shots
  std::vector<const engine::AudioSource*> channelOwner_;
  std::unordered_map<const engine::AudioSource*, int> channelOf_;
  std::unordered_map<const engine::AudioClip*, std::unique_ptr<Chunk>> chunks_;
};

}  // namespace frontend
