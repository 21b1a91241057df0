#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "definitions/disc_def.h"
#include "definitions/outcome_info.h"
#include "equations/equation_patcher.h"
#include "equations/expression.h"
#include "foundation/id_array.h"
#include "foundation/matrix.h"
#include "network/node.h"
#include "support/equation_helpers.h"
#include "support/matrix_fixtures.h"
#include "support/network_builder.h"

namespace discretized_cpt_test {

namespace {

using tarsk_test::AddCpt;
using tarsk_test::AddEquation;
using tarsk_test::EquationOf;
using tarsk_test::EquationValueOf;
using tarsk_test::Intervals;
using tarsk_test::TableOf;

std::vector<int> Sizes(const VRK_matrix* m) {
  std::vector<int> out;
  if (m != nullptr)
    for (int i = 0; i < m->GetNumberOfDimensions(); i++) out.push_back(m->GetSizeOfDimension(i));
  return out;
}

// y = x over the same intervals as x puts all of each row's mass on the
// interval the parent's state names, whatever the sample count, and the
// avoid-zero rule does not touch a deterministic equation.
TEST(DiscretizedCpt, IdentityEquationGivesTheIdentityTable) {
  for (int samples : {1, 7, 10000}) {
    VRK_network net;
    net.SetNumberOfDiscretizationSamples(samples);
    ASSERT_TRUE(net.GetZeroAvoidance());
    int x = AddEquation(net, "x", "x = Uniform(-1, 1)");
    int y = AddEquation(net, "y", "y = x");
    ASSERT_EQ(EquationOf(net, x)->SetDiscIntervals(Intervals({-0.2, 0.3, 1}), -1, 1), 0);
    ASSERT_EQ(EquationOf(net, y)->SetDiscIntervals(Intervals({-0.2, 0.3, 1}), -1, 1), 0);
    const VRK_matrix* table = EquationOf(net, y)->GetDiscretizedCpt();
    EXPECT_EQ(Sizes(table), std::vector<int>({3, 3}));
    EXPECT_EQ(ItemsOf(table), std::vector<double>({1, 0, 0, 0, 1, 0, 0, 0, 1})) << samples;
    EXPECT_EQ(net.GetLogger()->GetNumberOfErrors(), 0);
  }
}

// A random equation keeps every interval possible, and a seed repeats the
// table exactly.
TEST(DiscretizedCpt, SeededTablesRepeatAndAvoidZeros) {
  std::vector<double> first;
  for (int run = 0; run < 2; run++) {
    VRK_network net;
    net.SetRandSeed(7);
    net.SetNumberOfDiscretizationSamples(400);
    AddEquation(net, "x", "x = Uniform(-1, 1)");
    int y = AddEquation(net, "y", "y = x + Normal(0, 0.1)", -2, 2);
    ASSERT_EQ(EquationOf(net, y)->SetUniformDiscIntervals(4), 0);
    std::vector<double> items = ItemsOf(EquationOf(net, y)->GetDiscretizedCpt());
    ASSERT_EQ(items.size(), 8u);
    for (int row = 0; row < 2; row++) {
      double sum = 0;
      for (int k = 0; k < 4; k++) {
        EXPECT_GT(items[static_cast<size_t>(row * 4 + k)], 0.0);
        sum += items[static_cast<size_t>(row * 4 + k)];
      }
      EXPECT_NEAR(sum, 1.0, 1e-12);
    }
    // x's lower interval [-1, 0) lands in y's intervals [-1, 0) mostly.
    EXPECT_GT(items[0] + items[1], 0.9);
    EXPECT_GT(items[6] + items[7], 0.9);
    if (run == 0)
      first = items;
    else
      EXPECT_EQ(items, first);
  }
}

TEST(DiscretizedCpt, ProblemReports) {
  const struct {
    const char* equation;
    const char* report;
    std::vector<double> table;
  } cases[] = {
      {"y = d - 10",
       "Discretization problem in node y:  Underflow samples: 200, min=-10 loBound=-1  Total valid samples: 0 of "
       "200  CPT configs with no valid samples: 2 of 2",
       {0.5, 0.5, 0.5, 0.5}},
      {"y = d * 5 + 0.5",
       "Discretization problem in node y:  Overflow samples: 100, max=5.5 hiBound=1  Total valid samples: 100 of "
       "200  CPT configs with no valid samples: 1 of 2",
       {0, 1, 0.5, 0.5}},
      // A NaN is neither below nor above the bounds: it is counted apart and
      // belongs to no interval.
      {"y = Sqrt(d - 1)",
       "Discretization problem in node y:  Invalid samples: 100  Total valid samples: 100 of 200  CPT configs with "
       "no valid samples: 1 of 2",
       {0.5, 0.5, 0, 1}},
  };
  for (const auto& c : cases) {
    VRK_network net;
    net.SetNumberOfDiscretizationSamples(100);
    AddCpt(net, "d", 2);
    int y = AddEquation(net, "y", c.equation);
    net.GetLogger()->Flush();
    const VRK_matrix* table = EquationOf(net, y)->GetDiscretizedCpt();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(ItemsOf(table), c.table) << c.equation;
    ASSERT_GE(net.GetLogger()->GetNumberOfErrors(), 1) << c.equation;
    EXPECT_EQ(net.GetLogger()->GetLastError(), -4);
    EXPECT_STREQ(net.GetLogger()->GetLastErrorMessage(), c.report);
  }
}

// Known parents are no dimensions: an equation parent with evidence is held
// at its value, a discrete parent with intervals is drawn inside its
// evidence interval; clearing the evidence brings the dimensions back.
TEST(DiscretizedCpt, KnownParentsAreHeldFixed) {
  VRK_network net;
  net.SetNumberOfDiscretizationSamples(500);
  int x = AddEquation(net, "x", "x = Uniform(-1, 1)");
  int w = AddCpt(net, "w", 2);
  auto* states = static_cast<VRK_discDef*>(net.GetNode(w)->GetDefinition());
  ASSERT_EQ(states->SetIntervals(std::vector<double>{0, 10, 20}, false), 0);
  int k = AddEquation(net, "k", "k = 3");
  int y = AddEquation(net, "y", "y = x + w / 10 + k", 0, 10);
  ASSERT_EQ(EquationOf(net, y)->SetDiscIntervals(Intervals({4, 5, 10}), 0, 10), 0);

  EXPECT_EQ(Sizes(EquationOf(net, y)->GetDiscretizedCpt()), std::vector<int>({2, 2, 3}));
  ASSERT_EQ(EquationValueOf(net, x)->SetEvidence(0.5), 0);
  ASSERT_EQ(net.GetNode(w)->GetValue()->SetEvidence(1), 0);
  const VRK_matrix* table = EquationOf(net, y)->GetDiscretizedCpt();
  EXPECT_EQ(Sizes(table), std::vector<int>({3}));
  // y = 0.5 + [1, 2) + 3 lies in [4.5, 5.5): both sides of 5.
  std::vector<double> items = ItemsOf(table);
  EXPECT_EQ(items[0], 0.0);
  EXPECT_NEAR(items[1], 0.5, 0.1);
  EXPECT_NEAR(items[1] + items[2], 1.0, 1e-12);
  const std::vector<VRK_fixedParent>& snapshot = *EquationOf(net, y)->GetFixedParentSnapshot();
  ASSERT_EQ(snapshot.size(), 3u);
  EXPECT_EQ(snapshot[0].handle, x);
  EXPECT_EQ(snapshot[0].kind, 0);
  EXPECT_EQ(snapshot[0].first, 0.5);
  EXPECT_EQ(snapshot[1].kind, 1);
  EXPECT_EQ(snapshot[1].first, 10.0);
  EXPECT_EQ(snapshot[1].second, 20.0);
  EXPECT_EQ(snapshot[2].handle, k);
  EXPECT_EQ(snapshot[2].first, 3.0);
  // An unchanged snapshot keeps the cached table.
  EXPECT_EQ(EquationOf(net, y)->GetDiscretizedCpt(), table);

  ASSERT_EQ(EquationValueOf(net, x)->ClearEvidence(), 0);
  ASSERT_EQ(net.GetNode(w)->GetValue()->ClearEvidence(), 0);
  EXPECT_EQ(Sizes(EquationOf(net, y)->GetDiscretizedCpt()), std::vector<int>({2, 2, 3}));
  // Without evidence in use every parent is a dimension, constants too.
  ASSERT_EQ(EquationOf(net, y)->ComputeDiscretizedCpt(false), 0);
  EXPECT_EQ(Sizes(EquationOf(net, y)->GetCachedCpt()), std::vector<int>({2, 2, 2, 3}));
}

TEST(DiscretizedCpt, AnUnsolvableEquationHasNoTable) {
  VRK_network net;
  int x = AddEquation(net, "x", "x = 1");
  int y = AddEquation(net, "y", "y = x");
  ASSERT_NE(EquationOf(net, y)->GetDiscretizedCpt(), nullptr);
  // The left side no longer names the node: q = x.
  struct Patcher : VRK_equationPatcher {
    void Patch(VRK_expression** left, VRK_expression**) override { (*left)->RenameVariable("y", "q"); }
  } patcher;
  EquationOf(net, y)->ApplyPatcher(&patcher);
  EXPECT_EQ(EquationOf(net, y)->ComputeDiscretizedCpt(true), -6);
  EXPECT_EQ(EquationOf(net, y)->GetCachedCpt(), nullptr);
  EXPECT_EQ(EquationOf(net, y)->GetDiscretizedCpt(), nullptr);
  (void)x;
}

// The discrete node made from an equation node has one outcome per interval,
// its bounds, the discretized table, and outcome records from the default
// value and the nominal range.
TEST(DiscretizedCpt, ChangingIntoACptNode) {
  VRK_network net;
  int x = AddEquation(net, "x", "x = Uniform(-1, 1)");
  int y = AddEquation(net, "y", "y = x");
  std::vector<VRK_discInterval> labelled = {{"low", 0}, {"high", 1}};
  ASSERT_EQ(EquationOf(net, x)->SetDiscIntervals(labelled, -1, 1), 0);
  ASSERT_EQ(EquationOf(net, y)->SetDiscIntervals(labelled, -1, 1), 0);
  ASSERT_EQ(EquationOf(net, y)->SetDefaultValue(0.5), 0);
  ASSERT_EQ(EquationOf(net, y)->SetNominalBounds(0, 2), 0);
  net.GetNode(y)->SetDiagType(0);
  ASSERT_EQ(net.GetNode(y)->ChangeType(18), 0);
  auto* cpt = static_cast<VRK_discDef*>(net.GetNode(y)->GetDefinition());
  EXPECT_EQ(tarsk_test::OutcomeIdsOf(net, y), std::vector<std::string>({"low", "high"}));
  EXPECT_EQ(TableOf(net, y), std::vector<double>({1, 0, 0, 1}));
  std::vector<double> bounds;
  EXPECT_EQ(cpt->GetIntervals(bounds), 0);
  EXPECT_EQ(bounds, std::vector<double>({-1, 0, 1}));
  EXPECT_EQ(cpt->GetDefaultOutcome(), 1);
  EXPECT_TRUE(cpt->IsFaultOutcome(0));
  EXPECT_FALSE(cpt->IsFaultOutcome(1));
  // Unlabelled intervals give empty outcome identifiers, and no default or
  // fault node gives no outcome records.
  ASSERT_EQ(EquationOf(net, x)->SetDiscIntervals(Intervals({0, 1}), -1, 1), 0);
  ASSERT_EQ(net.GetNode(x)->ChangeType(18), 0);
  EXPECT_EQ(tarsk_test::OutcomeIdsOf(net, x), std::vector<std::string>({"", ""}));
  EXPECT_EQ(static_cast<VRK_discDef*>(net.GetNode(x)->GetDefinition())->GetOutcomeInfos(), nullptr);
}

}  // namespace

namespace {

// Slice copies of one plate node share a table when their fixed parents hold
// the same values; the copies' parents are different nodes.
TEST(DiscretizedCpt, SliceCopiesShareTables) {
  VRK_network net;
  net.SetNumberOfDiscretizationSamples(200);
  AddEquation(net, "x1", "x1 = Uniform(-1, 1)");
  int x2 = AddEquation(net, "x2", "x2 = Uniform(-1, 1)");
  int y1 = AddEquation(net, "y1", "y1 = x1 + Normal(0, 0.2)");
  int y2 = AddEquation(net, "y2", "y2 = x2 + Normal(0, 0.2)");
  int other = AddEquation(net, "other", "other = x2 * 2");
  for (int h : {y1, y2}) {
    std::string slice = "7 " + std::to_string(h == y1 ? 0 : 1);
    ASSERT_EQ(net.GetNode(h)->Header().GetUserProperties().AddProperty("VRK_PLATE_NODE", slice.c_str()), 0);
  }
  ASSERT_EQ(net.GetNode(other)->Header().GetUserProperties().AddProperty("VRK_PLATE_NODE", "8 0"), 0);
  EXPECT_EQ(EquationOf(net, y2)->FindSharedCpt(), nullptr);  // nothing computed yet
  const VRK_matrix* first = EquationOf(net, y1)->GetDiscretizedCpt();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(EquationOf(net, y2)->GetDiscretizedCpt(), first);
  EXPECT_EQ(EquationOf(net, y2)->GetCachedCpt(), nullptr);
  EXPECT_NE(EquationOf(net, other)->GetDiscretizedCpt(), first);
  // Evidence on one copy's parent fixes it there only: no sharing.
  ASSERT_EQ(EquationValueOf(net, x2)->SetEvidence(0.25), 0);
  const VRK_matrix* own = EquationOf(net, y2)->GetDiscretizedCpt();
  EXPECT_NE(own, first);
  EXPECT_EQ(own, EquationOf(net, y2)->GetCachedCpt());
  EXPECT_EQ(Sizes(own), std::vector<int>({2}));
}

// Turning every equation node into a CPT node first puts the values of
// constant parents into their children's equations: a constant is no random
// interval in a child's table.
TEST(DiscretizedCpt, DiscretizingANetworkKeepsConstantsExact) {
  VRK_network net;
  net.SetNumberOfDiscretizationSamples(300);
  AddEquation(net, "k", "k = 2");
  int x = AddEquation(net, "x", "x = Uniform(0, 1)", 0, 1);
  int y = AddEquation(net, "y", "y = x + k", 0, 4);
  ASSERT_EQ(EquationOf(net, x)->SetDiscIntervals(Intervals({0.5, 1}), 0, 1), 0);
  ASSERT_EQ(EquationOf(net, y)->SetDiscIntervals(Intervals({2.5, 4}), 0, 4), 0);
  net.DiscretizeEquationNodes();
  EXPECT_FALSE(net.IsRelevanceOn());
  ASSERT_EQ(net.GetNode(y)->GetType(), 18);
  // Dimensions x, k (two intervals), y: whatever k's state, y = x + 2.
  EXPECT_EQ(tarsk_test::DimensionsOf(net, y), std::vector<int>({2, 2, 2}));
  EXPECT_EQ(TableOf(net, y), std::vector<double>({1, 0, 1, 0, 0, 1, 0, 1}));
}

}  // namespace

}  // namespace discretized_cpt_test
