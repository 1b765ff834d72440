/*
 * Gives each shop test a settings store on a temporary data folder and binds the process-wide
 * preferences to it, so a test starts without the values stored by another. The constructor also
 * clears the sound recorder and the analytics journal, and the destructor unbinds before it
 * deletes the folder. Tests then build a scene, step it by game time and look objects up by path.
 */
#include "tests/menus/shop_fixture.h"

#include "engine/app/application.h"
#include "engine/app/data_folder.h"
#include "engine/core/engine.h"
#include "engine/settings/prefs.h"
#include "engine/time/time.h"
#include "game/game_clips.h"
#include "game/sound_controller.h"
#include "sdks/analytics_journal.h"

namespace rescue::testing {

ShopTest::ShopTest() : dataFolder(engine::MakeTemporaryDataFolder()) {
  store = std::make_unique<engine::SettingsStore>(dataFolder / "settings.sqlite3");
  engine::Prefs::Bind(store.get());
  engine::Application::SetDataFolder(dataFolder);
  engine::Audio::SetBackend(nullptr);
  engine::Audio::recorder()->Clear();
  engine::Audio::SetPaused(false);
  sdks::AnalyticsJournal::Reset();
  sdks::AnalyticsJournal::Mark();
}

ShopTest::~ShopTest() {
  // Prefs keeps a raw pointer to `store`, which is destroyed right after this body, so the binding
  // has to end here.
  engine::Prefs::Bind(nullptr);
  sdks::AnalyticsJournal::Reset();
  // The error_code form keeps a failed delete from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(dataFolder, ec);
}

engine::Scene& ShopTest::BuildMenu(const std::function<void(engine::Scene&)>& fill, bool withSound) {
  engine::Scene& scene = engine.CreateScene("MainMenu", [&](engine::Scene& s) {
    if (withSound) AddSoundPlayer(s.CreateObject("soundController"));
    if (fill) fill(s);
  });
  Frames(1);
  // Sounds of the first frame are dropped, so a test counts from zero.
  engine::Audio::recorder()->Clear();
  return scene;
}

int ShopTest::Played(engine::AudioEvent::Kind kind, const std::string& clip) {
  return engine::Audio::recorder()->Count(kind, clip);
}

void ShopTest::GameSeconds(double seconds) {
  // The tiny margin absorbs rounding, which could otherwise cost one extra frame.
  const double end = engine::Time::time() + seconds - 1e-9;
  while (engine::Time::time() < end) engine.Step(kFrame);
}

engine::GameObject* ShopTest::At(std::string_view path) const { return engine.FindPath(path, true); }

bool ShopTest::Shown(std::string_view path) const {
  engine::GameObject* object = At(path);
  EXPECT_NE(object, nullptr) << "no object " << path;
  return object && object->activeSelf();
}

}  // namespace rescue::testing
