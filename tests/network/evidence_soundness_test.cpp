// Short sequences of evidence changes, each worked by hand: interventions,
// type changes, virtual evidence beside implied outcomes, refused calls,
// relevance reasoning switched off, and evidence in later slices. Every case
// ends with the implied outcomes the network holds, the probability of the
// evidence (by both methods), the status of an update and, when it succeeds,
// the posteriors.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "definitions/disc_def.h"
#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "network/network.h"
#include "network/node.h"
#include "support/network_builder.h"

namespace evidence_soundness_test {

namespace {

using tarsk_test::AddCpt;
using tarsk_test::AddNode;
using tarsk_test::ValueOf;

VRK_nodeVal* Val(VRK_network& net, const char* id) { return net.GetNode(net.FindNode(id))->GetValue(); }

// A(pa) -> B with B a truth table copying A.
void CopyOf(VRK_network& net, std::vector<double> pa) {
  int a = AddCpt(net, "A", 2, {}, pa);
  AddNode(net, VRK_nodeDef::kTruthTable, "B", 2, {a}, {1, 0, 0, 1});
}

// X(0.6, 0.4) -> Z <- Y(0.5, 0.5) with Z a truth table of X xor Y.
void XorOf(VRK_network& net) {
  int x = AddCpt(net, "X", 2, {}, {0.6, 0.4});
  int y = AddCpt(net, "Y", 2, {}, {0.5, 0.5});
  AddNode(net, VRK_nodeDef::kTruthTable, "Z", 2, {x, y}, {1, 0, 0, 1, 0, 1, 1, 0});
}

struct Case {
  const char* name;
  std::function<void(VRK_network&)> steps;  // builds and changes, checking the statuses
  std::map<std::string, int> implied;        // propagated outcome per node after the steps
  double probability;                        // of the evidence, by both methods
  int update;                                // status of the update
  std::map<std::string, std::vector<double>> posteriors;
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      // ---- Interventions -----------------------------------------------------
      // B set by intervention tells A nothing, whatever runs a relevance pass
      // afterwards; C is always 1.
      {"a refused finding after an intervention",
       [](VRK_network& net) {
         CopyOf(net, {0.7, 0.3});
         AddCpt(net, "C", 2, {}, {0, 1});
         EXPECT_EQ(Val(net, "B")->ControlValue(1), 0);
         EXPECT_EQ(Val(net, "C")->SetEvidence(0), -26);
       },
       {}, 1.0, 0, {{"A", {0.7, 0.3}}, {"B", {0, 1}}, {"C", {0, 1}}}},
      {"a finding set and cleared after an intervention",
       [](VRK_network& net) {
         CopyOf(net, {0.7, 0.3});
         AddCpt(net, "C", 2, {}, {0.5, 0.5});
         EXPECT_EQ(Val(net, "B")->ControlValue(1), 0);
         EXPECT_EQ(Val(net, "C")->SetEvidence(0), 0);
         EXPECT_EQ(Val(net, "C")->ClearEvidence(), 0);
       },
       {}, 1.0, 0, {{"A", {0.7, 0.3}}, {"B", {0, 1}}, {"C", {0.5, 0.5}}}},
      {"a new table after an intervention",
       [](VRK_network& net) {
         CopyOf(net, {0.7, 0.3});
         int c = AddCpt(net, "C", 2, {}, {0.5, 0.5});
         EXPECT_EQ(Val(net, "B")->ControlValue(1), 0);
         EXPECT_EQ(net.GetNode(c)->GetDefinition()->SetDefinition(std::vector<double>{0.2, 0.8}), 0);
       },
       {}, 1.0, 0, {{"A", {0.7, 0.3}}, {"B", {0, 1}}, {"C", {0.2, 0.8}}}},
      // A certain parent does not make the intervention impossible.
      {"an intervention against a certain parent",
       [](VRK_network& net) {
         CopyOf(net, {1, 0});
         EXPECT_EQ(Val(net, "B")->ControlValue(1), 0);
       },
       {}, 1.0, 0, {{"A", {1, 0}}, {"B", {0, 1}}}},
      // P(e) = P(A = 1) = 0.3: the intervention contributes no factor.
      {"evidence on the parent of a controlled node",
       [](VRK_network& net) {
         CopyOf(net, {0.7, 0.3});
         EXPECT_EQ(Val(net, "B")->ControlValue(0), 0);
         EXPECT_EQ(Val(net, "A")->SetEvidence(1), 0);
       },
       {}, 0.3, 0, {{"A", {0, 1}}, {"B", {1, 0}}}},
      // P(e) = P(B = 0) = 0.5, not P(B = 0) P(C = 1 | B = 0) = 0.35.
      {"the probability of evidence beside an intervention",
       [](VRK_network& net) {
         int b = AddCpt(net, "B", 2, {}, {0.5, 0.5});
         AddCpt(net, "C", 2, {b}, {0.3, 0.7, 0.6, 0.4});
         EXPECT_EQ(Val(net, "C")->ControlValue(1), 0);
         EXPECT_EQ(Val(net, "B")->SetEvidence(0), 0);
       },
       {}, 0.5, 0, {{"B", {1, 0}}, {"C", {0, 1}}}},
      // B's table rules out B = 1 given A = 0; an intervention sets it all the
      // same. P(e) = P(A = 0) = 0.7.
      {"an intervention on an outcome the table rules out",
       [](VRK_network& net) {
         CopyOf(net, {0.7, 0.3});
         EXPECT_EQ(Val(net, "A")->SetEvidence(0), 0);
         EXPECT_EQ(Val(net, "B")->ControlValue(1), 0);
       },
       {}, 0.7, 0, {{"A", {1, 0}}, {"B", {0, 1}}}},
      // A = 0 implies B = 0 and C = 0; B set to 1 takes B's implied outcome
      // over and C follows B, not A.
      {"an intervention overrides an implied outcome",
       [](VRK_network& net) {
         CopyOf(net, {0.7, 0.3});
         AddNode(net, VRK_nodeDef::kTruthTable, "C", 2, {net.FindNode("B")}, {1, 0, 0, 1});
         EXPECT_EQ(Val(net, "A")->SetEvidence(0), 0);
         EXPECT_EQ(Val(net, "B")->ControlValue(1), 0);
       },
       {{"C", 1}}, 0.7, 0, {{"A", {1, 0}}, {"B", {0, 1}}, {"C", {0, 1}}}},
      // The same with propagation switched off after A's finding: C's
      // implied 0 no longer holds, and nothing derives C = 1 in its place.
      {"an intervention takes away an implied outcome with propagation off",
       [](VRK_network& net) {
         CopyOf(net, {0.7, 0.3});
         AddNode(net, VRK_nodeDef::kTruthTable, "C", 2, {net.FindNode("B")}, {1, 0, 0, 1});
         EXPECT_EQ(Val(net, "A")->SetEvidence(0), 0);
         EXPECT_TRUE(Val(net, "C")->HasPropagatedEvidence());
         net.SetPropagationOn(false);
         EXPECT_EQ(Val(net, "B")->ControlValue(1), 0);
       },
       {}, 0.7, 0, {{"A", {1, 0}}, {"B", {0, 1}}, {"C", {0, 1}}}},

