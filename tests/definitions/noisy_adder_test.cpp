#include "definitions/noisy_adder.h"

#include <gtest/gtest.h>

#include <vector>

#include "definitions/conversion_data.h"
#include "network/network.h"
#include "network/node.h"
#include "support/matrix_fixtures.h"
#include "support/near_items.h"
#include "support/network_builder.h"

namespace noisy_adder_test {

namespace {

using tarsk_test::AddCpt;
using tarsk_test::AddNode;
using tarsk_test::ExpandedOf;
using tarsk_test::ExpectNear;

VRK_noisyAdder* Adder(VRK_network& net, int h) {
  return static_cast<VRK_noisyAdder*>(net.GetNode(h)->GetDefinition());
}

std::vector<double> Parameters(VRK_network& net, int h) {
  return ItemsOf(Adder(net, h)->GetParameters());
}

// The table straight from the definition of the two functions, over the
// parents' outcome counts as the network reports them.
std::vector<double> ByFormula(VRK_network& net, int h) {
  const VRK_noisyAdder& def = *Adder(net, h);
  const VRK_intArray& parents = net.GetNode(h)->Parents();
  std::vector<int> counts, offsets;
  int offset = 0;
  for (int i = 0; i < parents.GetSize(); i++) {
    counts.push_back(net.GetNode(parents[i])->GetDefinition()->GetNumberOfOutcomes());
    offsets.push_back(offset);
    offset += counts.back();
  }
  const VRK_matrix& rows = def.GetParameters();
  int m = rows.GetSizeOfDimension(1);
  auto item = [&](int row, int j) { return rows[row * m + j]; };
  const int leak = offset;
  const VRK_doubleArray& w = def.GetWeights();
  const VRK_intArray& d = def.GetParentDistinguishedStates();
  std::vector<double> table;
  std::vector<int> x(counts.size(), 0);
  for (;;) {
    std::vector<int> active;
    for (size_t p = 0; p < x.size(); p++)
      if (x[p] != d[static_cast<int>(p)]) active.push_back(static_cast<int>(p));
    for (int j = 0; j < m; j++) {
      double value;
      if (def.GetFunction() == VRK_noisyAdder::kAverage) {
        double num = w[static_cast<int>(x.size())] * item(leak, j);
        double den = w[static_cast<int>(x.size())];
        for (int p : active) {
          num += w[p] * item(offsets[p] + x[p], j);
          den += w[p];
        }
        value = num / den;
      } else {
        value = active.size() == 1 ? item(offsets[active[0]] + x[active[0]], j) : item(leak, j);
      }
      table.push_back(value);
    }
    int p = static_cast<int>(x.size()) - 1;
    while (p >= 0 && ++x[p] == counts[p]) x[p--] = 0;
    if (p < 0) break;
  }
  return table;
}

// A and B with two outcomes each (distinguished: outcome 1), a two-outcome
// node (distinguished 1); rows A0 (0.9, 0.1), A1 fixed, B0 (0.5, 0.5), B1
// fixed, leak (0.2, 0.8); weights A 1, B 3, leak 1.
struct TwoCauses : tarsk_test::TwoCauses {
  TwoCauses() : tarsk_test::TwoCauses(274, {0.9, 0.1, 0, 1, 0.5, 0.5, 0, 1, 0.2, 0.8}) {
    Adder(net, x)->SetParentWeight(1, 3.0);
  }
};

TEST(NoisyAdder, NewDefinition) {
  VRK_network net;
  int x = net.AddNode(274, "x");
  ASSERT_GE(x, 0);
  VRK_noisyAdder* def = Adder(net, x);
  EXPECT_EQ(def->GetType(), 274);
  EXPECT_STREQ(def->GetTypeName(), "NOISY_ADDER");
  EXPECT_EQ(Parameters(net, x), std::vector<double>({0.5, 0.5}));
  EXPECT_EQ(ToVector(def->GetWeights()), std::vector<double>({1.0}));
  EXPECT_EQ(def->GetParentDistinguishedStates().GetSize(), 0);
  EXPECT_EQ(def->GetFunction(), 0);
  EXPECT_EQ(def->GetDistinguishedState(), 1);
  EXPECT_EQ(ExpandedOf(net, x), std::vector<double>({0.5, 0.5}));
}

TEST(NoisyAdder, AverageCellByCell) {
  TwoCauses t;
  // (A0, B0): (1 * 0.2 + 1 * 0.9 + 3 * 0.5) / 5 = 0.52; (A0, B1): (0.2 +
  // 0.9) / 2 = 0.55; (A1, B0): (0.2 + 1.5) / 4 = 0.425; (A1, B1): the leak.
  ExpectNear(ExpandedOf(t.net, t.x), {0.52, 0.48, 0.55, 0.45, 0.425, 0.575, 0.2, 0.8}, 1e-15);
}

TEST(NoisyAdder, SingleFaultCellByCell) {
  TwoCauses t;
  ASSERT_EQ(Adder(t.net, t.x)->SetFunction(VRK_noisyAdder::kSingleFault), 0);
  // Two active parents or none: the leak; one: its row.
  ExpectNear(ExpandedOf(t.net, t.x), {0.2, 0.8, 0.9, 0.1, 0.5, 0.5, 0.2, 0.8}, 0);
}

TEST(NoisyAdder, UnknownFunctionCodesAreRefused) {
  TwoCauses t;
  VRK_noisyAdder* def = Adder(t.net, t.x);
  const std::vector<double> expanded = ExpandedOf(t.net, t.x);
  for (int code : {2, -1, 17}) EXPECT_EQ(def->SetFunction(code), -2) << code;
  EXPECT_EQ(def->GetFunction(), 0);
  EXPECT_EQ(ExpandedOf(t.net, t.x), expanded);
}

TEST(NoisyAdder, Weights) {
  TwoCauses t;
  VRK_noisyAdder* def = Adder(t.net, t.x);
  ASSERT_EQ(def->SetParentWeight(2, 2.0), 0);
  EXPECT_EQ(ToVector(def->GetWeights()), std::vector<double>({1.0, 3.0, 2.0}));
  EXPECT_EQ(def->SetParentWeight(3, 1.0), -2);
  EXPECT_EQ(def->SetParentWeight(-1, 1.0), -2);
  EXPECT_EQ(def->SetParentWeight(0, 0.0), -2);
  EXPECT_EQ(def->SetParentWeight(0, -1.0), -2);
  // (A0, B1) with the leak weight 2: (2 * 0.2 + 0.9) / 3.
  EXPECT_NEAR(ExpandedOf(t.net, t.x)[2], 1.3 / 3, 1e-15);

  // A new parent gets weight 1 before the leak weight, which stays last.
  int c = AddCpt(t.net, "c", 3);
  ASSERT_EQ(t.net.AddArc(c, t.x), 0);
  EXPECT_EQ(ToVector(def->GetWeights()), std::vector<double>({1.0, 3.0, 1.0, 2.0}));
  EXPECT_EQ(ToVector(def->GetParentDistinguishedStates()), std::vector<int>({1, 1, 2}));
  ExpectNear(ExpandedOf(t.net, t.x), ByFormula(t.net, t.x));
}

TEST(NoisyAdder, DistinguishedStates) {
  TwoCauses t;
  VRK_noisyAdder* def = Adder(t.net, t.x);
  // The node's distinguished state moves the 1.0 of both fixed rows.
  ASSERT_EQ(def->SetDistinguishedState(0), 0);
  EXPECT_EQ(Parameters(t.net, t.x),
            std::vector<double>({0.9, 0.1, 1, 0, 0.5, 0.5, 1, 0, 0.2, 0.8}));
  EXPECT_EQ(def->SetDistinguishedState(2), -2);
  EXPECT_EQ(def->SetDistinguishedState(-1), -2);

  // A's distinguished state becomes 0: row A0 is made fixed (its items are
  // lost), A1 keeps its items and is free again.
  ASSERT_EQ(def->SetParentDistinguishedState(0, 0), 0);
  EXPECT_EQ(Parameters(t.net, t.x), std::vector<double>({1, 0, 1, 0, 0.5, 0.5, 1, 0, 0.2, 0.8}));
  EXPECT_EQ(def->SetParentDistinguishedState(0, 2), -2);
  EXPECT_EQ(def->SetParentDistinguishedState(2, 0), -2);
  // (A1, B0) both active now: (1 * 0.2 + 1 * 1 + 3 * 0.5) / 5.
  EXPECT_NEAR(ExpandedOf(t.net, t.x)[4], 2.7 / 5, 1e-15);
  ExpectNear(ExpandedOf(t.net, t.x), ByFormula(t.net, t.x));
}

TEST(NoisyAdder, DistinguishedItems) {
  TwoCauses t;
  VRK_noisyAdder* def = Adder(t.net, t.x);
  for (int i = 0; i < 10; i++)
    EXPECT_EQ(def->IsDistinguishedItem(i), i == 2 || i == 3 || i == 6 || i == 7) << i;
  std::vector<int> free;
  def->GetFreeRows(free);
  EXPECT_EQ(free, std::vector<int>({0, 2, 4}));
}

TEST(NoisyAdder, RemovingTheParentsDistinguishedOutcome) {
  VRK_network net;
  int a = AddCpt(net, "a", 3);
  int x = AddNode(net, 274, "x", 2, {a}, {0.9, 0.1, 0.7, 0.3, 0, 1, 0.2, 0.8});
  ASSERT_EQ(net.GetNode(a)->GetDefinition()->RemoveOutcome(2), 0);
  // Outcome 0 takes over, its row made deterministic on the node's
  // distinguished state.
  EXPECT_EQ(ToVector(Adder(net, x)->GetParentDistinguishedStates()), std::vector<int>({0}));
  EXPECT_EQ(Parameters(net, x), std::vector<double>({0, 1, 0.7, 0.3, 0.2, 0.8}));
  ExpectNear(ExpandedOf(net, x), {0.2, 0.8, 0.45, 0.55}, 1e-15);
}

// A table through parent and outcome edits, compared after each with the
// formula over the edited settings; the cells an edit must not move are
// compared with the table before it.
TEST(NoisyAdder, EditsKeepTheTableConsistent) {
  VRK_network net;
  int a = AddCpt(net, "a", 3);
  int b = AddCpt(net, "b", 2);
  int x = AddNode(net, 274, "x", 3, {a, b},
                  {0.5, 0.3, 0.2, 0.1, 0.6, 0.3, 0, 0, 1, 0.3, 0.3, 0.4, 0, 0, 1, 0.05, 0.15, 0.8});
  VRK_noisyAdder* def = Adder(net, x);
  ASSERT_EQ(def->SetParentWeight(0, 2.0), 0);
  ASSERT_EQ(def->SetParentWeight(1, 0.5), 0);
  VRK_nodeDef* defA = net.GetNode(a)->GetDefinition();
  ExpectNear(ExpandedOf(net, x), ByFormula(net, x));

  for (int function : {0, 1}) {
    ASSERT_EQ(def->SetFunction(function), 0);
    // a's outcomes rotated: the rows and the distinguished state follow
    // their outcomes, so the table's a-slices are rotated the same way.
    std::vector<double> before = ExpandedOf(net, x);
    ASSERT_EQ(defA->ChangeOrderOfOutcomes(Ints({1, 2, 0})), 0);
    std::vector<double> after = ExpandedOf(net, x);
    const int perm[] = {1, 2, 0};
    for (int ia = 0; ia < 3; ia++)
      for (int k = 0; k < 6; k++) EXPECT_NEAR(after[ia * 6 + k], before[perm[ia] * 6 + k], 1e-15);
    ExpectNear(after, ByFormula(net, x));
  }
  // Two rotations took a's distinguished outcome from 2 to 1 to 0.
  EXPECT_EQ(ToVector(def->GetParentDistinguishedStates()), std::vector<int>({0, 1}));

  // A new outcome of a at 0: a deterministic row on the node's
  // distinguished state; a's distinguished state moves up.
  ASSERT_EQ(defA->InsertOutcome(0, "first"), 0);
  EXPECT_EQ(ToVector(def->GetParentDistinguishedStates()), std::vector<int>({1, 1}));
  std::vector<double> p = Parameters(net, x);
  EXPECT_EQ(std::vector<double>(p.begin(), p.begin() + 3), std::vector<double>({0, 0, 1}));
  ExpectNear(ExpandedOf(net, x), ByFormula(net, x));

  // Own outcomes: the distinguished state follows insertions, removals and
  // reorders; the fixed rows stay deterministic on it.
  VRK_nodeDef* defX = net.GetNode(x)->GetDefinition();
  ASSERT_EQ(defX->InsertOutcome(1, "x1"), 0);
  EXPECT_EQ(def->GetDistinguishedState(), 3);
  ExpectNear(ExpandedOf(net, x), ByFormula(net, x));
  ASSERT_EQ(defX->ChangeOrderOfOutcomes(Ints({3, 0, 1, 2})), 0);
  EXPECT_EQ(def->GetDistinguishedState(), 0);
  p = Parameters(net, x);
  // a's fixed row (its distinguished outcome is 1, row 1).
  EXPECT_EQ(std::vector<double>(p.begin() + 4, p.begin() + 8), std::vector<double>({1, 0, 0, 0}));
  ExpectNear(ExpandedOf(net, x), ByFormula(net, x));
  ASSERT_EQ(defX->RemoveOutcome(0), 0);
  EXPECT_EQ(def->GetDistinguishedState(), 2);
  ExpectNear(ExpandedOf(net, x), ByFormula(net, x));

  // Parents swapped: blocks, distinguished states and weights follow.
  std::vector<double> before = ExpandedOf(net, x);
  ASSERT_EQ(net.PermuteParents(x, Ints({1, 0})), 0);
  EXPECT_EQ(ToVector(def->GetParentDistinguishedStates()), std::vector<int>({1, 1}));
  EXPECT_EQ(ToVector(def->GetWeights()), std::vector<double>({0.5, 2.0, 1.0}));
  std::vector<double> after = ExpandedOf(net, x);
  for (int ia = 0; ia < 4; ia++)
    for (int ib = 0; ib < 2; ib++)
      for (int k = 0; k < 3; k++)
        EXPECT_NEAR(after[(ib * 4 + ia) * 3 + k], before[(ia * 2 + ib) * 3 + k], 1e-15);
  ExpectNear(after, ByFormula(net, x));

  ASSERT_EQ(net.RemoveArc(b, x), 0);
  EXPECT_EQ(ToVector(def->GetWeights()), std::vector<double>({2.0, 1.0}));
  EXPECT_EQ(ToVector(def->GetParentDistinguishedStates()), std::vector<int>({1}));
  ExpectNear(ExpandedOf(net, x), ByFormula(net, x));
}

TEST(NoisyAdder, ConversionFromACpt) {
  VRK_network net;
  int a = AddCpt(net, "a", 3);
  int x = AddCpt(net, "x", 2, {a}, {0.1, 0.9, 0.4, 0.6, 0.7, 0.3});
  ASSERT_EQ(net.GetNode(x)->ChangeType(274), 0);
  VRK_noisyAdder* def = Adder(net, x);
  EXPECT_EQ(tarsk_test::DimensionsOf(net, x), std::vector<int>({4, 2}));
  EXPECT_EQ(ToVector(def->GetParentDistinguishedStates()), std::vector<int>({2}));
  EXPECT_EQ(ToVector(def->GetWeights()), std::vector<double>({1.0, 1.0}));
  EXPECT_EQ(def->GetFunction(), 0);
  EXPECT_EQ(def->GetDistinguishedState(), 1);
  EXPECT_EQ(ExpandedOf(net, x), std::vector<double>(6, 0.5));
  // And back: the expanded table is handed over.
  ASSERT_EQ(net.GetNode(x)->ChangeType(18), 0);
  EXPECT_EQ(tarsk_test::TableOf(net, x), std::vector<double>(6, 0.5));
}

TEST(NoisyAdder, CopiesTakeEverySetting) {
  TwoCauses t;
  VRK_noisyAdder* def = Adder(t.net, t.x);
  ASSERT_EQ(def->SetFunction(1), 0);
  ASSERT_EQ(def->SetDistinguishedState(0), 0);
  int y = AddNode(t.net, 274, "y", 2, {t.a, t.b});
  ASSERT_EQ(def->CopyParameters(*t.net.GetNode(y)->GetDefinition()), 0);
  VRK_noisyAdder* copy = Adder(t.net, y);
  EXPECT_EQ(copy->GetFunction(), 1);
  EXPECT_EQ(copy->GetDistinguishedState(), 0);
  EXPECT_EQ(ToVector(copy->GetWeights()), ToVector(def->GetWeights()));
  EXPECT_EQ(Parameters(t.net, y), Parameters(t.net, t.x));
  VRK_network other;
  VRK_nodeDef* clone = def->Clone(&other);
  EXPECT_EQ(static_cast<VRK_noisyAdder*>(clone)->GetFunction(), 1);
  EXPECT_EQ(ItemsOf(static_cast<VRK_noisyAdder*>(clone)->GetParameters()), Parameters(t.net, t.x));
  delete clone;
}

TEST(NoisyAdder, TemporalAccessorsWithoutATemporalDefinition) {
  TwoCauses t;
  VRK_noisyAdder* def = Adder(t.net, t.x);
  int code = 9;
  EXPECT_EQ(def->GetTemporalFunction(1, code), -51);
  EXPECT_EQ(code, 9);
  EXPECT_EQ(def->SetTemporalFunction(1, 1), -51);
  EXPECT_EQ(def->GetTemporalDistinguishedState(1), -51);
  EXPECT_EQ(def->SetTemporalDistinguishedState(1, 0), -51);
  VRK_doubleArray weights = Doubles({4});
  VRK_intArray states = Ints({4});
  EXPECT_EQ(def->GetTemporalWeightsAndParentStates(1, weights, states), -51);
  EXPECT_EQ(ToVector(weights), std::vector<double>({4}));
  EXPECT_EQ(def->SetTemporalWeightsAndParentStates(1, weights, states), -51);
  EXPECT_EQ(def->GetFunction(), 0);
}

}  // namespace

}  // namespace noisy_adder_test
