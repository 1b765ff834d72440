// The cross promotion against content that would sink it: long lists (only the first apps of a
// group are taken, with one line naming the rest), pictures larger than they are drawn (kept at
// their drawn size), picture requests that never answer (the fetch's requests share one bound,
// after which the rest fail as timed out), and pictures that take the decoder a long time (the
// main thread is never held by a decode, and on the virtual clock a picture arrives at the same
// frame however long it took).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "engine/app/main_thread_queue.h"
#include "engine/render/picture_decode.h"
#include "engine/web/web_settings.h"
#include "tests/crosspromo/cross_promo_fixture.h"
#include "tests/support/hostile_pictures.h"
#include "tests/support/test_pictures.h"

namespace {

using Clock = std::chrono::steady_clock;
using kavo::CrossPromotionServerController;
using rescue::testing::CrossPromoTest;
using rescue::testing::LoopbackServer;

LoopbackServer::Answer Picture(const std::string& bytes, const char* type) {
  LoopbackServer::Answer a = LoopbackServer::Body(bytes);
  a.contentType = type;
  return a;
}

// "com.maker.app007"
std::string App(int i) {
  char name[32];
  std::snprintf(name, sizeof name, "com.maker.app%03d", i);
  return name;
}

class HostileContentTest : public CrossPromoTest {
 protected:
  HostileContentTest() {
    server.Set(kGroupPath, LoopbackServer::Body("Group2"));
    server.Set(kEnablePath, LoopbackServer::Body("1"));
  }
  ~HostileContentTest() override { engine::WebSettings::blockingTimeoutSeconds = savedBound_; }

  // Group2 lists this app first, then `n` others.
  void List(int n) {
    std::string list = std::string(R"({"Group2":[")") + kOwn + '"';
    for (int i = 0; i < n; ++i) list += ",\"" + App(i) + '"';
    server.Set(kListPath, LoopbackServer::Body(list + "]}"));
  }
  void ServePictures(int n, const LoopbackServer::Answer& icon, const LoopbackServer::Answer& picture) {
    for (int i = 0; i < n; ++i) {
      server.Set(IconPath(App(i)), icon);
      server.Set(PicturePath(App(i)), picture);
    }
  }
  const engine::Sprite* IconSprite() const {
    auto* image = iconButton->gameObject().GetComponent<engine::Image>();
    return image && image->sprite ? image->sprite.get() : nullptr;
  }
  const engine::Sprite* InterstitialSprite() const {
    return house->_crossPromoAppsData.empty() ? nullptr : house->_crossPromoAppsData.front().icon.get();
  }

