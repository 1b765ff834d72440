#include "kits/autopilot/key_fingers.h"

#include <algorithm>
#include <cmath>

namespace kits {

namespace {
constexpr float kFullPress = 0.85f;  // asked for this much or more, the key is simply held
constexpr float kMaxLag = 0.15f;     // seconds of held time the taps may owe or be owed
}  // namespace

void KeyFingers::Ask(double now, float horizontal, float vertical) {
  if (!wishes_.empty() && wishes_.back().horizontal == horizontal && wishes_.back().vertical == vertical) return;
  wishes_.push_back({now, horizontal, vertical});
}

void KeyFingers::Play(double now, float dt) {
  // The reaction: only what was asked for long enough ago has reached the fingers.
  while (!wishes_.empty() && wishes_.front().at <= now - reactionSeconds) {
    current_ = wishes_.front();
    wishes_.pop_front();
  }
  steer_.Work(current_.horizontal, now, dt, minPressSeconds);
  pedal_.Work(current_.vertical, now, dt, minPressSeconds);
}

void KeyFingers::LetGo() {
  wishes_.clear();
  current_ = {0, 0, 0};
  steer_.Release();
  pedal_.Release();
}

void KeyFingers::Finger::Work(float wanted, double now, float dt, float minPress) {
  // Time held against time asked for: holding a key pays the lag off, releasing runs it up.
  lag = std::clamp(lag + (wanted - static_cast<float>(held)) * dt, -kMaxLag, kMaxLag);
  int next = 0;
  if (std::abs(wanted) >= kFullPress) {
    next = wanted > 0 ? 1 : -1;
  } else if (wanted > 0) {
    next = lag > 0 ? 1 : 0;
  } else if (wanted < 0) {
    next = lag < 0 ? -1 : 0;
  }
  if (next == held) return;
  // A finger stays down, or up, for a whole press before it moves again; a turn to the other
  // key waits the same.
  if (now - since < minPress) return;
  if (held != 0) engine::Input::SetKey(held > 0 ? plus : minus, false);
  if (next != 0) engine::Input::SetKey(next > 0 ? plus : minus, true);
  held = next;
  since = now;
}

void KeyFingers::Finger::Release() {
  if (held != 0) engine::Input::SetKey(held > 0 ? plus : minus, false);
  held = 0;
  lag = 0;
  since = -1e9;
}

}  // namespace kits
