/*
 * Draws the promotion pictures from plain shapes. DrawIcon and DrawInterstitial paint a gradient
 * and a backdrop, then let DrawVehicle pick the routine for the app's vehicle, which paints in its
 * own small unit grid scaled by `s`. Shapes are opaque, so the order of calls decides what lies on
 * top. DemoApps supplies the table of apps, titles and colours.
 */
#include "tools/picture_gen/apps.h"

#include <algorithm>

namespace rescue::tools {

namespace {

constexpr Colour kWhite{1, 1, 1};
constexpr Colour kDark{0.12f, 0.13f, 0.16f};
constexpr Colour kGlass{0.62f, 0.85f, 0.97f};
constexpr Colour kRed{0.86f, 0.14f, 0.15f};
constexpr Colour kBlue{0.15f, 0.45f, 0.95f};
constexpr Colour kGrey{0.55f, 0.57f, 0.6f};

void Wheel(Canvas& c, float x, float y, float s) {
  c.Circle(x, y, 11 * s, kDark);
  c.Circle(x, y, 5 * s, kGrey);
}

// Each vehicle fits a box 120 x 70 units with its bottom-left corner at (x, y + 70 s).
void Ambulance(Canvas& c, const DemoApp& a, float x, float y, float s) {
  c.Rect(x, y + 12 * s, 84 * s, 46 * s, a.body, 6 * s);
  // The cab starts at 80, inside the body's right edge at 84, so no gap shows between the two
  // shapes.
  c.Polygon({{x + 80 * s, y + 24 * s}, {x + 104 * s, y + 24 * s}, {x + 118 * s, y + 42 * s}, {x + 118 * s, y + 58 * s}, {x + 80 * s, y + 58 * s}}, a.body);
  c.Polygon({{x + 86 * s, y + 29 * s}, {x + 102 * s, y + 29 * s}, {x + 112 * s, y + 42 * s}, {x + 86 * s, y + 42 * s}}, kGlass);
  // This bar and the next share the centre (42, 26), as 30 + 24/2 = 38 + 8/2 and 22 + 8/2 = 14 +
  // 24/2, and so form a cross.
  c.Rect(x + 30 * s, y + 22 * s, 24 * s, 8 * s, kRed);
  c.Rect(x + 38 * s, y + 14 * s, 8 * s, 24 * s, kRed);
  c.Rect(x + 0 * s, y + 44 * s, 118 * s, 5 * s, kRed);
  c.Rect(x + 60 * s, y + 4 * s, 14 * s, 8 * s, kBlue, 3 * s);
  Wheel(c, x + 24 * s, y + 60 * s, s);
  Wheel(c, x + 96 * s, y + 60 * s, s);
}

void FireTruck(Canvas& c, const DemoApp& a, float x, float y, float s) {
  c.Rect(x, y + 22 * s, 86 * s, 36 * s, a.body, 4 * s);
  c.Polygon({{x + 84 * s, y + 14 * s}, {x + 106 * s, y + 14 * s}, {x + 120 * s, y + 36 * s}, {x + 120 * s, y + 58 * s}, {x + 84 * s, y + 58 * s}}, a.body);
  c.Polygon({{x + 90 * s, y + 19 * s}, {x + 104 * s, y + 19 * s}, {x + 114 * s, y + 34 * s}, {x + 90 * s, y + 34 * s}}, kGlass);
  // The ladder along the roof.
  c.Rect(x + 4 * s, y + 8 * s, 80 * s, 3 * s, kGrey);
  c.Rect(x + 4 * s, y + 16 * s, 80 * s, 3 * s, kGrey);
  // Nine rungs start at 6, 15 and so on up to 78. Each is 11 high, from the top of the upper rail
  // at 8 to the bottom of the lower one at 16 + 3 = 19.
  for (int i = 0; i < 9; ++i) c.Rect(x + (6 + i * 9) * s, y + 8 * s, 2.5f * s, 11 * s, kGrey);
  c.Rect(x + 8 * s, y + 30 * s, 70 * s, 6 * s, kWhite);
  Wheel(c, x + 20 * s, y + 60 * s, s);
  Wheel(c, x + 46 * s, y + 60 * s, s);
  Wheel(c, x + 100 * s, y + 60 * s, s);
}

void Helicopter(Canvas& c, const DemoApp& a, float x, float y, float s) {
  c.Rect(x + 2 * s, y + 6 * s, 116 * s, 4 * s, kDark, 2 * s);  // rotor
  c.Rect(x + 56 * s, y + 8 * s, 6 * s, 10 * s, kDark);
  c.Polygon({{x + 0 * s, y + 26 * s}, {x + 50 * s, y + 32 * s}, {x + 50 * s, y + 40 * s}, {x + 0 * s, y + 34 * s}}, a.body);  // tail
  c.Rect(x - 2 * s, y + 18 * s, 8 * s, 20 * s, a.body, 3 * s);
  c.Rect(x + 38 * s, y + 18 * s, 70 * s, 34 * s, a.body, 16 * s);
  c.Rect(x + 78 * s, y + 22 * s, 26 * s, 16 * s, kGlass, 7 * s);
  // The white square and both red bars are centred on (57, 37); move them together.
  c.Rect(x + 50 * s, y + 30 * s, 14 * s, 14 * s, kWhite, 2 * s);
  c.Rect(x + 55 * s, y + 32 * s, 4 * s, 10 * s, kRed);
  c.Rect(x + 52 * s, y + 35 * s, 10 * s, 4 * s, kRed);
  c.Rect(x + 46 * s, y + 56 * s, 64 * s, 4 * s, kDark, 2 * s);  // skids
  // The struts run from 50 to 58 and so overlap both the cabin, which ends at 52, and the skids,
  // which start at 56.
  c.Rect(x + 58 * s, y + 50 * s, 4 * s, 8 * s, kDark);
  c.Rect(x + 92 * s, y + 50 * s, 4 * s, 8 * s, kDark);
}

void Tugboat(Canvas& c, const DemoApp& a, float x, float y, float s) {
  c.Rect(x + 40 * s, y + 2 * s, 10 * s, 20 * s, kDark);  // funnel
  c.Rect(x + 40 * s, y + 6 * s, 10 * s, 4 * s, kRed);
  c.Rect(x + 30 * s, y + 18 * s, 46 * s, 22 * s, kWhite, 3 * s);
  c.Rect(x + 36 * s, y + 23 * s, 10 * s, 8 * s, kGlass);
  c.Rect(x + 52 * s, y + 23 * s, 10 * s, 8 * s, kGlass);
  // Drawn after the cabin, whose lower edge at 40 disappears behind the hull's top at 38.
  c.Polygon({{x + 0 * s, y + 38 * s}, {x + 120 * s, y + 38 * s}, {x + 104 * s, y + 62 * s}, {x + 14 * s, y + 62 * s}}, a.body);
  // The hull narrows downwards: at the stripe's lower edge, 46, it spans about 4.7 to 114.7, so a
  // stripe from 6 to 114 stays within it.
  c.Rect(x + 6 * s, y + 42 * s, 108 * s, 4 * s, kWhite);
  // The water comes last to cover the lowest 2 units of the hull, and reaches 6 units past the
  // vehicle box on either side.
  c.Polygon({{x - 6 * s, y + 60 * s}, {x + 126 * s, y + 60 * s}, {x + 126 * s, y + 70 * s}, {x - 6 * s, y + 70 * s}}, Mix(kBlue, kWhite, 0.35f));
}

void DrawVehicle(Canvas& c, const DemoApp& a, float x, float y, float s) {
  // Without a default, a compiler that warns about switches can point out a new Vehicle value that
  // has no case here.
  switch (a.vehicle) {
    case Vehicle::Ambulance: Ambulance(c, a, x, y, s); break;
    case Vehicle::FireTruck: FireTruck(c, a, x, y, s); break;
    case Vehicle::Helicopter: Helicopter(c, a, x, y, s); break;
    case Vehicle::Tugboat: Tugboat(c, a, x, y, s); break;
  }
}

}  // namespace

const std::vector<DemoApp>& DemoApps() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. The package becomes the file name of both pictures and must be unique.
  static const std::vector<DemoApp> apps{
      {"com.example.rescue", "RESCUE", Vehicle::Ambulance, {0.98f, 0.55f, 0.45f}, {0.75f, 0.12f, 0.18f}, kWhite},
      {"com.example.firetruck", "FIRE TRUCK", Vehicle::FireTruck, {1.0f, 0.8f, 0.3f}, {0.9f, 0.4f, 0.1f}, kRed},
      {"com.example.skylift", "SKY LIFT", Vehicle::Helicopter, {0.55f, 0.8f, 1.0f}, {0.15f, 0.35f, 0.75f}, {0.98f, 0.78f, 0.1f}},
      {"com.example.harbour", "HARBOUR", Vehicle::Tugboat, {0.5f, 0.9f, 0.85f}, {0.05f, 0.45f, 0.55f}, {0.2f, 0.22f, 0.3f}},
  };
  return apps;
}

