/*
 * Plays game sounds through SoundController and checks them against the event list kept by the
 * audio recorder. SoundTest builds a scene holding one player and writes the stored switches, and
 * SettingsPopUpTest adds a pop-up whose buttons flip those switches. The recorder and the
 * preferences are shared by everything in a test, so most cases clear the recorder just before the
 * step they count. Switches are stored inverted: 0 is on, 1 is off.
 */
#include "game/sound_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/settings/prefs.h"
#include "engine/ui/ui.h"
#include "game/game_clips.h"
#include "game/settings_popup.h"
#include "game/state/pref_keys.h"
#include "tests/game/mission_fixture.h"

namespace rescue::testing {
namespace {

using engine::AudioEvent;
using engine::Prefs;
using Kind = AudioEvent::Kind;

class SoundTest : public GameTest {
 protected:
  SoundController& MakePlayer() {
    // The player is fetched with Find() and not kept from AddSoundPlayer, so tests work with the
    // instance that game code would get.
    engine.CreateScene("Splash", [](engine::Scene& scene) { AddSoundPlayer(scene.CreateObject("soundController")); });
    SoundController* player = SoundController::Find();
    EXPECT_NE(player, nullptr);
    return *player;
  }
  // Takes plain on/off values and does the inversion here: SetSwitches(true, false) stores 0 for
  // sound and 1 for music.
  static void SetSwitches(bool soundOn, bool musicOn) {
    Prefs::SetInt(keys::kIsSoundOn, soundOn ? 0 : 1);
    Prefs::SetInt(keys::kIsMusicOn, musicOn ? 0 : 1);
  }
};

// The switch an operation obeys. It can't be derived from the kind of event, because several
// one-shot effects follow the music switch.
enum class Gate { Music, Sound };

struct Operation {
  const char* name;
  void (SoundController::*call)();
  Kind kind;
  const char* clip;
  Gate gate;
};

// One row per public sound operation, with the event it must record and the switch that silences
// it. ButtonClickPlay is the only row under Gate::Sound. A new operation needs a row here to be
// covered by the gate test.
const Operation kOperations[] = {
    {"MenuMusicPlay", &SoundController::MenuMusicPlay, Kind::Play, "menuMusic", Gate::Music},
    {"InGamePlay", &SoundController::InGamePlay, Kind::Play, "ingameMusic", Gate::Music},
    {"ButtonClickPlay", &SoundController::ButtonClickPlay, Kind::OneShot, "btnClickSound", Gate::Sound},
    {"CashCountSound", &SoundController::CashCountSound, Kind::OneShot, "cashCountSound", Gate::Music},
    {"CheckPointSound", &SoundController::CheckPointSound, Kind::OneShot, "checkPointSound", Gate::Music},
    {"GameOverSound", &SoundController::GameOverSound, Kind::OneShot, "gameOverMusic", Gate::Music},
    {"GameComplete", &SoundController::GameComplete, Kind::OneShot, "gameComplete", Gate::Music},
};

struct Switches {
  bool soundOn, musicOn;
};

class SoundGateTest : public SoundTest, public ::testing::WithParamInterface<Switches> {};

TEST_P(SoundGateTest, MusicSwitchGatesMusicAndEventEffectsSoundSwitchOnlyTheClick) {
  const Switches sw = GetParam();
  SetSwitches(sw.soundOn, sw.musicOn);
  SoundController& player = MakePlayer();
  for (const Operation& op : kOperations) {
    // Clearing inside the loop makes each count belong to one operation, so a closed gate must
    // give exactly 0 and an open one exactly 1.
    engine::Audio::recorder()->Clear();
    (player.*op.call)();
    const bool open = op.gate == Gate::Music ? sw.musicOn : sw.soundOn;
    EXPECT_EQ(Played(op.kind, op.clip), open ? 1 : 0) << op.name;
  }

  // Whatever the switch, the in-game music first stops what was playing.
  player.audioLoop->clip = player.menuMusic;
  // Something has to be playing for the stop to matter. The recorder is cleared afterwards, so
  // this start doesn't mix with the events of InGamePlay.
  player.audioLoop->Play();
  engine::Audio::recorder()->Clear();
  player.InGamePlay();
  EXPECT_EQ(Played(Kind::Stop, ""), 1);
  // With music on, the source is stopped and then started again, ending up playing. With music off
  // only the stop happens, so it ends up silent.
  EXPECT_EQ(player.audioLoop->isPlaying(), sw.musicOn);
}

// The switches are opposite in both cases, so an operation reading the wrong one fails. With
// {true, false} the click gives 1 event and the other six rows 0; with {false, true} it is the
// reverse.
INSTANTIATE_TEST_SUITE_P(Switches, SoundGateTest,
                         ::testing::Values(Switches{true, false}, Switches{false, true}));

TEST_F(SoundTest, MusicLoopsOnItsOwnSourceAndEffectsGoToTheOther) {
  SoundController& player = MakePlayer();
  player.MenuMusicPlay();
  player.ButtonClickPlay();
  const auto& events = engine::Audio::recorder()->events();
  // Must be an ASSERT, since the lines below index both events. Exactly two also means that
  // starting the menu music records no separate stop.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_TRUE(events[0].loop);
  EXPECT_EQ(events[1].kind, Kind::OneShot);
  EXPECT_FLOAT_EQ(events[1].volume, 1.0f);
  EXPECT_TRUE(player.audioLoop->isPlaying());
}

TEST_F(SoundTest, ASecondPlayerRemovesItselfAndTheFirstSurvivesSceneLoads) {
  // MainMenu brings its own player on an object of the same name, so loading it while the first
  // one lives creates the duplicate under test.
  engine.RegisterScene("MainMenu",
                       [](engine::Scene& scene) { AddSoundPlayer(scene.CreateObject("soundController")); });
  SoundController* first = &MakePlayer();
  first->MenuMusicPlay();
  engine.LoadScene("MainMenu");
  // Frames have to run before the checks, so that both the scene change and the removal of the
  // duplicate are finished.
  Frames(2);
  EXPECT_EQ(engine.activeSceneName(), "MainMenu");
  EXPECT_EQ(SoundController::instance_.Get(), first);
  EXPECT_EQ(engine.FindObjectsOfType<SoundController>().size(), 1u);
  EXPECT_EQ(SoundController::Find(), first);
  EXPECT_TRUE(first->audioLoop->isPlaying());  // the music carries over
}

TEST_F(SoundTest, NoClipOrSourceStaysSilentWithOneWarning) {
  SoundController& player = MakePlayer();
  // The switches are untouched and so count as on, which leaves the missing clip as the only
  // reason for silence.
  player.cashCountSound.reset();
  player.CashCountSound();
  player.CashCountSound();
  // Two calls and one log line: the warning must not repeat each time the effect is asked for.
  EXPECT_EQ(LogCount("cashCountSound is not set"), 1);
  EXPECT_EQ(Played(Kind::OneShot, "cashCountSound"), 0);
}

TEST(GameClipsTest, SevenNamedClipsWithSoundInThem) {
  const GameClips& clips = SharedGameClips();
  // The list holds addresses, so the loop tests the fields of the shared clips in place. The
  // pointer is asserted before its samples and name are read.
  for (const auto* clip : {&clips.menuMusic, &clips.btnClickSound, &clips.ingameMusic, &clips.gameOverMusic,
                           &clips.gameComplete, &clips.cashCountSound, &clips.checkPointSound}) {
    ASSERT_TRUE(*clip);
    EXPECT_GT((*clip)->samples.size(), 0u) << (*clip)->name;
  }
  EXPECT_LT(clips.btnClickSound->length(), 0.1f);
  EXPECT_GT(clips.menuMusic->length(), 2.0f);
  EXPECT_GT(clips.ingameMusic->length(), 2.0f);
}

// ---------------------------------------------------------------- the settings pop-up

class SettingsPopUpTest : public SoundTest {
 protected:
  // The player is made first because the buttons play their click through it. The callback then
  // gives the pop-up its icons and image targets, and the final clear makes counts in the test
  // bodies start from zero.
  void SetUp() override {
    MakePlayer();
    engine.Instantiate("SettingsPopUp", [this](engine::GameObject& o) {
      popup = &o.AddComponent<SettingsPopUp>();
      // The names exist for the test's sake: SoundIcon and MusicIcon read them back to tell which
      // sprite is showing.
      for (const char* name : {"soundOn", "soundOff", "musicOn", "musicOff"}) {
        auto sprite = std::make_shared<engine::Sprite>();
        sprite->name = name;
        popup->btnImgList.push_back(sprite);
      }
      popup->soundImg = &o.CreateChild("soundImg").AddComponent<engine::Image>();
      popup->musicImg = &o.CreateChild("musicImg").AddComponent<engine::Image>();
    });
    engine::Audio::recorder()->Clear();
  }
  std::string SoundIcon() const { return popup->soundImg->shownSprite()->name; }
  std::string MusicIcon() const { return popup->musicImg->shownSprite()->name; }

