#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "definitions/node_val.h"
#include "definitions/noisy_max.h"
#include "network/network.h"
#include "network/node.h"
#include "support/matrix_fixtures.h"
#include "support/network_builder.h"
#include "support/noisy_max_oracle.h"
#include "support/xvrk_io.h"

namespace noisy_max_fit_test {

namespace {

using tarsk_test::AddCpt;
using tarsk_test::AddNode;
using tarsk_test::ExpandedOf;

VRK_noisyMAX* NoisyMax(VRK_network& net, int h) {
  return static_cast<VRK_noisyMAX*>(net.GetNode(h)->GetDefinition());
}

// Every parameter row is a distribution after the fit: no item below 0 or
// above 1, and the row sums to 1 up to the rounding of the sum itself.
void ExpectDistributions(const VRK_matrix& parameters, const std::string& where = "") {
  int m = parameters.GetSizeOfDimension(1);
  for (int r = 0; r < parameters.GetSize() / m; r++) {
    double sum = 0;
    for (int j = 0; j < m; j++) {
      double v = parameters[r * m + j];
      EXPECT_GE(v, 0.0) << where << " row " << r;
      EXPECT_LE(v, 1.0) << where << " row " << r;
      sum += v;
    }
    EXPECT_NEAR(sum, 1.0, 1e-12) << where << " row " << r;
  }
}

// a (3 outcomes) and b (2) feed x (3 outcomes), a noisy-MAX table turned
// into a CPT and back into a noisy-MAX.
struct Converted {
  VRK_network net;
  int a, b, x;
  std::vector<double> table;
  Converted() {
    a = AddCpt(net, "a", 3);
    b = AddCpt(net, "b", 2);
    x = AddNode(net, 146, "x", 3, {a, b},
                {0.5, 0.3, 0.2, 0.1, 0.6, 0.3, 0, 0, 1,  // a
                 0.3, 0.3, 0.4, 0, 0, 1,                 // b
                 0.05, 0.15, 0.8});                      // leak
    table = ExpandedOf(net, x);
    EXPECT_EQ(net.GetNode(x)->ChangeType(18), 0);
    EXPECT_EQ(net.GetNode(x)->ChangeType(146), 0);
  }
};

TEST(NoisyMaxFit, WithoutParentsTheLeakIsTheTable) {
  VRK_network net;
  int x = AddCpt(net, "x", 3, {}, {0.2, 0.3, 0.5});
  ASSERT_EQ(net.GetNode(x)->ChangeType(146), 0);
  EXPECT_EQ(ItemsOf(NoisyMax(net, x)->GetParameters()), std::vector<double>({0.2, 0.3, 0.5}));
  const std::vector<double> expanded = ExpandedOf(net, x);
  for (int i = 0; i < 3; i++)
    EXPECT_NEAR(expanded[i], ItemsOf(NoisyMax(net, x)->GetParameters())[i], 1e-15);
}

TEST(NoisyMaxFit, ReproducesATableThatCameFromANoisyMax) {
  Converted c;
  VRK_noisyMAX* def = NoisyMax(c.net, c.x);
  EXPECT_EQ(SizesOf(def->GetParameters()), std::vector<int>({6, 3}));
  ExpectDistributions(def->GetParameters());
  std::vector<double> fitted = ExpandedOf(c.net, c.x);
  ASSERT_EQ(fitted.size(), c.table.size());
  for (size_t i = 0; i < fitted.size(); i++)
    EXPECT_NEAR(fitted[i], c.table[i], 2.5e-4) << "cell " << i;
  // The search ends with steps of 1e-4, and the parameters come back that
  // close to the ones the table was made from.
  const std::vector<double> original = {0.5, 0.3, 0.2, 0.1, 0.6, 0.3, 0,    0,    1,
                                        0.3, 0.3, 0.4, 0,   0,   1,   0.05, 0.15, 0.8};
  const std::vector<double> parameters = ItemsOf(def->GetParameters());
  for (size_t i = 0; i < original.size(); i++)
    EXPECT_NEAR(parameters[i], original[i], 2.5e-4) << "item " << i;
}

TEST(NoisyMaxFit, IsDeterministic) {
  Converted first, second;
  EXPECT_EQ(ItemsOf(NoisyMax(first.net, first.x)->GetParameters()),
            ItemsOf(NoisyMax(second.net, second.x)->GetParameters()));
}

TEST(NoisyMaxFit, TheFirstReadGivesTheFittedTable) {
  // A1 (the distinguished state) fixes the leak at (0.6, 0.4), and no cause
  // can raise outcome 1 above the leak's 0.4: A0's (0.3, 0.7) is out of
  // reach of a noisy-MAX.
  VRK_network net;
  int a = AddCpt(net, "a", 2);
  int x = AddCpt(net, "x", 2, {a}, {0.3, 0.7, 0.6, 0.4});
  ASSERT_EQ(net.GetNode(x)->ChangeType(146), 0);
  VRK_noisyMAX* def = NoisyMax(net, x);
  EXPECT_FALSE(def->IsCptValid());
  EXPECT_EQ(ItemsOf(def->GetCpt()), std::vector<double>({0.3, 0.7, 0.6, 0.4}));
  ExpectDistributions(def->GetParameters());
  std::vector<double> fitted = ExpandedOf(net, x);
  EXPECT_TRUE(def->IsCptValid());
  EXPECT_NE(fitted, std::vector<double>({0.3, 0.7, 0.6, 0.4}));
  ASSERT_EQ(fitted.size(), 4u);
  EXPECT_GE(fitted[0], 1 - fitted[3] - 1e-12);  // A0 keeps at least the leak's outcome 0
  tarsk_test::CauseRows rows = tarsk_test::RowsByOutcome(*def);
  const std::vector<double> enumerated =
      tarsk_test::NoisyMaxByEnumeration(rows, tarsk_test::LeakRow(*def));
  for (int i = 0; i < 4; i++) EXPECT_NEAR(fitted[i], enumerated[i], 1e-15);
  // The best a noisy-MAX can do here is A0 like the leak, both at the mean
  // of the two rows: (0.45, 0.55), within the search's last step.
  for (int i = 0; i < 4; i++) EXPECT_NEAR(fitted[i], i % 2 == 0 ? 0.45 : 0.55, 1e-4);
}

TEST(NoisyMaxFit, TrialMovesKeepTheRowSumAndLeaveTheParameters) {
  VRK_network net;
  int x = AddCpt(net, "x", 3, {}, {0.2, 0.3, 0.5});
  ASSERT_EQ(net.GetNode(x)->ChangeType(146), 0);
  VRK_noisyMAX* def = NoisyMax(net, x);
  // +0.1 on item 0: the others give it up in proportion, 0.3 - 0.3 * 0.1 /
  // 0.8 and 0.5 - 0.5 * 0.1 / 0.8; squared distance 0.01 + 0.0375^2 + 0.0625^2.
  EXPECT_NEAR(def->TrialError(0, 0.1), 0.0153125, 1e-15);
  EXPECT_EQ(ItemsOf(def->GetParameters()), std::vector<double>({0.2, 0.3, 0.5}));

  // From an item holding the whole row, the others share the move evenly:
  // (0.75, 0.125, 0.125) against (1, 0, 0).
  int y = AddCpt(net, "y", 3, {}, {1, 0, 0});
  ASSERT_EQ(net.GetNode(y)->ChangeType(146), 0);
  EXPECT_NEAR(NoisyMax(net, y)->TrialError(0, -0.25), 0.09375, 1e-15);
  EXPECT_EQ(ItemsOf(NoisyMax(net, y)->GetParameters()), std::vector<double>({1, 0, 0}));
}

// The fit's bound on its work holds before every expansion, not after a
// round of trials: a bound below one expansion leaves the start values (for
// a -> x: x's row for a0, the fixed row of the distinguished a1, and the
// leak, x's row for a1), and a bound of ten expansions on a table whose one
// round of trials takes a hundred is kept to the cell.
TEST(NoisyMaxFit, TheBoundOnItsWorkHoldsBeforeEachTrial) {
  VRK_network net;
  int a = AddCpt(net, "a", 2);
  int x = AddCpt(net, "x", 2, {a}, {0.3, 0.7, 0.6, 0.4});
  ASSERT_EQ(net.GetNode(x)->ChangeType(146), 0);
  VRK_noisyMAX* def = NoisyMax(net, x);
  EXPECT_EQ(def->FitParameters(0.5, 1e-4, 3.9), 0.0);
  EXPECT_EQ(ItemsOf(def->GetParameters()), std::vector<double>({0.3, 0.7, 0, 1, 0.6, 0.4}));

  // 12 binary parents and 4 outcomes: 16,384 cells, 13 free rows of 4 items,
  // up to 104 trials a round.
  VRK_network big;
  std::vector<int> parents;
  for (int p = 0; p < 12; p++) parents.push_back(AddCpt(big, ("p" + std::to_string(p)).c_str(), 2));
  std::vector<double> table;
  for (int row = 0; row < (1 << 12); row++) {
    const double q = 0.1 + 0.8 * ((row * 7919) % 997) / 997.0;
    table.insert(table.end(), {q * 0.5, q * 0.5, (1 - q) * 0.5, (1 - q) * 0.5});
  }
  int y = AddCpt(big, "y", 4);
  for (int p : parents) ASSERT_EQ(big.AddArc(p, y, 0), 0);
  ASSERT_EQ(big.GetNode(y)->GetDefinition()->SetDefinition(table), 0);
  ASSERT_EQ(big.GetNode(y)->ChangeType(146), 0);
  VRK_noisyMAX* wide = NoisyMax(big, y);
  const double cells = 4.0 * (1 << 12);
  const double spent = wide->FitParameters(0.25, 1e-4, 10 * cells + 1);
  EXPECT_GT(spent, 0.0);
  EXPECT_LE(spent, 10 * cells);
  ExpectDistributions(wide->GetParameters());
}

// A table that puts everything on outcome 0 in one row: the moves of the fit
// took an item a hair below 1 while the other item held nothing, and the row
// came out as (0.00007, 0.79454), summing to 0.7946. The leak must follow
// A1's row (1, 0) and A0's row (0.686, 0.314) is out of reach: whatever A0
// causes, the leak's outcome 0 wins; the best a noisy-MAX can do puts both
// expanded rows at a common (q, 1 - q).
TEST(NoisyMaxFit, ARowHeldByOneItemStaysADistribution) {
  VRK_network net;
  int a = AddCpt(net, "A", 2, {}, {0.5, 0.5});
  int b = AddCpt(net, "B", 2, {a}, {0.6863636363636363, 0.31363636363636366, 1, 0});
  ASSERT_EQ(net.GetNode(b)->ChangeType(146), 0);
  VRK_noisyMAX* def = NoisyMax(net, b);
  ExpectDistributions(def->GetParameters());
  std::vector<double> fitted = ExpandedOf(net, b);
  ASSERT_EQ(fitted.size(), 4u);
  // Least squares over the two rows: q minimises (q - 0.686)^2 + (q - 1)^2,
  // q = (0.686 + 1) / 2 = 0.8432, which A0's row only reaches with A0
  // causing nothing; the search stops within its last step.
  EXPECT_NEAR(fitted[0], (0.6863636363636363 + 1) / 2, 2e-4);
  EXPECT_NEAR(fitted[2], (0.6863636363636363 + 1) / 2, 2e-4);
  EXPECT_EQ(net.UpdateBeliefs(), 0);
  // P(B = 0) = (P(B = 0 | A0) + P(B = 0 | A1)) / 2.
  std::vector<double> belief = tarsk_test::ValueOf(net, b);
  ASSERT_EQ(belief.size(), 2u);
  EXPECT_NEAR(belief[0], (fitted[0] + fitted[2]) / 2, 1e-12);
}

// Every node of a standard network converted to noisy-MAX: each keeps
// parameters that are distributions (alarm's HREKG kept -1.77e-17), expands
// to the noisy-MAX of those parameters, and the network still updates.
TEST(NoisyMaxFit, EveryNodeOfAStandardNetworkConverts) {
  VRK_network net;
  ASSERT_EQ(tarsk_test::ReadXvrkFile(net, std::string(TARSK_TEST_DATA) + "/alarm.xvrk"), 0);
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
    std::string id = net.GetNode(h)->GetId();
    ASSERT_EQ(net.GetNode(h)->ChangeType(146), 0) << id;
    VRK_noisyMAX* def = NoisyMax(net, h);
    ExpectDistributions(def->GetParameters(), id);
    std::vector<double> expanded = ExpandedOf(net, h);
    std::vector<double> enumerated = tarsk_test::NoisyMaxByEnumeration(*def);
    ASSERT_EQ(expanded.size(), enumerated.size()) << id;
    for (size_t i = 0; i < expanded.size(); i++) EXPECT_NEAR(expanded[i], enumerated[i], 1e-12) << id << " " << i;
  }
  EXPECT_EQ(net.UpdateBeliefs(), 0);
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h))
    EXPECT_TRUE(net.GetNode(h)->GetValue()->IsValid()) << net.GetNode(h)->GetId();
}

}  // namespace

}  // namespace noisy_max_fit_test
