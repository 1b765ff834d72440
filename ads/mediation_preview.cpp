/*
 * Runs a mediation document through the real controller and manager in a short-lived engine and
 * reports what they made of it. PreviewMediation clears the shared state, builds a scene with the
 * package's components, applies the document, and then lets ReadOutcome copy the results before
 * AttachSourceTexts adds the original wording to them. The controller, its event and the ad SDK
 * state outlive the engine, so they are reset both before and after the run.
 */
#include "ads/mediation_preview.h"

#include <memory>

#include "ads/ad_mediation_server_controller.h"
#include "ads/kavo_ads_manager.h"
#include "crosspromo/cross_promo_interstitial.h"
#include "engine/app/log.h"
#include "engine/core/engine.h"
#include "engine/json/json_node.h"
#include "engine/web/config_server.h"
#include "package/document_download.h"
#include "package/kavo_logs_manager.h"
#include "package/preview_sandbox.h"
#include "sdks/ad_stand_ins.h"
#include "sdks/admob_ads.h"
#include "sdks/ironsource_ads.h"
#include "sdks/plinth_ads.h"

namespace kavo {

namespace {


// The document's own texts beside the converted records, so that a report can name what the
// game did not recognise. Same order as the records: keys in document order, items by position.
void AttachSourceTexts(const engine::JsonNode& document, MediationPreview& preview) {
  // Pairs the nth placeholder of one kind with the nth member of its section. The counter advances
  // for matching kinds only: with two interstitial entries followed by one rewarded, the rewarded
  // pass skips the first two and pairs the third with member 0.
  auto fill = [&](std::string_view kind, std::string_view section) {
    const std::vector<std::pair<std::string, engine::JsonNode>> members = document["AdType"][section]["placeholder"].Members();
    std::size_t at = 0;
    for (MediationPreview::Placeholder& p : preview.placeholders) {
      if (p.kind != kind) continue;
      // Entries beyond the section's members keep what they had, instead of reading past the end
      // of the vector.
      if (at < members.size()) {
        p.key = members[at].first;
        // An item that has no text still adds an empty string, so positions in networkTexts stay
        // in step with the document's list.
        for (const engine::JsonNode& item : members[at].second["Network"].Items()) p.networkTexts.push_back(item.AsText().value_or(""));
      }
      ++at;
    }
  };
  // The first argument must equal the kind that ReadOutcome stores, the second the document's key;
  // they differ in case, and a mismatch in the first would leave the entries unfilled without any
  // error.
  fill("interstitial", "Interstitial");
  fill("rewarded", "Rewarded");
}

void ReadOutcome(KavoAdsManager& m, MediationPreview& preview) {
  using N = AdNetworkName;
  preview.adsEnabled = m._AllEnabled;
  preview.testMode = m._TestMode;
  // Without records the placeholder list stays empty and the banner fields keep their defaults.
  if (m._kavoAdType) {
    const KavoAdType& t = *m._kavoAdType;
    preview.bannerEnabled = t._kavoBannerMediation._isEnabled;
    preview.bannerNetworks = t._kavoBannerMediation._adNetworkName;
    for (const PlaceHolder& p : t._kavoInterstitialMediation._placeHolder)
      preview.placeholders.push_back({"interstitial", p._placeholderName, ToString(p._placeholderName), p._adNetworkName, {}});
    for (const PlaceHolder& p : t._kavoRewardedMediation._placeHolder)
      preview.placeholders.push_back({"rewarded", p._placeholderName, ToString(p._placeholderName), p._adNetworkName, {}});
  }
  // Plinth has one flag for the whole SDK, so its two rows below always agree. IronSource's banner
  // row also needs a banner request: initialised but not requested gives false for the banner and
  // true for the other two.
  const bool plinth = sdks::plinth::Advertisement::isInitialized();
  const bool ironSource = sdks::ironsource::IronSource::Agent().initialized();
  preview.setups = {
      {N::ADMOB, "banner", m.admobBanner() != nullptr},
      {N::ADMOB, "interstitial", m.admobInterstitial() != nullptr},
      {N::ADMOB, "rewarded", m.admobRewarded() != nullptr},
      {N::PLINTH, "interstitial", plinth},
      {N::PLINTH, "rewarded", plinth},
      {N::KAVOADS, "interstitial", m.crossPromotionSubscribed()},
      {N::IRONSOURCE, "banner", ironSource && m.ironSourceBannerRequested()},
      {N::IRONSOURCE, "interstitial", ironSource},
      {N::IRONSOURCE, "rewarded", ironSource},
  };
}

}  // namespace

// A pair without a row, such as KAVOADS with "rewarded", gives false just like a row that is not
// ready.
bool MediationPreview::Ready(AdNetworkName network, std::string_view kind) const {
  for (const Setup& s : setups)
    if (s.network == network && s.kind == kind) return s.ready;
  return false;
}

// Answers for placeholder kinds; "banner" gives false even for networks that have a banner row in
// setups.
bool HasAdapter(AdNetworkName network, std::string_view kind) {
  switch (network) {
    case AdNetworkName::ADMOB:
    case AdNetworkName::PLINTH:
    case AdNetworkName::IRONSOURCE: return kind == "interstitial" || kind == "rewarded";
    case AdNetworkName::KAVOADS: return kind == "interstitial";
    default: return false;
  }
}

MediationPreview PreviewMediation(std::string_view documentText) {
  MediationPreview preview;
  // Tested before the sandbox and the resets, which would otherwise disturb state the running
  // engine is using.
  if (PreviewSandbox::EngineRunning()) {
    preview.lines.push_back({true, "PreviewMediation: an engine is running; a preview needs a program of its own"});
    return preview;
  }

  // Nothing may leave the machine: the manager puts its own request in flight when it wakes.
  PreviewSandbox sandbox;
  sdks::ResetAdStandIns();
  AdMediationServerController& controller = AdMediationServerController::Instance();
  controller.Reset();
  AdMediationServerController::onPopulateKavoAdsParmsCallback.Clear();
  {
    // The inner scope ends the engine before the log lines are copied and the shared state is
    // reset, so everything that goes through manager has to happen inside it.
    engine::Engine engine;
    KavoAdsManager* manager = nullptr;
    engine.CreateScene("Splash", [&](engine::Scene& s) {
      engine::GameObject& root = s.CreateObject("KavoAllPlugins");
      root.AddComponent<KavoLogsManager>()._DebugLog = true;
      manager = &root.AddComponent<KavoAdsManager>();
      manager->_AllEnabled = false;  // as the game's scenes hold it
      root.AddComponent<CrossPromoInterstitial>();
    });
    sandbox.Mark();  // the manager's own early request is not part of the answer

    // Parsing and configuring are reported separately: a document can parse and still not raise
    // the event, which leaves parsed true and configured false.
    bool raised = false;
    auto token = AdMediationServerController::onPopulateKavoAdsParmsCallback.Subscribe([&raised] { raised = true; });
    std::optional<engine::JsonNode> document = engine::JsonNode::Parse(documentText);
    if (document) {
      preview.parsed = true;
      controller.populateKavoAdsParamsFromResponse(*document, *manager);
    } else {
      // What the download writes for a body that does not parse; nothing is applied.
      DocumentDownload::LogNotADocument(manager->gameObject());
    }
    // The callback holds a reference to the local raised, so it must be removed before this scope
    // ends.
    AdMediationServerController::onPopulateKavoAdsParmsCallback.Unsubscribe(token);
    preview.configured = raised;
    ReadOutcome(*manager, preview);
    if (document) AttachSourceTexts(*document, preview);
  }
  sandbox.CopyLines(preview.lines, /*packageOnly=*/true);
  controller.Reset();
  AdMediationServerController::onPopulateKavoAdsParmsCallback.Clear();
  sdks::ResetAdStandIns();
  return preview;
}

}  // namespace kavo
