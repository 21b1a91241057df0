// The update after findings checked as they were set runs on the unrolled
// copy they were tested on, and keeps it for the next finding: whatever
// happens between the findings and the update (targets, user properties,
// further findings, clearing or replacing one), it answers what the
// dynamic network with its evidence says, as computed by hand here.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/user_properties.h"
#include "network/network.h"
#include "network/node.h"
#include "support/network_builder.h"

namespace checked_findings_update_test {

namespace {

using tarsk_test::AddCpt;

// x -> x of order 1 over four slices, x(0) = (0.5, 0.5); once State0, x
// stays State0 (row (1, 0)); from State1 it goes to (0.3, 0.7). The prior
// P(x = State1) is 0.5, 0.35, 0.245, 0.1715 in slices 0 to 3.
struct Sticky {
  Sticky() {
    x = AddCpt(net, "x", 2, {}, {0.5, 0.5});
    EXPECT_EQ(net.SetTemporalType(x, VRK_node::kPlate), 0);
    EXPECT_EQ(net.SetNumberOfSlices(4), 0);
    EXPECT_EQ(net.AddTemporalArc(x, x, 1), 0);
    EXPECT_EQ(net.GetNode(x)->GetDefinition()->SetTemporalDefinition(1, std::vector<double>{1, 0, 0.3, 0.7}), 0);
  }
  VRK_nodeVal* Value() { return net.GetNode(x)->GetValue(); }
  // P(x = State1) in each slice after an update.
  std::vector<double> Ones() {
    std::vector<double> out;
    const VRK_matrix* m = Value()->GetMatrix();
    for (int s = 0; s < 4; s++) out.push_back(m->GetItems().Items()[2 * s + 1]);
    return out;
  }
  VRK_network net;
  int x;
};

TEST(CheckedFindingsUpdate, TheUpdateAnswersTheEvidenceWhateverCameBetween) {
  // x = State1 in slice 2 makes slices 0 to 2 State1; slice 3 goes on
  // from State1: 0.7.
  const std::vector<double> oneInSlice2 = {1, 1, 1, 0.7};
  // x = State0 in slice 2 (P 0.755): x(0) = 1 with it 0.5 * 0.51, x(1) = 1
  // 0.35 * 0.3; slice 3 stays State0.
  const std::vector<double> zeroInSlice2 = {0.5 * 0.51 / 0.755, 0.35 * 0.3 / 0.755, 0, 0};
  struct Case {
    const char* name;
    std::function<void(Sticky&)> between;  // after x = State1 in slice 2 and a first update
    std::vector<double> expected;          // after the second update
  } cases[] = {
      {"nothing", [](Sticky&) {}, oneInSlice2},
      {"a target", [](Sticky& t) { ASSERT_EQ(t.net.SetTarget(t.x, true), 0); }, oneInSlice2},
      {"a user property",
       [](Sticky& t) { ASSERT_EQ(t.net.GetUserProperties().AddProperty("note", "kept"), 0); }, oneInSlice2},
      {"a finding of a later slice",
       [](Sticky& t) { ASSERT_EQ(t.Value()->SetTemporalEvidence(3, 0), 0); }, {1, 1, 1, 0}},
      {"a finding of slice 0 that it implies", [](Sticky& t) { ASSERT_EQ(t.Value()->SetEvidence(1), 0); },
       oneInSlice2},
      {"the finding cleared", [](Sticky& t) { ASSERT_EQ(t.Value()->ClearTemporalEvidence(2), 0); },
       {0.5, 0.35, 0.245, 0.1715}},
      {"the finding replaced", [](Sticky& t) { ASSERT_EQ(t.Value()->SetTemporalEvidence(2, 0), 0); },
       zeroInSlice2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sticky t;
    ASSERT_EQ(t.Value()->SetTemporalEvidence(2, 1), 0);
    ASSERT_EQ(t.net.UpdateBeliefs(), 0) << t.net.GetLogger()->GetLastErrorMessage();
    std::vector<double> first = t.Ones();
    for (int s = 0; s < 4; s++) EXPECT_NEAR(first[s], oneInSlice2[s], 1e-12) << "first update, slice " << s;
    c.between(t);
    ASSERT_EQ(t.net.UpdateBeliefs(), 0) << t.net.GetLogger()->GetLastErrorMessage();
    std::vector<double> second = t.Ones();
    for (int s = 0; s < 4; s++) EXPECT_NEAR(second[s], c.expected[s], 1e-12) << "slice " << s;
    // The copy kept after the update goes on refusing what contradicts.
    if (c.expected[2] == 1) {
      EXPECT_EQ(t.Value()->SetTemporalEvidence(1, 0), -26);
      EXPECT_EQ(t.Value()->GetTemporalEvidence(1), -2);
    }
  }
}

// A sampling update after checked findings draws its samples as on a fresh
// unrolling: with a seed set, every update answers alike, near the exact
// posterior (x = State1 in slice 2: 0.7 in slice 3, 0.7^3 in slice 5).
TEST(CheckedFindingsUpdate, ASeededSamplerAnswersAlikeEveryTime) {
  VRK_network net;
  const int x = AddCpt(net, "x", 2, {}, {0.5, 0.5});
  ASSERT_EQ(net.SetTemporalType(x, VRK_node::kPlate), 0);
  ASSERT_EQ(net.SetNumberOfSlices(6), 0);
  ASSERT_EQ(net.AddTemporalArc(x, x, 1), 0);
  ASSERT_EQ(net.GetNode(x)->GetDefinition()->SetTemporalDefinition(1, std::vector<double>{1, 0, 0.3, 0.7}), 0);
  net.SetDefaultBNAlgorithm(3);  // likelihood weighting
  net.SetRandSeed(7);
  ASSERT_EQ(net.GetNode(x)->GetValue()->SetTemporalEvidence(2, 1), 0);
  std::vector<double> first;
  for (int k = 0; k < 3; k++) {
    ASSERT_EQ(net.UpdateBeliefs(), 0) << net.GetLogger()->GetLastErrorMessage();
    const double* items = net.GetNode(x)->GetValue()->GetMatrix()->GetItems().Items();
    const std::vector<double> ones = {items[7], items[11]};
    if (k == 0) first = ones;
    EXPECT_EQ(ones, first) << "update " << k;
  }
  EXPECT_NEAR(first[0], 0.7, 0.03);
  EXPECT_NEAR(first[1], 0.343, 0.03);
}

}  // namespace

}  // namespace checked_findings_update_test