      // B = 1 implies A = 1; C's observation counts once with it:
      // P(e) = P(A = 1) P(C = 1 | A = 1) = 0.7 * 0.8.
      {"an implied parent of two observed children",
       [](VRK_network& net) {
         CopyOf(net, {0.3, 0.7});
         AddCpt(net, "C", 2, {net.FindNode("A")}, {0.9, 0.1, 0.2, 0.8});
         EXPECT_EQ(Val(net, "B")->SetEvidence(1), 0);
         EXPECT_EQ(Val(net, "C")->SetEvidence(1), 0);
       },
       {{"A", 1}}, 0.56, 0, {{"A", {0, 1}}, {"B", {0, 1}}, {"C", {0, 1}}}},

      // ---- Type changes --------------------------------------------------------
      // B's implied outcome stays implied under its new table (which still
      // copies A) and goes with A's evidence.
      {"a type change keeps an implied outcome implied",
       [](VRK_network& net) {
         CopyOf(net, {0.4, 0.6});
         EXPECT_EQ(Val(net, "A")->SetEvidence(0), 0);
         EXPECT_EQ(net.GetNode(net.FindNode("B"))->ChangeType(VRK_nodeDef::kCpt), 0);
         EXPECT_TRUE(Val(net, "B")->HasPropagatedEvidence());
         EXPECT_FALSE(Val(net, "B")->HasRealEvidence());
         EXPECT_EQ(Val(net, "A")->ClearEvidence(), 0);
       },
       {}, 1.0, 0, {{"A", {0.4, 0.6}}, {"B", {0.4, 0.6}}}},
      // B | A = (0.82, 0.18), (0.1, 0.9) from the parameters A0 (0.8, 0.2),
      // A1 fixed, leak (0.1, 0.9). P(B = 1) = 0.5 * 0.18 + 0.5 * 0.9 = 0.54;
      // P(A | B = 1) = (0.09, 0.45) / 0.54.
      {"an observed noisy-MAX made a CPT shows its evidence",
       [](VRK_network& net) {
         int a = AddCpt(net, "A", 2, {}, {0.5, 0.5});
         AddNode(net, VRK_nodeDef::kNoisyMax, "B", 2, {a}, {0.8, 0.2, 0, 1, 0.1, 0.9});
         EXPECT_EQ(Val(net, "B")->SetEvidence(1), 0);
         EXPECT_EQ(net.GetNode(net.FindNode("B"))->ChangeType(VRK_nodeDef::kCpt), 0);
         EXPECT_TRUE(Val(net, "B")->IsValid());
       },
       {}, 0.54, 0, {{"A", {0.09 / 0.54, 0.45 / 0.54}}, {"B", {0, 1}}}},

