// Influence diagrams whose multi-attribute expressions name utilities in
// cells after the first, built in several orders: every cell counts, with
// both solvers. Every expected value is worked out by hand in the
// comments.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "equations/mau_def.h"
#include "network/network.h"
#include "network/node.h"
#include "support/near_items.h"
#include "support/network_builder.h"
#include "support/oracle_checks.h"

namespace mau_cells_test {

using tarsk_test::AddNode;
using tarsk_test::ExpectNear;
using tarsk_test::SolveWithAlgorithm;
using tarsk_test::ValueOf;

namespace {

const double kTolerance = 1e-9;

int SetExpressions(VRK_network& net, int m, const std::vector<std::string>& texts, std::string* error = nullptr) {
  std::string ignored;
  return static_cast<VRK_mau*>(net.GetNode(m)->GetDefinition())->SetExpressions(texts, error ? error : &ignored);
}

std::vector<int> IndexingOf(VRK_network& net, int h) {
  const VRK_intArray& parents = net.GetNode(h)->GetValue()->GetIndexingParents();
  std::vector<int> out;
  for (int k = 0; k < parents.GetSize(); k++) out.push_back(parents[k]);
  return out;
}

std::vector<int> ParentsOf(VRK_network& net, int h) {
  const VRK_intArray& parents = net.GetNode(h)->Parents();
  std::vector<int> out;
  for (int k = 0; k < parents.GetSize(); k++) out.push_back(parents[k]);
  return out;
}

bool IsValid(VRK_network& net, int h) { return net.GetNode(h)->GetValue()->IsValid(); }

// The best-policy solver's one-hot choice of the decision on a copy.
std::vector<double> BestChoice(VRK_network& net, int d) {
  VRK_network best;
  best.Copy(net, 0);
  EXPECT_EQ(SolveWithAlgorithm(best, 1), 0) << best.GetLogger()->GetLastErrorMessage();
  return ValueOf(best, d);
}

}  // namespace

// D1 -> D2, U0 = 1, U1 by D1 (3, 5), M by D2: U0 for Choice0, U1 for
// Choice1. U1 is named only in the second cell and still counts: D2 is
// worth (1, U1) given D1, so D1 is worth (3, 5).
TEST(MauCells, AUtilityNamedInALaterCellCounts) {
  for (const char* first : {"U0 + 0*U1", "U0"}) {
    VRK_network net;
    int d1 = AddNode(net, 17, "D1", 2);
    int d2 = AddNode(net, 17, "D2", 2, {d1});
    int u0 = AddNode(net, 8, "U0", 0, {}, {1});
    int u1 = AddNode(net, 8, "U1", 0, {d1}, {3, 5});
    int m = net.AddNode(VRK_nodeDef::kMau, "M");
    ASSERT_EQ(net.AddArc(d2, m), 0);
    ASSERT_EQ(SetExpressions(net, m, {first, "U1"}), 0) << first;
    EXPECT_EQ(ParentsOf(net, m), (std::vector<int>{d2, u0, u1})) << first;
    ASSERT_EQ(SolveWithAlgorithm(net, 0), 0) << net.GetLogger()->GetLastErrorMessage();
    ASSERT_TRUE(IsValid(net, d1)) << first;
    ExpectNear(ValueOf(net, d1), {3, 5}, kTolerance);
    EXPECT_EQ(IndexingOf(net, d2), std::vector<int>{d1}) << first;
    ExpectNear(ValueOf(net, d2), {1, 3, 1, 5}, kTolerance);
    EXPECT_EQ(BestChoice(net, d1), (std::vector<double>{0, 1})) << first;
  }
}

// X uniform, observed before D; D0 -> D; U0(X, D) = 10 where D matches X,
// U1(D) (6, 7); M by D0: U1 for Choice0, U0 for Choice1. D0 = Choice0 is
// worth max U1 = 7; Choice1 lets D follow X: 10. So D0 (7, 10), and D is
// indexed by X.
TEST(MauCells, ALaterCellChangesTheRecommendation) {
  VRK_network net;
  int x = AddNode(net, 18, "X", 2, {}, {0.5, 0.5});
  int d0 = AddNode(net, 17, "D0", 2);
  int d = AddNode(net, 17, "D", 2, {x, d0});
  AddNode(net, 8, "U0", 0, {x, d}, {10, 0, 0, 10});
  AddNode(net, 8, "U1", 0, {d}, {6, 7});
  int m = net.AddNode(VRK_nodeDef::kMau, "M");
  ASSERT_EQ(net.AddArc(d0, m), 0);
  ASSERT_EQ(SetExpressions(net, m, {"U1", "U0"}), 0);
  ASSERT_EQ(SolveWithAlgorithm(net, 0), 0) << net.GetLogger()->GetLastErrorMessage();
  ExpectNear(ValueOf(net, d0), {7, 10}, kTolerance);
  std::vector<int> indexing = IndexingOf(net, d);
  EXPECT_NE(std::find(indexing.begin(), indexing.end(), x), indexing.end());
  // The best-policy rule fixes D first, one choice whatever X: the sum of
  // the utilities over D0 and X is 6 + 6 + 10 + 0 = 22 for Choice0 and
  // 7 + 7 + 0 + 10 = 24 for Choice1; with D = Choice1, D0 = Choice0 is worth
  // U1 = 7 and Choice1 E[U0] = 5, so D0 = Choice0.
  EXPECT_EQ(BestChoice(net, d0), (std::vector<double>{1, 0}));
}

// M1 = M0 + U1 over the diagram above, M0 by D2 (U0, U1): the sum is
// U0 + U1 for Choice0 of D2 and 2 U1 for Choice1, so given D1 = Choice0
// (U1 = 3) D2 is worth (4, 6), given Choice1 (6, 10), and D1 (6, 10);
// whatever order the nodes are created in.
TEST(MauCells, OneAnswerWhateverTheCreationOrder) {
  // Each order names the nodes D1, D2, U0, U1, M0, M1 by creation rank.
  const std::vector<std::vector<const char*>> orders = {
      {"D1", "D2", "U0", "U1", "M0", "M1"}, {"D1", "D2", "U0", "M0", "U1", "M1"},
      {"M1", "M0", "U1", "U0", "D2", "D1"}, {"M0", "D1", "M1", "U0", "D2", "U1"},
      {"U1", "M1", "D2", "M0", "D1", "U0"},
  };
  for (const auto& order : orders) {
    std::string context;
    for (const char* id : order) context += std::string(id) + " ";
    VRK_network net;
    for (const char* id : order) {
      std::string s(id);
      int type = s[0] == 'D' ? VRK_nodeDef::kDecision : s[0] == 'U' ? VRK_nodeDef::kUtility : VRK_nodeDef::kMau;
      ASSERT_GE(net.AddNode(type, id), 0) << context;
    }
    int d1 = net.FindNode("D1"), d2 = net.FindNode("D2"), u1 = net.FindNode("U1");
    int u0 = net.FindNode("U0"), m0 = net.FindNode("M0"), m1 = net.FindNode("M1");
    ASSERT_EQ(net.AddArc(d1, d2), 0);
    ASSERT_EQ(net.AddArc(d1, u1), 0);
    ASSERT_EQ(net.GetNode(u0)->GetDefinition()->SetDefinition(std::vector<double>{1}), 0);
    ASSERT_EQ(net.GetNode(u1)->GetDefinition()->SetDefinition(std::vector<double>{3, 5}), 0);
    ASSERT_EQ(net.AddArc(d2, m0), 0);
    ASSERT_EQ(SetExpressions(net, m0, {"U0", "U1"}), 0) << context;
    ASSERT_EQ(SetExpressions(net, m1, {"M0 + U1"}), 0) << context;
    ASSERT_EQ(SolveWithAlgorithm(net, 0), 0) << context << net.GetLogger()->GetLastErrorMessage();
    ExpectNear(ValueOf(net, d1), {6, 10}, kTolerance);
    EXPECT_EQ(IndexingOf(net, d2), std::vector<int>{d1}) << context;
    ExpectNear(ValueOf(net, d2), {4, 6, 6, 10}, kTolerance);
    EXPECT_EQ(IndexingOf(net, m1), (std::vector<int>{d1, d2})) << context;
    ExpectNear(ValueOf(net, m1), {4, 6, 6, 10}, kTolerance);
    EXPECT_EQ(BestChoice(net, d1), (std::vector<double>{0, 1})) << context;
  }
}

// The weights of M over [UCost, UValue, Test]: one block per choice of the
// decision, which varies slowest whatever its place among the parents, a
// weight per utility parent in parent order, summed unnormalised. With
// UCost = 10 and UValue = 1, (1, 2 | 3, 4) gives 12 for Choice0 and 34 for
// Choice1.
TEST(MauCells, WeightsHoldABlockPerDecisionConfiguration) {
  VRK_network net;
  int cost = AddNode(net, 8, "UCost", 0, {}, {10});
  int value = AddNode(net, 8, "UValue", 0, {}, {1});
  int test = AddNode(net, 17, "Test", 2);
  int m = net.AddNode(VRK_nodeDef::kMau, "M");
  for (int p : {cost, value, test}) ASSERT_EQ(net.AddArc(p, m), 0);
  ASSERT_EQ(net.GetNode(m)->GetDefinition()->SetDefinition(std::vector<double>{1, 2, 3, 4}), 0);
  ASSERT_EQ(SolveWithAlgorithm(net, 0), 0) << net.GetLogger()->GetLastErrorMessage();
  ExpectNear(ValueOf(net, test), {12, 34}, kTolerance);
  ExpectNear(ValueOf(net, m), {12, 34}, kTolerance);
}

}  // namespace mau_cells_test
