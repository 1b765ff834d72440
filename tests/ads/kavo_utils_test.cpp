// Text-to-enumeration conversions of the mediation document, and the banner mappings to AdMob.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ads/kavo_ad_types.h"
#include "ads/kavo_utils.h"

namespace {

using namespace kavo;

// Conversions run in two directions here: texts from the mediation document become enumeration
// values, and the package's banner values become AdMob ones. Results of different types are turned
// into strings so that one table can hold them all. A second test sends identifiers through
// ToString and back, and a third pins what ToString writes for values outside an enumeration.
std::string ToString(AdmobAdPosition p) { return "AdmobAdPosition(" + std::to_string(static_cast<int>(p)) + ")"; }
// A missing size gets its own text, so "no mapping" can be told apart from every real size.
std::string ToString(std::optional<AdmobAdSize> s) {
  return s ? "AdmobAdSize(" + std::to_string(static_cast<int>(*s)) + ")" : "no size";
}
// Expected positions are given as plain numbers, so the rows pin the numeric values and not just
// the names.
std::string AdmobPos(int n) { return "AdmobAdPosition(" + std::to_string(n) + ")"; }
std::string AdmobSize(AdmobAdSize s) { return ToString(std::optional<AdmobAdSize>(s)); }

struct Row {
  const char* call;
  std::string got;
  std::string want;
};
// The call is kept as source text for the failure message. ToString is picked by the result's
// type: the AdMob overloads come from this file, the others are found through the enumeration's
// own namespace.
#define ROW(expr, want) Row{#expr, ToString(expr), want}

TEST(KavoUtilsTest, ConversionsMatchExactlyAndFallBackAsDocumented) {
  // Stands for a field absent from the document, which must give the same fallback as an unknown
  // text.
  const std::optional<std::string> null;
  // Matching is exact in case and spacing: "Admob" is known, while "admob" and " Admob" give NONE.
  // Position texts differ from the identifiers, so "BottomCentre" gives Bottom but "Bottom" itself
  // is unknown and falls back to Top. Each size text tried gives Banner, "Leaderboard" included.
  // Towards AdMob, a size without a counterpart gives no size, whereas the positions Center and
  // NONE give 3, the same number as TopRight.
  const std::vector<Row> rows = {
      ROW(KavoUtils::GetNetworkNameEnumFromString("Admob"), "ADMOB"),
      ROW(KavoUtils::GetNetworkNameEnumFromString("Plinth"), "PLINTH"),
      ROW(KavoUtils::GetNetworkNameEnumFromString("KavoAds"), "KAVOADS"),
      ROW(KavoUtils::GetNetworkNameEnumFromString("Applovin"), "APPLOVIN"),
      ROW(KavoUtils::GetNetworkNameEnumFromString("Facebook"), "FACEBOOK"),
      ROW(KavoUtils::GetNetworkNameEnumFromString("IronSource"), "IRONSOURCE"),
      ROW(KavoUtils::GetNetworkNameEnumFromString("admob"), "NONE"),
      ROW(KavoUtils::GetNetworkNameEnumFromString("ADMOB"), "NONE"),
      ROW(KavoUtils::GetNetworkNameEnumFromString(" Admob"), "NONE"),
      ROW(KavoUtils::GetNetworkNameEnumFromString(""), "NONE"),
      ROW(KavoUtils::GetNetworkNameEnumFromString(null), "NONE"),

      ROW(KavoUtils::GetPlaceholderNameEnumFromString("MainMenuPlay"), "MainMenuPlay"),
      ROW(KavoUtils::GetPlaceholderNameEnumFromString("RewardedLocation3"), "RewardedLocation3"),
      ROW(KavoUtils::GetPlaceholderNameEnumFromString("gameplayfail"), "NONE"),
      ROW(KavoUtils::GetPlaceholderNameEnumFromString("NONE"), "NONE"),
      ROW(KavoUtils::GetPlaceholderNameEnumFromString(null), "NONE"),

      ROW(KavoUtils::GetBannerPositionEnumFromString("TopCentre"), "Top"),
      ROW(KavoUtils::GetBannerPositionEnumFromString("TopLeft"), "TopLeft"),
      ROW(KavoUtils::GetBannerPositionEnumFromString("TopRight"), "TopRight"),
      ROW(KavoUtils::GetBannerPositionEnumFromString("BottomCentre"), "Bottom"),
      ROW(KavoUtils::GetBannerPositionEnumFromString("BottomLeft"), "BottomLeft"),
      ROW(KavoUtils::GetBannerPositionEnumFromString("BottomRight"), "BottomRight"),
      ROW(KavoUtils::GetBannerPositionEnumFromString("Center"), "Top"),
      ROW(KavoUtils::GetBannerPositionEnumFromString("Bottom"), "Top"),
      ROW(KavoUtils::GetBannerPositionEnumFromString("bottomleft"), "Top"),
      ROW(KavoUtils::GetBannerPositionEnumFromString(null), "Top"),

      ROW(KavoUtils::GetBannerSizeEnumFromString("Banner"), "Banner"),
      ROW(KavoUtils::GetBannerSizeEnumFromString("Leaderboard"), "Banner"),
      ROW(KavoUtils::GetBannerSizeEnumFromString("SmartBanner"), "Banner"),
      ROW(KavoUtils::GetBannerSizeEnumFromString("anything"), "Banner"),
      ROW(KavoUtils::GetBannerSizeEnumFromString(null), "Banner"),

      ROW(KavoUtils::GetAdmobBannerSizeFromKavoBannerSize(BannerSize::Banner), AdmobSize(AdmobAdSize::Banner)),
      ROW(KavoUtils::GetAdmobBannerSizeFromKavoBannerSize(BannerSize::MediumRectangle),
          AdmobSize(AdmobAdSize::MediumRectangle)),
      ROW(KavoUtils::GetAdmobBannerSizeFromKavoBannerSize(BannerSize::IABBanner), AdmobSize(AdmobAdSize::IABBanner)),
      ROW(KavoUtils::GetAdmobBannerSizeFromKavoBannerSize(BannerSize::Leaderboard),
          AdmobSize(AdmobAdSize::Leaderboard)),
      ROW(KavoUtils::GetAdmobBannerSizeFromKavoBannerSize(BannerSize::SmartBanner),
          AdmobSize(AdmobAdSize::SmartBanner)),
      ROW(KavoUtils::GetAdmobBannerSizeFromKavoBannerSize(BannerSize::NONE), "no size"),
      ROW(KavoUtils::GetAdmobBannerSizeFromKavoBannerSize(static_cast<BannerSize>(0)), "no size"),

      ROW(KavoUtils::GetAdmobBannerPosFromKavoBannerPos(BannerPosition::Top), AdmobPos(0)),
      ROW(KavoUtils::GetAdmobBannerPosFromKavoBannerPos(BannerPosition::Bottom), AdmobPos(1)),
      ROW(KavoUtils::GetAdmobBannerPosFromKavoBannerPos(BannerPosition::TopLeft), AdmobPos(2)),
      ROW(KavoUtils::GetAdmobBannerPosFromKavoBannerPos(BannerPosition::TopRight), AdmobPos(3)),
      ROW(KavoUtils::GetAdmobBannerPosFromKavoBannerPos(BannerPosition::BottomLeft), AdmobPos(4)),
      ROW(KavoUtils::GetAdmobBannerPosFromKavoBannerPos(BannerPosition::BottomRight), AdmobPos(5)),
      ROW(KavoUtils::GetAdmobBannerPosFromKavoBannerPos(BannerPosition::Center), AdmobPos(3)),
      ROW(KavoUtils::GetAdmobBannerPosFromKavoBannerPos(BannerPosition::NONE), AdmobPos(3)),
  };
  // EXPECT lets the loop go on after a mismatch, so one run lists every wrong row by its call.
  for (const Row& row : rows) EXPECT_EQ(row.got, row.want) << row.call;
}

// Every identifier written into a log line reads back as its own value, so a document written
// from the log lines configures the same places and networks.
TEST(KavoUtilsTest, EveryIdentifierReadsBackAsItsValue) {
  // The values from 0 to 19 must all be named. A gap would be written as digits, which read back
  // as NONE and fail the comparison. A placeholder added above 19 needs a higher bound here.
  for (int v = 0; v <= 19; ++v) {
    const auto value = static_cast<PlaceholderName>(v);
    EXPECT_EQ(KavoUtils::GetPlaceholderNameEnumFromString(ToString(value)), value) << ToString(value);
  }
  // Network texts cannot be produced by ToString, because the document's spelling differs from the
  // identifier: ADMOB is written "Admob". The pairs are therefore listed by hand.
  const std::vector<std::pair<AdNetworkName, const char*>> documentNames = {
      {AdNetworkName::ADMOB, "Admob"},       {AdNetworkName::PLINTH, "Plinth"},
      {AdNetworkName::KAVOADS, "KavoAds"},   {AdNetworkName::APPLOVIN, "Applovin"},
      {AdNetworkName::FACEBOOK, "Facebook"}, {AdNetworkName::IRONSOURCE, "IronSource"},
  };
  for (const auto& [value, text] : documentNames) EXPECT_EQ(KavoUtils::GetNetworkNameEnumFromString(text), value);
}

TEST(KavoAdTypesTest, ToStringWritesIdentifiersAndNumbersOutsideTheEnumeration) {
  EXPECT_EQ(ToString(PlaceholderName::GamePlayComplete), "GamePlayComplete");
  EXPECT_EQ(ToString(PlaceholderName::NONE), "NONE");
  EXPECT_EQ(ToString(AdNetworkName::KAVOADS), "KAVOADS");
  EXPECT_EQ(ToString(BannerPosition::Center), "Center");
  EXPECT_EQ(ToString(BannerSize::IABBanner), "IABBanner");
  // No placeholder has the value 42, so the number itself is written; a log line then still shows
  // which value was passed.
  EXPECT_EQ(ToString(static_cast<PlaceholderName>(42)), "42");
  EXPECT_EQ(ToString(static_cast<BannerSize>(0)), "0");
}

}  // namespace
