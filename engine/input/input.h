#pragma once
// Keys and axes. The window front end or a scenario script feeds key states; on-screen control
// buttons and the autopilot feed virtual axis values. Components read them through Input.
//
// Axes: "Horizontal" (Left/A = -1, Right/D = +1) and "Vertical" (Down/S = -1, Up/W = +1), plus
// whatever a virtual source adds, clamped to [-1, 1]. Extra axes may be set by name.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class Key { Up, Down, Left, Right, W, A, S, D, Space, Escape, Return, E, Count };

std::optional<Key> KeyFromName(std::string_view name);
const char* KeyName(Key key);

class Input {
 public:
  static bool GetKey(Key key);
  static bool GetKeyDown(Key key);  // pressed since the previous frame
  static bool GetKeyUp(Key key);
  static float GetAxis(std::string_view axis);

  // Feeding. Key changes take effect for GetKeyDown/Up at the next frame start.
  static void SetKey(Key key, bool down);
  static void SetVirtualAxis(std::string_view axis, float value);
  static void ClearVirtualAxes();
  static void ReleaseAll();

  // Called by the engine at the start of every frame.
  static void BeginFrame();
};

}  // namespace engine
