#pragma once
// Generated package documents with many keys, the size of what a download may bring (the cap is
// engine::WebSettings::maxBodyBytes): a mediation document with `placeholders` interstitial
// placeholders, and an analytics document with `extraKeys` keys beside its own three.
#include <cstdio>
#include <string>

namespace rescue::bench {

inline std::string LargeMediationDocument(int placeholders) {
  std::string text = R"({"AllEnabled":true,"TestMode":false,"AdIDs":{"AdmobAppID":"app","AdmobInterstitialID":"inter",)"
                     R"("AdmobRewardedID":"rewarded","PlinthAppID":"plinth-game","ISAPPID":"is-key"},)"
                     R"("AdType":{"BanerAd":{"Enabled":false,"Position":"Top","Size":"Banner","Network":["Admob"]},)"
                     R"("Interstitial":{"placeholder":{"GamePlayFail":{"Network":["Admob","Plinth"]})";
  char key[48];
  for (int i = 0; i < placeholders; ++i) {
    std::snprintf(key, sizeof key, ",\"Placeholder_%07d\":", i);
    text += key;
    text += R"({"Network":["Admob","Plinth","IronSource"]})";
  }
  text += R"(}},"Rewarded":{"placeholder":{"MainMenuRewarded":{"Network":["Admob"]}}}}})";
  return text;
}

inline std::string LargeAnalyticsDocument(int extraKeys) {
  // The package's own keys come last, where a search from the front finds them latest.
  std::string text = "{";
  char key[32];
  for (int i = 0; i < extraKeys; ++i) {
    std::snprintf(key, sizeof key, "\"k%06d\":0,", i);
    text += key;
  }
  text += R"("AnalyticsEnabled":true,"DebugMode":false,"AnalyticsIDs":{"FlurryID":"flurry","OneSignalID":"one"}})";
  return text;
}

}  // namespace rescue::bench
