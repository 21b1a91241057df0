#include "definitions/noisy_max.h"

#include <gtest/gtest.h>

#include <vector>

#include "definitions/conversion_data.h"
#include "definitions/cpt.h"
#include "definitions/node_val.h"
#include "foundation/rand_gen.h"
#include "network/network.h"
#include "network/node.h"
#include "support/enumeration_oracle.h"
#include "support/matrix_fixtures.h"
#include "support/near_items.h"
#include "support/network_builder.h"
#include "support/noisy_max_oracle.h"

namespace noisy_max_test {

namespace {

using tarsk_test::AddCpt;
using tarsk_test::AddNode;
using tarsk_test::ExpandedOf;
using tarsk_test::ExpectNear;
using tarsk_test::NoisyMaxByEnumeration;

VRK_noisyMAX* NoisyMax(VRK_network& net, int h) {
  return static_cast<VRK_noisyMAX*>(net.GetNode(h)->GetDefinition());
}

std::vector<double> Parameters(VRK_network& net, int h) {
  return ItemsOf(NoisyMax(net, h)->GetParameters());
}

// The expansion agrees with the enumeration of the definition's own
// parameters and strength orders.
void ExpectConsistent(VRK_network& net, int h) {
  ExpectNear(ExpandedOf(net, h), NoisyMaxByEnumeration(*NoisyMax(net, h)));
}

// A and B with two outcomes each feeding the noisy-MAX node x: rows
// A0 (0.8, 0.2), A1 fixed, B0 (0.6, 0.4), B1 fixed, leak (0.1, 0.9).
struct TwoCauses : tarsk_test::TwoCauses {
  TwoCauses() : tarsk_test::TwoCauses(146, {0.8, 0.2, 0, 1, 0.6, 0.4, 0, 1, 0.1, 0.9}) {}
};

TEST(NoisyMax, NewDefinition) {
  VRK_network net;
  int x = net.AddNode(146, "x");
  ASSERT_GE(x, 0);
  VRK_noisyMAX* def = NoisyMax(net, x);
  EXPECT_EQ(def->GetType(), 146);
  EXPECT_STREQ(def->GetTypeName(), "NOISY_MAX");
  EXPECT_EQ(tarsk_test::OutcomeIdsOf(net, x), std::vector<std::string>({"State0", "State1"}));
  EXPECT_EQ(SizesOf(def->GetParameters()), std::vector<int>({1, 2}));
  EXPECT_EQ(Parameters(net, x), std::vector<double>({0.5, 0.5}));
  EXPECT_TRUE(def->GetParentOutcomeStrengths().empty());
  EXPECT_EQ(ExpandedOf(net, x), std::vector<double>({0.5, 0.5}));
  EXPECT_TRUE(def->IsParameterMatrixConsistent(-1));
}

TEST(NoisyMax, ExpansionOfTwoCausesCellByCell) {
  TwoCauses t;
  // Worked by hand: P(outcome 1) = 0.2 * 0.4 * 0.9, 0.2 * 0.9, 0.4 * 0.9, 0.9.
  EXPECT_EQ(tarsk_test::DimensionsOf(t.net, t.x), std::vector<int>({5, 2}));
  ExpectNear(ExpandedOf(t.net, t.x), {0.928, 0.072, 0.82, 0.18, 0.64, 0.36, 0.1, 0.9}, 1e-15);
  ExpectConsistent(t.net, t.x);
}

TEST(NoisyMax, ExpansionIsComputedOnDemand) {
  TwoCauses t;
  VRK_noisyMAX* def = NoisyMax(t.net, t.x);
  const VRK_matrix* first = def->GetExpandedDefinition();
  EXPECT_TRUE(def->IsCptValid());
  EXPECT_EQ(def->GetExpandedDefinition(), first);
  // Any parameter change only marks the table stale; the next read computes
  // it from the new parameters.
  ASSERT_EQ(def->SetParameters(Doubles({1, 0, 0, 1, 0.6, 0.4, 0, 1, 0.1, 0.9})), 0);
  EXPECT_FALSE(def->IsCptValid());
  ExpectNear(ExpandedOf(t.net, t.x), {1, 0, 1, 0, 0.64, 0.36, 0.1, 0.9}, 1e-15);
  VRK_matrix* change = nullptr;
  ASSERT_EQ(def->GetDefinitionForChange(change), 0);
  EXPECT_FALSE(def->IsCptValid());
  EXPECT_EQ(change, &def->GetParameters());
}

TEST(NoisyMax, ParameterSettersCheckTheShape) {
  TwoCauses t;
  VRK_noisyMAX* def = NoisyMax(t.net, t.x);
  const std::vector<double> before = Parameters(t.net, t.x);
  EXPECT_EQ(def->SetParameters(Doubles({0.5, 0.5})), -4);
  EXPECT_EQ(def->SetParameters(MakeMatrix({4, 2}, {1, 0, 0, 1, 1, 0, 0, 1})), -4);
  EXPECT_EQ(def->SetDefinition(std::vector<double>(9, 0.5)), -4);
  EXPECT_EQ(Parameters(t.net, t.x), before);
}

TEST(NoisyMax, HenrionFormByHand) {
  TwoCauses t;
  VRK_noisyMAX* def = NoisyMax(t.net, t.x);
  // Each free row combined with the leak: A0 gives 1 - 0.2 * 0.9 = 0.82 on
  // outcome 0, B0 gives 1 - 0.4 * 0.9 = 0.64.
  VRK_matrix henrion;
  ASSERT_EQ(def->GetHenrionProbabilities(henrion), 0);
  ExpectNear(ItemsOf(henrion), {0.82, 0.18, 0, 1, 0.64, 0.36, 0, 1, 0.1, 0.9}, 1e-15);
  VRK_doubleArray flat;
  ASSERT_EQ(def->GetHenrionParameters(flat), 0);
  ExpectNear(ToVector(flat), {0.82, 0.18, 0.64, 0.36, 0.1, 0.9}, 1e-15);

  // Setting the form gives back the stored parameters.
  ASSERT_EQ(def->SetParameters(Doubles({0.5, 0.5, 0, 1, 0.5, 0.5, 0, 1, 0.5, 0.5})), 0);
  ASSERT_EQ(def->SetHenrionProbabilities(henrion), 0);
  ExpectNear(Parameters(t.net, t.x), {0.8, 0.2, 0, 1, 0.6, 0.4, 0, 1, 0.1, 0.9});
  ASSERT_EQ(def->SetHenrionParameters(Doubles({0.91, 0.09, 0.64, 0.36, 0.1, 0.9})), 0);
  ExpectNear(Parameters(t.net, t.x), {0.9, 0.1, 0, 1, 0.6, 0.4, 0, 1, 0.1, 0.9});
}

TEST(NoisyMax, HenrionRoundTripWithThreeOutcomes) {
  VRK_network net;
  int a = AddCpt(net, "a", 3);
  int b = AddCpt(net, "b", 2);
  int x = AddNode(net, 146, "x", 3, {a, b});
  VRK_noisyMAX* def = NoisyMax(net, x);
  VRK_randGen generator(11);
  ASSERT_EQ(def->Randomize(generator), 0);
  const std::vector<double> stored = Parameters(net, x);
  VRK_matrix henrion;
  ASSERT_EQ(def->GetHenrionProbabilities(henrion), 0);
  ASSERT_EQ(henrion.GetSize(), 18);
  ASSERT_EQ(def->MakeUniform(), 0);
  ASSERT_EQ(def->SetHenrionProbabilities(henrion), 0);
  ExpectNear(Parameters(net, x), stored, 1e-12);

  // The flat form needs columns x (rows - parents) values: 3 x (6 - 2).
  VRK_doubleArray flat;
  ASSERT_EQ(def->GetHenrionParameters(flat), 0);
  EXPECT_EQ(flat.GetSize(), 12);
  flat.DeleteLast();
  EXPECT_EQ(def->SetHenrionParameters(flat), -2);
  EXPECT_EQ(def->SetHenrionProbabilities(MakeMatrix({5, 3}, {})), -2);
  ExpectNear(Parameters(net, x), stored, 1e-12);
}

TEST(NoisyMax, HenrionSetterRefusesAStoredFixedRowThatIsNotFixed) {
  TwoCauses t;
  VRK_noisyMAX* def = NoisyMax(t.net, t.x);
  VRK_matrix henrion;
  def->GetHenrionProbabilities(henrion);
  ASSERT_EQ(def->SetParameters(Doubles({0.8, 0.2, 0.5, 0.5, 0.6, 0.4, 0, 1, 0.1, 0.9})), 0);
  EXPECT_EQ(def->SetHenrionProbabilities(henrion), -2);
  EXPECT_EQ(Parameters(t.net, t.x),
            std::vector<double>({0.8, 0.2, 0.5, 0.5, 0.6, 0.4, 0, 1, 0.1, 0.9}));
}

TEST(NoisyMax, HenrionDivisionByAZeroLeakGivesZero) {
  VRK_network net;
  int a = AddCpt(net, "a", 2);
  int x = AddNode(net, 146, "x", 3, {a}, {0.2, 0.3, 0.5, 0, 0, 1, 0.4, 0.6, 0});
  // Leak sums (1, 0.6, 0); the free row's sums (1, 0.8, 0.5) divided by
  // them give (1, 4/3, 0), 0 where the leak's sum is 0; as differences
  // (0, 4/3, 0): a form the leak cannot explain gives no distribution.
  VRK_matrix henrion = MakeMatrix({3, 3}, {0.2, 0.3, 0.5, 0, 0, 1, 0.4, 0.6, 0});
  ASSERT_EQ(NoisyMax(net, x)->SetHenrionProbabilities(henrion), 0);
  ExpectNear(Parameters(net, x), {0, 4.0 / 3, 0, 0, 0, 1, 0.4, 0.6, 0});
}

TEST(NoisyMax, StrengthOrders) {
  TwoCauses t;
  VRK_noisyMAX* def = NoisyMax(t.net, t.x);
  EXPECT_EQ(ToVector(def->GetParentOutcomeStrengths()[0]), std::vector<int>({0, 1}));
  EXPECT_EQ(def->SetParentOutcomeStrengths(0, Ints({0, 0})), -4);
  EXPECT_EQ(def->SetParentOutcomeStrengths(0, Ints({0, 1, 2})), -2);
  EXPECT_EQ(def->SetParentOutcomeStrengths(2, Ints({1, 0})), -2);
  EXPECT_EQ(ToVector(def->GetParentOutcomeStrengths()[0]), std::vector<int>({0, 1}));

  // Order (1, 0) on A: the first row of A's block now belongs to A's
  // outcome 1, and outcome 0 is the distinguished state. The table keeps A
  // in outcome order: A0 acts like the old A1 and A1 like the old A0.
  ASSERT_EQ(def->SetParentOutcomeStrengths(0, Ints({1, 0})), 0);
  EXPECT_EQ(Parameters(t.net, t.x),
            std::vector<double>({0.8, 0.2, 0, 1, 0.6, 0.4, 0, 1, 0.1, 0.9}));
  ExpectNear(ExpandedOf(t.net, t.x), {0.64, 0.36, 0.1, 0.9, 0.928, 0.072, 0.82, 0.18}, 1e-15);
  ExpectConsistent(t.net, t.x);

  VRK_intArray offsets;
  def->GetRowOffsets(offsets);
  EXPECT_EQ(ToVector(offsets), std::vector<int>({0, 2}));
}

TEST(NoisyMax, ReorderParentOutcomeRows) {
  VRK_network net;
  int a = AddCpt(net, "a", 3);
  int x = AddNode(net, 146, "x", 2, {a}, {0.9, 0.1, 0.7, 0.3, 0, 1, 0.2, 0.8});
  VRK_noisyMAX* def = NoisyMax(net, x);
  // Rows move with their outcomes; the outcome arriving last (A0) becomes
  // distinguished and loses its row.
  ASSERT_EQ(def->ReorderParentOutcomeRows(0, Ints({1, 2, 0})), 0);
  EXPECT_EQ(Parameters(net, x), std::vector<double>({0.7, 0.3, 0, 1, 0, 1, 0.2, 0.8}));
  EXPECT_EQ(ToVector(def->GetParentOutcomeStrengths()[0]), std::vector<int>({1, 2, 0}));
  // A0 distinguished: the leak; A1 (0.7, 0.3): 1 - 0.3 * 0.8; A2 fixed row
  // of the old order, now free: the leak.
  ExpectNear(ExpandedOf(net, x), {0.2, 0.8, 0.76, 0.24, 0.2, 0.8}, 1e-15);
  EXPECT_EQ(def->ReorderParentOutcomeRows(0, Ints({0, 1})), -2);
  EXPECT_EQ(def->ReorderParentOutcomeRows(1, Ints({0, 1, 2})), -2);
}

TEST(NoisyMax, ParentRelevance) {
  TwoCauses t;
  VRK_noisyMAX* def = NoisyMax(t.net, t.x);
  bool relevant = false;
  ASSERT_EQ(def->IsParentRelevant(0, relevant, 0.5), 0);
  EXPECT_TRUE(relevant);
  ASSERT_EQ(def->SetParameters(Doubles({0, 1, 0, 1, 0.6, 0.4, 0, 1, 0.1, 0.9})), 0);
  ASSERT_EQ(def->IsParentRelevant(0, relevant, 0.0), 0);
  EXPECT_FALSE(relevant);
  EXPECT_EQ(def->IsParentRelevant(2, relevant, 0.0), -2);
}

TEST(NoisyMax, AddingAParentKeepsTheOtherRows) {
  TwoCauses t;
  int c = AddCpt(t.net, "c", 3);
  ASSERT_EQ(t.net.AddArc(c, t.x), 0);
  VRK_noisyMAX* def = NoisyMax(t.net, t.x);
  // The new block goes before the leak row: two uniform rows and a fixed
  // row; the parent gets the identity order.
  EXPECT_EQ(Parameters(t.net, t.x), std::vector<double>({0.8, 0.2, 0, 1, 0.6, 0.4, 0, 1, 0.5, 0.5,
                                                         0.5, 0.5, 0, 1, 0.1, 0.9}));
  EXPECT_EQ(ToVector(def->GetParentOutcomeStrengths()[2]), std::vector<int>({0, 1, 2}));
  EXPECT_EQ(def->GetParentRowOffset(2), 4);
  EXPECT_EQ(def->GetParentRowOffset(3), 7);
  EXPECT_EQ(def->GetParentRowOffset(4), -2);
  EXPECT_EQ(def->GetParentOutcomeCount(2), 3);
  EXPECT_TRUE(def->IsParameterMatrixConsistent(-1));
  ExpectConsistent(t.net, t.x);
  std::vector<int> free;
  def->GetFreeRows(free);
  EXPECT_EQ(free, std::vector<int>({0, 2, 4, 5, 7}));
}

// One table through a sequence of parent and outcome edits: after each the
// parameters are checked by hand, the expansion against the enumeration of
// the edited parameters, and the cells that the edit must not move against
// the table before it.
TEST(NoisyMax, EditsKeepTheTableConsistent) {
  VRK_network net;
  int a = AddCpt(net, "a", 3);
  int b = AddCpt(net, "b", 2);
  int x = AddNode(net, 146, "x", 3, {a, b},
                  {0.5, 0.3, 0.2, 0.1, 0.6, 0.3, 0, 0, 1,  // a
                   0.3, 0.3, 0.4, 0, 0, 1,                 // b
                   0.05, 0.15, 0.8});                      // leak
  VRK_nodeDef* defA = net.GetNode(a)->GetDefinition();
  ExpectConsistent(net, x);
  std::vector<double> before = ExpandedOf(net, x);

  // a's outcomes reversed: every outcome keeps its parameters, so the
  // table's a-slices are reversed too. The distinguished outcome is now a0.
  ASSERT_EQ(defA->ChangeOrderOfOutcomes(Ints({2, 1, 0})), 0);
  EXPECT_EQ(ToVector(NoisyMax(net, x)->GetParentOutcomeStrengths()[0]),
            std::vector<int>({2, 1, 0}));
  std::vector<double> after = ExpandedOf(net, x);
  for (int ia = 0; ia < 3; ia++)
    for (int k = 0; k < 6; k++) EXPECT_NEAR(after[ia * 6 + k], before[(2 - ia) * 6 + k], 1e-15);
  ExpectConsistent(net, x);

  // A new outcome of a at index 1 (the old a1 moves to 2): its row is
  // uniform and goes just before the row of the outcome it displaced.
  ASSERT_EQ(defA->InsertOutcome(1, "mid"), 0);
  EXPECT_EQ(ToVector(NoisyMax(net, x)->GetParentOutcomeStrengths()[0]),
            std::vector<int>({3, 1, 2, 0}));
  ExpectNear(Parameters(net, x), {0.5, 0.3, 0.2, 1.0 / 3, 1.0 / 3, 1.0 / 3, 0.1, 0.6,  0.3,  0,  0,
                                  1,   0.3, 0.3, 0.4,     0,       0,       1,   0.05, 0.15, 0.8},
             0);
  ExpectConsistent(net, x);
  before = after;
  after = ExpandedOf(net, x);
  // a0, a2, a3 are the old a0, a1, a2.
  for (int k = 0; k < 6; k++) {
    EXPECT_NEAR(after[0 * 6 + k], before[0 * 6 + k], 1e-15);
    EXPECT_NEAR(after[2 * 6 + k], before[1 * 6 + k], 1e-15);
    EXPECT_NEAR(after[3 * 6 + k], before[2 * 6 + k], 1e-15);
  }

  // A new last outcome of b is its distinguished state: a fixed row at the
  // end of b's block; the old fixed row (0, 0, 1) stays and becomes free.
  VRK_nodeDef* defB = net.GetNode(b)->GetDefinition();
  ASSERT_EQ(defB->AddOutcome("b2"), 0);
  EXPECT_EQ(ToVector(NoisyMax(net, x)->GetParentOutcomeStrengths()[1]),
            std::vector<int>({0, 1, 2}));
  ExpectConsistent(net, x);

  // Removing a's distinguished outcome (index 0 since the reversal) makes
  // the outcome now last in the order (index 1, the first a1) distinguished,
  // its row reset.
  ASSERT_EQ(defA->RemoveOutcome(0), 0);
  EXPECT_EQ(ToVector(NoisyMax(net, x)->GetParentOutcomeStrengths()[0]),
            std::vector<int>({2, 0, 1}));
  std::vector<double> p = Parameters(net, x);
  ExpectNear(std::vector<double>(p.begin(), p.begin() + 9),
             {0.5, 0.3, 0.2, 1.0 / 3, 1.0 / 3, 1.0 / 3, 0, 0, 1}, 0);
  ExpectConsistent(net, x);

  // The node's own outcomes: a new one has probability 0 in every row, the
  // fixed rows keep their 1 on the (new) last outcome.
  VRK_nodeDef* defX = net.GetNode(x)->GetDefinition();
  ASSERT_EQ(defX->InsertOutcome(3, "x3"), 0);
  p = Parameters(net, x);
  ASSERT_EQ(p.size(), 7u * 4);
  EXPECT_EQ(std::vector<double>(p.begin() + 8, p.begin() + 12), std::vector<double>({0, 0, 0, 1}));
  EXPECT_EQ(std::vector<double>(p.begin() + 24, p.end()),
            std::vector<double>({0.05, 0.15, 0.8, 0}));
  ExpectConsistent(net, x);
  ASSERT_EQ(defX->ChangeOrderOfOutcomes(Ints({1, 0, 2, 3})), 0);
  p = Parameters(net, x);
  EXPECT_EQ(std::vector<double>(p.begin() + 24, p.end()),
            std::vector<double>({0.15, 0.05, 0.8, 0}));
  ExpectConsistent(net, x);
  ASSERT_EQ(defX->RemoveOutcome(2), 0);
  ExpectConsistent(net, x);

  // Parents swapped: blocks and orders follow; the table's dimensions are
  // those of the new parent order.
  before = ExpandedOf(net, x);
  ASSERT_EQ(net.PermuteParents(x, Ints({1, 0})), 0);
  EXPECT_EQ(ToVector(NoisyMax(net, x)->GetParentOutcomeStrengths()[0]),
            std::vector<int>({0, 1, 2}));
  EXPECT_EQ(ToVector(NoisyMax(net, x)->GetParentOutcomeStrengths()[1]),
            std::vector<int>({2, 0, 1}));
  after = ExpandedOf(net, x);
  for (int ia = 0; ia < 3; ia++)
    for (int ib = 0; ib < 3; ib++)
      for (int k = 0; k < 3; k++)
        EXPECT_NEAR(after[(ib * 3 + ia) * 3 + k], before[(ia * 3 + ib) * 3 + k], 1e-15);
  ExpectConsistent(net, x);
  EXPECT_EQ(net.PermuteParents(x, Ints({0, 0})), -2);

  // Removing a parent removes exactly its block.
  p = Parameters(net, x);
  const std::vector<double> blockA(p.begin() + 9, p.begin() + 18);
  ASSERT_EQ(net.RemoveArc(b, x), 0);
  std::vector<double> rest = Parameters(net, x);
  ASSERT_EQ(rest.size(), 12u);
  EXPECT_EQ(std::vector<double>(rest.begin(), rest.begin() + 9), blockA);
  EXPECT_EQ(NoisyMax(net, x)->GetParentOutcomeStrengths().size(), 1u);
  ExpectConsistent(net, x);
}

TEST(NoisyMax, UniformAndRandomLeaveTheFixedRows) {
  TwoCauses t;
  VRK_noisyMAX* def = NoisyMax(t.net, t.x);
  ASSERT_EQ(def->SetParameters(Doubles({0.8, 0.2, 0.3, 0.7, 0.6, 0.4, 0, 1, 0.1, 0.9})), 0);
  ASSERT_EQ(def->MakeUniform(), 0);
  // Fixed rows are left as they are, even one that does not hold 0, 1.
  EXPECT_EQ(Parameters(t.net, t.x),
            std::vector<double>({0.5, 0.5, 0.3, 0.7, 0.5, 0.5, 0, 1, 0.5, 0.5}));
  VRK_randGen generator(5);
  ASSERT_EQ(def->Randomize(generator), 0);
  std::vector<double> p = Parameters(t.net, t.x);
  for (int r : {0, 2, 4}) {
    EXPECT_NEAR(p[2 * r] + p[2 * r + 1], 1.0, 1e-12);
    EXPECT_NE(p[2 * r], 0.5);
  }
  EXPECT_EQ(p[2], 0.3);
  EXPECT_EQ(p[3], 0.7);
  EXPECT_EQ(p[7], 1.0);
}

TEST(NoisyMax, CopiesAndParameterCopies) {
  TwoCauses t;
  VRK_noisyMAX* def = NoisyMax(t.net, t.x);
  ASSERT_EQ(def->SetParentOutcomeStrengths(1, Ints({1, 0})), 0);
  def->GetExpandedDefinition();
  VRK_network other;
  VRK_nodeDef* copy = def->Clone(&other);
  VRK_noisyMAX* clone = static_cast<VRK_noisyMAX*>(copy);
  EXPECT_EQ(clone->GetHandle(), t.x);
  EXPECT_EQ(clone->GetNetwork(), &other);
  EXPECT_EQ(ItemsOf(clone->GetParameters()), Parameters(t.net, t.x));
  EXPECT_EQ(ToVector(clone->GetParentOutcomeStrengths()[1]), std::vector<int>({1, 0}));
  EXPECT_TRUE(clone->IsCptValid());
  EXPECT_EQ(ItemsOf(clone->GetCpt()), ExpandedOf(t.net, t.x));
  delete copy;

  // Parameters copied into another noisy-MAX node of the same shape.
  int y = AddNode(t.net, 146, "y", 2, {t.a, t.b});
  ASSERT_EQ(def->CopyParameters(*t.net.GetNode(y)->GetDefinition()), 0);
  EXPECT_EQ(Parameters(t.net, y), Parameters(t.net, t.x));
  EXPECT_EQ(ToVector(NoisyMax(t.net, y)->GetParentOutcomeStrengths()[1]), std::vector<int>({1, 0}));
  EXPECT_EQ(ExpandedOf(t.net, y), ExpandedOf(t.net, t.x));
  EXPECT_EQ(def->CopyParameters(*t.net.GetNode(t.a)->GetDefinition()), -51);
  EXPECT_EQ(def->CopyParameters(*def), 0);
}

TEST(NoisyMax, ConversionToACptHandsOverTheExpansion) {
  TwoCauses t;
  const std::vector<double> expanded = ExpandedOf(t.net, t.x);
  ASSERT_EQ(t.net.GetNode(t.x)->ChangeType(18), 0);
  EXPECT_EQ(t.net.GetNode(t.x)->GetDefinition()->GetType(), 18);
  EXPECT_EQ(tarsk_test::TableOf(t.net, t.x), expanded);
  EXPECT_EQ(tarsk_test::DimensionsOf(t.net, t.x), std::vector<int>({2, 2, 2}));
}

TEST(NoisyMax, AConversionWithoutATableFixesTheFixedRows) {
  // A record without a table (a decision or multi-attribute utility hands
  // over none) for a node with parents: the rows start uniform, but the
  // fixed rows must cause nothing, or a parent in its distinguished state
  // would move the node.
  TwoCauses t;
  VRK_conversionData data(&t.net, t.x);
  VRK_noisyMAX converted(data);
  EXPECT_EQ(ItemsOf(converted.GetParameters()),
            std::vector<double>({0.5, 0.5, 0, 1, 0.5, 0.5, 0, 1, 0.5, 0.5}));
  // (a1, b1): the leak alone.
  ExpectNear(ItemsOf(*converted.GetExpandedDefinition()),
             {0.875, 0.125, 0.75, 0.25, 0.75, 0.25, 0.5, 0.5});
}

TEST(NoisyMax, TemporalOperationsWithoutATemporalDefinition) {
  TwoCauses t;
  VRK_noisyMAX* def = NoisyMax(t.net, t.x);
  std::vector<VRK_intArray> orders = {Ints({7})};
  EXPECT_EQ(def->GetTemporalParentOutcomeStrengths(1, orders), -51);
  EXPECT_EQ(orders.size(), 1u);
  EXPECT_EQ(def->SetTemporalParentOutcomeStrengths(1, {Ints({0, 1}), Ints({0, 1})}), -51);
  EXPECT_EQ(def->GetTemporalCiWeights(1), nullptr);
  EXPECT_EQ(def->SetTemporalCiWeights(1, def->GetParameters()), -2);
}

// A parameter change makes the beliefs computed with the old table stale.
TEST(NoisyMax, ParameterChangesInvalidateTheBeliefs) {
  TwoCauses t;
  tarsk_test::EnumerationAlgorithm enumeration;
  t.net.SetAlgorithmOverride(0, &enumeration);
  ASSERT_EQ(t.net.UpdateBeliefs(), 0);
  ASSERT_TRUE(t.net.GetNode(t.x)->GetValue()->IsValid());
  // Priors of a and b are uniform: P(x = 1) = (0.072 + 0.18 + 0.36 + 0.9) / 4.
  EXPECT_NEAR(tarsk_test::ValueOf(t.net, t.x)[1], 0.378, 1e-12);
  ASSERT_EQ(NoisyMax(t.net, t.x)->SetParentOutcomeStrengths(0, Ints({1, 0})), 0);
  EXPECT_FALSE(t.net.GetNode(t.x)->GetValue()->IsValid());
  ASSERT_EQ(NoisyMax(t.net, t.x)->SetParameters(Doubles({0, 1, 0, 1, 0, 1, 0, 1, 0.5, 0.5})), 0);
  ASSERT_EQ(t.net.UpdateBeliefs(), 0);
  EXPECT_NEAR(tarsk_test::ValueOf(t.net, t.x)[1], 0.5, 1e-12);
  t.net.SetAlgorithmOverride(0, nullptr);
}

}  // namespace

}  // namespace noisy_max_test
