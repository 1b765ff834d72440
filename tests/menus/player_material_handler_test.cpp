/*
 * Tests two components that dress models from stored choices: one puts vehicle textures on shared
 * materials, the other puts a character's material on a body part. Each case stores an index in
 * Prefs, builds a small scene with the component in it, and reads names back to see which texture
 * or material was applied. Indexes outside the lists must leave the look as it was.
 */
#include "menus/player_material_handler.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/settings/prefs.h"
#include "game/state/pref_keys.h"
#include "menus/player_materiall_handler.h"
#include "tests/menus/shop_fixture.h"

namespace rescue::testing {
namespace {

using engine::Material;
using engine::Prefs;
using engine::Texture;

std::shared_ptr<Material> MaterialNamed(std::string name) {
  auto material = std::make_shared<Material>();
  material->name = std::move(name);
  return material;
}

// Names carry the index, counted from zero: Paints("heli", 2) gives heli0 and heli1, so a name
// shows which entry was picked.
std::vector<std::shared_ptr<Texture>> Paints(const std::string& vehicle, int n) {
  std::vector<std::shared_ptr<Texture>> paints;
  for (int i = 0; i < n; ++i) {
    paints.push_back(std::make_shared<Texture>());
    paints.back()->name = vehicle + std::to_string(i);
  }
  return paints;
}

class MaterialHandlerTest : public ShopTest {
 protected:
  Player_Material_Handler& BuildDresser() {
    Player_Material_Handler* dresser = nullptr;
    BuildMenu([&](engine::Scene& scene) {
      dresser = &scene.CreateObject("Player_Material_Handler").AddComponent<Player_Material_Handler>();
      // The dresser gets the fixture's own material objects, so cases can see its changes through
      // ambulance and heli.
      dresser->ambulance_Main_Material = ambulance;
      dresser->ambulance_Textures = Paints("ambulance", 3);
      dresser->heli_Main_Material = heli;
      dresser->heli_Textures = Paints("heli", 2);
    });
    return *dresser;
  }
  // A material without a texture reads as "none", which is how an untouched material shows after a
  // reset.
  static std::string Paint(const Material& m) { return m.mainTexture ? m.mainTexture->name : "none"; }

  std::shared_ptr<Material> ambulance = MaterialNamed("ambulance");
  std::shared_ptr<Material> heli = MaterialNamed("heli");
};

struct PaintCase {
  std::optional<int> ambulanceKey;  // absent when empty
  std::optional<int> heliKey;
  const char* ambulancePaint;
  const char* heliPaint;
};

TEST_F(MaterialHandlerTest, TheChosenVehiclesPaintTheSharedMaterialsAndUnknownIndexesChangeNothing) {
  // With three ambulance and two helicopter textures, 2 and 1 are the last valid indexes, and 3
  // and 2 are the first ones past the end.
  const PaintCase cases[] = {
      {{}, {}, "ambulance0", "heli0"},  // absent keys read as the first vehicle
      {2, 1, "ambulance2", "heli1"},
      {3, 2, "none", "none"},  // past the last texture: the look stays
      {-1, -5, "none", "none"},
  };
  for (const PaintCase& c : cases) {
    // The materials outlive the rebuilt scenes, so a paint from the previous case would hide
    // whether this one changed anything. Clearing Prefs likewise makes an empty optional mean an
    // absent key.
    ambulance->mainTexture.reset();
    heli->mainTexture.reset();
    Prefs::DeleteAll();
    if (c.ambulanceKey) Prefs::SetInt(keys::kAmbulanceTexture, *c.ambulanceKey);
    if (c.heliKey) Prefs::SetInt(keys::kHelicopterTexture, *c.heliKey);
    // The paint is applied during the build, so the keys must be stored before it.
    BuildDresser();
    // The 99 only labels an absent key in the failure message.
    EXPECT_EQ(Paint(*ambulance), c.ambulancePaint) << c.ambulanceKey.value_or(99);
    EXPECT_EQ(Paint(*heli), c.heliPaint) << c.heliKey.value_or(99);
  }
  EXPECT_TRUE(LogHas("ambulance_Textures has no texture 3"));
  EXPECT_TRUE(LogHas("heli_Textures has no texture -5"));
}

TEST_F(MaterialHandlerTest, ChangingThePaintKeepsTheMaterialWhenTheIndexIsUnknown) {
  Player_Material_Handler& dresser = BuildDresser();
  dresser.Change_Helicopter_Texture(1);
  // There are two helicopter textures, so 9 finds nothing and heli1 from the call before must
  // remain.
  dresser.Change_Helicopter_Texture(9);
  EXPECT_EQ(Paint(*heli), "heli1");
  // Drops only the dresser's reference; the fixture still holds the material.
  dresser.heli_Main_Material.reset();
  dresser.Change_Helicopter_Texture(0);
  EXPECT_TRUE(LogHas("heli_Main_Material is not set"));
}

class CharacterDresserTest : public ShopTest {
 protected:
  engine::ShapeRenderer& BuildCharacter(bool withFourth = true) {
    engine::ShapeRenderer* part = nullptr;
    BuildMenu([&](engine::Scene& scene) {
      auto& dresser = scene.CreateObject("PlayerMateriallHandler").AddComponent<PlayerMateriallHandler>();
      std::vector<std::shared_ptr<Material>>* arrays[] = {&dresser.playerMaterial1, &dresser.playerMaterial2,
                                                          &dresser.playerMaterial3, &dresser.playerMaterial4};
      // Without the fourth, playerMaterial4 stays an empty list while the other three get one
      // material each.
      for (int i = 0; i < (withFourth ? 4 : 3); ++i)
        arrays[i]->push_back(MaterialNamed("character" + std::to_string(i + 1)));
      engine::GameObject& body = scene.CreateObject("playerPart_1");
      part = &body.AddComponent<engine::ShapeRenderer>();
      // The starting look: reading "scene" afterwards means the dresser left the part alone.
      part->material = MaterialNamed("scene");
      dresser.playerPart_1 = &body;
    });
    return *part;
  }
};

TEST_F(CharacterDresserTest, TheSelectedCharactersMaterialIsPutOnThePartOthersLeaveIt) {
  // The stored index counts from zero, so 0 gives character1 and 3 gives character4; 4 and -1 lie
  // just outside the range on either side.
  const std::pair<int, const char*> cases[] = {{0, "character1"}, {1, "character2"}, {2, "character3"},
                                               {3, "character4"}, {4, "scene"},      {-1, "scene"}};
  for (const auto& [selected, expected] : cases) {
    Prefs::SetInt(keys::kSelectedPlayer, selected);
    // Each pass builds a new part with a new "scene" material, so a result cannot come from the
    // pass before.
    EXPECT_EQ(BuildCharacter().material->name, expected) << selected;
  }
}

TEST_F(CharacterDresserTest, AnEmptyMaterialListLeavesTheLook) {
  // Index 3 is valid but leads to the empty fourth list, unlike 4 above, which has no list.
  Prefs::SetInt(keys::kSelectedPlayer, 3);
  EXPECT_EQ(BuildCharacter(/*withFourth=*/false).material->name, "scene");
  EXPECT_TRUE(LogHas("playerMaterial4 has no material"));
}

}  // namespace
}  // namespace rescue::testing
