#pragma once
// A gamepad as the game's keys, read through SDL's game-controller layout: the left stick or the
// d-pad steers (Left/Right) and, on foot, walks (Up/Down); the right trigger is gas (Up), the left
// trigger brake and reverse (Down); A presses the panel's main button (Return), B goes back and
// Start pauses (Escape). Driving through the keys keeps one path for keyboard, pad and scripts.
#include <array>

#include "engine/input/input.h"

namespace frontend {

struct PadState {
  float leftX = 0, leftY = 0;              // -1..1, y down as SDL reports it
  float leftTrigger = 0, rightTrigger = 0;  // 0..1
  bool dpadLeft = false, dpadRight = false, dpadUp = false, dpadDown = false;
  bool a = false, b = false, start = false;
};

using KeySet = std::array<bool, static_cast<std::size_t>(engine::Key::Count)>;

// The keys the pad holds. A stick counts past `kStickDeadZone`, a trigger past `kTriggerPress`.
constexpr float kStickDeadZone = 0.35f;
constexpr float kTriggerPress = 0.3f;
KeySet KeysForPad(const PadState& pad);

// SDL's axis reading (-32768..32767) as -1..1.
float AxisValue(int raw);

}  // namespace frontend
