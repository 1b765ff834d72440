#pragma once
// The one analytics manager: turns the game's events into names and hands each name, without
// parameters, to both analytics networks. It lives on an object of the first scene and is kept
// across scene loads. Game code reaches it through analytics/kavo_analytics.h.
#include <cstdint>
#include <string>
#include <string_view>

#include "ads/kavo_mediation_records.h"
#include "analytics/kavo_analytics_event.h"
#include "engine/core/component.h"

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
  // Configures, then logs "GameLaunch-" + the package identifier.
  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  // The analytics configuration step of the first frame. It is not wired yet: it leaves the
  // settings stored with the scene in place and initialises no network.
  void ConfigureFromServer();
  // The configuration step's notification initialises the networks; subscribed while active.
  void SubscribeToConfiguration();
  void UnsubscribeFromConfiguration();

  bool duplicate_ = false;  // lost the single-instance claim; takes no further part
};

}  // namespace kavo
