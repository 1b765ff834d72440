#pragma once
// Fetches the cross promotion's content from the maker's configuration server each time it
// becomes active: the app's promotion group and enable flag, the group's list of promoted apps
// ("MoreApps.json"), then every listed app's icon and interstitial picture, the two picture
// loads side by side. Ready pictures are announced through the two static notifications; any
// failure before the pictures ends the fetch with one engine-log line and announces nothing.
// Nothing is stored on the device. Main thread only.
//
// Against hostile content: the fetch's requests share one deadline, the --http-timeout bound
// counted from the fetch's start, after which what is left fails as timed out; only the first
// kMaxPromotedApps apps of a group are taken; pictures decode off the main thread and are kept
// at the size they are drawn at (iconDrawnSize, interstitialDrawnSize).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "crosspromo/cross_promo_model.h"
#include "engine/core/component.h"
#include "engine/json/json_node.h"
#include "engine/render/picture_decode.h"
#include "engine/render/render.h"
#include "engine/routine/routine.h"
#include "engine/time/deadline.h"
#include "sdks/sdk_event.h"

namespace engine {
class WebRequest;
}

namespace kavo {

// How one of the fetch's requests ended, as the fetch reads it: failed (an HTTP error status or
// no answer) with the request's error text, or the body.
struct CrossPromotionAnswer {
  bool failed = false;
  std::string error;
  std::vector<std::uint8_t> data;

  static CrossPromotionAnswer Of(const engine::WebRequest& request);
  std::string text() const { return std::string(data.begin(), data.end()); }
};

class CrossPromotionServerController : public engine::Component {
 public:
  // Apps taken from a group's list, in list order; the rest are left out with one line.
  static constexpr int kMaxPromotedApps = 20;

  CrossPromotionServerController();

  std::vector<AppDetails> CrossPromotionApps;  // not filled by the code
  std::string googleStoreBaseURL = "https://play.google.com/store/apps/details?id=";
  std::string appStoreBaseURL = "https://apps.apple.com/app/";  // held, not used
  std::string storeBaseURL;                                     // put before a package identifier
  std::string baseURL;                                          // the server's "CrossPromotion/" folder
  std::shared_ptr<engine::Texture> texture;                     // the picture of the load in progress
  std::string packagesURL = "MoreApps.json";
  std::string controllerName = "GroupsController.php?unique_identifier=";
  std::string controllerName2 = "EnableController.php?unique_identifier=";
  std::string iconsExtention = ".png";
  std::string iconsURL = "Icons/";
  std::string InterStitialExtention = ".jpg";
  std::string InterStitialURL = "Interstitials/";
  std::string platform;  // not read
  std::string Name1 = "Group1", Name2 = "Group2", Name3 = "Group3", Name4 = "Group4", Name5 = "Group5";
  std::string group;      // the group name answered by the server
  std::string IsEnabled;  // the enable answer of the server
  // The largest the pictures are drawn at on the 1280 x 720 canvas, set with the scene: the icon
  // button with its pop, the interstitial's picture. Larger pictures are brought down to it.
  engine::Vec2 iconDrawnSize{150, 150};
  engine::Vec2 interstitialDrawnSize{1040, 560};

  // Icons ready / interstitial pictures ready, each with the apps loaded, in list order.
  static inline sdks::Event<std::vector<AppDetails>> _onCrossPromoIconLoaded;
  static inline sdks::Event<std::vector<AppDetails>> _onInterstitialLoaded;

  void OnEnable() override;

  // Starts the content fetch (GetGroup).
  void GetApps();
  engine::Routine GetGroup();
  engine::Routine GetJSON();
  engine::Routine LoadIcons(engine::JsonNode jsonNode, std::string Group);
  engine::Routine LoadInterstitials(engine::JsonNode jsonNode, std::string Group);

  // The same fetch, step for step with the same lines and notifications, with every request
  // answered at once by `answer` (given the full address) instead of the network. For tools
  // that tell what the game would do with the server's content.
  using Answerer = std::function<CrossPromotionAnswer(const std::string& url)>;
  void FetchWith(const Answerer& answer);

 private:
  struct PictureKind {
    std::string folder;
    std::string extension;
    std::string startLine;
    std::string errorLine;
    engine::Vec2 drawnSize;
  };
  PictureKind IconKind() const;
  PictureKind InterstitialKind() const;

  // The fetch's steps, shared by the routines and FetchWith.
  // The group and enable answers: true when the app list is to be fetched.
  bool TakeGroupAnswers(const CrossPromotionAnswer& groupAnswer, const CrossPromotionAnswer& enableAnswer);
  // The list answer: the group's array of packages, or nothing (with its line).
  // More than kMaxPromotedApps apps listed: one line naming those left out.
  std::optional<engine::JsonNode> TakeAppList(const CrossPromotionAnswer& listAnswer);
  // The list's items up to its kMaxPromotedApps-th app; what follows is left out.
  std::vector<engine::JsonNode> AppsTaken(const engine::JsonNode& list) const;
  // Whether a listed item names an app to promote: a plain identifier other than this app's.
  static bool IsOtherApp(const engine::JsonNode& item);
  // A listed item: the package whose picture is to be fetched (its start line written), or
  // nothing when it is this app or not a plain identifier.
  std::optional<std::string> PackageToLoad(const engine::JsonNode& item, const PictureKind& kind);
  std::string PictureUrl(const std::string& package, const PictureKind& kind) const;
  // How a picture of `kind` is decoded for `package`: named after it, kept at its drawn size.
  engine::PictureFit FitOf(const std::string& package, const PictureKind& kind) const;
  // A failed picture answer: its line, true. False for a body to decode.
  bool PictureFailed(const PictureKind& kind, const CrossPromotionAnswer& answer);
  // A decoded picture: the app with it, or nothing (with its line).
  std::optional<AppDetails> TakePicture(const std::string& package, const PictureKind& kind, engine::DecodedPicture decoded);

  // Both picture loads: every app taken but this one, in order, skipping what does not load.
  engine::Routine LoadPictures(engine::JsonNode jsonNode, PictureKind kind, std::vector<AppDetails>& loaded);
  bool IsGroupName(const std::string& name) const;

  // The fetch's shared bound, from the start of GetGroup.
  engine::Deadline deadline_;
};

}  // namespace kavo
