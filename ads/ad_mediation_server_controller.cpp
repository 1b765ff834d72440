/*
 * Turns one JSON document into the ads manager's configuration. DownloadAdsData is the way in: a
 * server answer goes straight to populateKavoAdsParamsFromResponse, while the fallback passes
 * through the manager's built-in resource and returns here as text for
 * populateKavoAdsParamsFromFile. Both routes share the response reader, which writes directly into
 * the manager's fields and raises the configuration event as its last step. An early exit from
 * that reader raises no event, so the networks are not set up by it.
 */
#include "ads/ad_mediation_server_controller.h"

#include <algorithm>
#include <vector>

#include "ads/kavo_ads_manager.h"
#include "ads/kavo_constants.h"
#include "ads/kavo_utils.h"
#include "engine/app/log.h"
#include "package/kavo_logs_manager.h"

namespace kavo {

namespace {

using K = KavoConstants;

// Keeps the order of the document, because the manager tries networks from the front of this list.
// Duplicates are kept too: a network named twice gives two entries.
std::vector<AdNetworkName> ReadNetworks(const engine::JsonNode& list) {
  std::vector<AdNetworkName> out;
  for (const engine::JsonNode& item : list.Items()) out.push_back(KavoUtils::GetNetworkNameEnumFromString(item.AsText()));
  return out;
}

}  // namespace

std::string_view ToString(MediationSource source) {
  switch (source) {
    case MediationSource::None: return "none";
    case MediationSource::Server: return "server";
    case MediationSource::BuiltIn: return "built-in";
  }
  // Reached only by a value outside the enumeration, for example a cast integer 7, which then
  // reads the same as None.
  return "none";
}

AdMediationServerController& AdMediationServerController::Instance() {
  // Never destroyed: it lives for the run, and outliving the object registry at exit is harmless.
  static auto* controller = new AdMediationServerController();
  return *controller;
}

AdMediationServerController::AdMediationServerController() = default;

void AdMediationServerController::SendEarly() { download_.SendEarly(); }

void AdMediationServerController::Reset() { download_.Reset(); }

// The three outcomes differ in what they touch: the built-in route can replace the configuration,
// an answer that is not a document leaves the manager as it is, and a document is applied first
// and then handed over as text.
void AdMediationServerController::DownloadAdsData(KavoAdsManager* manager) {
  if (!manager) {
    engine::Log::Error("AdMediationServerController: DownloadAdsData needs an ads manager; nothing was fetched");
    return;
  }
  DownloadedDocument answer = download_.Fetch(*manager);
  switch (answer.outcome) {
    case DownloadOutcome::UseBuiltIn:
      // Control comes back to this controller: the manager loads the resource and calls
      // populateKavoAdsParamsFromFile, which also sets the source.
      manager->ReadJsonAdsDataFromFile();
      return;
    case DownloadOutcome::NotADocument:
      // The manager keeps the values stored with the scene and initialises nothing.
      return;
    case DownloadOutcome::Document:
      // Set before the read, because the read ends by raising the event and its handlers would
      // otherwise see the source of the previous configuration.
      manager->documentSource_ = MediationSource::Server;
      populateKavoAdsParamsFromResponse(*answer.document, *manager);
      manager->SaveAdsDataToFile(answer.text);
      return;
  }
}

void AdMediationServerController::populateKavoAdsParamsFromFile(std::string_view jsonAdsDataString, KavoAdsManager& manager) {
  std::optional<engine::JsonNode> document = engine::JsonNode::Parse(jsonAdsDataString);
  // A failed parse records None as the source, so this case can be told from a built-in document
  // that parsed but has its switch off, which records BuiltIn.
  if (!document) {
    manager.documentSource_ = MediationSource::None;
    populateKavoAdsParamsEmpty(manager);
    return;
  }
  manager.documentSource_ = MediationSource::BuiltIn;
  populateKavoAdsParamsFromResponse(*document, manager);
}

// Replaces the switches, ids and records together, so nothing of an earlier configuration stays
// behind. The records end up present but default, not absent, and no event is raised.
void AdMediationServerController::populateKavoAdsParamsEmpty(KavoAdsManager& manager) {
  manager._AllEnabled = false;
  manager._TestMode = false;
  KavoAdNetworkIDS ids;
  ids._admobAppID = "";
  ids._admobBannerID = "";
  ids._admobInterstitialID = "";
  ids._admobRewardedID = "";
  ids._plinthAppID = "";
  manager._kavoAdNetworkIDS = ids;
  manager._kavoAdType = KavoAdType{};
}

// Reads in a fixed order: switch, test mode, ids, records, event. Values are applied as they are
// read and are not rolled back. A document with the switch on and valid ids but no mediation
// records therefore replaces the ids, keeps the old records and raises no event.
void AdMediationServerController::populateKavoAdsParamsFromResponse(const engine::JsonNode& responseDic,
                                                                     KavoAdsManager& manager) {
  // The switch; nothing else is read while ads are off.
  if (!responseDic[K::KEY_AllEnabled].AsBool()) {
    KavoLogsManager::DebugLog(manager, "Ads are Disabled From Server Side");
    populateKavoAdsParamsEmpty(manager);
    return;
  }
  manager._AllEnabled = true;
  KavoLogsManager::DebugLog(manager, "Ads are enabled From Server Side");

  // A missing key keeps the current test mode; a key that is present replaces it, also with false.
  if (const engine::JsonNode testMode = responseDic[K::KEY_TestMode]; testMode.Exists()) manager._TestMode = testMode.AsBool();

  // A section of ids that is not an object holds no ids and counts as missing.
  const engine::JsonNode ids = responseDic[K::KEY_AdIDs];
  if (ids.IsObject()) {
    // Filled as a fresh struct and assigned whole, so ids of an earlier configuration never mix
    // with the new ones.
    KavoAdNetworkIDS read;
    read._admobAppID = ids[K::KEY_AdmobAppID].AsText();
    read._admobBannerID = ids[K::KEY_AdmobBannerID].AsText();
    read._admobInterstitialID = ids[K::KEY_AdmobInterstitialID].AsText();
    read._admobRewardedID = ids[K::KEY_AdmobRewardedID].AsText();
    read._plinthAppID = ids[K::KEY_PlinthAppID].AsText();
    read._fbBannerID = ids[K::KEY_FBBannerID].AsText();
    read._fbInterID = ids[K::KEY_FBInterID].AsText();
    read._fbRewardedID = ids[K::KEY_FBRewardedID].AsText();
    read._ISAPPID = ids[K::KEY_ISAPPID].AsText();
    manager._kavoAdNetworkIDS = read;
  } else {
    // Not an exit: the manager's present ids stay and the mediation records are still read.
    KavoLogsManager::DebugLogError(*this, "Error in json response format");
  }

  // Without the mediation records the run initialises no network.
  const engine::JsonNode adType = responseDic[K::KEY_ADTYPE];
  if (!adType.Exists()) return;
  if (!adType.IsObject()) {
    KavoLogsManager::DebugLogError(*this, "Error in json response format: \"AdType\" is not an object; mediation records kept");
    return;
  }

  // New records, whole. Sections of the wrong kind read as empty, with a line saying so.
  // The path names the section in the line, joined only when there is a line to write.
  auto section = [this](const engine::JsonNode& node, std::string_view path, std::string_view member = {}) {
    // A missing node becomes an empty one without a line; only a node that exists with the wrong
    // kind is reported.
    if (node.Exists() && !node.IsObject()) {
      // Path "a.b" with member "c" is shown as "a.b.c"; without a member it stays "a.b".
      const std::string shown = std::string(path) + (member.empty() ? "" : ".") + std::string(member);
      KavoLogsManager::DebugLogError(*this, "Error in json response format: \"" + shown + "\" is not an object; read as empty");
    }
    return node.IsObject() ? node : engine::JsonNode{};
  };
  auto readPlaceholders = [&](const engine::JsonNode& kind, std::string_view kindName) {
    std::vector<PlaceHolder> out;
    const std::string path = std::string(kindName) + "." + std::string(K::KEY_placeholder);
    // The inner call checks the ad kind itself, the outer one its placeholder member, so each
    // failure is logged under its own path.
    const engine::JsonNode list = section(section(kind, kindName)[K::KEY_placeholder], path);
    out.reserve(static_cast<std::size_t>(list.Count()));
    for (const auto& [key, entryNode] : list.Members()) {
      PlaceHolder entry;
      entry._placeholderName = KavoUtils::GetPlaceholderNameEnumFromString(key);
      // An entry of the wrong kind still produces a record for its name. Where two keys map to the
      // same name, both records are kept and the manager's lookup uses the earlier one.
      entry._adNetworkName = ReadNetworks(section(entryNode, path, key)[K::KEY_Network]);
      out.push_back(std::move(entry));
    }
    return out;
  };

  // Built aside and moved in once finished, so the manager never holds half-read records.
  KavoAdType records;
  const engine::JsonNode banner = section(adType[K::KEY_BanerAd], K::KEY_BanerAd);
  records._kavoBannerMediation._isEnabled = banner[K::KEY_Enabled].AsBool();
  records._kavoBannerMediation._position = KavoUtils::GetBannerPositionEnumFromString(banner[K::KEY_Position].AsText());
  records._kavoBannerMediation._size = KavoUtils::GetBannerSizeEnumFromString(banner[K::KEY_Size].AsText());
  records._kavoBannerMediation._adNetworkName = ReadNetworks(banner[K::KEY_Network]);
  records._kavoInterstitialMediation._placeHolder = readPlaceholders(adType[K::KEY_Interstitial], K::KEY_Interstitial);
  records._kavoRewardedMediation._placeHolder = readPlaceholders(adType[K::KEY_Rewarded], K::KEY_Rewarded);
  // Has to come before the event, whose handlers work from the manager's stored records.
  manager._kavoAdType = std::move(records);

  // The configuration event: the manager initialises the networks on it.
  if (onPopulateKavoAdsParmsCallback.HasSubscribers()) onPopulateKavoAdsParmsCallback.Raise();
}

}  // namespace kavo