      // ---- Virtual evidence ------------------------------------------------------
      // Before the clearing: P(e) = 0.7 * 0 (B is always 1, its likelihoods
      // (0.67, 0) scale to (1, 0)).
      {"clearing all evidence takes virtual evidence too",
       [](VRK_network& net) {
         int a = AddCpt(net, "A", 2, {}, {0.3, 0.7});
         AddCpt(net, "B", 2, {a}, {0, 1, 0, 1});
         EXPECT_EQ(Val(net, "A")->SetEvidence(1), 0);
         EXPECT_EQ(Val(net, "B")->SetVirtualEvidence(std::vector<double>{0.67, 0}), 0);
         double p = -1;
         EXPECT_EQ(net.ProbEvidence(&p, false), 0);
         EXPECT_EQ(p, 0);
         EXPECT_EQ(net.ClearAllEvidence(), 0);
         EXPECT_FALSE(Val(net, "B")->HasVirtualEvidence());
       },
       {}, 1.0, 0, {{"A", {0.3, 0.7}}, {"B", {0, 1}}}},
      // A = 0 implies B = 0, to which B's likelihoods give 0.
      {"virtual evidence beside an implied outcome it rules out",
       [](VRK_network& net) {
         CopyOf(net, {0.5, 0.5});
         EXPECT_EQ(Val(net, "B")->SetVirtualEvidence(std::vector<double>{0, 1}), 0);
         EXPECT_EQ(Val(net, "A")->SetEvidence(0), 0);
         EXPECT_TRUE(Val(net, "B")->HasVirtualEvidence());
       },
       {{"B", 0}}, 0.0, -43, {}},
      {"virtual evidence ruling out an implied outcome set after it",
       [](VRK_network& net) {
         CopyOf(net, {0.5, 0.5});
         EXPECT_EQ(Val(net, "A")->SetEvidence(0), 0);
         EXPECT_EQ(Val(net, "B")->SetVirtualEvidence(std::vector<double>{0, 1}), 0);
       },
       {{"B", 0}}, 0.0, -43, {}},
      // P(e) = P(A = 0) * 0.2 = 0.1.
      {"virtual evidence beside an implied outcome it allows",
       [](VRK_network& net) {
         CopyOf(net, {0.5, 0.5});
         EXPECT_EQ(Val(net, "B")->SetVirtualEvidence(std::vector<double>{0.2, 0.8}), 0);
         EXPECT_EQ(Val(net, "A")->SetEvidence(0), 0);
       },
       {{"B", 0}}, 0.1, 0, {{"A", {1, 0}}, {"B", {1, 0}}}},

