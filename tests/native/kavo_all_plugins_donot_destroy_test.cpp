// The keeper of the package's root object: from its first frame on, the root and what it holds
// live through scene loads; before that first frame a load still takes them away.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "native/kavo_all_plugins_donot_destroy.h"
#include "tests/support/engine_fixture.h"

namespace {

class KeeperTest : public rescue::testing::EngineTest {
 protected:
  KeeperTest() {
    engine.RegisterScene("Next", [](engine::Scene& s) { s.CreateObject("next"); });
  }
  // A root "KavoAllPlugins" with the keeper and a child holding a manager's place.
  engine::GameObject& BuildRoot() {
    engine::GameObject* made = nullptr;
    engine.CreateScene("First", [&](engine::Scene& s) {
      engine::GameObject& root = s.CreateObject("KavoAllPlugins");
      root.AddComponent<kavo::KavoAllPluginsDonotDestroy>();
      root.CreateChild("managers");
      made = &root;
    });
    return *made;
  }
};

TEST_F(KeeperTest, TheRootAndItsChildrenSurviveSceneLoadsFromTheFirstFrameOn) {
  engine::Ref<engine::GameObject> root = &BuildRoot();
  engine::Ref<engine::GameObject> child = root->FindChild("managers");
  Frames(1);
  engine.LoadScene("Next");
  Frames(2);
  EXPECT_EQ(engine.activeSceneName(), "Next");
  EXPECT_TRUE(root.Alive());
  EXPECT_TRUE(child.Alive());
  engine.LoadScene("Next");
  Frames(2);
  EXPECT_TRUE(root.Alive()) << "and through every later load";
}

TEST_F(KeeperTest, AKeeperOnAChildKeepsItsRoot) {
  engine::GameObject* childObject = nullptr;
  engine::Ref<engine::GameObject> root;
  engine.CreateScene("First", [&](engine::Scene& s) {
    engine::GameObject& r = s.CreateObject("KavoAllPlugins");
    childObject = &r.CreateChild("KavoDonotDestroy");
    childObject->AddComponent<kavo::KavoAllPluginsDonotDestroy>();
    root = &r;
  });
  Frames(1);
  engine.LoadScene("Next");
  Frames(2);
  EXPECT_TRUE(root.Alive());
}

}  // namespace
