#pragma once
// Stand-in for the engine vendor's ad network ("Plinth Ads"): initialise with a game id and a
// test-mode switch, listeners, placements that are loaded and shown by id. A placement is ready
// AdStage::kLoadSeconds of unscaled time after its load when the network fills; a show uses it
// up. Shows go through the ad stage; results reach the listeners and the show's own callback,
// on the main thread (frame_delivery.h).
#include <functional>
#include <string>
#include <string_view>

#include "sdks/ad_stage.h"

namespace sdks::plinth {

enum class ShowResult { Failed, Skipped, Finished };
// "Failed", "Skipped", "Finished".
std::string_view ToString(ShowResult result);

// A listener is told about every placement. A listener that is also an engine object is
// skipped once it has been destroyed; others must remove themselves before they go.
class IPlinthAdsListener {
 public:
  virtual ~IPlinthAdsListener() = default;
  virtual void OnPlinthAdsReady(std::string placementId) = 0;
  virtual void OnPlinthAdsDidError(std::string message) = 0;
  virtual void OnPlinthAdsDidStart(std::string placementId) = 0;
  virtual void OnPlinthAdsDidFinish(std::string placementId, ShowResult showResult) = 0;
};

struct ShowOptions {
  std::function<void(ShowResult)> resultCallback;
};

class Advertisement {
 public:
  // The placement shown by Show() without an id.
  static constexpr std::string_view kDefaultPlacement = "video";

  static void Initialize(std::string gameId, bool testMode);
  static bool isInitialized();
  static bool isSupported();
  static const std::string& gameId();
  static bool testMode();

  static void AddListener(IPlinthAdsListener* listener);
  static void RemoveListener(IPlinthAdsListener* listener);

  // Before Initialize, a load reports an error to the listeners.
  static void Load(std::string placementId);
  static bool IsReady(std::string_view placementId);
  static void Show();
  static void Show(std::string placementId);
  static void Show(std::string placementId, ShowOptions showOptions);

  // Not initialised, no listeners, nothing loaded, supported. For tests.
  static void Reset();
  // Whether this platform counts as supported (a stand-in setting, default true). For tests.
  static void SetSupported(bool supported);
};

}  // namespace sdks::plinth
