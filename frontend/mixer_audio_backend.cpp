/*
 * Plays the engine's sounds on numbered mixer channels, the low ones for sources and the 16 above
 * them for one-shots. A play request first gets its clip's converted chunk from the cache, then a
 * channel, then sets the volume and starts. A source holds its channel from its first Play until
 * Stop, even after the sound has ended. Two separate flags, one for the game's pause and one for
 * the window being away, decide when sound may resume.
 */
#include "frontend/mixer_audio_backend.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/app/log.h"

namespace frontend {

namespace {
constexpr int kFirstSourceChannels = 16;
constexpr int kMaxSourceChannels = 256;
constexpr int kOneShotChannels = 16;
constexpr int kDeviceFrequency = 44100;
constexpr int kDeviceBufferFrames = 1024;

// Scales 0..1 to the mixer's 0..128, so 0.5 gives 64; values outside the range are clamped.
int MixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
}  // namespace

std::shared_ptr<MixerAudioBackend> MixerAudioBackend::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    engine::Log::Warning(std::string("No sound: the audio system did not start: ") + SDL_GetError());
    return nullptr;
  }
  if (Mix_OpenAudio(kDeviceFrequency, AUDIO_S16SYS, 2, kDeviceBufferFrames) != 0) {
    engine::Log::Warning(std::string("No sound: no audio device could be opened: ") + Mix_GetError());
    // Undoes the successful subsystem start, since no object exists whose destructor would do it.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  // The device may run with other settings than those asked for, and clips have to be converted to
  // the real ones.
  Mix_QuerySpec(&frequency, &format, &channels);
  engine::Log::Info("Sound on: " + std::to_string(frequency) + " Hz, " + std::to_string(channels) + " channels");
  return std::shared_ptr<MixerAudioBackend>(new MixerAudioBackend(frequency, format, channels));
}

MixerAudioBackend::MixerAudioBackend(int frequency, Uint16 format, int channels)
    : frequency_(frequency), format_(format), channels_(channels), sourceChannels_(kFirstSourceChannels) {
  Mix_AllocateChannels(sourceChannels_ + kOneShotChannels);
  Mix_ReserveChannels(sourceChannels_);
  channelOwner_.assign(sourceChannels_, nullptr);
}

MixerAudioBackend::~MixerAudioBackend() {
  // Playback stops first because the mixer reads straight from the chunks' own buffers, which are
  // freed next.
  Mix_HaltChannel(-1);
  for (auto& [clip, c] : chunks_) Mix_FreeChunk(c->chunk);
  chunks_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Returns the cached chunk for a clip, converting it on first use; null when the clip is empty,
// has no valid rate or fails to convert. Failures are not cached, so the next call tries again.
// The key is the clip's address, with name and sample count as a check on it.
Mix_Chunk* MixerAudioBackend::ChunkFor(const engine::AudioClip& clip) {
  auto it = chunks_.find(&clip);
  // A clip freed and another made at its address must not play the old sound.
  if (it != chunks_.end() && (it->second->name != clip.name || it->second->sampleCount != clip.samples.size())) {
    Mix_FreeChunk(it->second->chunk);
    chunks_.erase(it);
    it = chunks_.end();
  }
  if (it != chunks_.end()) return it->second->chunk;
  if (clip.samples.empty() || clip.sampleRate <= 0) return nullptr;

  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, clip.sampleRate, format_, static_cast<Uint8>(channels_), frequency_) < 0) {
    engine::Log::Warning("Clip " + clip.name + " cannot be converted for the audio device: " + SDL_GetError());
    return nullptr;
  }
  auto c = std::make_unique<Chunk>();
  c->name = clip.name;
  c->sampleCount = clip.samples.size();
  const std::size_t inBytes = clip.samples.size() * sizeof(float);
  // SDL converts in place, so the buffer needs room for the largest intermediate result, len_mult
  // times the input.
  c->data.resize(inBytes * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
  std::vector<float> clamped(clip.samples.size());
  std::transform(clip.samples.begin(), clip.samples.end(), clamped.begin(),
                 [](float s) { return std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f; });
  std::memcpy(c->data.data(), clamped.data(), inBytes);
  cvt.buf = c->data.data();
  cvt.len = static_cast<int>(inBytes);
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
    engine::Log::Warning("Clip " + clip.name + " could not be converted: " + SDL_GetError());
    return nullptr;
  }
  // Cut to the converted length. The chunk made next points into this buffer, so data must not be
  // resized after that.
  c->data.resize(cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : inBytes);
  c->chunk = Mix_QuickLoad_RAW(c->data.data(), static_cast<Uint32>(c->data.size()));
  if (!c->chunk) {
    engine::Log::Warning("Clip " + clip.name + " could not be handed to the mixer: " + Mix_GetError());
    return nullptr;
  }
  Mix_Chunk* chunk = c->chunk;
  chunks_[&clip] = std::move(c);
  return chunk;
}