      // ---- Refused calls ---------------------------------------------------------
      // C is always 1: C = 0 is refused and C keeps 1; A and B keep their
      // valid values.
      {"a refused finding keeps the earlier finding and every value",
       [](VRK_network& net) {
         CopyOf(net, {0.5, 0.5});
         AddCpt(net, "C", 2, {}, {0, 1});
         EXPECT_EQ(Val(net, "C")->SetEvidence(1), 0);
         EXPECT_EQ(net.UpdateBeliefs(), 0);
         EXPECT_EQ(Val(net, "C")->SetEvidence(0), -26);
         EXPECT_EQ(Val(net, "C")->GetEvidence(), 1);
         for (const char* id : {"A", "B", "C"}) EXPECT_TRUE(Val(net, id)->IsValid()) << id;
       },
       {}, 1.0, 0, {{"A", {0.5, 0.5}}, {"B", {0.5, 0.5}}, {"C", {0, 1}}}},
      // B = 0 observed (A implied 0, then observed too): B = 1 contradicts A
      // only once B's own finding is gone; refused, B keeps its observation.
      {"a refused finding keeps an observation it had to clear first",
       [](VRK_network& net) {
         CopyOf(net, {0.5, 0.5});
         EXPECT_EQ(Val(net, "A")->SetEvidence(0), 0);
         EXPECT_EQ(Val(net, "B")->SetEvidence(0), 0);
         EXPECT_EQ(Val(net, "B")->SetEvidence(1), -26);
         EXPECT_TRUE(Val(net, "B")->HasRealEvidence());
         EXPECT_EQ(Val(net, "B")->GetEvidence(), 0);
       },
       {}, 0.5, 0, {{"A", {1, 0}}, {"B", {1, 0}}}},
      // An implied outcome may be confirmed, not contradicted.
      {"a refused finding keeps an implied outcome",
       [](VRK_network& net) {
         CopyOf(net, {0.5, 0.5});
         EXPECT_EQ(Val(net, "A")->SetEvidence(0), 0);
         EXPECT_EQ(Val(net, "B")->SetEvidence(1), -26);
       },
       {{"B", 0}}, 0.5, 0, {{"A", {1, 0}}, {"B", {1, 0}}}},
      // C has the intervals [0, 1) and [1, 2) and is always in the second.
      {"a refused number keeps the number observed before",
       [](VRK_network& net) {
         int c = AddCpt(net, "C", 2, {}, {0, 1});
         auto* def = dynamic_cast<VRK_discDef*>(net.GetNode(c)->GetDefinition());
         ASSERT_NE(def, nullptr);
         ASSERT_EQ(def->SetIntervals(std::vector<double>{0, 1, 2}, false), 0);
         EXPECT_EQ(Val(net, "C")->SetEvidence(1.5), 0);
         EXPECT_EQ(Val(net, "C")->SetEvidence(0.5), -26);
         double number = 0;
         EXPECT_EQ(Val(net, "C")->GetContEvidence(number), 0);
         EXPECT_EQ(number, 1.5);
       },
       {}, 1.0, 0, {{"C", {0, 1}}}},

