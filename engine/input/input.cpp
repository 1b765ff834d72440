/*
 * Holds key and axis state in one shared InputState and answers queries from it. SetKey writes
 * only to fed, which BeginFrame copies into current after saving current as previous, so key
 * queries change at frame starts or on ReleaseAll. Virtual axis values skip that step: GetAxis
 * sees them at once, and they stay until overwritten or cleared.
 */
#include "engine/input/input.h"

#include <algorithm>

namespace engine {

namespace {
constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);
// Indexed by Key's value, so the order must follow the enum.
constexpr const char* kNames[kKeys] = {"Up", "Down", "Left", "Right", "W", "A", "S", "D", "Space", "Escape", "Return", "E"};

struct InputState {
  std::array<bool, kKeys> fed{};      // as fed since the last frame start
  std::array<bool, kKeys> current{};  // as seen this frame
  std::array<bool, kKeys> previous{};
  std::map<std::string, float, std::less<>> virtualAxes;
};
InputState& S() {
  static InputState s;
  return s;
}
bool Held(Key k) { return S().current[static_cast<std::size_t>(k)]; }
}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
  for (std::size_t i = 0; i < kKeys; ++i)
    if (name == kNames[i]) return static_cast<Key>(i);
  return std::nullopt;
}

const char* KeyName(Key key) { return kNames[static_cast<std::size_t>(key)]; }

bool Input::GetKey(Key key) { return Held(key); }
bool Input::GetKeyDown(Key key) {
  auto i = static_cast<std::size_t>(key);
  return S().current[i] && !S().previous[i];
}
bool Input::GetKeyUp(Key key) {
  auto i = static_cast<std::size_t>(key);
  return !S().current[i] && S().previous[i];
}

float Input::GetAxis(std::string_view axis) {
  float v = 0;
  if (axis == "Horizontal") {
    v += (Held(Key::Right) || Held(Key::D) ? 1.0f : 0.0f) - (Held(Key::Left) || Held(Key::A) ? 1.0f : 0.0f);
  } else if (axis == "Vertical") {
    v += (Held(Key::Up) || Held(Key::W) ? 1.0f : 0.0f) - (Held(Key::Down) || Held(Key::S) ? 1.0f : 0.0f);
  }
  if (auto it = S().virtualAxes.find(axis); it != S().virtualAxes.end()) v += it->second;
  // A held Right (1) plus a virtual 0.5 gives 1.5, returned as 1.
  return std::clamp(v, -1.0f, 1.0f);
}

void Input::SetKey(Key key, bool down) { S().fed[static_cast<std::size_t>(key)] = down; }

void Input::SetVirtualAxis(std::string_view axis, float value) {
  auto it = S().virtualAxes.find(axis);
  if (it == S().virtualAxes.end()) it = S().virtualAxes.emplace(std::string(axis), 0.0f).first;
  it->second = value;
}

void Input::ClearVirtualAxes() { S().virtualAxes.clear(); }

void Input::ReleaseAll() {
  S().fed.fill(false);
  S().current.fill(false);
  // With previous cleared too, GetKeyUp does not report the dropped keys.
  S().previous.fill(false);
  S().virtualAxes.clear();
}

void Input::BeginFrame() {
  // Saved before current is overwritten, or no press or release would ever show. A key pressed and
  // released between two frame starts leaves no trace.
  S().previous = S().current;
  S().current = S().fed;
}

}  // namespace engine
