#pragma once
// The one analytics manager: turns the game's events into names and hands each name, without
// parameters, to both analytics networks. It lives on an object of the first scene and is kept
// across scene loads. Game code reaches it through analytics/kavo_analytics.h.
//
// Its life: created -> claims the single instance and puts the analytics document's request in
// flight; active -> subscribed to the configuration notification; first frame -> the document
// is fetched and applied (kavo_analytics_server_controller.h), one that enables analytics
// initialises Flurry and the engine's analytics service, and only then is the launch event
// "GameLaunch-" + package identifier sent.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "analytics/kavo_analytics_event.h"
#include "analytics/kavo_analytics_ids.h"
#include "engine/core/component.h"
#include "sdks/sdk_event.h"

namespace engine {
class WebRequest;
}

namespace kavo {

class KavoAnalyticsManager : public engine::Component {
 private:
  // Set by the creation step; events are forwarded only from then on.
  bool isFromAwake = false;

 public:
  // Set with the scene; the analytics configuration replaces them on the first frame.
  bool _AnalyticsEnabled = false;
  bool _DebugMode = false;
  KavoAdAnalyticsIDS _adAnalyticsIDS;

  // The registered manager; when none is registered or it was destroyed, the first one on an
  // active object of the loaded scenes, which is then registered and kept across scene loads.
  // Null when the scenes hold none.
  static KavoAnalyticsManager* Instance();

  // Forwards a free name to both networks. Before the creation step it is dropped with the error
  // line "LOAD SPLASH SCREEN ANALYTICS NOT WORKING..." (through the log gate).
  void LogEvent(std::string_view EventName);
  // The event's name with the number 0.
  void LogEvent(KavoAnalyticsEvent kavoAnalyticsEvent);
  // The event's name with the absolute value of `number`.
  void LogEvent(KavoAnalyticsEvent kavoAnalyticsEvent, int number);
  static std::string getStringFromEventType(KavoAnalyticsEvent kavoAnalyticsEvent, std::int64_t number);

  // `_AnalyticsEnabled`; when off, first logs "Analytics are disabled From Server".
  bool ShouldProceedForAnalytics();

  // Claims the single instance (a second live manager destroys its own object).
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // Configures (holding the frame until the document or its fallback is applied), then logs
  // "GameLaunch-" + the package identifier.
  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  // ---- the configuration step (public for the controller and tests) ----
  // Sends `request` (unless it is in flight already) and holds the frame until it is done,
  // bounded by the web settings' blocking timeout (counted from a prefetch of the same address,
  // if the request took one over). Returns the same request.
  std::shared_ptr<engine::WebRequest> GetAdsJson(std::shared_ptr<engine::WebRequest> request);
  // Reads the built-in "AnalyticsData" and applies it (the empty configuration when it does not
  // parse or is missing).
  void ReadJsonAdsDataFromFile();
  // When analytics are on: Flurry, then the engine's analytics service.
  void IntializeNetworks();
  // Starts Flurry with `_FlurryID` (crash reporting on, logging exactly in debug mode, log level
  // verbose); an empty or missing id logs "Flurry Id empty" and starts nothing.
  void IntializeFlurry();
  // The engine analytics service's game-start event, then its debug switch = `_DebugMode`.
  void IntializePlinthAnalytics();
  void KavoAnalyticsServerController_onPopulateKavoAdsParmsCallback();

  // Flurry's log level "verbose".
  static constexpr int kFlurryLogLevelVerbose = 2;

 private:
  bool duplicate_ = false;  // lost the single-instance claim; takes no further part
  sdks::Event<>::Token configurationToken_ = 0;
};

}  // namespace kavo
