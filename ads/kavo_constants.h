/*
 * Keeps the spellings that the mediation document and the code have to share. The network,
 * placeholder and position texts feed the lookup tables in ads/kavo_utils.cpp, which turn them
 * into enumerators, while the document keys name the members that hold the settings. Changing a
 * value changes which documents are understood; renaming a constant does not.
 */
#pragma once
// The texts of the mediation document: network names, placeholder names, banner settings, the
// document's keys and the name of its built-in copy. Matching against them is exact.
#include <string_view>

namespace kavo {

// Needs no instance and no definition in a .cpp file: static constexpr members are implicitly
// inline, so the header can be included from many places. The views point at string literals,
// which live as long as the program.
struct KavoConstants {
  // Network names.
  static constexpr std::string_view KEY_Admob = "Admob";
  static constexpr std::string_view KEY_Plinth = "Plinth";
  static constexpr std::string_view KEY_KavoAds = "KavoAds";
  // Applovin and Facebook convert to enumerators of their own and not to NONE, yet HasAdapter
  // answers false for both, so a document can name them without a placeholder being servable by
  // them.
  static constexpr std::string_view KEY_Applovin = "Applovin";
  static constexpr std::string_view KEY_Facebook = "Facebook";
  static constexpr std::string_view KEY_IronSource = "IronSource";

  // Placeholder names, spelled as the PlaceholderName identifiers.
  static constexpr std::string_view KEY_PHMainMenuPlay = "MainMenuPlay";
  // A new placeholder takes a text here, a PlaceholderName enumerator, and a row in kPlaceholders
  // together with its array length.
  static constexpr std::string_view KEY_PHLvlSelectNext = "LvlSelectNext";
  static constexpr std::string_view KEY_PHItemSelectNext = "ItemSelectNext";
  static constexpr std::string_view KEY_PHGamePlayComplete = "GamePlayComplete";
  static constexpr std::string_view KEY_PHGamePlayFail = "GamePlayFail";
  static constexpr std::string_view KEY_PHSettingsBtn = "SettingsBtn";
  static constexpr std::string_view KEY_PHHomeBtn = "HomeBtn";
  static constexpr std::string_view KEY_PHRetryBtn = "RetryBtn";
  static constexpr std::string_view KEY_PHPauseBtn = "PauseBtn";
  static constexpr std::string_view KEY_PHLocation1 = "Location1";
  static constexpr std::string_view KEY_PHLocation2 = "Location2";
  static constexpr std::string_view KEY_PHLocation3 = "Location3";
  static constexpr std::string_view KEY_PHLocation4 = "Location4";
  // The rewarded names share one table with the others, so the lookup does not check the section:
  // "MainMenuRewarded" converts the same way under Interstitial as under Rewarded.
  static constexpr std::string_view KEY_PHMainMenuRewarded = "MainMenuRewarded";
  static constexpr std::string_view KEY_PHLvlSelectionRewarded = "LvlSelectionRewarded";
  static constexpr std::string_view KEY_PHItemSelectionRewarded = "ItemSelectionRewarded";
  static constexpr std::string_view KEY_PHLvlRetryRewarded = "LvlRetryRewarded";
  static constexpr std::string_view KEY_PHRewardedLocation1 = "RewardedLocation1";
  static constexpr std::string_view KEY_PHRewardedLocation2 = "RewardedLocation2";
  static constexpr std::string_view KEY_PHRewardedLocation3 = "RewardedLocation3";

  // Banner positions.
  static constexpr std::string_view KEY_BannerPos_TopRight = "TopRight";
  static constexpr std::string_view KEY_BannerPos_TopLeft = "TopLeft";
  static constexpr std::string_view KEY_BannerPos_TopCentre = "TopCentre";
  static constexpr std::string_view KEY_BannerPos_BottomRight = "BottomRight";
  static constexpr std::string_view KEY_BannerPos_BottomLeft = "BottomLeft";
  // The British spelling matters: "BottomCenter" matches no row in kPositions and falls back to
  // Top, at the opposite edge of the screen.
  static constexpr std::string_view KEY_BannerPos_BottomCentre = "BottomCentre";

  // Banner sizes: every size text reads as Banner, so nothing compares against these.
  static constexpr std::string_view KEY_BannerSize_Banner = "Banner";
  static constexpr std::string_view KEY_BannerSize_MediumRectangle = "MediumRectangle";
  static constexpr std::string_view KEY_BannerSize_IABBanner = "IABBanner";
  static constexpr std::string_view KEY_BannerSize_Leaderboard = "Leaderboard";
  static constexpr std::string_view KEY_BannerSize_SmartBanner = "SmartBanner";

  // Document keys.
  static constexpr std::string_view KEY_AllEnabled = "AllEnabled";
  static constexpr std::string_view KEY_TestMode = "TestMode";
  // AttachSourceTexts in ads/mediation_preview.cpp spells AdType, Interstitial, Rewarded,
  // placeholder and Network as literals of its own, so a change to one of these values has to be
  // made there too.
  static constexpr std::string_view KEY_ADTYPE = "AdType";
  static constexpr std::string_view KEY_AdIDs = "AdIDs";
  // The single n is part of the text that gets matched, so correcting it here would stop documents
  // written this way from matching.
  static constexpr std::string_view KEY_BanerAd = "BanerAd";
  static constexpr std::string_view KEY_Interstitial = "Interstitial";
  static constexpr std::string_view KEY_Rewarded = "Rewarded";
  static constexpr std::string_view KEY_Enabled = "Enabled";
  static constexpr std::string_view KEY_Position = "Position";
  static constexpr std::string_view KEY_Size = "Size";
  static constexpr std::string_view KEY_Network = "Network";
  static constexpr std::string_view KEY_placeholder = "placeholder";
  static constexpr std::string_view KEY_AdmobAppID = "AdmobAppID";
  static constexpr std::string_view KEY_AdmobBannerID = "AdmobBannerID";
  static constexpr std::string_view KEY_AdmobInterstitialID = "AdmobInterstitialID";
  static constexpr std::string_view KEY_AdmobRewardedID = "AdmobRewardedID";
  static constexpr std::string_view KEY_PlinthAppID = "PlinthAppID";
  static constexpr std::string_view KEY_FBBannerID = "FBBannerID";
  static constexpr std::string_view KEY_FBInterID = "FBInterID";
  static constexpr std::string_view KEY_FBRewardedID = "FBRewardedID";
  static constexpr std::string_view KEY_ISAPPID = "ISAPPID";

  // Name of the built-in mediation document among the app's text resources.
  static constexpr std::string_view FILE_PATH_ADSDATA = "AdsData";
};

}  // namespace kavo
