/*
 * Turns one pad reading into the set of held keys: inputs that share a key are ORed, so the key
 * stays held until the last of them is let go.
 */
#include "frontend/gamepad.h"

#include <algorithm>

namespace frontend {

KeySet KeysForPad(const PadState& pad) {
  KeySet keys{};
  auto hold = [&keys](engine::Key k) { keys[static_cast<std::size_t>(k)] = true; };
  if (pad.dpadLeft || pad.leftX < -kStickDeadZone) hold(engine::Key::Left);
  if (pad.dpadRight || pad.leftX > kStickDeadZone) hold(engine::Key::Right);
  if (pad.dpadUp || pad.leftY < -kStickDeadZone || pad.rightTrigger > kTriggerPress) hold(engine::Key::Up);
  if (pad.dpadDown || pad.leftY > kStickDeadZone || pad.leftTrigger > kTriggerPress) hold(engine::Key::Down);
  if (pad.a) hold(engine::Key::Return);
  if (pad.b || pad.start) hold(engine::Key::Escape);
  return keys;
}

// The lowest reading, -32768, divides to just below -1, which the clamp brings back to -1.
float AxisValue(int raw) { return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f); }

}  // namespace frontend
