// Influence diagrams with decisions in the temporal plate. The values of the
// slice copies of a decision are indexed by the copies of the observations
// and decisions before them, which the per-slice values of a dynamic network
// cannot name: the dynamic update and value of information refuse such a
// network, and its unrolled form gives the values, which backward induction
// by hand over the belief in X confirms.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "decision/value_of_info.h"
#include "foundation/matrix.h"
#include "network/network.h"
#include "network/node.h"
#include "support/network_builder.h"

namespace plate_decision_test {

namespace {

using tarsk_test::AddNode;

constexpr int kSlices = 3;
const double kPrior[2] = {0.6, 0.4};
// P(O | X), row per X.
const double kSensor[2][2] = {{0.85, 0.15}, {0.25, 0.75}};
// U(X, D).
const double kUtility[2][2] = {{10, 0}, {-5, 20}};
// P(X{t} | X{t-1}, D{t-1}).
const double kStep[2][2][2] = {{{0.9, 0.1}, {0.5, 0.5}}, {{0.3, 0.7}, {0.1, 0.9}}};

// X -> O -> D, X and D -> U, and the temporal arcs X -> X and D -> X.
struct Diagram {
  Diagram() {
    x = AddNode(net, 18, "X", 2);
    o = AddNode(net, 18, "O", 2);
    d = AddNode(net, 17, "D", 2);
    u = AddNode(net, 8, "U", 0);
    // Into the plate first: a plate node's neighbours must be in it.
    for (int h : {x, o, d, u}) EXPECT_EQ(net.SetTemporalType(h, 3), 0);
    for (auto arc : {std::make_pair(x, o), std::make_pair(o, d), std::make_pair(x, u), std::make_pair(d, u)})
      EXPECT_EQ(net.AddArc(arc.first, arc.second), 0);
    EXPECT_EQ(net.GetNode(x)->GetDefinition()->SetDefinition(std::vector<double>{kPrior[0], kPrior[1]}), 0);
    EXPECT_EQ(net.GetNode(o)->GetDefinition()->SetDefinition(std::vector<double>{0.85, 0.15, 0.25, 0.75}), 0);
    EXPECT_EQ(net.GetNode(u)->GetDefinition()->SetDefinition(std::vector<double>{10, 0, -5, 20}), 0);
    EXPECT_EQ(net.SetNumberOfSlices(kSlices), 0);
    EXPECT_EQ(net.AddTemporalArc(x, x, 1), 0);
    EXPECT_EQ(net.AddTemporalArc(d, x, 1), 0);
    EXPECT_EQ(net.GetNode(x)->GetDefinition()->SetTemporalDefinition(
                  1, std::vector<double>{0.9, 0.1, 0.5, 0.5, 0.3, 0.7, 0.1, 0.9}),
              0);
  }
  VRK_network net;
  int x, o, d, u;
};

using Belief = std::vector<double>;

double Future(int t, const Belief& b);

// Expected utility of slices t.. when O{t} = o is seen and D{t} = d is
// chosen, later decisions optimal, given the belief b in X{t} before O{t}.
double Choice(int t, const Belief& b, int o, int d) {
  double post[2], norm = 0.0;
  for (int x = 0; x < 2; x++) norm += post[x] = b[x] * kSensor[x][o];
  double now = 0.0;
  Belief next(2, 0.0);
  for (int x = 0; x < 2; x++) {
    post[x] /= norm;
    now += post[x] * kUtility[x][d];
    for (int y = 0; y < 2; y++) next[y] += post[x] * kStep[x][d][y];
  }
  return now + Future(t + 1, next);
}

// Expected utility of slices t.. under the best policy, before O{t}.
double Future(int t, const Belief& b) {
  if (t == kSlices) return 0.0;
  double total = 0.0;
  for (int o = 0; o < 2; o++) {
    double p = b[0] * kSensor[0][o] + b[1] * kSensor[1][o];
    total += p * std::max(Choice(t, b, o, 0), Choice(t, b, o, 1));
  }
  return total;
}

// The belief in X{1} after O{0} = o and D{0} = d.
Belief AfterSliceZero(int o, int d) {
  double post[2] = {kPrior[0] * kSensor[0][o], kPrior[1] * kSensor[1][o]};
  double norm = post[0] + post[1];
  Belief next(2, 0.0);
  for (int x = 0; x < 2; x++)
    for (int y = 0; y < 2; y++) next[y] += post[x] / norm * kStep[x][d][y];
  return next;
}

// What slice 0 is expected to earn once O{1} = p is seen as well: the
// decision's value holds the utilities of every slice.
double EarnedInSliceZero(int o, int d, int p) {
  double weight[2], norm = 0.0, total = 0.0;
  for (int x = 0; x < 2; x++) {
    double seen = 0.0;
    for (int y = 0; y < 2; y++) seen += kStep[x][d][y] * kSensor[y][p];
    norm += weight[x] = kPrior[x] * kSensor[x][o] * seen;
  }
  for (int x = 0; x < 2; x++) total += weight[x] / norm * kUtility[x][d];
  return total;
}

std::vector<double> ValueOf(VRK_network& net, int h) {
  const VRK_matrix& m = *net.GetNode(h)->GetValue()->GetMatrix();
  return std::vector<double>(m.GetItems().Items(), m.GetItems().Items() + m.GetSize());
}

TEST(PlateDecision, TheUnrolledDiagramAnswersAsBackwardInduction) {
  Diagram g;
  VRK_network unrolled;
  std::vector<int> map;
  ASSERT_EQ(g.net.UnrollNetwork(unrolled, map), 0);
  ASSERT_EQ(unrolled.UpdateBeliefs(), 0) << g.net.GetLogger()->GetLastErrorMessage();
  const int n = 4;  // X, O, D, U in handle order
  int d0 = map[2], d1 = map[n + 2], o0 = map[1], o1 = map[n + 1];
  // Slice 0: indexed by O{0}.
  const VRK_intArray& first = unrolled.GetNode(d0)->GetValue()->GetIndexingParents();
  ASSERT_EQ(first.GetSize(), 1);
  EXPECT_EQ(first[0], o0);
  std::vector<double> v0 = ValueOf(unrolled, d0);
  ASSERT_EQ(v0.size(), 4u);
  Belief prior{kPrior[0], kPrior[1]};
  for (int o = 0; o < 2; o++)
    for (int d = 0; d < 2; d++) EXPECT_NEAR(v0[o * 2 + d], Choice(0, prior, o, d), 1e-9) << o << d;
  // The published figures of this diagram.
  EXPECT_NEAR(Choice(0, prior, 0, 0), 27.716, 5e-4);
  EXPECT_NEAR(Choice(0, prior, 1, 1), 48.0, 5e-4);
  // Slice 1: indexed by O{0}, D{0}, O{1}, in this order.
  const VRK_intArray& second = unrolled.GetNode(d1)->GetValue()->GetIndexingParents();
  ASSERT_EQ(second.GetSize(), 3);
  EXPECT_EQ(second[0], o0);
  EXPECT_EQ(second[1], d0);
  EXPECT_EQ(second[2], o1);
  std::vector<double> v1 = ValueOf(unrolled, d1);
  ASSERT_EQ(v1.size(), 16u);
  for (int o = 0; o < 2; o++)
    for (int d = 0; d < 2; d++)
      for (int p = 0; p < 2; p++)
        for (int e = 0; e < 2; e++)
          EXPECT_NEAR(v1[((o * 2 + d) * 2 + p) * 2 + e],
                      EarnedInSliceZero(o, d, p) + Choice(1, AfterSliceZero(o, d), p, e), 1e-9)
              << o << d << p << e;
}

// The dynamic update would keep one configuration of the indexing parents
// per slice (X's belief in slice 0 depends on every later observation and
// decision too): it is refused, and no value is written.
TEST(PlateDecision, TheDynamicUpdateRefusesIndexedSliceValues) {
  Diagram g;
  g.net.GetLogger()->Flush();
  EXPECT_EQ(g.net.UpdateBeliefs(), -2);
  EXPECT_STREQ(g.net.GetLogger()->GetLastErrorMessage(),
               "The value of X in slice 0 depends on the decisions and observations (O, D, O_1, D_1, O_2), "
               "which the values of a dynamic network cannot index: solve the unrolled network instead");
  for (int h : {g.x, g.o, g.d, g.u}) EXPECT_FALSE(g.net.GetNode(h)->GetValue()->IsValid()) << h;
  // O observed in slice 0 leaves it out of the indexing; the later
  // observations and decisions stay.
  ASSERT_EQ(g.net.GetNode(g.o)->GetValue()->SetEvidence(0), 0);
  EXPECT_EQ(g.net.UpdateBeliefs(), -2);
  EXPECT_STREQ(g.net.GetLogger()->GetLastErrorMessage(),
               "The value of X in slice 0 depends on the decisions and observations (D, O_1, D_1, O_2), "
               "which the values of a dynamic network cannot index: solve the unrolled network instead");
}

// The best-policy algorithm gives a choice for the first decision without
// evidence only: D's later slices would have no value, and the dynamic
// update refuses the diagram as it does under Cooper's algorithm. With D
// chosen in slices 1 and 2 its value is whole: slice 0 holds the choice that
// maximises U{0} + U{1} + U{2} after O{0}, worked out by filtering below.
TEST(PlateDecision, TheBestPolicyUpdateRefusesAPlateDecisionItCannotValue) {
  Diagram g;
  g.net.SetDefaultIDAlgorithm(1);
  ASSERT_EQ(g.net.GetNode(g.o)->GetValue()->SetEvidence(1), 0);
  g.net.GetLogger()->Flush();
  EXPECT_EQ(g.net.UpdateBeliefs(), -2);
  EXPECT_STREQ(g.net.GetLogger()->GetLastErrorMessage(),
               "The value of D in slice 1 is a policy that depends on the decisions and observations before it, "
               "which the best-policy algorithm (influence-diagram algorithm 1) does not give and the values of a "
               "dynamic network cannot index: solve the unrolled network instead");
  EXPECT_FALSE(g.net.GetNode(g.d)->GetValue()->IsValid());

  struct Case {
    int o, e1, e2;
  };
  for (const Case& c : std::vector<Case>{{0, 0, 0}, {1, 0, 0}, {0, 1, 1}, {1, 1, 0}, {1, 0, 1}}) {
    Diagram h;
    h.net.SetDefaultIDAlgorithm(1);
    ASSERT_EQ(h.net.GetNode(h.o)->GetValue()->SetEvidence(c.o), 0);
    ASSERT_EQ(h.net.GetNode(h.d)->GetValue()->SetTemporalEvidence(1, c.e1), 0);
    ASSERT_EQ(h.net.GetNode(h.d)->GetValue()->SetTemporalEvidence(2, c.e2), 0);
    ASSERT_EQ(h.net.UpdateBeliefs(), 0) << h.net.GetLogger()->GetLastErrorMessage();
    double best = 0;
    int choice = -1;
    for (int d = 0; d < 2; d++) {
      Belief b{kPrior[0] * kSensor[0][c.o], kPrior[1] * kSensor[1][c.o]};
      double norm = b[0] + b[1];
      b = {b[0] / norm, b[1] / norm};
      double total = 0;
      const int chosen[3] = {d, c.e1, c.e2};
      for (int t = 0; t < kSlices; t++) {
        Belief next(2, 0.0);
        for (int x = 0; x < 2; x++) {
          total += b[x] * kUtility[x][chosen[t]];
          for (int y = 0; y < 2; y++) next[y] += b[x] * kStep[x][chosen[t]][y];
        }
        b = next;
      }
      if (choice < 0 || total >= best) {
        best = total;
        choice = d;
      }
    }
    std::vector<double> expected(6, 0.0);
    expected[choice] = 1;
    expected[2 + c.e1] = 1;
    expected[4 + c.e2] = 1;
    EXPECT_EQ(ValueOf(h.net, h.d), expected) << c.o << c.e1 << c.e2;
  }
}

// A plate without decisions, with a decision outside it: the decision's
// value is indexed by a node outside the plate, which the dynamic network
// can name, and equals the unrolled solution.
TEST(PlateDecision, ADecisionOutsideThePlateKeepsItsIndexing) {
  VRK_network net;
  int o = AddNode(net, 18, "O", 2, {}, {0.3, 0.7});
  int d = AddNode(net, 17, "D", 2, {o});
  int x = AddNode(net, 18, "X", 2, {}, {0.6, 0.4});
  int u = AddNode(net, 8, "U", 0, {o, d}, {4, 1, 0, 3});
  ASSERT_EQ(net.SetTemporalType(x, 3), 0);
  ASSERT_EQ(net.AddTemporalArc(x, x, 1), 0);
  ASSERT_EQ(net.SetNumberOfSlices(2), 0);
  ASSERT_EQ(net.UpdateBeliefs(), 0) << net.GetLogger()->GetLastErrorMessage();
  const VRK_intArray& indexing = net.GetNode(d)->GetValue()->GetIndexingParents();
  ASSERT_EQ(indexing.GetSize(), 1);
  EXPECT_EQ(indexing[0], o);
  // EU(O, D) is U(O, D) itself: O is known when D is chosen.
  EXPECT_EQ(ValueOf(net, d), (std::vector<double>{4, 1, 0, 3}));
  (void)u;
}

// Value of information on the dynamic diagram is refused; on the unrolled
// one it is computed.
TEST(PlateDecision, ValueOfInformationOnADynamicDiagramIsRefused) {
  Diagram g;
  VRK_valueOfInfo request(&g.net);
  ASSERT_EQ(request.SetDecision(g.d), 0);
  ASSERT_EQ(request.AddNode(g.x), 0);
  g.net.GetLogger()->Flush();
  EXPECT_EQ(g.net.ValueOfInfoUpdate(request), -2);
  EXPECT_STREQ(g.net.GetLogger()->GetLastErrorMessage(),
               "Value of information can't be computed on a dynamic network: compute it on the unrolled network");
  EXPECT_EQ(request.GetValues().GetSize(), 0);
}

}  // namespace

}  // namespace plate_decision_test
