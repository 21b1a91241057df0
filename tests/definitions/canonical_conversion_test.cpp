#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "definitions/demorgan.h"
#include "definitions/noisy_adder.h"
#include "definitions/noisy_max.h"
#include "network/network.h"
#include "network/node.h"
#include "support/matrix_fixtures.h"
#include "support/network_builder.h"

namespace canonical_conversion_test {

namespace {

using tarsk_test::AddCpt;
using tarsk_test::AddNode;
using tarsk_test::ExpandedOf;
using tarsk_test::OutcomeIdsOf;
using tarsk_test::TableOf;

VRK_nodeDef* Def(VRK_network& net, int h) { return net.GetNode(h)->GetDefinition(); }
std::vector<int> Parents(VRK_network& net, int h) { return ToVector(net.GetNode(h)->Parents()); }

// x is "present" (outcome 0) when a or b is: a deterministic OR, which a
// noisy-MAX holds exactly (each cause and the leak deterministic).
TEST(CanonicalConversion, ADeterministicOrIsFittedExactly) {
  VRK_network net;
  int a = AddCpt(net, "a", 2);
  int b = AddCpt(net, "b", 2);
  int x = AddNode(net, 20, "x", 2, {a, b}, {1, 0, 1, 0, 1, 0, 0, 1});
  ASSERT_EQ(net.GetNode(x)->ChangeType(146), 0);
  EXPECT_EQ(Parents(net, x), std::vector<int>({a, b}));
  EXPECT_EQ(ItemsOf(static_cast<VRK_noisyMAX*>(Def(net, x))->GetParameters()),
            std::vector<double>({1, 0, 0, 1, 1, 0, 0, 1, 0, 1}));
  EXPECT_EQ(ExpandedOf(net, x), std::vector<double>({1, 0, 1, 0, 1, 0, 0, 1}));
  // And back to a truth table: the same rows.
  ASSERT_EQ(net.GetNode(x)->ChangeType(20), 0);
  EXPECT_EQ(TableOf(net, x), std::vector<double>({1, 0, 1, 0, 1, 0, 0, 1}));
}

// A table of 3^8 cells that no noisy-MAX holds: the fit's search is bounded,
// so the change answers at once, with every parameter row and every row of
// the expansion a distribution.
TEST(CanonicalConversion, ALargeTableIsFittedWithinBoundedWork) {
  VRK_network net;
  std::vector<int> parents;
  for (int p = 0; p < 7; p++) parents.push_back(AddCpt(net, ("p" + std::to_string(p)).c_str(), 3));
  std::vector<double> table;
  unsigned state = 12345;
  for (int row = 0; row < 2187; row++) {
    double cells[3], sum = 0;
    for (double& c : cells) {
      state = state * 1103515245u + 12345u;
      sum += c = 1 + static_cast<double>((state >> 16) % 9);
    }
    for (double c : cells) table.push_back(c / sum);
  }
  int x = AddNode(net, 18, "x", 3, {}, {});
  for (int p : parents) ASSERT_EQ(net.AddArc(p, x), 0);
  ASSERT_EQ(Def(net, x)->SetDefinition(table), 0);
  ASSERT_EQ(net.GetNode(x)->ChangeType(146), 0);
  const std::vector<double> parameters =
      ItemsOf(static_cast<VRK_noisyMAX*>(Def(net, x))->GetParameters());
  ASSERT_EQ(parameters.size(), (1u + 7u * 3u) * 3u);
  for (size_t r = 0; r < parameters.size(); r += 3) {
    for (size_t k = r; k < r + 3; k++) EXPECT_GE(parameters[k], 0.0) << k;
    EXPECT_NEAR(parameters[r] + parameters[r + 1] + parameters[r + 2], 1.0, 1e-12) << "row " << r / 3;
  }
  const std::vector<double> expanded = ExpandedOf(net, x);
  ASSERT_EQ(expanded.size(), table.size());
  for (size_t r = 0; r < expanded.size(); r += 3)
    EXPECT_NEAR(expanded[r] + expanded[r + 1] + expanded[r + 2], 1.0, 1e-12) << "row " << r / 3;
}

TEST(CanonicalConversion, BetweenTheCanonicalTypes) {
  VRK_network net;
  int a = AddCpt(net, "a", 2);
  int x = AddNode(net, 146, "x", 3, {a}, {0.5, 0.3, 0.2, 0, 0, 1, 0.1, 0.2, 0.7});
  ASSERT_EQ(Def(net, x)->RenameOutcomes(std::vector<std::string>{"hi", "mid", "lo"}), 0);
  // To a noisy-adder: the outcomes and parents stay, the rows start uniform.
  ASSERT_EQ(net.GetNode(x)->ChangeType(274), 0);
  EXPECT_EQ(OutcomeIdsOf(net, x), std::vector<std::string>({"hi", "mid", "lo"}));
  EXPECT_EQ(Parents(net, x), std::vector<int>({a}));
  for (double v : ExpandedOf(net, x)) EXPECT_NEAR(v, 1.0 / 3, 1e-15);
  // Back to a noisy-MAX, fitted to that uniform table: the leak row alone
  // gives it exactly, with the parent's row causing nothing.
  ASSERT_EQ(net.GetNode(x)->ChangeType(146), 0);
  const std::vector<double> parameters =
      ItemsOf(static_cast<VRK_noisyMAX*>(Def(net, x))->GetParameters());
  ASSERT_EQ(parameters.size(), 9u);
  for (double v : ExpandedOf(net, x)) EXPECT_NEAR(v, 1.0 / 3, 1e-12);
}

TEST(CanonicalConversion, FromOtherTypes) {
  VRK_network net;
  int a = AddCpt(net, "a", 2);
  // A utility hands over its utilities scaled to [0, 1]: 0 and 10 give the
  // rows (0, 1) and (1, 0), which a noisy-MAX holds exactly.
  int u = net.AddNode(8, "u");
  ASSERT_EQ(net.AddArc(a, u), 0);
  ASSERT_EQ(Def(net, u)->SetDefinition(std::vector<double>{10, 0}), 0);
  ASSERT_EQ(net.GetNode(u)->ChangeType(146), 0);
  EXPECT_EQ(OutcomeIdsOf(net, u), std::vector<std::string>({"State0", "State1"}));
  EXPECT_EQ(ExpandedOf(net, u), std::vector<double>({1, 0, 0, 1}));

  // A decision loses its parents and hands over no table.
  int d = AddNode(net, 17, "d", 3, {a});
  ASSERT_EQ(net.GetNode(d)->ChangeType(146), 0);
  EXPECT_EQ(Parents(net, d), std::vector<int>());
  EXPECT_EQ(OutcomeIdsOf(net, d), std::vector<std::string>({"Choice0", "Choice1", "Choice2"}));
  for (double v : ExpandedOf(net, d)) EXPECT_NEAR(v, 1.0 / 3, 1e-15);

  // A DeMorgan node keeps no parent of its own kind as a noisy-MAX; its
  // table without them is its prior.
  int q = net.AddNode(82, "q");
  int y = net.AddNode(82, "y");
  ASSERT_EQ(net.AddArc(q, y), 0);
  ASSERT_EQ(static_cast<VRK_demorgan*>(Def(net, y))->SetPriorBelief(0.3), 0);
  ASSERT_EQ(net.GetNode(y)->ChangeType(146), 0);
  EXPECT_EQ(Parents(net, y), std::vector<int>());
  EXPECT_EQ(OutcomeIdsOf(net, y), std::vector<std::string>({"True", "False"}));
  const std::vector<double> leak = ExpandedOf(net, y);
  EXPECT_NEAR(leak[0], 0.3, 1e-15);
  EXPECT_NEAR(leak[1], 0.7, 1e-15);
}

}  // namespace

}  // namespace canonical_conversion_test
