#pragma once
// Fetches the mediation document from the maker's configuration server
// ("AdsMediation/" + package identifier + ".json"), reads it into the ads manager's switches,
// ids and mediation records, and raises the configuration event when a complete document was
// applied. When the server answers with an error or cannot be reached, the built-in copy
// "AdsData" is read instead; when that does not parse, ads are switched off. One per run,
// created on first use; main thread only.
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

class KavoAdsManager;

// Where the manager's configuration came from.
enum class MediationSource { None, Server, BuiltIn };
std::string_view ToString(MediationSource source);  // "none", "server", "built-in"

// The configuration event's handler type: no arguments.
using OnPopulateKavoAdsParm = sdks::Event<>;

class AdMediationServerController : public engine::Object {
 public:
  static AdMediationServerController& Instance();

  // The document's folder on the configuration server.
  static constexpr std::string_view kFolder = "AdsMediation/";

  // The mediation folder on the configuration server, read again when a download starts.
  std::string baseURL;
  // The package identifier + ".json", set by each download.
  std::string packagesURL;
  // Raised at the end of a complete read, on the main thread, inside DownloadAdsData.
  static inline OnPopulateKavoAdsParm onPopulateKavoAdsParmsCallback;

  // Sends the request for this package's document now, so that DownloadAdsData finds it in
  // flight. A second call before the download uses the first request.
  void SendEarly();
  // Fetches, reads and applies the document for `manager`; returns once the result (or the
  // fallback) has been applied. Without a manager it logs an error line and does nothing.
  void DownloadAdsData(KavoAdsManager* manager);
  void populateKavoAdsParamsFromResponse(const engine::JsonNode& responseDic, KavoAdsManager& manager);
  // A text that does not parse switches ads off.
  void populateKavoAdsParamsFromFile(std::string_view jsonAdsDataString, KavoAdsManager& manager);
  void populateKavoAdsParamsEmpty(KavoAdsManager& manager);

  // The in-flight request is dropped; the next download starts afresh. For tests.
  void Reset();

 private:
  AdMediationServerController();

  DocumentDownload download_{*this, baseURL, packagesURL, kFolder, "AllDataJson: "};
};

}  // namespace kavo
