#pragma once
// The plain records the mediation document is read into. The manager owns them; a new
// configuration replaces them whole and never edits them in place.
#include <optional>
#include <string>
#include <vector>

#include "ads/kavo_ad_types.h"

namespace kavo {

// Only the first network of the list is consulted.
struct KavoBannerMediation {
  bool _isEnabled = false;
  BannerPosition _position = BannerPosition::Top;
  BannerSize _size = BannerSize::Banner;
  std::vector<AdNetworkName> _adNetworkName;
};

// One place and the networks allowed to serve it, first tried first.
struct PlaceHolder {
  PlaceholderName _placeholderName = PlaceholderName::NONE;
  std::vector<AdNetworkName> _adNetworkName;
};

struct KavoInterstitialMediation {
  std::vector<PlaceHolder> _placeHolder;
};

struct KavoRewardedMediation {
  std::vector<PlaceHolder> _placeHolder;
};

struct KavoAdType {
  KavoBannerMediation _kavoBannerMediation;
  KavoInterstitialMediation _kavoInterstitialMediation;
  KavoRewardedMediation _kavoRewardedMediation;
};

// A missing text (nullopt) and an empty one both mean that the network has no id, but the
// document reader tells them apart, so both are kept. The Facebook ids are read by nothing.
struct KavoAdNetworkIDS {
  std::optional<std::string> _admobAppID;
  std::optional<std::string> _admobBannerID;
  std::optional<std::string> _admobInterstitialID;
  std::optional<std::string> _admobRewardedID;
  std::optional<std::string> _plinthAppID;
  std::optional<std::string> _fbBannerID;
  std::optional<std::string> _fbInterID;
  std::optional<std::string> _fbRewardedID;
  std::optional<std::string> _ISAPPID;
};

}  // namespace kavo
