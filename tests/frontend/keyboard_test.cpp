// The physical keys the game listens to, and that every other key is left alone.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/input/input.h"
#include "frontend/keyboard.h"

namespace {

using engine::Key;

const std::map<SDL_Scancode, Key>& GameKeys() {
  static const std::map<SDL_Scancode, Key> keys{
      {SDL_SCANCODE_UP, Key::Up},         {SDL_SCANCODE_DOWN, Key::Down},      {SDL_SCANCODE_LEFT, Key::Left},
      {SDL_SCANCODE_RIGHT, Key::Right},   {SDL_SCANCODE_W, Key::W},            {SDL_SCANCODE_A, Key::A},
      {SDL_SCANCODE_S, Key::S},           {SDL_SCANCODE_D, Key::D},            {SDL_SCANCODE_SPACE, Key::Space},
      {SDL_SCANCODE_ESCAPE, Key::Escape}, {SDL_SCANCODE_RETURN, Key::Return}, {SDL_SCANCODE_KP_ENTER, Key::Return},
      {SDL_SCANCODE_E, Key::E},
  };
  return keys;
}

TEST(KeyForScancode, GameKeysMapByPosition) {
  for (const auto& [scancode, key] : GameKeys()) {
    const auto got = frontend::KeyForScancode(scancode);
    ASSERT_TRUE(got.has_value()) << SDL_GetScancodeName(scancode);
    EXPECT_EQ(*got, key) << SDL_GetScancodeName(scancode);
  }
}

TEST(KeyForScancode, NoOtherKeyReachesTheGame) {
  // Keypad arrows, the other Enter keys and modifiers stay out: only the table above reaches the game.
  for (int i = 0; i < SDL_NUM_SCANCODES; ++i) {
    const auto scancode = static_cast<SDL_Scancode>(i);
    if (frontend::KeyForScancode(scancode)) {
      EXPECT_TRUE(GameKeys().count(scancode)) << "unexpected game key " << SDL_GetScancodeName(scancode);
    }
  }
}

TEST(KeyForScancode, EveryGameKeyHasAPhysicalKey) {
  // A key added to the game but not to the keyboard would be unreachable from a PC.
  std::set<Key> reachable;
  for (int i = 0; i < SDL_NUM_SCANCODES; ++i)
    if (auto key = frontend::KeyForScancode(static_cast<SDL_Scancode>(i))) reachable.insert(*key);
  for (int k = 0; k < static_cast<int>(Key::Count); ++k)
    EXPECT_TRUE(reachable.count(static_cast<Key>(k))) << engine::KeyName(static_cast<Key>(k));
}

}  // namespace
