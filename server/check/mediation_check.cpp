// The mediation document of one identifier, read and applied by the game's own code
// (kavo::PreviewMediation): what it switches, which networks start, and each waterfall.
#include <set>
#include <string>

#include "ads/mediation_preview.h"
#include "engine/json/json_node.h"
#include "server/check/document_checks.h"
#include "server/check/download.h"
#include "server/check/requested_placeholders.h"

namespace rescue::server {

namespace {

using kavo::AdNetworkName;
using kavo::MediationPreview;

// An empty list becomes "(none)" so that a note never ends in nothing. The comma goes in only once
// `out` holds text, which keeps it from leading the list.
std::string Join(const std::vector<std::string>& items) {
  if (items.empty()) return "(none)";
  std::string out;
  for (const std::string& item : items) out += (out.empty() ? "" : ", ") + item;
  return out;
}

std::string NetworkList(const std::vector<AdNetworkName>& networks) {
  std::vector<std::string> names;
  for (AdNetworkName n : networks) names.push_back(kavo::ToString(n));
  return Join(names);
}

void ReportNetworks(const MediationPreview& p, CheckReport& report) {
  // Only these four networks get a line here. Another one named in a waterfall is judged by
  // ReportWaterfalls alone.
  for (AdNetworkName n : {AdNetworkName::ADMOB, AdNetworkName::PLINTH, AdNetworkName::KAVOADS, AdNetworkName::IRONSOURCE}) {
    std::vector<std::string> up;
    // A network can have one setup per ad kind. If its banner and rewarded setups are ready and
    // its interstitial one is not, the note reads "initialised for banner, rewarded".
    for (const MediationPreview::Setup& s : p.setups)
      if (s.network == n && s.ready) up.push_back(s.kind);
    report.Note("network " + kavo::ToString(n) + ": " + (up.empty() ? "not initialised" : "initialised for " + Join(up)));
  }
}

void ReportWaterfalls(const MediationPreview& p, const std::string& file, CheckReport& report) {
  for (const MediationPreview::Placeholder& ph : p.placeholders) {
    // The document's key stands alone when it equals the name the game reads it as. Otherwise both
    // are shown, so a misread key can be seen beside its reading.
    const std::string shown = kavo::ToString(ph.name) == ph.key ? ph.key : ph.key + " (" + kavo::ToString(ph.name) + ")";
    report.Note(ph.kind + " " + shown + ": " + NetworkList(ph.networks));
    if (ph.name == kavo::PlaceholderName::NONE)
      report.Fail(file, ph.kind + " placeholder \"" + ph.key + "\" is no placeholder the game knows: it reads as NONE, which nothing asks for");
    // No interstitial at a place is a maker's choice; a rewarded offer that no network serves is a
    // button that never pays.
    if (ph.networks.empty() && ph.kind == "interstitial")
      report.Note(ph.kind + " " + ph.key + " lists no network: no ad is shown there");
    else if (ph.networks.empty())
      report.Fail(file, ph.kind + " " + ph.key + " lists no network: nothing would be shown there");
    // Networks already judged at this placeholder, so that one listed twice gives a single
    // finding. The set starts afresh for the next placeholder.
    std::set<AdNetworkName> told;
    for (std::size_t i = 0; i < ph.networks.size(); ++i) {
      const AdNetworkName n = ph.networks[i];
      // The texts run parallel to the networks by index; where there are fewer texts, the enum's
      // own name stands in.
      const std::string text = i < ph.networkTexts.size() ? ph.networkTexts[i] : kavo::ToString(n);
      // Handled before the `told` test: two different unknown texts both read as NONE, and each
      // needs its own finding with its own text.
      if (n == AdNetworkName::NONE) {
        report.Fail(file, ph.kind + " " + ph.key + ": \"" + text + "\" is no network name (NONE)" +
                              (ph.kind == "rewarded" ? "; the request would end there" : ""));
        continue;
      }
      if (!told.insert(n).second) continue;
      // The adapter comes before readiness: a network without ads of this kind could not be ready
      // for it either, and one finding is enough.
      if (!kavo::HasAdapter(n, ph.kind)) {
        report.Fail(file, ph.kind + " " + ph.key + ": " + kavo::ToString(n) + " has no " + ph.kind + " ads in the game" +
                              (ph.kind == "rewarded" && n != AdNetworkName::FACEBOOK ? "; the request would end there" : ""));
      } else if (!p.Ready(n, ph.kind)) {
        report.Fail(file, ph.kind + " " + ph.key + ": " + kavo::ToString(n) + " would not be initialised for " + ph.kind + " ads");
      }
    }
  }
}

// Compares the game's requests with the document, the opposite direction to ReportWaterfalls. Kind
// and name must both match. A placeholder with an empty network list counts as found, since
// ReportWaterfalls has already reported it.
void ReportMissingPlaceholders(const MediationPreview& p, const std::string& file, CheckReport& report) {
  for (const RequestedPlaceholder& wanted : RequestedPlaceholders()) {
    bool found = false;
    for (const MediationPreview::Placeholder& ph : p.placeholders) found = found || (ph.kind == wanted.kind && ph.name == wanted.name);
    if (!found)
      report.Fail(file, std::string("the game asks for ") + wanted.kind + " " + kavo::ToString(wanted.name) +
                            ", which the document lacks: nothing would be shown there");
  }
}

}  // namespace

// Each early return marks a point after which the game would have nothing further to apply, so
// later findings would only repeat the same cause.
void CheckMediation(const CheckContext& context, CheckReport& report) {
  const std::string file = "AdsMediation/" + context.identifier + ".json";
  report.Section(file);
  const Download download = Downloaded(context.folder, file);
  if (download.missing) {
    report.Fail(file, "missing: the server would answer 404 and the game would read its built-in copy");
    return;
  }
  // The game's web layer cuts the download off as a connection error: it logs the error and
  // falls back to its built-in copy.
  if (download.overCap) {
    report.Fail(file, OverCapFinding(download, "reads its built-in copy"));
    return;
  }
  const std::string& text = download.bytes;
  const MediationPreview p = kavo::PreviewMediation(text);
  // Replayed before the `parsed` test, so a document that cannot be read still shows what the game
  // would log. An error line is written twice, as a note and as a finding.
  for (const MediationPreview::Line& line : p.lines) {
    report.Note(std::string("game log: ") + (line.error ? "error: " : "") + line.text);
    if (line.error) report.Fail(file, "the game would log \"" + line.text + "\"");
  }
  if (!p.parsed) {
    report.Note("ads: unchanged (the scene's values: off); no network would be initialised");
    return;
  }
  // Parsed again to look at the root itself: a top-level [] is valid JSON but no object. This
  // finding does not end the check; the notes below still follow the preview.
  if (const auto root = engine::JsonNode::Parse(text); root && !root->IsObject())
    report.Fail(file, "is not a JSON object: the game would find no \"AllEnabled\" and switch ads off");
  report.Note(std::string("ads: ") + (p.adsEnabled ? "on" : "off (\"AllEnabled\" missing or false)"));
  // Ads switched off are a valid choice, so this ends with the note above and no finding.
  if (!p.adsEnabled) return;
  report.Note(std::string("test mode: ") + (p.testMode ? "on (AdMob's sample ids; PLINTH in test mode)" : "off"));
  if (!p.configured) {
    report.Fail(file, "no \"AdType\": the mediation would keep the scene's records and no network would be initialised");
    return;
  }
  ReportNetworks(p, report);
  report.Note(std::string("banner: ") + (p.bannerEnabled ? "enabled" : "disabled") + ", networks " + NetworkList(p.bannerNetworks));
  // Either of these two networks being ready for banners is enough to keep the finding away.
  if (p.bannerEnabled && !p.Ready(AdNetworkName::ADMOB, "banner") && !p.Ready(AdNetworkName::IRONSOURCE, "banner"))
    report.Fail(file, "the banner is enabled, yet no network would show it");
  ReportWaterfalls(p, file, report);
  ReportMissingPlaceholders(p, file, report);
}

}  // namespace rescue::server
