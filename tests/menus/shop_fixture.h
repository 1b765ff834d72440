#pragma once
// A stored-settings store on a fresh data folder for the shop, cash counter and meter tests, the
// sound recorder cleared, and helpers to build a scene from a few objects.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio.h"
#include "engine/core/scene.h"
#include "engine/settings/settings_store.h"
#include "tests/support/engine_fixture.h"

namespace rescue::testing {

class ShopTest : public EngineTest {
 protected:
  ShopTest();
  ~ShopTest() override;

  // Builds "MainMenu" as the active scene with a sound player (when `withSound`) and whatever
  // `fill` adds, then runs its first frame.
  engine::Scene& BuildMenu(const std::function<void(engine::Scene&)>& fill, bool withSound = true);
  static int Played(engine::AudioEvent::Kind kind, const std::string& clip);
  static int Clicks() { return Played(engine::AudioEvent::Kind::OneShot, "btnClickSound"); }
  // Frames until `seconds` of game time have passed.
  void GameSeconds(double seconds);
  engine::GameObject* At(std::string_view path) const;
  bool Shown(std::string_view path) const;

  std::filesystem::path dataFolder;
  std::unique_ptr<engine::SettingsStore> store;
};

}  // namespace rescue::testing