// Doubles the source channels: 16, 32, 64, 128, 256. Going from 16 to 32 turns the old one-shot
// channels 16 to 31 into source channels and moves the one-shots to 32 to 47.
bool MixerAudioBackend::GrowSourceChannels() {
  if (sourceChannels_ >= kMaxSourceChannels) return false;
  sourceChannels_ = std::min(sourceChannels_ * 2, kMaxSourceChannels);
  Mix_AllocateChannels(sourceChannels_ + kOneShotChannels);
  Mix_ReserveChannels(sourceChannels_);
  channelOwner_.resize(sourceChannels_, nullptr);
  return true;
}

int MixerAudioBackend::ChannelFor(const engine::AudioSource& source) {
  if (auto it = channelOf_.find(&source); it != channelOf_.end()) return it->second;
  const auto claim = [&](bool quietOnly) {
    for (int ch = 0; ch < sourceChannels_; ++ch)
      if (!channelOwner_[ch] && (!quietOnly || !Mix_Playing(ch))) {
        channelOwner_[ch] = &source;
        channelOf_[&source] = ch;
        return ch;
      }
    return -1;
  };
  // A channel that was a one-shot's before the pool grew may still be sounding; prefer quiet ones.
  int ch = claim(true);
  while (ch < 0 && GrowSourceChannels()) ch = claim(true);
  // At the upper limit, an unowned channel still sounding an old one-shot is taken after all; -1
  // means that every channel has an owner.
  return ch >= 0 ? ch : claim(false);
}

void MixerAudioBackend::Play(const engine::AudioSource& source, const engine::AudioClip& clip, bool loop, float volume) {
  Mix_Chunk* chunk = ChunkFor(clip);
  if (!chunk) return;
  const int ch = ChannelFor(source);
  if (ch < 0) {
    engine::Log::Warning("Too many sounding sources; " + clip.name + " not played");
    return;
  }
  // Ends the source's previous sound before the volume changes, so that the new level is not heard
  // on it.
  Mix_HaltChannel(ch);
  Mix_Volume(ch, MixerVolume(volume));
  if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
    engine::Log::Warning("Clip " + clip.name + " did not play: " + Mix_GetError());
    return;
  }
  // Pausing affects only channels that are already playing, so a sound started during a pause has
  // to be paused by itself.
  if (paused_) Mix_Pause(ch);
}

// Gives the channel back in both tables, which must agree: channelOwner_ by channel and channelOf_
// by source.
void MixerAudioBackend::Stop(const engine::AudioSource& source) {
  auto it = channelOf_.find(&source);
  if (it == channelOf_.end()) return;
  Mix_HaltChannel(it->second);
  channelOwner_[it->second] = nullptr;
  channelOf_.erase(it);
}

void MixerAudioBackend::PlayOneShot(const engine::AudioSource&, const engine::AudioClip& clip, float volume) {
  // A blip held back during an ad would sound out of place when the game resumes.
  if (paused_) return;
  Mix_Chunk* chunk = ChunkFor(clip);
  if (!chunk) return;
  for (int ch = sourceChannels_; ch < sourceChannels_ + kOneShotChannels; ++ch) {
    if (Mix_Playing(ch)) continue;
    Mix_Volume(ch, MixerVolume(volume));
    if (Mix_PlayChannel(ch, chunk, 0) < 0) engine::Log::Warning("Clip " + clip.name + " did not play: " + Mix_GetError());
    return;
  }
  // Every one-shot channel is busy: this blip is dropped rather than cutting another.
}

void MixerAudioBackend::SetWindowAway(bool away) {
  away_ = away;
  if (away) {
    Mix_Pause(-1);
  } else if (!paused_) {
    Mix_Resume(-1);
  }
}

// Lifting the game's pause resumes sound only if the window is not away, and SetWindowAway tests
// paused_ in the same way. If both are set, clearing either one keeps the channels paused.
void MixerAudioBackend::SetPaused(bool paused) {
  paused_ = paused;
  if (paused) {
    Mix_Pause(-1);
  } else if (!away_) {
    Mix_Resume(-1);
  }
}

}  // namespace frontend
