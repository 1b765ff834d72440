#pragma once
// The physics layers the kits put their bodies on, and the collision pairs they switch off.
// Scenes place their own objects on the same layers (buildings on Buildings, zones on Triggers).
namespace kits {

namespace layers {
constexpr int Default = 0;
constexpr int Buildings = 1;
constexpr int Traffic = 2;
constexpr int Air = 3;  // the helicopter: passes over buildings, traffic and pedestrians
constexpr int Player = 4;
constexpr int Walkers = 5;
constexpr int Triggers = 6;
}  // namespace layers

// Switches off the contacts the kits rely on not having: Air with Buildings, Traffic and
// Walkers; Walkers with Traffic. Call once per engine, before the scene's bodies first step.
void SetUpLayers();

}  // namespace kits
