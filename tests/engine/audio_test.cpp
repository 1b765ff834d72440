// Audio sources against the recording backend, the global pause, and the clip synthesiser.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <stdexcept>

#include "engine/audio/audio.h"
#include "engine/audio/synth.h"
#include "engine/time/time.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Audio;
using engine::AudioClip;
using engine::AudioEvent;
using engine::AudioSource;
using engine::GameObject;
using Kind = AudioEvent::Kind;

// The samples are 100 zeros: enough to make the clip non-empty, while the source tests look only
// at its name, which is what recorded events report.
std::shared_ptr<AudioClip> Clip(std::string name) {
  auto c = std::make_shared<AudioClip>();
  c->name = std::move(name);
  c->samples.assign(100, 0.0f);
  return c;
}

// The audio facade is process-wide: every test starts from the recorder, unpaused and empty.
class AudioSourceTest : public rescue::testing::EngineTest {
 protected:
  // The order matters: SetBackend(nullptr) puts the recorder back in use, and recorder() is null
  // while another backend is plugged in, so calling rec() first could dereference null.
  AudioSourceTest() {
    Audio::SetBackend(nullptr);
    Audio::SetPaused(false);
    rec().Clear();
  }
  // Undoes what a test may have left behind, such as a plugged-in probe or a global pause, so that
  // later tests in the same process do not inherit it.
  ~AudioSourceTest() override {
    Audio::SetBackend(nullptr);
    Audio::SetPaused(false);
  }
  // Valid only while the recorder is the backend in use. A test that plugs in its own backend must
  // check Audio::recorder() itself, as it is null then.
  static engine::NullAudioBackend& rec() { return *Audio::recorder(); }

  // Builds "Sound/<name>" with a source on it.
  AudioSource& MakeSource(std::string name, const std::function<void(AudioSource&)>& setup = {}) {
    // Filled in by the callback below, which has to run before CreateScene returns because the
    // pointer is dereferenced right after it.
    AudioSource* out = nullptr;
    engine.CreateScene("S", [&](engine::Scene& s) {
      auto& parent = s.CreateObject("Sound");
      out = &parent.CreateChild(std::move(name)).AddComponent<AudioSource>();
      // Runs while the scene is still being built, so a test can set the clip and playOnAwake, or
      // deactivate the object, before the source gets its first chance to play.
      if (setup) setup(*out);
    });
    return *out;
  }
};

TEST_F(AudioSourceTest, PlayStopAndOneShotAreRecordedWithClipSourceAndTime) {
  auto& src = MakeSource("Music", [](AudioSource& s) {
    s.clip = Clip("menu");
    s.loop = true;
    s.volume = 0.5f;
  });
  // Moves the clock off zero, so the later check that the event time is above 0 means something.
  // No frame runs between Play and the checks, which is why the recorded time can equal
  // unscaledTime exactly.
  Frames(3);
  src.Play();
  ASSERT_TRUE(src.isPlaying());
  // The source volume of 0.5 times the scale of 0.5 gives the 0.25 expected below. The source
  // loops, but the one-shot is recorded with loop off.
  src.PlayOneShot(Clip("click"), 0.5f);
  src.Stop();
  src.Stop();  // nothing plays any more: nothing to record

  const auto& ev = rec().events();
  // Play, one-shot and a single stop make three. This is an ASSERT because the indexing below
  // would run past the end of a shorter list.
  ASSERT_EQ(ev.size(), 3u);
  EXPECT_EQ(ev[0].kind, Kind::Play);
  EXPECT_EQ(ev[0].clip, "menu");
  EXPECT_EQ(ev[0].source, "Sound/Music");
  EXPECT_TRUE(ev[0].loop);
  EXPECT_FLOAT_EQ(ev[0].volume, 0.5f);
  EXPECT_DOUBLE_EQ(ev[0].time, engine::Time::unscaledTime());
  EXPECT_GT(ev[0].time, 0.0);
  EXPECT_EQ(ev[1].kind, Kind::OneShot);
  EXPECT_EQ(ev[1].clip, "click");
  EXPECT_FALSE(ev[1].loop);
  EXPECT_FLOAT_EQ(ev[1].volume, 0.25f) << "one-shot volume is the source's times the scale";
  EXPECT_EQ(ev[2].kind, Kind::Stop);
  EXPECT_EQ(ev[2].source, "Sound/Music");
  EXPECT_FALSE(src.isPlaying());
  // Count filters by kind and clip name together: "menu" was started once through Play, and the
  // one-shot used "click", so it does not count for "menu".
  EXPECT_EQ(rec().Count(Kind::Play, "menu"), 1);
  EXPECT_EQ(rec().Count(Kind::OneShot, "menu"), 0);
}

