/*
 * Checks the two qualitative node types, CAST (50) and DEMORGAN (82), which have the fixed
 * outcomes True and False and keep a few parameters instead of a table. The tests set these
 * parameters, expand the node into a full table and compare it with probabilities worked out by
 * hand. Others check that per-parent parameters follow the parents when these are permuted or
 * removed, and that type changes, copies and belief updates treat the parameters properly. The
 * expanded tables list the first parent as the slowest dimension, True before False, with the
 * node's own True and False innermost.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "definitions/cast.h"
#include "definitions/demorgan.h"
#include "definitions/node_val.h"
#include "foundation/logger.h"
#include "foundation/rand_gen.h"
#include "foundation/string_array.h"
#include "network/network.h"
#include "network/node.h"
#include "support/enumeration_oracle.h"
#include "support/matrix_fixtures.h"
#include "support/near_items.h"
#include "support/network_builder.h"

namespace qualitative_test {

namespace {

using tarsk_test::ExpandedOf;
using tarsk_test::ExpectNear;
using tarsk_test::OutcomeIdsOf;

// The cast is unchecked: h must name a node of type 82. A pointer obtained here belongs to the
// current definition, so the type change test fetches it anew after each change.
VRK_demorgan* DeMorgan(VRK_network& net, int h) {
  return static_cast<VRK_demorgan*>(net.GetNode(h)->GetDefinition());
}
// The same precondition holds here for type 50.
VRK_cast* Cast(VRK_network& net, int h) {
  return static_cast<VRK_cast*>(net.GetNode(h)->GetDefinition());
}

// A qualitative node of the type with that many parents of the same type;
// their handles go to handles. Identifiers are generated.
int AddFamily(VRK_network& net, int type, int parents, std::vector<int>& handles) {
  // New handles are appended, and the arcs below are drawn from the whole vector, so it should
  // come in empty. Then handles[i] is the node at parent position i, until parents are permuted or
  // removed.
  for (int i = 0; i < parents; i++) handles.push_back(net.AddNode(type, nullptr));
  int x = net.AddNode(type, nullptr);
  for (int p : handles) EXPECT_EQ(net.AddArc(p, x), 0);
  return x;
}

TEST(Qualitative, FixedOutcomesAndNoTable) {
  VRK_network net;
  for (int type : {50, 82}) {
    // The names differ by type so that both nodes can be found again after the loop for the arc
    // checks.
    int x = net.AddNode(type, type == 50 ? "c" : "d");
    ASSERT_GE(x, 0);
    VRK_nodeDef* def = net.GetNode(x)->GetDefinition();
    EXPECT_EQ(def->GetType(), type);
    EXPECT_STREQ(def->GetTypeName(), type == 50 ? "CAST" : "DEMORGAN");
    EXPECT_EQ(OutcomeIdsOf(net, x), std::vector<std::string>({"True", "False"}));
    // A fresh node expands to an even split, as the prior or baseline starts at 0.5.
    EXPECT_EQ(ExpandedOf(net, x), std::vector<double>({0.5, 0.5}));
    const VRK_matrix* table = nullptr;
    // There is no stored table to hand out or replace, so both directions answer -51. The expanded
    // table read above is derived from the parameters.
    EXPECT_EQ(def->GetDefinition(table), -51);
    EXPECT_EQ(def->SetDefinition(std::vector<double>{0.3, 0.7}), -51);
    EXPECT_EQ(def->AddOutcome("Maybe"), -51);
    EXPECT_EQ(def->InsertOutcome(0, "Maybe"), -51);
    EXPECT_EQ(def->RemoveOutcome(0), -51);
    EXPECT_EQ(def->SetNumberOfOutcomes(3), -51);
    EXPECT_EQ(def->ChangeOrderOfOutcomes(Ints({1, 0})), -51);
    VRK_stringArray names;
    names.Add("yes");
    names.Add("no");
    EXPECT_EQ(def->RenameOutcomes(names), -51);
    EXPECT_EQ(def->MakeUniform(), -51);
    VRK_randGen generator(1);
    EXPECT_EQ(def->Randomize(generator), -51);
    EXPECT_EQ(def->AddParentOutcome(0, 0), -51);
    // The names are read again after all the refused edits, since a return code alone would not
    // show a change that was made anyway.
    EXPECT_EQ(OutcomeIdsOf(net, x), std::vector<std::string>({"True", "False"}));
  }
  // Only nodes of the same qualitative type connect.
  int c = net.FindNode("c"), d = net.FindNode("d");
  int y = tarsk_test::AddCpt(net, "y", 2);
  // The mixed pairs cover one qualitative type against the other, and a plain CPT node both as
  // parent and as child.
  EXPECT_EQ(net.AddArc(c, d), -51);
  EXPECT_EQ(net.AddArc(y, d), -51);
  EXPECT_EQ(net.AddArc(d, y), -51);
}

TEST(DeMorgan, OneParentCases) {
  // Causes and barriers raise the prior by weight * (1 - prior), inhibitors and requirements
  // multiply it by 1 - weight. Causes and inhibitors act when the parent is True, requirements and
  // barriers when it is False. For example, the cause gives 0.1 + 0.9 * 0.8 = 0.82 for True, the
  // inhibitor 0.6 * 0.5 = 0.3 for True, and the last barrier 0.4 + 0.6 * 0.5 = 0.7 for False.
  struct Case {
    double prior;
    int type;
    double weight;
    double ifTrue, ifFalse;  // probability of True for the parent True, False
  } cases[] = {
      {0.1, VRK_demorgan::kCause, 0.8, 0.82, 0.1},
      {0.6, VRK_demorgan::kInhibitor, 0.5, 0.3, 0.6},
      {0.4, VRK_demorgan::kRequirement, 1.0, 0.4, 0.0},
      {0.4, VRK_demorgan::kBarrier, 1.0, 0.4, 1.0},
      {0.4, VRK_demorgan::kBarrier, 0.5, 0.4, 0.7},
  };
  for (const Case& c : cases) {
    VRK_network net;
    std::vector<int> parents;
    int x = AddFamily(net, 82, 1, parents);
    VRK_demorgan* def = DeMorgan(net, x);
    ASSERT_EQ(def->SetPriorBelief(c.prior), 0);
    ASSERT_EQ(def->SetParentType(0, c.type), 0);
    ASSERT_EQ(def->SetParentWeight(0, c.weight), 0);
    // The other state of the parent leaves the prior unchanged, so each row tests both an active
    // and an idle influence.
    ExpectNear(ExpandedOf(net, x), {c.ifTrue, 1 - c.ifTrue, c.ifFalse, 1 - c.ifFalse}, 1e-15);
  }
}

TEST(DeMorgan, WithoutParentsTheTableIsThePrior) {
  VRK_network net;
  int x = net.AddNode(82, "x");
  ASSERT_EQ(DeMorgan(net, x)->SetPriorBelief(0.3), 0);
  ExpectNear(ExpandedOf(net, x), {0.3, 0.7}, 1e-15);
  // Values outside 0 to 1 are refused, and the prior set before stays in place.
  EXPECT_EQ(DeMorgan(net, x)->SetPriorBelief(1.1), -4);
  EXPECT_EQ(DeMorgan(net, x)->SetPriorBelief(-0.1), -4);
  EXPECT_EQ(DeMorgan(net, x)->GetPriorBelief(), 0.3);
}

// Prior 0.2, a cause of weight 0.5 and an inhibitor of weight 0.5. Causes act
// first: (T, T) 0.2 + 0.8 * 0.5 = 0.6, then * 0.5 = 0.3; (T, F) 0.6; (F, T)
// 0.2 * 0.5 = 0.1; (F, F) 0.2.
TEST(DeMorgan, TwoParentsCellByCell) {
  VRK_network net;
  std::vector<int> parents;
  int x = AddFamily(net, 82, 2, parents);
  VRK_demorgan* def = DeMorgan(net, x);
  // New parents are causes of weight 0: no effect.
  EXPECT_EQ(ToVector(def->GetParentTypes()), std::vector<int>({2, 2}));
  EXPECT_EQ(ToVector(def->GetParentWeights()), std::vector<double>({0, 0}));
  // With both weights 0 each parent combination shows the prior of 0.5.
  ExpectNear(ExpandedOf(net, x), {0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5}, 1e-15);
  ASSERT_EQ(def->SetPriorBelief(0.2), 0);
  ASSERT_EQ(def->SetParentTypes(Ints({VRK_demorgan::kCause, VRK_demorgan::kInhibitor})), 0);
  ASSERT_EQ(def->SetParentWeights(Doubles({0.5, 0.5})), 0);
  ExpectNear(ExpandedOf(net, x), {0.3, 0.7, 0.6, 0.4, 0.1, 0.9, 0.2, 0.8}, 1e-15);

  // Parents swapped: the types and weights go with them, and the table is
  // the old one with its parent dimensions swapped.
  ASSERT_EQ(net.PermuteParents(x, Ints({1, 0})), 0);
  EXPECT_EQ(ToVector(def->GetParentTypes()), std::vector<int>({0, 2}));
  // Only the two middle rows trade places: (T, F) and (F, T) now mean the opposite parents, while
  // (T, T) and (F, F) read the same in either order.
  ExpectNear(ExpandedOf(net, x), {0.3, 0.7, 0.1, 0.9, 0.6, 0.4, 0.2, 0.8}, 1e-15);
  // Called on the definition directly, a list that is no permutation is refused, and the types and
  // weights read below must still be in the swapped order.
  EXPECT_EQ(def->ChangeOrderOfParents(Ints({0, 0})), -2);
  EXPECT_EQ(def->ChangeOrderOfParents(Ints({0})), -2);
  EXPECT_EQ(ToVector(def->GetParentTypes()), std::vector<int>({0, 2}));
  EXPECT_EQ(ToVector(def->GetParentWeights()), std::vector<double>({0.5, 0.5}));

  // Removing the inhibitor leaves the cause alone.
  ASSERT_EQ(net.RemoveArc(parents[1], x), 0);
  // The arc is removed by handle: parents[1] is still the inhibitor, although the swap put it at
  // position 0. The entry at position 0 must go, leaving the cause with 0.2 + 0.8 * 0.5 = 0.6.
  EXPECT_EQ(ToVector(def->GetParentTypes()), std::vector<int>({2}));
  ExpectNear(ExpandedOf(net, x), {0.6, 0.4, 0.2, 0.8}, 1e-15);
}

TEST(DeMorgan, AccessorsCheckTheirArguments) {
  VRK_network net;
  std::vector<int> parents;
  int x = AddFamily(net, 82, 1, parents);
  VRK_demorgan* def = DeMorgan(net, x);
  // A weight out of range gives -4 and a bad position gives -2; the refused calls leave the weight
  // at 0.
  EXPECT_EQ(def->SetParentWeight(0, 1.5), -4);
  EXPECT_EQ(def->SetParentWeight(0, -0.5), -4);
  EXPECT_EQ(def->SetParentWeight(1, 0.5), -2);
  EXPECT_EQ(def->GetParentWeight(0), 0.0);
  // The list form checks only the length.
  EXPECT_EQ(def->SetParentWeights(Doubles({1.5})), 0);
  EXPECT_EQ(def->GetParentWeight(0), 1.5);
  EXPECT_EQ(def->SetParentWeights(Doubles({0.5, 0.5})), -2);
  EXPECT_EQ(def->SetParentTypes(Ints({1, 1})), -2);
  EXPECT_EQ(def->SetParentType(-1, 1), -2);
  // Only the four defined types: any other would be kept and act on nothing.
  ASSERT_EQ(def->SetParentType(0, VRK_demorgan::kBarrier), 0);
  // The values include both neighbours of the range 0 to 3. Each refusal must leave the barrier
  // set above in place, for the single setter and the list form alike.
  for (int bad : {-1, 4, 7, 9}) {
    EXPECT_EQ(def->SetParentType(0, bad), -4) << bad;
    EXPECT_EQ(def->SetParentTypes(Ints({bad})), -4) << bad;
    EXPECT_EQ(def->GetParentType(0), VRK_demorgan::kBarrier) << bad;
  }
  // The getters have no separate error channel and answer -1 for a bad position, which is neither
  // a valid type nor a weight that the single setter takes.
  EXPECT_EQ(def->GetParentType(1), -1);
  EXPECT_EQ(def->GetParentWeight(1), -1.0);
  // This node has no temporal parents, so lookups find nothing, and the temporal setters also
  // answer -1 instead of the -2 of the plain ones.
  EXPECT_EQ(def->GetTemporalParentType(1, 0), -1);
  EXPECT_EQ(def->SetTemporalParentType(1, 0, 1), -1);
  EXPECT_EQ(def->GetTemporalParentWeight(1, 0), -1.0);
  EXPECT_EQ(def->SetTemporalParentWeight(1, 0, 0.5), -1);
  EXPECT_EQ(def->FindTemporalParent(1, 0), -1);
}

// A refused parent type says why in the node's Logger, whichever setter took
// it: the list form names the first type that is none of the four.
TEST(DeMorgan, RefusedParentTypesAreLoggedNamingTheNode) {
  VRK_network net;
  std::vector<int> parents;
  int x = AddFamily(net, 82, 2, parents);
  VRK_demorgan* def = DeMorgan(net, x);
  // The node's identifier was generated, so the expected text is built from the node and not
  // written out.
  const std::string node = std::string("Node '") + net.GetNode(x)->GetId() + "': ";
  const std::string types = " is no DeMorgan parent type; the types are 0 (inhibitor), 1 (requirement), 2 (cause) "
                            "and 3 (barrier)";
  const VRK_logger& log = *net.GetLogger();
  // Counting from here keeps the test independent of anything logged while the network was built.
  int logged = log.GetNumberOfErrors();
  // Both types are bad, yet one error is logged and it names 7, the first of them.
  EXPECT_EQ(def->SetParentTypes(Ints({7, 9})), -4);
  ASSERT_EQ(log.GetNumberOfErrors(), logged + 1);
  EXPECT_EQ(log.GetLastError(), -4);
  EXPECT_EQ(std::string(log.GetLastErrorMessage()), node + "7" + types);
  EXPECT_EQ(def->SetParentType(1, -1), -4);
  ASSERT_EQ(log.GetNumberOfErrors(), logged + 2);
  EXPECT_EQ(std::string(log.GetLastErrorMessage()), node + "-1" + types);
  // A wrong count or position is refused before the type, and says nothing.
  EXPECT_EQ(def->SetParentTypes(Ints({9})), -2);
  // Position and type are both wrong here. The answer -2 and the unchanged log show that the
  // position is checked first.
  EXPECT_EQ(def->SetParentType(2, 9), -2);
  EXPECT_EQ(log.GetNumberOfErrors(), logged + 2);
}

TEST(Cast, OneParentCases) {
  // With one parent a positive weight w moves the baseline b to b + (1 - b) * w and a negative one
  // to b * (1 + w). The second row takes this to the limits: weights of 1 and -1 give certainty
  // whatever the baseline, 1.0 and 0.0. With weights of 0 the parent has no effect and both rows
  // show 0.3.
  struct Case {
    double baseline, positive, negative, ifTrue, ifFalse;
  } cases[] = {
      // B = 0.4 against C = 1: 1 - 0.4 = 0.6 raises 0.5 to 0.8; C = 0.6
      // against B = 1: 0.6 - 1 = -0.4 lowers 0.5 to 0.3.
      {0.5, 0.6, -0.4, 0.8, 0.3},
      {0.3, 1.0, -1.0, 1.0, 0.0},
      {0.3, 0.0, 0.0, 0.3, 0.3},
  };
  for (const Case& c : cases) {
    VRK_network net;
    std::vector<int> parents;
    int x = AddFamily(net, 50, 1, parents);
    VRK_cast* def = Cast(net, x);
    ASSERT_EQ(def->SetBaseline(c.baseline), 0);
    ASSERT_EQ(def->SetPositiveWeights(Doubles({c.positive})), 0);
    ASSERT_EQ(def->SetNegativeWeights(Doubles({c.negative})), 0);
    ExpectNear(ExpandedOf(net, x), {c.ifTrue, 1 - c.ifTrue, c.ifFalse, 1 - c.ifFalse}, 1e-15);
  }
}

// Baseline 0.4; A with weights (+0.5, -0.2), B with (+0.3, -0.6).
// (T, T): B = 0.5 * 0.7 = 0.35, C = 1, a = 0.65, p = 0.4 + 0.6 * 0.65 = 0.79.
// (T, F): B = 0.5, C = 0.4, a = 0.4 / 0.5 - 1 = -0.2, p = 0.8 * 0.4 = 0.32.
// (F, T): B = 0.7, C = 0.8, a = 1 - 0.7 / 0.8 = 0.125, p = 0.475.
// (F, F): B = 1, C = 0.32, a = -0.68, p = 0.32 * 0.4 = 0.128.
TEST(Cast, TwoParentsCellByCell) {
  // A parent contributes its positive weight when True and its negative weight when False. As the
  // numbers above show, B multiplies 1 - w over the weights above zero and C multiplies 1 + w over
  // those below. The smaller product over the larger gives the size of a, and its sign tells
  // whether p moves from the baseline towards 1 or towards 0.
  VRK_network net;
  std::vector<int> parents;
  int x = AddFamily(net, 50, 2, parents);
  VRK_cast* def = Cast(net, x);
  EXPECT_EQ(ToVector(def->GetPositiveWeights()), std::vector<double>({0, 0}));
  ASSERT_EQ(def->SetBaseline(0.4), 0);
  ASSERT_EQ(def->SetPositiveWeights(Doubles({0.5, 0.3})), 0);
  ASSERT_EQ(def->SetNegativeWeights(Doubles({-0.2, -0.6})), 0);
  ExpectNear(ExpandedOf(net, x), {0.79, 0.21, 0.32, 0.68, 0.475, 0.525, 0.128, 0.872}, 1e-15);

  ASSERT_EQ(net.PermuteParents(x, Ints({1, 0})), 0);
  EXPECT_EQ(ToVector(def->GetPositiveWeights()), std::vector<double>({0.3, 0.5}));
  EXPECT_EQ(ToVector(def->GetNegativeWeights()), std::vector<double>({-0.6, -0.2}));
  // Both weight lists were swapped with the parents, so the same four distributions come back with
  // only the mixed rows exchanged.
  ExpectNear(ExpandedOf(net, x), {0.79, 0.21, 0.475, 0.525, 0.32, 0.68, 0.128, 0.872}, 1e-15);

  ASSERT_EQ(net.RemoveArc(parents[0], x), 0);
  // parents[0] is A, which the swap moved to position 1. The second entry must therefore go, and
  // B's weight of 0.3 remains.
  EXPECT_EQ(ToVector(def->GetPositiveWeights()), std::vector<double>({0.3}));
  // B alone: True 0.4 + 0.6 * 0.3 = 0.58, False 0.4 * 0.4 = 0.16.
  ExpectNear(ExpandedOf(net, x), {0.58, 0.42, 0.16, 0.84}, 1e-15);
}

TEST(Cast, OpposedInfluences) {
  VRK_network net;
  std::vector<int> parents;
  int x = AddFamily(net, 50, 2, parents);
  VRK_cast* def = Cast(net, x);
  ASSERT_EQ(def->SetBaseline(0.3), 0);
  // Equal and opposite: B = C, the baseline. Full and opposite: B + C = 0,
  // the baseline too.
  ASSERT_EQ(def->SetPositiveWeights(Doubles({0.5, -0.5})), 0);
  EXPECT_NEAR(ExpandedOf(net, x)[0], 0.3, 1e-15);
  // Here both products are 0 and their quotient is undefined, so this cell needs a result of its
  // own instead of a division.
  ASSERT_EQ(def->SetPositiveWeights(Doubles({1, -1})), 0);
  EXPECT_NEAR(ExpandedOf(net, x)[0], 0.3, 1e-15);
}

TEST(Cast, AccessorsCheckTheirArguments) {
  VRK_network net;
  std::vector<int> parents;
  int x = AddFamily(net, 50, 2, parents);
  VRK_cast* def = Cast(net, x);
  EXPECT_EQ(def->SetNegativeWeights(Doubles({0, 0, 0})), -2);
  EXPECT_EQ(def->SetPositiveWeights(Doubles({0})), -2);
  EXPECT_EQ(def->SetPositiveWeights(Doubles({3, -3})), 0);  // no range check
  EXPECT_EQ(def->SetBaseline(1.5), -4);
  EXPECT_EQ(def->GetBaseline(), 0.5);
  // The flag picks the list: false is the weight for a False parent, so this writes the second
  // negative weight.
  EXPECT_EQ(def->SetWeight(1, false, -0.7), 0);
  EXPECT_EQ(def->GetWeight(1, false), -0.7);
  // The 3 from the unchecked list call is still there, whereas the single setter refuses even
  // 1.01.
  EXPECT_EQ(def->GetWeight(0, true), 3);
  EXPECT_EQ(def->SetWeight(0, true, 1.01), -4);
  EXPECT_EQ(def->SetWeight(2, true, 0.5), -2);
  // A bad position reads as -1.0, which is also a possible weight, so the value alone does not
  // prove an error.
  EXPECT_EQ(def->GetWeight(2, true), -1.0);
  EXPECT_EQ(def->GetWeight(-1, false), -1.0);
  EXPECT_EQ(def->ChangeOrderOfParents(Ints({1, 1})), -2);
  // The refused list, weight and reorder calls left the negative weights alone; only the -0.7 was
  // stored.
  EXPECT_EQ(ToVector(def->GetNegativeWeights()), std::vector<double>({0, -0.7}));
}

TEST(Qualitative, TypeChanges) {
  VRK_network net;
  int p = tarsk_test::AddCpt(net, "p", 3);
  int x = tarsk_test::AddCpt(net, "x", 3, {p});
  // A CPT parent is not allowed: the arc goes, and the outcomes become the
  // fixed pair.
  ASSERT_EQ(net.GetNode(x)->ChangeType(82), 0);
  EXPECT_EQ(OutcomeIdsOf(net, x), std::vector<std::string>({"True", "False"}));
  EXPECT_EQ(net.GetNode(x)->Parents().GetSize(), 0);
  // The new definition starts from the default prior and takes nothing from the three-outcome
  // table it replaces.
  EXPECT_EQ(DeMorgan(net, x)->GetPriorBelief(), 0.5);
  ASSERT_EQ(DeMorgan(net, x)->SetPriorBelief(0.3), 0);
  // Going from DEMORGAN to CAST does not carry the prior over: 0.3 was set, but the baseline
  // starts at 0.5.
  ASSERT_EQ(net.GetNode(x)->ChangeType(50), 0);
  EXPECT_EQ(Cast(net, x)->GetBaseline(), 0.5);
  ASSERT_EQ(Cast(net, x)->SetBaseline(0.25), 0);
  // Back to a CPT: the expanded table and the outcome names are handed over.
  ASSERT_EQ(net.GetNode(x)->ChangeType(18), 0);
  EXPECT_EQ(tarsk_test::TableOf(net, x), std::vector<double>({0.25, 0.75}));
  EXPECT_EQ(OutcomeIdsOf(net, x), std::vector<std::string>({"True", "False"}));
}

TEST(Qualitative, CopiesTakeEveryParameter) {
  VRK_network net;
  std::vector<int> parents;
  int x = AddFamily(net, 82, 2, parents);
  VRK_demorgan* def = DeMorgan(net, x);
  ASSERT_EQ(def->SetPriorBelief(0.2), 0);
  ASSERT_EQ(def->SetParentTypes(Ints({1, 3})), 0);
  ASSERT_EQ(def->SetParentWeights(Doubles({0.25, 0.75})), 0);
  int y = net.AddNode(82, "y");
  // The copy needs a target with matching parents. Adding them in the same order makes each type
  // and weight describe the same parent in both nodes.
  for (int p : parents) ASSERT_EQ(net.AddArc(p, y), 0);
  ASSERT_EQ(def->CopyParameters(*net.GetNode(y)->GetDefinition()), 0);
  EXPECT_EQ(DeMorgan(net, y)->GetPriorBelief(), 0.2);
  EXPECT_EQ(ToVector(DeMorgan(net, y)->GetParentTypes()), std::vector<int>({1, 3}));
  EXPECT_EQ(ExpandedOf(net, y), ExpandedOf(net, x));
  VRK_network other;
  // The clone is made for another network but is not attached to a node there, so the test owns it
  // and deletes it while that network still exists.
  VRK_nodeDef* clone = def->Clone(&other);
  EXPECT_EQ(ToVector(static_cast<VRK_demorgan*>(clone)->GetParentWeights()),
            std::vector<double>({0.25, 0.75}));
  delete clone;

  std::vector<int> castParents;
  int c = AddFamily(net, 50, 1, castParents);
  ASSERT_EQ(Cast(net, c)->SetBaseline(0.9), 0);
  ASSERT_EQ(Cast(net, c)->SetPositiveWeights(Doubles({0.5})), 0);
  int d = net.AddNode(50, "d");
  ASSERT_EQ(net.AddArc(castParents[0], d), 0);
  ASSERT_EQ(Cast(net, c)->CopyParameters(*net.GetNode(d)->GetDefinition()), 0);
  EXPECT_EQ(Cast(net, d)->GetBaseline(), 0.9);
  EXPECT_EQ(ExpandedOf(net, d), ExpandedOf(net, c));
  // The target here is a DEMORGAN definition, and parameters do not copy between the two types.
  EXPECT_EQ(Cast(net, c)->CopyParameters(*def), -51);
}

TEST(Qualitative, ParameterChangesInvalidateTheBeliefs) {
  VRK_network net;
  std::vector<int> parents;
  int x = AddFamily(net, 82, 1, parents);
  ASSERT_EQ(DeMorgan(net, x)->SetParentWeight(0, 0.5), 0);
  // This is declared after net and is therefore destroyed before it, so the override must be
  // cleared at the end or the network would keep a dangling pointer.
  tarsk_test::EnumerationAlgorithm enumeration;
  net.SetAlgorithmOverride(0, &enumeration);
  ASSERT_EQ(net.UpdateBeliefs(), 0);
  // The parent is True half the time: (0.75 + 0.5) / 2.
  EXPECT_NEAR(tarsk_test::ValueOf(net, x)[0], 0.625, 1e-15);
  // With prior 0 the cause gives 0 + 1 * 0.5 = 0.5 for a True parent and 0 for a False one, a mean
  // of 0.25. The old belief must count as invalid at once, before the next update.
  ASSERT_EQ(DeMorgan(net, x)->SetPriorBelief(0.0), 0);
  EXPECT_FALSE(net.GetNode(x)->GetValue()->IsValid());
  ASSERT_EQ(net.UpdateBeliefs(), 0);
  EXPECT_NEAR(tarsk_test::ValueOf(net, x)[0], 0.25, 1e-15);
  net.SetAlgorithmOverride(0, nullptr);
}

}  // namespace

}  // namespace qualitative_test
