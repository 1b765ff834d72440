#pragma once
// The cross promotion on a fresh engine against a real promotion server on 127.0.0.1: the
// maker's root object (log gate on, analytics manager, the house interstitial with its panel)
// and the cross-promotion object (content fetch, icon button with its panel), built as the
// game's scenes build them. Frames wait for downloads in flight, as in every headless run.
#include <map>
#include <string>
#include <vector>

#include "crosspromo/cross_promo_client_controller.h"
#include "crosspromo/cross_promo_interstitial.h"
#include "crosspromo/cross_promotion_server_controller.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/loopback_server.h"

namespace rescue::testing {

class CrossPromoTest : public EngineTest {
 public:
  static constexpr const char* kOwn = "com.example.rescue";
  static constexpr const char* kAlpha = "com.maker.alpha";
  static constexpr const char* kBeta = "com.maker.beta";
  static constexpr std::uint32_t kAlphaIcon = 0xE02020FF, kBetaIcon = 0x2040E0FF, kOwnIcon = 0x777777FF;
  static constexpr std::uint32_t kAlphaPicture = 0x20C040FF, kBetaPicture = 0xE0C020FF;
  static constexpr const char* kStore = "https://play.google.com/store/apps/details?id=";

  CrossPromoTest();
  ~CrossPromoTest() override;

  // The server's answers: group, enable flag, the group list and the pictures of the three apps
  // of the usual list [alpha, own, beta] in Group2.
  void ServeUsualContent();
  static std::string IconPath(const std::string& package) { return "/CrossPromotion/Icons/" + package + ".png"; }
  static std::string PicturePath(const std::string& package) { return "/CrossPromotion/Interstitials/" + package + ".jpg"; }
  static constexpr const char* kGroupPath = "/CrossPromotion/GroupsController.php";
  static constexpr const char* kEnablePath = "/CrossPromotion/EnableController.php";
  static constexpr const char* kListPath = "/CrossPromotion/MoreApps.json";

  // Builds the objects (nothing has run a frame yet).
  void Build();
  // Build, then frames until the fetch has had every chance to finish.
  void Start();

  // The first pixel of the picture the icon button shows / the interstitial shows; 0 for none.
  std::uint32_t IconPixel() const;
  std::uint32_t InterstitialPixel() const;
  // Events both analytics networks received since the test began.
  int Events(const std::string& name) const;

  LoopbackServer server;
  kavo::CrossPromoClientController* icons = nullptr;
  kavo::CrossPromoInterstitial* house = nullptr;
  kavo::CrossPromotionServerController* fetch = nullptr;
  engine::GameObject* iconPanel = nullptr;
  engine::Button* iconButton = nullptr;
  engine::GameObject* hideButton = nullptr;
  engine::Image* badge = nullptr;
  engine::GameObject* housePanel = nullptr;
  engine::Button* installButton = nullptr;
  engine::Button* closeButton = nullptr;

 private:
  std::string savedIdentifier_;
  std::string savedBase_;
  std::size_t savedCap_;
};

}  // namespace rescue::testing