TEST_F(AudioSourceTest, MissingClipsPlayNothing) {
  // With no setup callback the source keeps its default of no clip. Play has to leave the source
  // stopped and log a line naming it by its path.
  auto& src = MakeSource("Fx");
  src.Play();
  src.PlayOneShot(nullptr);
  EXPECT_TRUE(rec().events().empty());
  EXPECT_FALSE(src.isPlaying());
  EXPECT_TRUE(LogHas("AudioSource Sound/Fx has no clip"));
}

TEST_F(AudioSourceTest, DeactivatingAPlayingSourceStopsIt) {
  auto& src = MakeSource("Music", [](AudioSource& s) { s.clip = Clip("ingame"); });
  // A sibling under the same "Sound" parent that never plays. It shows that a stop is recorded for
  // a source that was playing, not for whichever source is deactivated.
  auto& other = src.gameObject().parent()->CreateChild("Idle").AddComponent<AudioSource>();
  src.Play();
  // Deactivates the parent rather than the source's own object, so the stop has to reach the
  // source down the hierarchy.
  src.gameObject().parent()->SetActive(false);
  EXPECT_FALSE(src.isPlaying());
  EXPECT_FALSE(other.isPlaying());
  ASSERT_EQ(rec().events().size(), 2u) << "one play, one stop; the idle source records nothing";
  EXPECT_EQ(rec().events()[1].kind, Kind::Stop);
  EXPECT_EQ(rec().events()[1].source, "Sound/Music");

  // An inactive source would never be stopped by a later deactivation, so it refuses to start.
  src.Play();
  // Both ways of starting are refused, so the count stays at the two events from before. The log
  // line checked below names the clip that Play skipped.
  src.PlayOneShot(Clip("click"));
  EXPECT_EQ(rec().events().size(), 2u);
  EXPECT_FALSE(src.isPlaying());
  EXPECT_TRUE(LogHas("is inactive; ingame not played"));
}

TEST_F(AudioSourceTest, DisablingTheComponentStopsItToo) {
  auto& src = MakeSource("Music", [](AudioSource& s) { s.clip = Clip("ingame"); });
  src.Play();
  // The game object stays active here; switching off the component alone must be enough to end
  // playback.
  src.SetEnabled(false);
  EXPECT_FALSE(src.isPlaying());
  EXPECT_EQ(rec().Count(Kind::Stop, ""), 1);
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysAtFirstEnablingOnly) {
  auto& src = MakeSource("Music", [](AudioSource& s) {
    s.clip = Clip("menu");
    s.loop = true;
    s.playOnAwake = true;
    // Deactivated during setup, so the source is not enabled when the scene is ready and
    // playOnAwake has to wait for the SetActive(true) below.
    s.gameObject().SetActive(false);
  });
  EXPECT_TRUE(rec().events().empty()) << "an inactive source waits for its activation";
  src.gameObject().SetActive(true);
  EXPECT_TRUE(src.isPlaying());
  // This second round trip produces the one stop, and the reactivation does not start the clip
  // again: play-on-awake is spent after the first enabling, so the play count stays at 1 and the
  // source ends up silent.
  src.gameObject().SetActive(false);
  src.gameObject().SetActive(true);
  EXPECT_EQ(rec().Count(Kind::Play, "menu"), 1);
  EXPECT_EQ(rec().Count(Kind::Stop, ""), 1);
  EXPECT_FALSE(src.isPlaying());
}

// A minimal backend that remembers the last pause flag it was given and counts plays. It ignores
// stops and one-shots, so a test using it can check pausing and routing but no event details.
class PauseProbe : public engine::AudioBackend {
 public:
  void Play(const AudioSource&, const AudioClip&, bool, float) override { ++plays; }
  void Stop(const AudioSource&) override {}
  void PlayOneShot(const AudioSource&, const AudioClip&, float) override {}
  void SetPaused(bool p) override { paused = p; }
  bool paused = false;
  int plays = 0;
};