 private:
  double savedBound_ = engine::WebSettings::blockingTimeoutSeconds;
};

// ---------------------------------------------------------------- the first apps of a group

struct Listed {
  int apps;
  int taken;
  const char* line;  // in the one line naming those left out; null when none are
};
void PrintTo(const Listed& l, std::ostream* out) { *out << l.apps << " listed"; }

class AppCapTest : public HostileContentTest, public ::testing::WithParamInterface<Listed> {};

TEST_P(AppCapTest, OnlyTheFirstAppsOfTheGroupAreTakenAndOneLineNamesTheRest) {
  const Listed& l = GetParam();
  List(l.apps);
  ServePictures(l.apps, Picture(rescue::testing::PngOf(24, 24, kAlphaIcon), "image/png"),
                Picture(rescue::testing::JpegOf(64, 36, kAlphaPicture), "image/jpeg"));
  Build();
  // Group, enable and list, then a download and a decode per app, both loads side by side.
  Frames(3 + 2 * CrossPromotionServerController::kMaxPromotedApps + 5);

  EXPECT_EQ(static_cast<int>(house->_crossPromoAppsData.size()), l.taken) << l.apps << " listed";
  if (l.taken > 0) {
    EXPECT_EQ(house->_crossPromoAppsData.back().packageName, App(l.taken - 1));
  }
  EXPECT_EQ(LogCount("icon Loading start For Package .... "), l.taken);
  EXPECT_EQ(LogCount("interstitial Loading start For Package .... "), l.taken);
  for (int i = l.taken; i < l.apps; ++i) {
    EXPECT_EQ(server.Hits(IconPath(App(i))), 0) << App(i) << " is left out";
    EXPECT_EQ(server.Hits(PicturePath(App(i))), 0) << App(i) << " is left out";
  }
  EXPECT_EQ(LogCount("left out: "), l.line ? 1 : 0) << l.apps << " listed";
  if (l.line) {
    EXPECT_TRUE(LogHas(std::string("KavoLogsManager: CrossPromotionServerController: Group2 lists more than 20 apps; "
                                   "the first 20 are promoted, ") + l.line))
        << l.apps << " listed";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lists, AppCapTest,
    ::testing::Values(Listed{0, 0, nullptr}, Listed{20, 20, nullptr}, Listed{21, 20, "1 left out: com.maker.app020"},
                      Listed{300, 20,
                             "280 left out: com.maker.app020, com.maker.app021, com.maker.app022, com.maker.app023, "
                             "com.maker.app024, com.maker.app025, com.maker.app026, com.maker.app027, com.maker.app028, "
                             "com.maker.app029, com.maker.app030, com.maker.app031, com.maker.app032, com.maker.app033, "
                             "com.maker.app034, com.maker.app035, com.maker.app036, com.maker.app037, com.maker.app038, "
                             "com.maker.app039, com.maker.app040, com.maker.app041, com.maker.app042, com.maker.app043, "
                             "com.maker.app044, com.maker.app045, com.maker.app046, com.maker.app047, com.maker.app048, "
                             "com.maker.app049, com.maker.app050, com.maker.app051, com.maker.app052, com.maker.app053, "
                             "com.maker.app054, com.maker.app055, com.maker.app056, com.maker.app057, com.maker.app058, "
                             "com.maker.app059, com.maker.app060, com.maker.app061, com.maker.app062, com.maker.app063, "
                             "com.maker.app064, com.maker.app065, com.maker.app066, com.maker.app067, com.maker.app068, "
                             "com.maker.app069 and 230 more"}),
    [](const ::testing::TestParamInfo<Listed>& info) { return "Listed" + std::to_string(info.param.apps); });

// ---------------------------------------------------------------- pictures kept at their drawn size

struct Drawn {
  int iconW, iconH, pictureW, pictureH;  // the files
  int keptIconW, keptIconH, keptPictureW, keptPictureH;
};
void PrintTo(const Drawn& d, std::ostream* out) {
  *out << "icon " << d.iconW << "x" << d.iconH << ", picture " << d.pictureW << "x" << d.pictureH;
}

class DrawnSizeTest : public HostileContentTest, public ::testing::WithParamInterface<Drawn> {};

TEST_P(DrawnSizeTest, PicturesLargerThanTheyAreDrawnAreKeptAtTheirDrawnSize) {
  const Drawn& c = GetParam();
  List(1);
  ServePictures(1, Picture(rescue::testing::PngOf(c.iconW, c.iconH, kAlphaIcon), "image/png"),
                Picture(rescue::testing::JpegOf(c.pictureW, c.pictureH, kAlphaPicture), "image/jpeg"));
  Start();
  const engine::Sprite* icon = IconSprite();
  const engine::Sprite* picture = InterstitialSprite();
  ASSERT_NE(icon, nullptr);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(icon->width, c.keptIconW);
  EXPECT_EQ(icon->height, c.keptIconH);
  EXPECT_EQ(icon->texture->pixels.size(), static_cast<std::size_t>(c.keptIconW) * static_cast<std::size_t>(c.keptIconH));
  EXPECT_EQ(icon->texture->pixels.front(), kAlphaIcon) << "the same picture, smaller";
  EXPECT_EQ(icon->texture->sourceWidth, c.iconW) << "the file's own size is still known";
  EXPECT_EQ(picture->width, c.keptPictureW);
  EXPECT_EQ(picture->height, c.keptPictureH);
  EXPECT_EQ(picture->texture->pixels.size(), static_cast<std::size_t>(c.keptPictureW) * static_cast<std::size_t>(c.keptPictureH));
}

INSTANTIATE_TEST_SUITE_P(Pictures, DrawnSizeTest,
                         ::testing::Values(Drawn{2048, 2048, 2048, 2048, 150, 150, 1040, 560},
                                           Drawn{2048, 100, 800, 2048, 150, 100, 800, 560},
                                           Drawn{24, 24, 64, 36, 24, 24, 64, 36}),  // smaller than drawn: as they are
                         [](const ::testing::TestParamInfo<Drawn>& info) {
                           return "Icon" + std::to_string(info.param.iconW) + "x" + std::to_string(info.param.iconH);
                         });

// ---------------------------------------------------------------- picture requests that never answer

TEST_F(HostileContentTest, PictureRequestsThatNeverAnswerEndTheFetchWithinOneBound) {
  constexpr double kBound = 1.0;
  engine::WebSettings::blockingTimeoutSeconds = kBound;
  List(300);
  ServePictures(300, LoopbackServer::Hang(), LoopbackServer::Hang());
  const Clock::time_point start = Clock::now();
  Build();
  const int taken = CrossPromotionServerController::kMaxPromotedApps;
  const auto ended = [&] { return LogCount("Load Cross Promo Icon Error: ") == taken && LogCount("LoadInterstitials: ") == taken; };
  while (!ended() && Clock::now() - start < std::chrono::seconds(30)) Frames(1);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  ASSERT_TRUE(ended()) << "after " << seconds << " s";
  EXPECT_LT(seconds, kBound + 1.0) << "the fetch's requests share one bound";
  std::printf("fetch of 300 listed apps with silent pictures ended after %.3f s (bound %.1f s)\n", seconds, kBound);

  // The first picture of each load timed out; the rest never went out and fail the same way.
  EXPECT_EQ(LogCount("Load Cross Promo Icon Error: Request timed out after 1 s"), taken);
  EXPECT_EQ(LogCount("LoadInterstitials: Request timed out after 1 s"), taken);
  EXPECT_EQ(server.Hits(IconPath(App(0))), 1);
  EXPECT_EQ(server.Hits(PicturePath(App(0))), 1);
  for (int i = 1; i < taken; ++i) EXPECT_EQ(server.Hits(IconPath(App(i))) + server.Hits(PicturePath(App(i))), 0) << App(i);
  EXPECT_FALSE(LogHas("onCrossPromoIconLoaded"));
  EXPECT_FALSE(house->isLoaded());
  server.Release();
}

TEST_F(HostileContentTest, AGroupRequestThatNeverAnswersEndsTheFetchWithinTheSameBound) {
  engine::WebSettings::blockingTimeoutSeconds = 0.3;
  server.Set(kGroupPath, LoopbackServer::Hang());
  server.Set(kEnablePath, LoopbackServer::Hang());
  const Clock::time_point start = Clock::now();
  Build();
  Frames(4);
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(300 + 1000)) << "one bound for both, not one each";
  EXPECT_EQ(LogCount("Request timed out after 0.3 s"), 3) << "the group's error line and both requests' lines";
  EXPECT_EQ(server.Hits(kEnablePath), 0) << "sent past the deadline, it never went out";
  server.Release();
}

// ---------------------------------------------------------------- pictures that keep the decoder busy

struct Heavy {
  const char* what;
  bool large;
};
void PrintTo(const Heavy& h, std::ostream* out) { *out << h.what; }

class DecodeFrameTest : public HostileContentTest, public ::testing::WithParamInterface<Heavy> {};

// The group request goes out with the objects; then a frame each for the enable answer and the
// list, and per app one for the download and one for the decode: the second app's pictures
// complete both lists on the seventh frame.
constexpr int kIconsFrame = 7;

TEST_P(DecodeFrameTest, OnTheVirtualClockThePicturesArriveAtTheSameFrameHoweverLongTheyDecode) {
  engine::WebSettings::maxBodyBytes = 32 * 1024 * 1024;
  List(2);
  const std::string icon = GetParam().large ? rescue::testing::NoisePng(2048, 2048) : rescue::testing::PngOf(24, 24, kAlphaIcon);
  const std::string picture = GetParam().large ? rescue::testing::NoiseJpeg(2048, 2048) : rescue::testing::JpegOf(64, 36, kAlphaPicture);
  ServePictures(2, Picture(icon, "image/png"), Picture(picture, "image/jpeg"));
  Build();
  int iconsFrame = -1, picturesFrame = -1;
  for (int frame = 1; frame <= 20 && (iconsFrame < 0 || picturesFrame < 0); ++frame) {
    Frames(1);
    if (iconsFrame < 0 && LogHas("onCrossPromoIconLoaded")) iconsFrame = frame;
    if (picturesFrame < 0 && house->isLoaded()) picturesFrame = frame;
  }
  EXPECT_EQ(iconsFrame, kIconsFrame) << GetParam().what;
  EXPECT_EQ(picturesFrame, kIconsFrame) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Pictures, DecodeFrameTest, ::testing::Values(Heavy{"small", false}, Heavy{"large", true}),
                         [](const ::testing::TestParamInfo<Heavy>& info) { return std::string(info.param.what); });

TEST_F(HostileContentTest, InTheWindowNoFrameWaitsForALargePictureToDecode) {
  engine::WebSettings::holdFramesWhileInFlight = false;
  engine::WebSettings::maxBodyBytes = 32 * 1024 * 1024;
  const std::string icon = rescue::testing::NoisePng(2048, 2048);
  List(2);
  ServePictures(2, Picture(icon, "image/png"), Picture(rescue::testing::NoiseJpeg(2048, 2048), "image/jpeg"));
  // What one of these pictures would cost a frame decoded on the main thread, for scale.
  const Clock::time_point decodeStart = Clock::now();
  const engine::DecodedPicture alone = engine::DecodePicture({icon.begin(), icon.end()}, {"icon", 150, 150});
  const double decodeMs = std::chrono::duration<double, std::milli>(Clock::now() - decodeStart).count();
  ASSERT_NE(alone.texture, nullptr) << alone.error;
  Build();
  Clock::duration longest{};
  const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(60);
  while (!(LogHas("onCrossPromoIconLoaded") && house->isLoaded()) && Clock::now() < giveUp) {
    engine::MainThreadQueue::Instance().WaitForWork(std::chrono::milliseconds(5));
    const Clock::time_point before = Clock::now();
    Frames(1);
    longest = std::max(longest, Clock::now() - before);
  }
  ASSERT_TRUE(LogHas("onCrossPromoIconLoaded") && house->isLoaded());
  const double ms = std::chrono::duration<double, std::milli>(longest).count();
  std::printf("longest frame while four 2048 x 2048 pictures decoded: %.2f ms (one icon decoded alone: %.2f ms)\n", ms, decodeMs);
  EXPECT_LT(ms, 50.0) << "a frame waited for a decode";
  ASSERT_NE(IconSprite(), nullptr);
  EXPECT_EQ(IconSprite()->width, 150);
}

// The hostile pictures go to the decoder thread as well: no frame waits while it works through
// a scan bomb and an inflate bomb, and each is refused with the line a bad picture gets.
TEST_F(HostileContentTest, InTheWindowHostilePicturesHoldNoFrameAndAreRefused) {
  engine::WebSettings::holdFramesWhileInFlight = false;
  List(2);
  ServePictures(2, Picture(rescue::testing::InflateBombPng(1ull << 30), "image/png"),
                Picture(rescue::testing::ScanBombJpeg(), "image/jpeg"));
  Build();
  const auto refused = [&] { return LogCount("Load Cross Promo Icon Error: ") == 2 && LogCount("LoadInterstitials: ") == 2; };
  Clock::duration longest{};
  const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(60);
  while (!refused() && Clock::now() < giveUp) {
    engine::MainThreadQueue::Instance().WaitForWork(std::chrono::milliseconds(5));
    const Clock::time_point before = Clock::now();
    Frames(1);
    longest = std::max(longest, Clock::now() - before);
  }
  ASSERT_TRUE(refused());
  const double ms = std::chrono::duration<double, std::milli>(longest).count();
  std::printf("longest frame while the hostile pictures were refused: %.2f ms\n", ms);
  EXPECT_LT(ms, 50.0) << "a frame waited for a decode";
  EXPECT_EQ(LogCount("the picture does not decode (its compressed data goes on past the last row)"), 2);
  EXPECT_EQ(LogCount("the picture does not decode (more than 100 scans)"), 2);
  EXPECT_FALSE(house->isLoaded());
}

}  // namespace