  // Filled in by SetUp's callback and not owned here; the component belongs to its game object.
  SettingsPopUp* popup = nullptr;
};

TEST_F(SettingsPopUpTest, SoundButtonFlipsTheSwitchAndClicksOnlyWhenTurnedOn) {
  // No switch has been stored yet, and a missing value counts as on, so the first press turns
  // sound off. The logged True goes with the stored 1, which means off. The click is gated by the
  // new state, hence silence.
  popup->SoundBtnClick();
  EXPECT_TRUE(LogHas("sound == True"));
  EXPECT_EQ(Prefs::GetInt(keys::kIsSoundOn), 1);
  EXPECT_EQ(Played(Kind::OneShot, "btnClickSound"), 0);
  EXPECT_EQ(SoundIcon(), "soundOff");

  popup->SoundBtnClick();
  EXPECT_TRUE(LogHas("sound == False"));
  EXPECT_EQ(Prefs::GetInt(keys::kIsSoundOn), 0);
  // The count runs since SetUp, so 1 means the first press added nothing and this one, which
  // turned sound back on, added one click.
  EXPECT_EQ(Played(Kind::OneShot, "btnClickSound"), 1);
  EXPECT_EQ(SoundIcon(), "soundOn");
}

TEST_F(SettingsPopUpTest, MusicButtonStopsTheMusicAndStartsTheMenuMusicAtOnce) {
  SoundController::Find()->MenuMusicPlay();
  // Drops the start made just above, so the single Play expected after the second press can only
  // be the restart.
  engine::Audio::recorder()->Clear();
  popup->MusicBtnClick();
  EXPECT_EQ(Prefs::GetInt(keys::kIsMusicOn), 1);
  EXPECT_EQ(Played(Kind::Stop, ""), 1);
  EXPECT_EQ(MusicIcon(), "musicOff");
  EXPECT_EQ(Played(Kind::OneShot, "btnClickSound"), 1);  // the click follows the sound switch

  popup->MusicBtnClick();
  EXPECT_EQ(Prefs::GetInt(keys::kIsMusicOn), 0);
  EXPECT_EQ(Played(Kind::Play, "menuMusic"), 1);
  EXPECT_TRUE(SoundController::Find()->audioLoop->isPlaying());
  EXPECT_EQ(MusicIcon(), "musicOn");
}

TEST_F(SettingsPopUpTest, CloseHidesThePopUpAndAShortIconListIsLeftAlone) {
  // Keeps soundOn and soundOff, enough for the sound icon alone. UI_Update must still leave the
  // sound image without an override, so a short list is refused as a whole.
  popup->btnImgList.resize(2);
  popup->UI_Update();
  EXPECT_TRUE(LogHas("btnImgList needs 4 sprites"));
  EXPECT_EQ(popup->soundImg->overrideSprite, nullptr);
  popup->CloseBtnClick();
  EXPECT_FALSE(popup->gameObject().activeSelf());
  EXPECT_EQ(Played(Kind::OneShot, "btnClickSound"), 1);
}

}  // namespace
}  // namespace rescue::testing
