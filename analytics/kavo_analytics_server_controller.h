#pragma once
// Fetches the analytics document from the maker's configuration server
// ("KavoAnalytics/" + package identifier + ".json") and applies it to the analytics manager:
// whether analytics are on, the debug mode and the networks' identifiers. A document that
// enables analytics ends with the configuration notification, on which the manager initialises
// the networks. When the server answers with an error or cannot be reached, the built-in copy
// "AnalyticsData" decides instead; when that does not parse, analytics stay off. A body that
// arrives but is not a document changes nothing (no fallback). One per run, created on first
// use; main thread only.
//
// The download itself (the address, the request put in flight when the manager is created and
// taken over by the manager's bounded wait on its first frame, the lines of a failed download)
// is the package's DocumentDownload; this controller keeps the folder and what the document does.
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/json/json_node.h"
#include "package/document_download.h"
#include "sdks/sdk_event.h"

namespace kavo {

class KavoAnalyticsManager;

class KavoAnalyticsServerController : public engine::Object {
 public:
  static KavoAnalyticsServerController& Instance();

  // The document's folder on the configuration server.
  static constexpr std::string_view kFolder = "KavoAnalytics/";

  // The configuration notification: no arguments, raised in subscription order, on the main
  // thread, inside DownloadAllJsonData, only when a document enabled analytics.
  static inline sdks::Event<> onPopulateKavoAdsParmsCallback;

  // The analytics folder on the configuration server, read again when a download starts.
  std::string baseURL;
  // The package identifier + ".json", set by each download.
  std::string packagesURL;

  // Sends the request for this package's document now, so that DownloadAllJsonData finds it in
  // flight. A second call before the download keeps the first request.
  void SendEarly();
  // The whole configuration step for `analyticsManager`; returns once the document (or the
  // fallback) has been applied. Without a manager it logs an error line and does nothing.
  void DownloadAllJsonData(KavoAnalyticsManager* analyticsManager);
  void populateKavoAnalyticsParamsFromResponse(const engine::JsonNode& responseDic, KavoAnalyticsManager& analyticsManager);
  // A text that does not parse gives the empty configuration.
  void populateKavoAnalyticsParamsFromFile(std::string_view jsonAdsDataString, KavoAnalyticsManager& analyticsManager);
  // Analytics off, debug mode off, both identifiers the empty text; no notification.
  void PopulateKavoAnalyticsParamsEmpty(KavoAnalyticsManager& analyticsManager);

  // Drops the request in flight; the next download starts afresh. For tests.
  void Reset();

 private:
  KavoAnalyticsServerController();

  DocumentDownload download_{*this, baseURL, packagesURL, kFolder, "AllJsonData: "};
};

}  // namespace kavo
