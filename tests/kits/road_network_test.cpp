#include "kits/roads/road_network.h"

#include <gtest/gtest.h>

#include "tests/kits/kit_world.h"

namespace kits::testing {
namespace {

using engine::Vec3;

class RoadNetworkTest : public KitsTest {
 protected:
  RoadNetworkTest() {
    engine.CreateScene("Roads", [&](engine::Scene& s) { roads = &s.CreateObject("Roads").AddComponent<RoadNetwork>(); });
  }
  // Every step of the path is an edge of the network.
  void ExpectConnected(const std::vector<int>& path) {
    for (std::size_t i = 1; i < path.size(); ++i) EXPECT_TRUE(roads->HasEdge(path[i - 1], path[i])) << i;
  }
  RoadNetwork* roads = nullptr;
};

TEST_F(RoadNetworkTest, GridLaysOutIntersectionsRowByRow) {
  roads->Grid(4, 3, 10, {100, 0, -50});
  ASSERT_EQ(roads->NodeCount(), 12);
  EXPECT_EQ(roads->NodePosition(0), (Vec3{100, 0, -50}));
  EXPECT_EQ(roads->NodePosition(5), (Vec3{110, 0, -40}));  // column 1, row 1
  EXPECT_EQ(roads->Neighbors(0).size(), 2u);   // a corner
  EXPECT_EQ(roads->Neighbors(1).size(), 3u);   // an edge of the grid
  EXPECT_EQ(roads->Neighbors(5).size(), 4u);   // inside
  EXPECT_TRUE(roads->HasEdge(5, 1) && roads->HasEdge(1, 5));
  EXPECT_FALSE(roads->HasEdge(3, 4));  // the end of one row does not join the start of the next
  EXPECT_EQ(GridBlockCentres(4, 3, 10, {}).size(), 6u);
  EXPECT_EQ(GridBlockCentres(4, 3, 10, {}).front(), (Vec3{5, 0, 5}));
}

TEST_F(RoadNetworkTest, FindPathCases) {
  roads->Grid(4, 3, 10, {});
  const int island = roads->AddNode({500, 0, 500});
  struct Case {
    const char* what;
    int from, to;
    std::size_t nodes;  // 0: no path
    float length;
  } cases[] = {
      {"corner to corner", 0, 11, 6, 50},
      {"opposite corners the other way", 8, 3, 6, 50},
      {"neighbours", 5, 6, 2, 10},
      {"same node", 7, 7, 1, 0},
      {"unreachable node", 0, island, 0, 0},
      {"from the unreachable node", island, 0, 0, 0},
      {"unknown node", 0, 99, 0, 0},
      {"negative node", -1, 3, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const std::vector<int> path = roads->FindPath(k.from, k.to);
    ASSERT_EQ(path.size(), k.nodes);
    if (k.nodes == 0) continue;
    EXPECT_EQ(path.front(), k.from);
    EXPECT_EQ(path.back(), k.to);
    EXPECT_FLOAT_EQ(roads->PathLength(path), k.length);
    ExpectConnected(path);
  }
}

TEST_F(RoadNetworkTest, FindPathTakesTheDetourWhenTheShortWayIsMissing) {
  // A ring a-b-c-d-e-a where the short side a-e is long and the far way round is shorter.
  const int a = roads->AddNode({0, 0, 0});
  const int b = roads->AddNode({0, 0, 10});
  const int c = roads->AddNode({10, 0, 10});
  const int d = roads->AddNode({20, 0, 10});
  const int e = roads->AddNode({20, 0, 0});
  for (auto [x, y] : {std::pair{a, b}, {b, c}, {c, d}, {d, e}}) ASSERT_TRUE(roads->AddEdge(x, y));
  EXPECT_EQ(roads->FindPath(a, e), (std::vector<int>{a, b, c, d, e}));
  // A road across the bottom is shorter (20) than the way round (40).
  ASSERT_TRUE(roads->AddEdge(a, e));
  EXPECT_EQ(roads->FindPath(a, e), (std::vector<int>{a, e}));
}

TEST_F(RoadNetworkTest, FindPathGoesRoundARoadMadeDearer) {
  roads->Grid(3, 3, 10, {});
  // The direct way from 0 to 2 runs along the bottom row; a blocked first stretch sends it up
  // and round, and a negative extra cost is no shortcut.
  EXPECT_EQ(roads->FindPath(0, 2), (std::vector<int>{0, 1, 2}));
  auto blockFirst = [](int a, int b) { return std::minmax(a, b) == std::minmax(0, 1) ? 1000.0f : 0.0f; };
  const std::vector<int> detour = roads->FindPath(0, 2, blockFirst);
  ASSERT_EQ(detour.size(), 5u);
  EXPECT_EQ(detour[1], 3);
  ExpectConnected(detour);
  EXPECT_EQ(roads->FindPath(0, 2, [](int, int) { return -50.0f; }), (std::vector<int>{0, 1, 2}));
}

TEST_F(RoadNetworkTest, AddEdgeRefusesNonsense) {
  const int a = roads->AddNode({});
  const int b = roads->AddNode({0, 0, 10});
  EXPECT_TRUE(roads->AddEdge(a, b));
  EXPECT_FALSE(roads->AddEdge(b, a));  // already there, from the other end
  EXPECT_FALSE(roads->AddEdge(a, a));
  EXPECT_FALSE(roads->AddEdge(a, 7));
  EXPECT_EQ(roads->Neighbors(a).size(), 1u);
  EXPECT_TRUE(roads->Neighbors(42).empty());
}

TEST_F(RoadNetworkTest, NearestNodeAndNearestRoadPoint) {
  EXPECT_EQ(roads->NearestNode({}), -1);
  EXPECT_FALSE(roads->NearestEdgePoint({}).valid());
  roads->Grid(3, 3, 20, {});
  EXPECT_EQ(roads->NearestNode({38, 0, 21}), 5);  // (2, 1)
  const RoadNetwork::EdgePoint p = roads->NearestEdgePoint({13, 0, 3});
  ASSERT_TRUE(p.valid());
  EXPECT_EQ(std::minmax(p.a, p.b), std::minmax(0, 1));
  EXPECT_NEAR(p.point.x, 13, 1e-4f);
  EXPECT_NEAR(p.point.z, 0, 1e-4f);
  EXPECT_NEAR(p.distance, 3, 1e-4f);
  EXPECT_EQ(roads->NodesWithin({0, 0, 0}, 20.5f).size(), 3u);
}

}  // namespace
}  // namespace kits::testing
