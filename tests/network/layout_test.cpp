#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <utility>
#include <vector>

#include "foundation/screen_info.h"
#include "network/layered_graph.h"
#include "network/layout_options.h"
#include "network/network.h"
#include "network/node.h"
#include "support/network_builder.h"

namespace layout_test {

namespace {

using tarsk_test::AddCpt;
typedef std::vector<std::pair<int, int>> Pairs;

VRK_screenInfo& Box(VRK_network& net, int h) { return net.GetNode(h)->Header().GetScreenInfo(); }

std::pair<int, int> Centre(VRK_network& net, int h) {
  return {Box(net, h).centerX, Box(net, h).centerY};
}

void SetSize(VRK_network& net, int h, int w, int height) {
  Box(net, h).width = w;
  Box(net, h).height = height;
}

TEST(LayerArcs, LayerIsTheLongestPathIntoTheNode) {
  Pairs places;
  // 0 -> 1 -> 2, 0 -> 3, 2 -> 3; 4 alone.
  ASSERT_TRUE(VRK_layerArcs(5, {{0, 1}, {1, 2}, {0, 3}, {2, 3}}, places));
  EXPECT_EQ(places, (Pairs{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}}));
  // Positions within a layer follow the indexes, whatever the arc order.
  ASSERT_TRUE(VRK_layerArcs(4, {{3, 0}, {3, 2}, {1, 2}}, places));
  EXPECT_EQ(places, (Pairs{{1, 0}, {0, 0}, {1, 1}, {0, 1}}));
  ASSERT_TRUE(VRK_layerArcs(0, {}, places));
  EXPECT_TRUE(places.empty());
}

TEST(LayerArcs, RepeatedPairsAndCyclesAreRefused) {
  const Pairs untouched = {{7, 7}};
  const std::vector<Pairs> refused = {
      {{0, 1}, {1, 0}}, {{0, 1}, {0, 1}}, {{0, 1}, {1, 2}, {2, 0}}, {{0, 0}}, {{0, 3}}};
  for (const Pairs& arcs : refused) {
    Pairs places = untouched;
    EXPECT_FALSE(VRK_layerArcs(3, arcs, places)) << arcs.size();
    EXPECT_EQ(places, untouched);
  }
}

// With the defaults and nodes 76 wide and 36 high the first cell's centre is
// (38 + 10, 18 + 10); layers lie 76 * 130 / 100 = 98 apart, positions
// 36 * 130 / 100 = 46.
TEST(AutoLayout, LayersFromLeftToRightOrTopToBottom) {
  VRK_network net;
  int a = AddCpt(net, "A", 2);
  int b = AddCpt(net, "B", 2, {a});
  int c = AddCpt(net, "C", 2, {b});
  int lone = AddCpt(net, "Lone", 2);
  for (int h : {a, b, c, lone}) SetSize(net, h, 76, 36);
  net.AutoLayout(nullptr);
  EXPECT_EQ(Centre(net, a), std::make_pair(48, 28));
  EXPECT_EQ(Centre(net, b), std::make_pair(146, 28));
  EXPECT_EQ(Centre(net, c), std::make_pair(244, 28));
  EXPECT_EQ(Centre(net, lone), std::make_pair(48, 74));
  VRK_layoutOptions down;
  down.layersTopToBottom = true;
  net.AutoLayout(&down);
  EXPECT_EQ(Centre(net, a), std::make_pair(48, 28));
  EXPECT_EQ(Centre(net, b), std::make_pair(48, 74));
  EXPECT_EQ(Centre(net, c), std::make_pair(48, 120));
  EXPECT_EQ(Centre(net, lone), std::make_pair(146, 28));
  EXPECT_EQ(Box(net, a).width, 76);
}

// The boxes a layout would give are computed without touching the network;
// laying it out then gives each node its box.
TEST(AutoLayout, ComputedBoxesLeaveTheNetworkAsItIs) {
  VRK_network net;
  int a = AddCpt(net, "A", 2);
  int b = AddCpt(net, "B", 2, {a});
  int c = AddCpt(net, "C", 2, {a, b});
  net.DeleteNode(b);
  int d = AddCpt(net, "D", 2, {c});
  for (int h : {a, c, d}) {
    SetSize(net, h, 70, 30);
    Box(net, h).centerX = 5;
    Box(net, h).centerY = 7;
  }
  VRK_layoutOptions fixed;
  fixed.fixedNodeSize = true;
  fixed.nodeWidth = 76;
  fixed.nodeHeight = 36;
  const std::vector<const VRK_layoutOptions*> choices = {nullptr, &fixed};
  for (const VRK_layoutOptions* options : choices) {
    const std::vector<VRK_network::LayoutBox> boxes = static_cast<const VRK_network&>(net).ComputeAutoLayout(options);
    ASSERT_EQ(boxes.size(), static_cast<size_t>(net.GetSlotCount()));
    for (int h : {a, c, d}) {
      EXPECT_EQ(Centre(net, h), std::make_pair(5, 7));
      EXPECT_EQ(Box(net, h).width, 70);
    }
    VRK_network laid;
    laid.Copy(net, 0);
    laid.AutoLayout(options);
    for (int h : {a, c, d}) {
      const VRK_network::LayoutBox& box = boxes[static_cast<size_t>(h)];
      EXPECT_EQ(std::make_pair(box.centerX, box.centerY), Centre(laid, h));
      EXPECT_EQ(box.width, Box(laid, h).width);
      EXPECT_EQ(box.height, Box(laid, h).height);
    }
    EXPECT_EQ(boxes[static_cast<size_t>(a)].width, options == nullptr ? 70 : 76);
  }
}

// Node sizes read from files can be huge: the grid is worked out without
// overflow and its places stop at the largest coordinate.
TEST(AutoLayout, HugeNodesKeepTheirPlacesInRange) {
  VRK_network net;
  int a = AddCpt(net, "A", 2);
  int b = AddCpt(net, "B", 2, {a});
  int c = AddCpt(net, "C", 2);
  SetSize(net, a, 1000000000, 1000000000);
  net.AutoLayout(nullptr);
  // x0 = y0 = 500000010; steps 1300000000.
  EXPECT_EQ(Centre(net, a), std::make_pair(500000010, 500000010));
  EXPECT_EQ(Centre(net, b), std::make_pair(1800000010, 500000010));
  EXPECT_EQ(Centre(net, c), std::make_pair(500000010, 1800000010));
  SetSize(net, c, INT_MAX, INT_MAX);
  net.AutoLayout(nullptr);
  EXPECT_EQ(Centre(net, b), std::make_pair(INT_MAX, INT_MAX / 2 + 10));
  EXPECT_EQ(Centre(net, c), std::make_pair(INT_MAX / 2 + 10, INT_MAX));
}

TEST(AutoLayout, GridFollowsTheLargestNodeOrTheFixedSize) {
  VRK_network net;
  int a = AddCpt(net, "A", 2);
  int b = AddCpt(net, "B", 2, {a});
  int c = AddCpt(net, "C", 2);
  SetSize(net, a, 40, 60);
  SetSize(net, b, 100, 20);
  SetSize(net, c, 10, 10);
  // W = 100, H = 60: x0 = 60, y0 = 40; steps 130 and 78.
  net.AutoLayout(nullptr);
  EXPECT_EQ(Centre(net, a), std::make_pair(60, 40));
  EXPECT_EQ(Centre(net, b), std::make_pair(190, 40));
  EXPECT_EQ(Centre(net, c), std::make_pair(60, 118));
  EXPECT_EQ(Box(net, c).width, 10);
  // Fixed 72 x 48 with 30 %: first centre (46, 34), steps 93 and 62.
  VRK_layoutOptions fixed;
  fixed.fixedNodeSize = true;
  fixed.nodeWidth = 72;
  fixed.nodeHeight = 48;
  net.AutoLayout(&fixed);
  EXPECT_EQ(Centre(net, a), std::make_pair(46, 34));
  EXPECT_EQ(Centre(net, b), std::make_pair(139, 34));
  EXPECT_EQ(Centre(net, c), std::make_pair(46, 96));
  for (int h : {a, b, c}) {
    EXPECT_EQ(Box(net, h).width, 72);
    EXPECT_EQ(Box(net, h).height, 48);
  }
  // Spacing 0 puts the cells edge to edge.
  fixed.spacingPercent = 0;
  net.AutoLayout(&fixed);
  EXPECT_EQ(Centre(net, b), std::make_pair(118, 34));
}

TEST(AutoLayout, EmptyNetworkStaysEmpty) {
  VRK_network net;
  net.AutoLayout(nullptr);
  EXPECT_EQ(net.GetNumberOfNodes(), 0);
}

// Three connected nodes at 0, 120 and 240 degrees on the ellipse of radii
// 109 and 72.67: (109, 0), (-54, 62), (-54, -62) before the shift by
// (46 + 54, 34 + 62).
TEST(LayoutAroundNode, SmallRingWithIsolatedNodesBelow) {
  VRK_network net;
  int centre = AddCpt(net, "Class", 2);
  int x = AddCpt(net, "X", 2, {centre});
  int y = AddCpt(net, "Y", 2, {centre});
  int z = AddCpt(net, "Z", 2, {centre});
  std::vector<int> isolated;
  for (const char* id : {"I0", "I1", "I2", "I3", "I4"}) isolated.push_back(AddCpt(net, id, 2));
  Box(net, x).color = 0x123456;
  ASSERT_EQ(net.LayoutAroundNode(centre), 0);
  EXPECT_EQ(Centre(net, centre), std::make_pair(100, 96));
  EXPECT_EQ(Box(net, centre).color, 0x80FFFF);
  EXPECT_EQ(Centre(net, x), std::make_pair(209, 96));
  EXPECT_EQ(Centre(net, y), std::make_pair(46, 158));
  EXPECT_EQ(Centre(net, z), std::make_pair(46, 34));
  EXPECT_EQ(Box(net, x).color, 0x123456);
  for (int h : {centre, x, y, z, isolated[0]}) {
    EXPECT_EQ(Box(net, h).width, 72);
    EXPECT_EQ(Box(net, h).height, 48);
  }
  // Three columns, two rows: y = (4032 row + 4800) / 72 + 48 + 62, then
  // shifted by 96; x = -54 + 84 column, then shifted by 100.
  const std::pair<int, int> grid[] = {{46, 272}, {130, 272}, {214, 272}, {46, 328}, {130, 328}};
  for (size_t i = 0; i < isolated.size(); i++) {
    EXPECT_EQ(Centre(net, isolated[i]), grid[i]) << i;
    EXPECT_EQ(Box(net, isolated[i]).color, 0xFFFFFF);
  }
}

// The rings chosen for many connected nodes: 30 fit exactly into rings of
// 12 and 18 (first radius 42 / sin(pi / 12) = 162.3); 40 go to rings of 8,
// 14 and 18 (first radius 42 / sin(pi / 8) = 109.8), rings 84 apart.
TEST(LayoutAroundNode, ManyNodesFillConcentricRings) {
  struct Case {
    int n;
    std::vector<int> ringSizes;
    int firstRadius;
  } cases[] = {{30, {12, 18}, 162}, {40, {8, 14, 18}, 109}, {12, {12}, 162}, {7, {7}, 109}};
  for (const Case& k : cases) {
    VRK_network net;
    int centre = AddCpt(net, "Class", 2);
    std::vector<int> ring;
    for (int i = 0; i < k.n; i++)
      ring.push_back(AddCpt(net, ("N" + std::to_string(i)).c_str(), 2, {centre}));
    ASSERT_EQ(net.LayoutAroundNode(centre), 0);
    std::pair<int, int> c = Centre(net, centre);
    size_t next = 0;
    for (size_t r = 0; r < k.ringSizes.size(); r++) {
      double rx = k.firstRadius + 84.0 * r, ry = rx * 48 / 72;
      // The ring's first node lies right of the centre.
      EXPECT_EQ(Centre(net, ring[next]), std::make_pair(c.first + static_cast<int>(rx), c.second))
          << k.n << " ring " << r;
      for (int i = 0; i < k.ringSizes[r]; i++, next++) {
        double dx = Centre(net, ring[next]).first - c.first;
        double dy = Centre(net, ring[next]).second - c.second;
        // Truncation moves each coordinate by less than 1 toward the centre.
        EXPECT_NEAR(dx * dx / (rx * rx) + dy * dy / (ry * ry), 1.0, 4.0 / ry) << k.n << " " << next;
      }
    }
    EXPECT_EQ(next, ring.size());
  }
}

TEST(LayoutAroundNode, InvalidCentreChangesNothing) {
  VRK_network net;
  int a = AddCpt(net, "A", 2);
  Box(net, a).centerX = 5;
  EXPECT_EQ(net.LayoutAroundNode(7), -2);
  EXPECT_EQ(net.LayoutAroundNode(-1), -2);
  EXPECT_EQ(Box(net, a).centerX, 5);
  // A lone centre goes to the first place.
  ASSERT_EQ(net.LayoutAroundNode(a), 0);
  EXPECT_EQ(Centre(net, a), std::make_pair(46, 34));
}

}  // namespace

}  // namespace layout_test