Canvas DrawIcon(const DemoApp& app) {
  Canvas c(kIconSide, kIconSide);
  c.VerticalGradient(app.top, app.bottom);
  c.Circle(128, 132, 104, Mix(app.top, kWhite, 0.35f));
  const float s = 1.7f;
  // At 1.7 the 120-unit box is 204 pixels wide, so starting at 128 - 102 = 26 centres it on the
  // disc.
  DrawVehicle(c, app, 128 - 60 * s, 132 - 38 * s, s);
  return c;
}

Canvas DrawInterstitial(const DemoApp& app) {
  Canvas c(kInterstitialWidth, kInterstitialHeight);
  c.VerticalGradient(app.top, app.bottom);
  // The band runs from 430 to 430 + 146 = 576, the picture's full height. The vehicle box ends at
  // 470, so the wheels stand on the band.
  c.Rect(0, 430, kInterstitialWidth, 146, Mix(app.bottom, kDark, 0.45f));
  c.Rect(0, 496, kInterstitialWidth, 10, Mix(app.top, kWhite, 0.5f));
  c.Circle(300, 300, 210, Mix(app.top, kWhite, 0.3f));
  const float s = 3.4f;
  DrawVehicle(c, app, 300 - 60 * s, 470 - 70 * s, s);
  // TextWidth plus 1 is 6 dots per character, so ten characters give 460 / 60 = 7.67 and seven
  // stay at the cap of 9. The added 1 also avoids dividing by zero for an empty title.
  const float titleScale = std::min(9.f, 460.f / (Canvas::TextWidth(app.title, 1) + 1));
  c.Text(app.title, 770, 180 - 3.5f * titleScale, titleScale, kWhite);
  c.Rect(640, 330, 260, 84, {0.18f, 0.7f, 0.3f}, 22);
  // Centred on the button: 640 + 260/2 = 770, and the 42-pixel letters starting at 351 have their
  // middle at 372 = 330 + 84/2.
  c.Text("INSTALL", 770, 351, 6, kWhite);
  return c;
}

}  // namespace rescue::tools