      // ---- Relevance reasoning off -----------------------------------------------
      // B's implied outcome goes with the finding on A it came from.
      {"relevance off: an implied outcome goes with its source",
       [](VRK_network& net) {
         CopyOf(net, {0.6, 0.4});
         EXPECT_EQ(Val(net, "A")->SetEvidence(0), 0);
         net.SetRelevanceOn(false);
         EXPECT_EQ(Val(net, "A")->SetEvidence(1), 0);
         EXPECT_EQ(net.UpdateBeliefs(), 0);
         EXPECT_EQ(ValueOf(net, net.FindNode("B")), std::vector<double>({0, 1}));
         EXPECT_EQ(Val(net, "A")->ClearEvidence(), 0);
       },
       {}, 1.0, 0, {{"A", {0.6, 0.4}}, {"B", {0.6, 0.4}}}},
      {"relevance off: switched on again, nothing stale survives",
       [](VRK_network& net) {
         CopyOf(net, {0.6, 0.4});
         EXPECT_EQ(Val(net, "A")->SetEvidence(0), 0);
         net.SetRelevanceOn(false);
         EXPECT_EQ(Val(net, "A")->ClearEvidence(), 0);
         net.SetRelevanceOn(true);
       },
       {}, 1.0, 0, {{"A", {0.6, 0.4}}, {"B", {0.6, 0.4}}}},
      // Not refused with relevance reasoning off; the probability is 0.
      {"relevance off: impossible evidence has probability 0",
       [](VRK_network& net) {
         CopyOf(net, {0.6, 0.4});
         net.SetRelevanceOn(false);
         EXPECT_EQ(Val(net, "A")->SetEvidence(0), 0);
         EXPECT_EQ(Val(net, "B")->SetEvidence(1), 0);
       },
       {}, 0.0, -43, {}},
      // A = 1 while off implies nothing; switched on, B = 1 is derived and C,
      // left valid meanwhile, is stale.
      {"relevance off: switching it on derives and marks stale",
       [](VRK_network& net) {
         CopyOf(net, {0.6, 0.4});
         AddCpt(net, "C", 2, {net.FindNode("B")}, {0.9, 0.1, 0.2, 0.8});
         EXPECT_EQ(net.UpdateBeliefs(), 0);
         net.SetRelevanceOn(false);
         EXPECT_EQ(Val(net, "A")->SetEvidence(1), 0);
         EXPECT_FALSE(Val(net, "B")->HasPropagatedEvidence());
         net.SetRelevanceOn(true);
         EXPECT_FALSE(Val(net, "C")->IsValid());
       },
       {{"B", 1}}, 0.4, 0, {{"A", {0, 1}}, {"B", {0, 1}}, {"C", {0.2, 0.8}}}},
      // ---- Order of findings -------------------------------------------------
      // Z = X xor Y: Z = 0 with Y = 1 leaves X only 1, whichever finding came
      // first. P(Y = 1, Z = 0) = 0.5 * P(X = 1) = 0.2.
      {"a child's finding first, then its other parent's",
       [](VRK_network& net) {
         XorOf(net);
         EXPECT_EQ(Val(net, "Z")->SetEvidence(0), 0);
         EXPECT_FALSE(Val(net, "X")->HasEvidence());
         EXPECT_EQ(Val(net, "Y")->SetEvidence(1), 0);
       },
       {{"X", 1}}, 0.2, 0, {{"X", {0, 1}}, {"Y", {0, 1}}, {"Z", {1, 0}}}},
      {"a parent's finding first, then its child's",
       [](VRK_network& net) {
         XorOf(net);
         EXPECT_EQ(Val(net, "Y")->SetEvidence(1), 0);
         EXPECT_EQ(Val(net, "Z")->SetEvidence(0), 0);
       },
       {{"X", 1}}, 0.2, 0, {{"X", {0, 1}}, {"Y", {0, 1}}, {"Z", {1, 0}}}},
      // Y = 1 found through a copy of it, after Z = 0.
      {"the other parent's outcome itself implied",
       [](VRK_network& net) {
         XorOf(net);
         AddNode(net, VRK_nodeDef::kTruthTable, "W", 2, {net.FindNode("Y")}, {1, 0, 0, 1});
         EXPECT_EQ(Val(net, "Z")->SetEvidence(0), 0);
         EXPECT_EQ(Val(net, "W")->SetEvidence(1), 0);
       },
       {{"X", 1}, {"Y", 1}}, 0.2, 0, {{"X", {0, 1}}, {"Y", {0, 1}}, {"Z", {1, 0}}, {"W", {0, 1}}}},
      // The same findings set with relevance reasoning off: switched on, it
      // derives them afresh from Z and W, Z first, and still finds X = 1.
      {"relevance off: findings derived afresh whatever their order",
       [](VRK_network& net) {
         XorOf(net);
         AddNode(net, VRK_nodeDef::kTruthTable, "W", 2, {net.FindNode("Y")}, {1, 0, 0, 1});
         net.SetRelevanceOn(false);
         EXPECT_EQ(Val(net, "Z")->SetEvidence(0), 0);
         EXPECT_EQ(Val(net, "W")->SetEvidence(1), 0);
         net.SetRelevanceOn(true);
       },
       {{"X", 1}, {"Y", 1}}, 0.2, 0, {{"X", {0, 1}}, {"Y", {0, 1}}, {"Z", {1, 0}}, {"W", {0, 1}}}},
  };
  return cases;
}

TEST(EvidenceSoundness, HandWorkedSequences) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    VRK_network net;
    c.steps(net);
    std::map<std::string, int> implied;
    for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h))
      if (net.GetNode(h)->GetValue()->HasPropagatedEvidence())
        implied[net.GetNode(h)->GetId()] = net.GetNode(h)->GetValue()->GetEvidence();
    EXPECT_EQ(implied, c.implied);
    for (bool chainRuleOnly : {false, true}) {
      double p = -1;
      EXPECT_EQ(net.ProbEvidence(&p, chainRuleOnly), 0);
      EXPECT_NEAR(p, c.probability, 1e-12) << (chainRuleOnly ? "chain rule" : "junction trees");
    }
    EXPECT_EQ(net.UpdateBeliefs(), c.update);
    if (c.update == -43) {
      EXPECT_NE(std::string(net.GetLogger()->GetLastErrorMessage()).find("All potential entries are zeros"),
                std::string::npos);
    }
    for (const auto& expected : c.posteriors) {
      int h = net.FindNode(expected.first.c_str());
      ASSERT_TRUE(net.GetNode(h)->GetValue()->IsValid()) << expected.first;
      std::vector<double> held = ValueOf(net, h);
      ASSERT_EQ(held.size(), expected.second.size()) << expected.first;
      for (size_t i = 0; i < held.size(); i++) EXPECT_NEAR(held[i], expected.second[i], 1e-12) << expected.first;
    }
  }
}

