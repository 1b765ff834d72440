#include "server/check/silent_readings.h"

#include "server/check/download.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "ads/kavo_constants.h"
#include "engine/json/json_node.h"

namespace rescue::server {

namespace {

using K = kavo::KavoConstants;

const std::vector<std::string_view> kPositions = {K::KEY_BannerPos_TopLeft,    K::KEY_BannerPos_TopCentre,
                                                  K::KEY_BannerPos_TopRight,   K::KEY_BannerPos_BottomLeft,
                                                  K::KEY_BannerPos_BottomCentre, K::KEY_BannerPos_BottomRight};
const std::vector<std::string_view> kSizes = {K::KEY_BannerSize_Banner, K::KEY_BannerSize_MediumRectangle,
                                              K::KEY_BannerSize_IABBanner, K::KEY_BannerSize_Leaderboard,
                                              K::KEY_BannerSize_SmartBanner};
const std::vector<std::string_view> kNetworks = {K::KEY_Admob,    K::KEY_Plinth,   K::KEY_KavoAds,
                                                 K::KEY_Applovin, K::KEY_Facebook, K::KEY_IronSource};
const std::vector<std::string_view> kPlaceholders = {
    K::KEY_PHMainMenuPlay,        K::KEY_PHLvlSelectNext,        K::KEY_PHItemSelectNext,  K::KEY_PHGamePlayComplete,
    K::KEY_PHGamePlayFail,        K::KEY_PHSettingsBtn,          K::KEY_PHHomeBtn,         K::KEY_PHRetryBtn,
    K::KEY_PHPauseBtn,            K::KEY_PHLocation1,            K::KEY_PHLocation2,       K::KEY_PHLocation3,
    K::KEY_PHLocation4,           K::KEY_PHMainMenuRewarded,     K::KEY_PHLvlSelectionRewarded,
    K::KEY_PHItemSelectionRewarded, K::KEY_PHLvlRetryRewarded,   K::KEY_PHRewardedLocation1, K::KEY_PHRewardedLocation2,
    K::KEY_PHRewardedLocation3};

bool Known(std::string_view text, const std::vector<std::string_view>& known) {
  return std::find(known.begin(), known.end(), text) != known.end();
}

std::size_t Edits(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) == std::tolower(static_cast<unsigned char>(b[j - 1]));
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// The game's own names for the two centred places, which a maker writes for the document's.
std::string_view DocumentNameOf(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "top") return K::KEY_BannerPos_TopCentre;
  if (lower == "bottom") return K::KEY_BannerPos_BottomCentre;
  return {};
}

std::string Hint(std::string_view text, const std::vector<std::string_view>& known) {
  const std::string_view meant = &known == &kPositions ? DocumentNameOf(text) : std::string_view();
  const std::string nearest = meant.empty() ? NearestName(text, known) : std::string(meant);
  return nearest.empty() ? std::string() : "; did you mean " + nearest + "?";
}

// A name the reader does not know: what the game reads instead, and the nearest known name.
void Name(CheckReport& report, const std::string& file, const std::string& where, const engine::JsonNode& value,
          const std::vector<std::string_view>& known, std::string_view fallback) {
  const std::optional<std::string> text = value.AsText();
  if (!text || Known(*text, known)) return;
  report.Fail(file, where + " \"" + *text + "\" is no name the game knows: it reads as " + std::string(fallback) +
                        Hint(*text, known));
}

// A switch the reader takes from a text: only "true" and "false" (any case, blanks around) mean
// what they say; any other text that is not empty reads as true.
void Switch(CheckReport& report, const std::string& file, const engine::JsonNode& root, std::string_view key) {
  const engine::JsonNode value = root[key];
  if (!value.IsString()) return;
  const std::string text = value.AsText().value_or("");
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  std::string lower;
  if (first != std::string::npos)
    for (std::size_t i = first; i <= text.find_last_not_of(" \t\r\n"); ++i)
      lower += static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
  if (lower.empty() || lower == "true" || lower == "false") return;
  std::string finding = "\"";
  finding += key;
  finding += "\" is the text \"";
  finding += text;
  finding += "\", which the game reads as true only because it is not empty (write true or false)";
  report.Fail(file, finding);
}

// The banner's list is read by nothing else of the checker: an unknown name there is a finding.
// The waterfalls' unknown names are findings of the waterfall check already; here they get the
// nearest known name as a note.
void Networks(CheckReport& report, const std::string& file, const std::string& where, const engine::JsonNode& list,
              bool findings) {
  for (int i = 0; i < list.Count() && list.IsArray(); ++i) {
    const std::optional<std::string> name = list[i].AsText();
    if (!name || Known(*name, kNetworks)) continue;
    if (findings)
      Name(report, file, where + " network", list[i], kNetworks, "NONE");
    else if (const std::string hint = Hint(*name, kNetworks); !hint.empty())
      report.Note(where + ": \"" + *name + "\" reads as NONE" + hint);
  }
}

}  // namespace

std::string NearestName(std::string_view text, const std::vector<std::string_view>& known) {
  std::string_view best;
  std::size_t bestEdits = text.size() / 2 + 1;
  for (std::string_view name : known) {
    const std::size_t edits = Edits(text, name);
    if (edits < bestEdits) {
      best = name;
      bestEdits = edits;
    }
  }
  // A name that holds the text whole ("Bottom" in "BottomCentre") is a likely meaning too.
  if (best.empty())
    for (std::string_view name : known)
      if (!text.empty() && name.find(text) == 0) return std::string(name);
  return std::string(best);
}

void CheckSilentReadings(const CheckContext& context, CheckReport& report) {
  const std::string file = "AdsMediation/" + context.identifier + ".json";
  // Within the game's download cap, as the mediation check reads it; a larger one is that
  // check's finding, and the game never reads its values at all.
  const Download download = Downloaded(context.folder, file);
  if (download.missing || download.overCap) return;
  const auto root = engine::JsonNode::Parse(download.bytes);
  if (!root || !root->IsObject()) return;
  report.Section(file + ": values the game reads another way");
  Switch(report, file, *root, K::KEY_AllEnabled);
  Switch(report, file, *root, K::KEY_TestMode);
  const engine::JsonNode types = (*root)[K::KEY_ADTYPE];
  const engine::JsonNode banner = types[K::KEY_BanerAd];
  Name(report, file, "banner \"Position\"", banner["Position"], kPositions, "Top (the top centre)");
  Name(report, file, "banner \"Size\"", banner["Size"], kSizes, "Banner");
  Networks(report, file, "banner", banner["Network"], true);
  for (const char* kind : {"Interstitial", "Rewarded"}) {
    const engine::JsonNode placeholders = types[kind][K::KEY_placeholder];
    for (const std::string& key : placeholders.Keys()) {
      const std::string where = std::string(kind == std::string("Interstitial") ? "interstitial" : "rewarded") + " " + key;
      if (const std::string hint = Hint(key, kPlaceholders); !Known(key, kPlaceholders) && !hint.empty())
        report.Note(where + " reads as NONE" + hint);
      Networks(report, file, where, placeholders[key]["Network"], false);
    }
  }
}

}  // namespace rescue::server