TEST_F(AudioSourceTest, GlobalPauseReachesTheBackendInUseIncludingOneSetLater) {
  Audio::SetPaused(true);
  EXPECT_TRUE(Audio::paused());
  EXPECT_TRUE(rec().paused());

  auto probe = std::make_shared<PauseProbe>();
  // Plugged in while the global pause is already on, so SetBackend itself must pass the current
  // state along; no further SetPaused call happens before the check.
  Audio::SetBackend(probe);
  EXPECT_TRUE(probe->paused) << "a backend plugged in during an ad starts silent";
  EXPECT_EQ(Audio::recorder(), nullptr);
  auto& src = MakeSource("Music", [](AudioSource& s) { s.clip = Clip("menu"); });
  src.Play();
  // The global pause is still on at this point, and the play reaches the backend all the same:
  // pausing silences output but does not block calls.
  EXPECT_EQ(probe->plays, 1);

  Audio::SetPaused(false);
  EXPECT_FALSE(probe->paused);
  Audio::SetBackend(nullptr);
  ASSERT_NE(Audio::recorder(), nullptr);
  EXPECT_FALSE(Audio::recorder()->paused());
  EXPECT_TRUE(Audio::recorder()->events().empty()) << "plays went to the probe, not the recorder";
}

// ---------------------------------------------------------------- synthesis

struct SynthCase {
  // Serves as the expected clip name and as the suffix of the generated test name, so it must be
  // unique among the cases and hold only characters googletest accepts in a test name.
  const char* what;
  // A factory rather than a finished clip, so synthesis runs inside the test body and not while
  // the cases are being registered.
  std::function<std::shared_ptr<AudioClip>()> make;
  float seconds;
  float peakAtLeast;
};
// googletest finds this overload by argument-dependent lookup and prints the case's name in
// failure messages instead of the raw bytes of the struct.
void PrintTo(const SynthCase& c, std::ostream* os) { *os << c.what; }

class AudioSynthTest : public ::testing::TestWithParam<SynthCase> {};

TEST_P(AudioSynthTest, ClipHasItsLengthStaysInRangeAndFadesAtBothEnds) {
  const auto clip = GetParam().make();
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name, GetParam().what);
  // Length is a whole number of samples, so it may differ from the requested seconds by up to one
  // sample period.
  EXPECT_NEAR(clip->length(), GetParam().seconds, 1.0f / clip->sampleRate);
  float peak = 0;
  for (float s : clip->samples) {
    ASSERT_TRUE(std::isfinite(s));
    ASSERT_LE(std::fabs(s), 1.0f);
    peak = std::max(peak, std::fabs(s));
  }
  EXPECT_GE(peak, GetParam().peakAtLeast) << "not silent";
  // Guards the loop below: v.size() - 1 - i is unsigned and would wrap to a huge index on a clip
  // shorter than three samples.
  ASSERT_GE(clip->samples.size(), 4u);
  const auto& v = clip->samples;
  // The fades make the first and last few samples small, so looping does not click.
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_LT(std::fabs(v[i]), 0.05f) << "sample " << i;
    EXPECT_LT(std::fabs(v[v.size() - 1 - i]), 0.05f) << "sample from end " << i;
  }
  EXPECT_EQ(v.front(), 0.0f);
  EXPECT_EQ(v.back(), 0.0f);
}

// Each peak bound sits a little under the requested volume where one is given, such as 0.45 for a
// tone at 0.5, which leaves room for samples that miss the exact crest.
INSTANTIATE_TEST_SUITE_P(
    Audio, AudioSynthTest,
    ::testing::Values(
        SynthCase{"tone", [] { return engine::SynthTone("tone", 440, 0.5f, 0.5f); }, 0.5f, 0.45f},
        SynthCase{"square", [] { return engine::SynthTone("square", 110, 0.3f, 2.0f, engine::Waveform::Square); },
                  0.3f, 0.99f},  // volume is capped at 1
        SynthCase{"triangle", [] { return engine::SynthTone("triangle", 220, 0.2f, 0.8f, engine::Waveform::Triangle); },
                  0.2f, 0.7f},
        SynthCase{"saw", [] { return engine::SynthTone("saw", 330, 0.2f, 0.8f, engine::Waveform::Saw); }, 0.2f, 0.7f},
        SynthCase{"jingle",
                  [] {
                    // A frequency of 0 is a rest. The notes add up to 0.15 + 0.05 + 0.15 + 0.3 =
                    // 0.65 seconds, the length expected for this case.
                    return engine::SynthSequence("jingle", {{523.25f, 0.15f}, {0, 0.05f}, {659.25f, 0.15f},
                                                            {783.99f, 0.3f}});
                  },
                  0.65f, 0.45f},
        SynthCase{"click", [] { return engine::SynthClick("click"); }, 0.03f, 0.2f},
        SynthCase{"noise", [] { return engine::SynthNoiseBurst("noise", 0.25f, 0.5f, 7); }, 0.25f, 0.3f}),
    [](const auto& info) { return std::string(info.param.what); });

