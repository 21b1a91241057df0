// Unrolling: the node map, the slice copies' identifiers and properties, the
// tables and parents of every slice, anchors and terminal nodes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "dynamic/dbn_impl.h"
#include "foundation/matrix.h"
#include "foundation/user_properties.h"
#include "network/network.h"
#include "network/node.h"
#include "support/network_builder.h"

namespace unroll_test {

namespace {

using tarsk_test::AddCpt;
using tarsk_test::TableOf;

const std::vector<double> kPrior = {0.2, 0.8};
const std::vector<double> kOrder1 = {0.9, 0.1, 0.35, 0.65};
const std::vector<double> kOrder2 = {0.5, 0.5, 0.6, 0.4, 0.7, 0.3, 0.15, 0.85};

// X in the plate with a contemporal parent A, an anchor parent B and
// temporal self-arcs of orders 1 and 2; Y a second plate node; T terminal.
struct Chain {
  explicit Chain(int slices) {
    a = AddCpt(net, "A", 2, {}, {0.5, 0.5});
    b = AddCpt(net, "B", 2, {}, {0.4, 0.6});
    x = AddCpt(net, "X", 2, {a, b});
    y = AddCpt(net, "Y", 3, {x});
    t = AddCpt(net, "T", 2, {x}, {0.1, 0.9, 0.8, 0.2});
    EXPECT_EQ(net.SetTemporalType(t, 2), 0);
    EXPECT_EQ(net.SetTemporalType(y, 3), 0);
    EXPECT_EQ(net.SetTemporalType(x, 3), 0);
    EXPECT_EQ(net.SetTemporalType(b, 1), 0);
    EXPECT_EQ(net.SetNumberOfSlices(slices), 0);
    EXPECT_EQ(net.AddTemporalArc(x, x, 1), 0);
    EXPECT_EQ(net.AddTemporalArc(x, x, 2), 0);
    // Order 1: parents (A, X[t-1]); order 2: (A, X[t-1], X[t-2]). A does
    // not matter in the temporal tables: both rows of A repeat them.
    std::vector<double> one, two;
    for (int i = 0; i < 2; i++) {
      one.insert(one.end(), kOrder1.begin(), kOrder1.end());
      two.insert(two.end(), kOrder2.begin(), kOrder2.end());
    }
    VRK_nodeDef* def = net.GetNode(x)->GetDefinition();
    EXPECT_EQ(def->SetTemporalDefinition(1, one), 0);
    EXPECT_EQ(def->SetTemporalDefinition(2, two), 0);
  }
  VRK_network net;
  int a, b, x, y, t;
};

std::vector<int> Parents(const VRK_network& net, int h) {
  std::vector<int> out;
  const VRK_intArray& p = net.GetNode(h)->Parents();
  for (int i = 0; i < p.GetSize(); i++) out.push_back(p[i]);
  return out;
}

std::string PlateProperty(const VRK_network& net, int h) {
  const VRK_userProperties& props = net.GetNode(h)->Header().GetUserProperties();
  int i = props.FindProperty("VRK_PLATE_NODE");
  return i < 0 ? std::string("-") : std::string(props.GetValue(i));
}

TEST(Unroll, NodeMapNamesParentsAndTablesOfEverySlice) {
  Chain c(5);
  VRK_network u;
  std::vector<int> map;
  ASSERT_EQ(c.net.UnrollNetwork(u, map), 0);
  ASSERT_EQ(map.size(), 10u);
  EXPECT_EQ(map[0], c.x);
  EXPECT_EQ(map[1], c.y);
  EXPECT_EQ(u.FindDbnImpl(), nullptr);
  EXPECT_EQ(u.IsDynamic(), 0);
  for (int s = 1; s < 5; s++) {
    EXPECT_EQ(u.GetNode(map[s * 2])->GetId(), "X_" + std::to_string(s));
    EXPECT_EQ(u.GetNode(map[s * 2 + 1])->GetId(), "Y_" + std::to_string(s));
    EXPECT_EQ(Parents(u, map[s * 2 + 1]), (std::vector<int>{map[s * 2]}));
    EXPECT_EQ(TableOf(u, map[s * 2 + 1]), TableOf(c.net, c.y));
  }
  // Slice 0 keeps the anchor; slice 1 uses order 1, later slices order 2.
  EXPECT_EQ(Parents(u, c.x), (std::vector<int>{c.a, c.b}));
  EXPECT_EQ(Parents(u, map[2]), (std::vector<int>{c.a, c.x}));
  for (int s = 2; s < 5; s++)
    EXPECT_EQ(Parents(u, map[s * 2]), (std::vector<int>{c.a, map[(s - 1) * 2], map[(s - 2) * 2]})) << s;
  std::vector<double> one = TableOf(u, map[2]), two = TableOf(u, map[6]);
  ASSERT_EQ(one.size(), 8u);
  ASSERT_EQ(two.size(), 16u);
  for (int i = 0; i < 8; i++) EXPECT_DOUBLE_EQ(one[i], kOrder1[i % 4]) << i;
  for (int i = 0; i < 16; i++) EXPECT_DOUBLE_EQ(two[i], kOrder2[i % 8]) << i;
  // The terminal node hangs on X's copy in the last slice.
  EXPECT_EQ(Parents(u, c.t), (std::vector<int>{map[8]}));
  EXPECT_EQ(TableOf(u, c.t), TableOf(c.net, c.t));
  // Slices from the largest order on carry their plate node and slice.
  for (int s = 0; s < 5; s++) {
    std::string expected = s < 2 ? "-" : std::to_string(c.x) + " " + std::to_string(s);
    EXPECT_EQ(PlateProperty(u, map[s * 2]), expected) << s;
  }
}

TEST(Unroll, ATakenIdentifierGivesTheCopyAGeneratedOne) {
  Chain c(3);
  int clash = AddCpt(c.net, "X_2", 2);
  VRK_network u;
  std::vector<int> map;
  ASSERT_EQ(c.net.UnrollNetwork(u, map), 0);
  EXPECT_EQ(u.FindNode("X_2"), clash);
  EXPECT_NE(map[4], clash);
  EXPECT_STRNE(u.GetNode(map[4])->GetId(), "X_2");
  EXPECT_EQ(Parents(u, map[4]), (std::vector<int>{c.a, map[2], c.x}));
}

TEST(Unroll, OneSliceIsTheFirstSliceAlone) {
  Chain c(1);
  VRK_network u;
  std::vector<int> map;
  ASSERT_EQ(c.net.UnrollNetwork(u, map), 0);
  EXPECT_EQ(map, (std::vector<int>{c.x, c.y}));
  EXPECT_EQ(u.GetNumberOfNodes(), c.net.GetNumberOfNodes());
  EXPECT_EQ(Parents(u, c.t), (std::vector<int>{c.x}));
  ASSERT_EQ(c.net.UpdateBeliefs(), 0);
  const VRK_matrix& x = *c.net.GetNode(c.x)->GetValue()->GetMatrix();
  EXPECT_EQ(x.GetSizeOfDimension(0), 1);
  EXPECT_EQ(x.GetSizeOfDimension(1), 2);
}

TEST(Unroll, WithoutADynamicPartThereIsNothingToUnroll) {
  VRK_network net;
  VRK_network u;
  std::vector<int> map;
  EXPECT_EQ(net.UnrollNetwork(u, map), -2);
}

TEST(Unroll, TemporalEvidenceOfKindOneIsEnteredAsTheOutcome) {
  Chain c(3);
  ASSERT_EQ(c.net.GetNode(c.y)->GetValue()->SetTemporalEvidence(2, 2), 0);
  VRK_network u;
  std::vector<int> map;
  ASSERT_EQ(c.net.UnrollNetwork(u, map), 0);
  EXPECT_EQ(u.GetNode(map[5])->GetValue()->GetEvidence(), 2);
}

// A virtual finding is the node's own, also when propagation gives the node
// an outcome. C (contemporal, prior (0, 1)) -> X1, X2 and X1 -> X2, plate
// nodes of two slices; X1 | C is (1, 0), (0.1, 0.9); X2 is State1 whenever
// C is. X1 = 1 in slice 0 (which makes C and X2 certain, so X2 holds
// propagated evidence) and the likelihoods (0.7, 0.3) on X2 in slice 0:
// the evidence has probability 0.9 * 0.3 = 0.27; likelihoods (0.7, 0) make
// it impossible: probability 0, and the update fails. The same with
// relevance reasoning off (nothing is propagated) and with the two findings
// entered the other way round.
TEST(Unroll, AVirtualFindingOfANodeWithPropagatedEvidenceCounts) {
  struct Case {
    std::vector<double> likelihoods;
    double probability;  // < 0: impossible
  };
  for (const Case& c : {Case{{0.7, 0.3}, 0.27}, Case{{0.7, 0}, -1}}) {
    for (bool relevance : {true, false}) {
      for (bool virtualFirst : {false, true}) {
        SCOPED_TRACE(std::string(c.probability < 0 ? "impossible" : "possible") +
                     (relevance ? ", relevance on" : ", relevance off") +
                     (virtualFirst ? ", virtual finding first" : ""));
        VRK_network net;
        net.SetRelevanceOn(relevance);
        int cause = AddCpt(net, "C", 2, {}, {0, 1});
        int x1 = AddCpt(net, "X1", 2, {cause}, {1, 0, 0.1, 0.9});
        int x2 = AddCpt(net, "X2", 2, {cause, x1}, {0.6, 0.4, 0.3, 0.7, 0, 1, 0, 1});
        ASSERT_EQ(net.SetTemporalType(x2, VRK_node::kPlate), 0);
        ASSERT_EQ(net.SetTemporalType(x1, VRK_node::kPlate), 0);
        ASSERT_EQ(net.SetNumberOfSlices(2), 0);
        VRK_nodeVal* v1 = net.GetNode(x1)->GetValue();
        VRK_nodeVal* v2 = net.GetNode(x2)->GetValue();
        if (virtualFirst) {
          ASSERT_EQ(v2->SetVirtualEvidence(c.likelihoods), 0);
        }
        ASSERT_EQ(v1->SetEvidence(1), 0);
        if (!virtualFirst) {
          ASSERT_EQ(v2->SetVirtualEvidence(c.likelihoods), 0);
        }
        EXPECT_EQ(v2->HasPropagatedEvidence(), relevance);

        double probability = -1;
        int status = net.ProbEvidence(&probability, false);
        if (c.probability < 0) {
          // Impossible evidence has probability 0 (or no probability at all).
          if (status == 0) {
            EXPECT_EQ(probability, 0);
          }
          EXPECT_NE(net.UpdateBeliefs(), 0);
          continue;
        }
        ASSERT_EQ(status, 0);
        EXPECT_NEAR(probability, c.probability, 1e-12);
        ASSERT_EQ(net.UpdateBeliefs(), 0);
        // Slice 1 follows C = 1: X1 (0.1, 0.9), X2 State1.
        std::vector<double> expected1 = {0, 1, 0.1, 0.9}, expected2 = {0, 1, 0, 1};
        std::vector<double> got1 = tarsk_test::ValueOf(net, x1), got2 = tarsk_test::ValueOf(net, x2);
        ASSERT_EQ(got1.size(), expected1.size());
        ASSERT_EQ(got2.size(), expected2.size());
        for (size_t i = 0; i < expected1.size(); i++) {
          EXPECT_NEAR(got1[i], expected1[i], 1e-12) << "X1 cell " << i;
          EXPECT_NEAR(got2[i], expected2[i], 1e-12) << "X2 cell " << i;
        }
      }
    }
  }
}

}  // namespace

}  // namespace unroll_test
