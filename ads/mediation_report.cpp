/*
 * Takes a snapshot of the ad state and turns it into text, in two separate steps.
 * BuildMediationReport copies flags and names out of the manager, the house interstitial and the
 * SDKs, with one helper per network. RenderMediationReport works from that copy alone, so it needs
 * no live manager. AdMob's objects and the configuration are reached through the manager, while
 * Plinth and IronSource are asked directly for what they have ready.
 */
#include "ads/mediation_report.h"

#include "ads/kavo_ads_manager.h"
#include "crosspromo/cross_promo_interstitial.h"
#include "sdks/ironsource_ads.h"
#include "sdks/plinth_ads.h"

namespace kavo {

namespace {

using Kind = MediationReport::KindState;

// Keeps the order and any duplicates, since the position in the list is the priority.
std::vector<std::string> Names(const std::vector<AdNetworkName>& networks) {
  std::vector<std::string> out;
  for (AdNetworkName n : networks) out.push_back(ToString(n));
  return out;
}

// Serves both AdMob full-screen kinds, which share IsLoaded(). A null pointer means that no ad
// object exists, which is reported apart from one that exists but has nothing loaded.
template <typename Ad>
Kind AdmobKind(const char* kind, const Ad* ad) {
  if (!ad) return {kind, false, "not created"};
  return {kind, ad->IsLoaded(), ad->IsLoaded() ? "" : "not loaded"};
}

MediationReport::NetworkState Admob(const KavoAdsManager& m) {
  MediationReport::NetworkState s{"ADMOB", sdks::admob::MobileAds::initialized(), {}};
  if (const auto* banner = m.admobBanner()) {
    // The first matching state wins: a destroyed banner is called "destroyed" even if it is also
    // unloaded. A loaded banner that is hidden gives ready = false with the note "hidden".
    std::string note = banner->destroyed() ? "destroyed" : !banner->loaded() ? "not loaded" : !banner->visible() ? "hidden" : "";
    s.kinds.push_back({"banner", banner->visible(), note});
  } else {
    s.kinds.push_back({"banner", false, "not created"});
  }
  s.kinds.push_back(AdmobKind("interstitial", m.admobInterstitial()));
  s.kinds.push_back(AdmobKind("rewarded", m.admobRewarded()));
  return s;
}

MediationReport::NetworkState Plinth() {
  using sdks::plinth::Advertisement;
  MediationReport::NetworkState s{"PLINTH", Advertisement::isInitialized(), {}};
  // Readiness is asked per placement, so these two names must match the placements used for
  // showing.
  const bool video = Advertisement::IsReady("video");
  const bool rewarded = Advertisement::IsReady("rewardedVideo");
  s.kinds.push_back({"interstitial", video, video ? "" : "placement video not ready"});
  s.kinds.push_back({"rewarded", rewarded, rewarded ? "" : "placement rewardedVideo not ready"});
  return s;
}

MediationReport::NetworkState HouseAds(const KavoAdsManager& m) {
  const CrossPromoInterstitial* house = CrossPromoInterstitial::Instance();
  // House ads have no SDK to start, so "initialised" here means that the manager is subscribed to
  // the cross promotion.
  MediationReport::NetworkState s{"KAVOADS", m.crossPromotionSubscribed(), {}};
  // The null test comes first because the loaded scenes may hold no house interstitial; the note
  // below tells that case from one that is merely not loaded.
  const bool loaded = house && house->isLoaded();
  s.kinds.push_back({"interstitial", loaded, !house ? "no house interstitial in the scenes" : loaded ? "" : "not loaded"});
  return s;
}

MediationReport::NetworkState IronSource(const KavoAdsManager& m) {
  const auto& agent = sdks::ironsource::IronSource::Agent();
  MediationReport::NetworkState s{"IRONSOURCE", agent.initialized(), {}};
  // "not requested" takes precedence over the load state, so a banner nobody asked for does not
  // read as a failed load.
  s.kinds.push_back({"banner", agent.bannerLoaded(), m.ironSourceBannerRequested() ? (agent.bannerLoaded() ? "" : "not loaded") : "not requested"});
  s.kinds.push_back({"interstitial", agent.isInterstitialReady(), agent.isInterstitialReady() ? "" : "not ready"});
  s.kinds.push_back({"rewarded", agent.isRewardedVideoAvailable(), agent.isRewardedVideoAvailable() ? "" : "not available"});
  return s;
}

}  // namespace

MediationReport BuildMediationReport() {
  MediationReport r;
  KavoAdsManager* m = KavoAdsManager::Instance();
  // Without a manager the defaults stand: managerPresent is false, the source is "none" and the
  // lists are empty.
  if (!m) return r;
  r.managerPresent = true;
  r.adsEnabled = m->_AllEnabled;
  r.testMode = m->_TestMode;
  r.source = std::string(ToString(m->documentSource()));
  r.networks = {Admob(*m), Plinth(), HouseAds(*m), IronSource(*m)};
  // Without a configuration the banner stays at its disabled default and no placeholders are
  // listed; the network states above are still filled in.
  if (m->_kavoAdType) {
    const KavoAdType& t = *m->_kavoAdType;
    const KavoBannerMediation& b = t._kavoBannerMediation;
    r.banner = {b._isEnabled, ToString(b._position), ToString(b._size), Names(b._adNetworkName)};
    for (const PlaceHolder& p : t._kavoInterstitialMediation._placeHolder)
      r.placeholders.push_back({"interstitial", ToString(p._placeholderName), Names(p._adNetworkName)});
    for (const PlaceHolder& p : t._kavoRewardedMediation._placeHolder)
      r.placeholders.push_back({"rewarded", ToString(p._placeholderName), Names(p._adNetworkName)});
  }
  // Copied, so lines the manager logs later do not change a report already built.
  r.recentLines.assign(m->recentLines().begin(), m->recentLines().end());
  return r;
}

std::vector<std::string> RenderMediationReport(const MediationReport& r) {
  // Makes an empty list visible as "(none)"; two items such as ADMOB and PLINTH become "ADMOB,
  // PLINTH".
  auto join = [](const std::vector<std::string>& items) {
    if (items.empty()) return std::string("(none)");
    std::string out;
    for (const std::string& item : items) out += (out.empty() ? "" : ", ") + item;
    return out;
  };
  std::vector<std::string> lines;
  lines.push_back("Ad mediation");
  // Ends after two lines, since the remaining sections would show only defaults.
  if (!r.managerPresent) {
    lines.push_back("  no ads manager in the loaded scenes");
    return lines;
  }
  lines.push_back(std::string("  ads: ") + (r.adsEnabled ? "on" : "off") + "   test mode: " + (r.testMode ? "on" : "off") +
                  "   document: " + r.source);
  lines.push_back("Networks");
  for (const auto& n : r.networks) {
    // One line per network, for example "  ADMOB: initialised; banner not ready (hidden);
    // interstitial ready".
    std::string line = "  " + n.name + ": " + (n.initialised ? "initialised" : "not initialised");
    for (const auto& k : n.kinds) {
      line += "; " + k.kind + " " + (k.ready ? "ready" : "not ready");
      if (!k.note.empty() && !k.ready) line += " (" + k.note + ")";
      else if (!k.note.empty()) line += " (" + k.note + ")";
    }
    lines.push_back(line);
  }
  lines.push_back(std::string("Banner: ") + (r.banner.enabled ? "enabled" : "disabled") + ", " + r.banner.position + ", " +
                  r.banner.size + ", networks " + join(r.banner.networks));
  lines.push_back("Placeholders");
  if (r.placeholders.empty()) lines.push_back("  (none)");
  for (const auto& p : r.placeholders) lines.push_back("  " + p.kind + " " + p.placeholder + ": " + join(p.networks));
  lines.push_back("Latest lines");
  if (r.recentLines.empty()) lines.push_back("  (none)");
  for (const auto& l : r.recentLines) lines.push_back("  " + l);
  return lines;
}

}  // namespace kavo