// Counts sign changes: twice the frequency per second for a clean tone.
int ZeroCrossings(const std::vector<float>& v, std::size_t from, std::size_t to) {
  // Zero counts as non-negative, so a run of silence adds nothing and a step from positive through
  // zero to negative counts once.
  int n = 0;
  // Starts at from + 1 because each step looks back one sample; a pair straddling the start of the
  // range is left out, so the halves of a sequence can be counted separately.
  for (std::size_t i = from + 1; i < to; ++i)
    if ((v[i - 1] < 0) != (v[i] < 0)) ++n;
  return n;
}

TEST(AudioSynth, ToneAndSequenceNotesSoundAtTheirFrequencies) {
  const auto tone = engine::SynthTone("a", 440, 1.0f);
  // 440 cycles in one second with two sign changes each give 880; the margin of 4 absorbs the
  // faded ends and rounding.
  EXPECT_NEAR(ZeroCrossings(tone->samples, 0, tone->samples.size()), 880, 4);

  const auto seq = engine::SynthSequence("two", {{200, 0.5f}, {600, 0.5f}});
  const std::size_t half = seq->samples.size() / 2;
  // Half a second at 200 Hz gives 200 crossings and at 600 Hz gives 600, so swapped or blended
  // notes would fail.
  EXPECT_NEAR(ZeroCrossings(seq->samples, 0, half), 200, 4);
  EXPECT_NEAR(ZeroCrossings(seq->samples, half, seq->samples.size()), 600, 4);
  // Each note fades on its own, so the seam between them is quiet.
  EXPECT_LT(std::fabs(seq->samples[half - 1]), 0.01f);
  EXPECT_LT(std::fabs(seq->samples[half]), 0.01f);
}

TEST(AudioSynth, RestsAreSilentAndNoiseRepeatsPerSeed) {
  const auto seq = engine::SynthSequence("rest", {{0, 0.1f}, {440, 0.1f}});
  // The rest and the note last 0.1 seconds each, so the rest fills exactly the first half.
  const std::size_t restEnd = seq->samples.size() / 2;
  for (std::size_t i = 0; i < restEnd; ++i) ASSERT_EQ(seq->samples[i], 0.0f) << i;

  // The same seed must reproduce the burst sample for sample, and the next seed must change it.
  EXPECT_EQ(engine::SynthNoiseBurst("n", 0.1f, 0.5f, 3)->samples, engine::SynthNoiseBurst("n", 0.1f, 0.5f, 3)->samples);
  EXPECT_NE(engine::SynthNoiseBurst("n", 0.1f, 0.5f, 3)->samples, engine::SynthNoiseBurst("n", 0.1f, 0.5f, 4)->samples);
  const auto zeroSeed = engine::SynthNoiseBurst("zero seed", 0.1f, 0.5f, 0);
  float peak = 0;
  for (float s : zeroSeed->samples) peak = std::max(peak, std::fabs(s));
  EXPECT_GT(peak, 0.2f) << "a zero seed must not give silence";
}

TEST(AudioSynth, UnusableRecipesGiveEmptyClipsWithAWarning) {
  auto log = std::make_shared<engine::MemoryLogSink>();
  engine::Log::AddSink(log);
  EXPECT_TRUE(engine::SynthTone("neg", 440, -1)->samples.empty());
  EXPECT_TRUE(engine::SynthTone("nan", std::nanf(""), 1)->samples.empty());
  EXPECT_TRUE(engine::SynthClick("c", 1000, -0.1f)->samples.empty());
  EXPECT_TRUE(engine::SynthNoiseBurst("n", -1)->samples.empty());
  const auto seq = engine::SynthSequence("skip", {{440, -1}, {440, 0.1f}});
  EXPECT_NEAR(seq->length(), 0.1f, 1e-3f) << "the bad note is skipped, the good one kept";
  // Zero length is a valid request for an empty clip and, unlike a negative length, is not warned
  // about.
  EXPECT_EQ(engine::SynthTone("empty", 440, 0)->length(), 0.0f);
  // The checks above are EXPECTs, so a failure still reaches this removal. The sink itself lives
  // on through the local pointer and can be read below.
  engine::Log::RemoveSink(log);
  EXPECT_TRUE(log->Contains("SynthTone neg"));
  EXPECT_TRUE(log->Contains("SynthSequence skip"));
  // The negative tone, the NaN tone, the click, the noise burst and the skipped note log one line
  // each, which makes five; the zero-length tone must not add a sixth.
  EXPECT_EQ(log->Count("Synth"), 5);
}

}  // namespace