// The impossible implied outcome is reported by the node whose likelihoods
// rule it out.
TEST(EvidenceSoundness, ImpossibleVirtualEvidenceNamesItsNode) {
  VRK_network net;
  CopyOf(net, {0.5, 0.5});
  ASSERT_EQ(Val(net, "B")->SetVirtualEvidence(std::vector<double>{0, 1}), 0);
  ASSERT_EQ(Val(net, "A")->SetEvidence(0), 0);
  EXPECT_EQ(net.UpdateBeliefs(), -43);
  EXPECT_STREQ(net.GetLogger()->GetLastErrorMessage(), "All potential entries are zeros for node B");
}

// Plate X with X -> X of order 1 and its child Y, three slices:
// X0 = (0.6, 0.4), X(t) | X(t-1) = (0.7, 0.3), (0.2, 0.8), Y | X = (0.9, 0.1),
// (0.3, 0.7). With Y = 0 in one slice, the posteriors of X in slices 0, 1, 2
// by hand (forward and backward sums):
// slice 1: X1 prior (0.5, 0.5); P(X0, Y1 = 0) = (0.6 * 0.72, 0.4 * 0.42),
//   P(X1 | Y1 = 0) = (0.45, 0.15) / 0.6, X2 = 0.75 (0.7, 0.3) + 0.25 (0.2, 0.8);
// slice 2: X2 prior (0.45, 0.55), P(Y2 = 0) = 0.57; X2 = (0.405, 0.165) / 0.57,
//   X1 = (0.5 * 0.72, 0.5 * 0.42) / 0.57, X0 = (0.6 * 0.63, 0.4 * 0.48) / 0.57.
TEST(EvidenceSoundness, EvidenceInALaterSliceMakesTheValuesItChangesStale) {
  const std::vector<std::vector<double>> expected[] = {
      {{0.432 / 0.6, 0.168 / 0.6}, {0.75, 0.25}, {0.575, 0.425}},
      {{0.378 / 0.57, 0.192 / 0.57}, {0.36 / 0.57, 0.21 / 0.57}, {0.405 / 0.57, 0.165 / 0.57}},
  };
  for (int slice : {1, 2}) {
    VRK_network net;
    int x = AddCpt(net, "X", 2, {}, {0.6, 0.4});
    int y = AddCpt(net, "Y", 2, {x}, {0.9, 0.1, 0.3, 0.7});
    int other = AddCpt(net, "Other", 2, {}, {0.5, 0.5});
    ASSERT_EQ(net.SetTemporalType(y, 3), 0);
    ASSERT_EQ(net.SetTemporalType(x, 3), 0);
    ASSERT_EQ(net.SetNumberOfSlices(3), 0);
    ASSERT_EQ(net.AddTemporalArc(x, x, 1), 0);
    ASSERT_EQ(net.GetNode(x)->GetDefinition()->SetTemporalDefinition(1, std::vector<double>{0.7, 0.3, 0.2, 0.8}), 0);
    ASSERT_EQ(net.UpdateBeliefs(), 0);
    ASSERT_TRUE(net.GetNode(x)->GetValue()->IsValid());
    ASSERT_EQ(net.GetNode(y)->GetValue()->SetTemporalEvidence(slice, 0), 0);
    EXPECT_FALSE(net.GetNode(x)->GetValue()->IsValid()) << slice;
    EXPECT_FALSE(net.GetNode(y)->GetValue()->IsValid()) << slice;
    // Nothing connects Other to the plate.
    EXPECT_TRUE(net.GetNode(other)->GetValue()->IsValid()) << slice;
    ASSERT_EQ(net.UpdateBeliefs(), 0);
    const VRK_matrix* table = net.GetNode(x)->GetValue()->GetMatrix();
    ASSERT_EQ(table->GetSize(), 6);
    for (int t = 0; t < 3; t++)
      for (int r = 0; r < 2; r++)
        EXPECT_NEAR(table->GetItem(t * 2 + r), expected[slice - 1][static_cast<size_t>(t)][static_cast<size_t>(r)],
                    1e-12)
            << "slice " << slice << ", row " << t;
    // Clearing it again makes them stale as well.
    ASSERT_EQ(net.GetNode(y)->GetValue()->ClearTemporalEvidence(slice), 0);
    EXPECT_FALSE(net.GetNode(x)->GetValue()->IsValid()) << slice;
  }
}

}  // namespace

}  // namespace evidence_soundness_test
