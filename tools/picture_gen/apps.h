#pragma once
// The demo apps of the cross promotion and how their pictures look: an icon (square, PNG) and an
// interstitial (landscape, JPEG) per app, each showing the app's vehicle in its colours.
#include <string>
#include <vector>

#include "tools/picture_gen/canvas.h"

namespace rescue::tools {

enum class Vehicle { Ambulance, FireTruck, Helicopter, Tugboat };

struct DemoApp {
  std::string package;
  std::string title;  // capitals, drawn on the interstitial
  Vehicle vehicle;
  Colour top, bottom;  // background gradient
  Colour body;         // the vehicle's main colour
};

const std::vector<DemoApp>& DemoApps();

inline constexpr int kIconSide = 256;
inline constexpr int kInterstitialWidth = 1024;
inline constexpr int kInterstitialHeight = 576;

Canvas DrawIcon(const DemoApp& app);
Canvas DrawInterstitial(const DemoApp& app);

}  // namespace rescue::tools
