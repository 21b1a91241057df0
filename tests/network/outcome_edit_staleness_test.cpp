// Outcome edits that change more than labels: a noisy-MAX node's own
// outcomes reordered (its fixed rows keep their certainty on the last
// outcome, the free rows and the leak move), a parent's distinguished
// outcome removed (another outcome becomes distinguished and loses its
// parameters) and the outcome that held all of a node's virtual evidence
// removed (the evidence goes, also for the node's ancestors). Every value
// still marked valid
// after the edit, the update after it and the probability of the evidence
// must be the numbers worked out by hand below, with relevance reasoning on
// and off alike.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/int_array.h"
#include "foundation/string_array.h"
#include "network/network.h"
#include "network/node.h"
#include "support/near_items.h"
#include "support/network_builder.h"

namespace outcome_edit_staleness_test {

namespace {

using tarsk_test::AddCpt;
using tarsk_test::AddNode;
using tarsk_test::ValueOf;

// The network of one case and the handles its checks name.
struct Built {
  VRK_network net;
  int edited = -1;  // the node whose outcomes the edit changes
  int a = -1, y = -1, c = -1;
};

struct Expected {
  int node;  // 0: a, 1: y, 2: c
  std::vector<double> value;
};

struct Case {
  const char* name;
  std::function<void(Built&)> build;  // network and evidence
  std::function<int(Built&)> edit;
  std::vector<Expected> after;
  double evidence;  // probability of the evidence after the edit
  // A table the removal left short of 1 set anew: after the values kept
  // valid are checked, before the update.
  std::function<int(Built&)> repair;
};

int Handle(const Built& b, int node) { return node == 0 ? b.a : node == 1 ? b.y : b.c; }

// setOutcomes(node, {B0, B1}, {1, 0}): the two outcomes swap places.
int SwapTwoOutcomes(VRK_network& net, int h) {
  VRK_stringArray ids;
  ids.Add("B0");
  ids.Add("B1");
  VRK_intArray map;
  map.Add(1);
  map.Add(0);
  return net.GetNode(h)->GetDefinition()->ChangeOrderOfOutcomesWithAddAndRemove(ids, map);
}

// P's prior once its outcome 2 went.
int PriorOfP(Built& b) { return b.net.GetNode(b.a)->GetDefinition()->SetDefinition({0.4, 0.6}); }

// Virtual evidence (0, 0, 1) on B below A (0.3, 0.7), rows A0 (0.5, 0.3,
// 0.2), A1 (0.1, 0.1, 0.8): A's posterior is (0.06, 0.56) / 0.62 until the
// outcome the evidence is on goes, then A's prior.
void BuildLikelihoodsOnOneOutcome(Built& b) {
  b.a = AddCpt(b.net, "A", 2, {}, {0.3, 0.7});
  b.y = AddCpt(b.net, "B", 3, {b.a}, {0.5, 0.3, 0.2, 0.1, 0.1, 0.8});
  b.edited = b.y;
  ASSERT_EQ(b.net.GetNode(b.y)->GetValue()->SetVirtualEvidence(std::vector<double>{0, 0, 1}), 0);
}

// Noisy-MAX Y below A (0.3, 0.7): P(Y = last) is the product over the
// causes of the last entries of their rows, the leak's included.
std::vector<Case> Cases() {
  return {
      // Rows A0 (1, 0), A1 fixed, leak (0, 1); A = 0 makes Y = 0 certain.
      // Swapped, A0's row is (0, 1) and the leak (1, 0): with A = 0,
      // P(Y = last) = 1 * 0, so Y = (1, 0) again, and P(e) = P(A = 0).
      {"noisy-MAX's own outcomes swapped under a certain finding",
       [](Built& b) {
         b.a = AddCpt(b.net, "A", 2, {}, {0.3, 0.7});
         b.y = AddNode(b.net, VRK_nodeDef::kNoisyMax, "Y", 2, {b.a}, {1, 0, 0, 1, 0, 1});
         b.edited = b.y;
         b.net.GetNode(b.a)->GetValue()->SetEvidence(0);
       },
       [](Built& b) { return SwapTwoOutcomes(b.net, b.y); },
       {{1, {1, 0}}, {0, {1, 0}}},
       0.3,
       nullptr},
      // Rows A0 (0.8, 0.2), A1 fixed, leak (0.1, 0.9); C | Y0 (0.9, 0.1),
      // C | Y1 (0.2, 0.8). Swapped: A0 (0.2, 0.8), leak (0.9, 0.1), so
      // P(Y = last) = 0.3 * 0.8 * 0.1 + 0.7 * 0.1 = 0.094; C's rows follow
      // their outcomes: P(C = 0) = 0.906 * 0.2 + 0.094 * 0.9 = 0.2658.
      {"noisy-MAX's own outcomes swapped without evidence",
       [](Built& b) {
         b.a = AddCpt(b.net, "A", 2, {}, {0.3, 0.7});
         b.y = AddNode(b.net, VRK_nodeDef::kNoisyMax, "Y", 2, {b.a}, {0.8, 0.2, 0, 1, 0.1, 0.9});
         b.c = AddCpt(b.net, "C", 2, {b.y}, {0.9, 0.1, 0.2, 0.8});
         b.edited = b.y;
       },
       [](Built& b) { return SwapTwoOutcomes(b.net, b.y); },
       {{1, {0.906, 0.094}}, {2, {0.2658, 0.7342}}, {0, {0.3, 0.7}}},
       1.0,
       nullptr},
      // Noisy-adder (average, unit weights) below P (0.2, 0.3, 0.5): rows
      // P0 (0, 1), P1 (0.6, 0.4), P2 fixed (distinguished), leak (0.4, 0.6).
      // With P = 0, Y = ((0, 1) + (0.4, 0.6)) / 2 = (0.2, 0.8). Without P2,
      // P0 is distinguished: Y is the leak (0.4, 0.6).
      {"noisy-adder parent's distinguished outcome removed",
       [](Built& b) {
         b.a = AddCpt(b.net, "P", 3, {}, {0.2, 0.3, 0.5});
         b.y = AddNode(b.net, VRK_nodeDef::kNoisyAdder, "Y", 2, {b.a}, {0, 1, 0.6, 0.4, 0, 1, 0.4, 0.6});
         b.c = AddCpt(b.net, "C", 2, {b.y}, {0.9, 0.1, 0.2, 0.8});
         b.edited = b.a;
         b.net.GetNode(b.a)->GetValue()->SetEvidence(0);
       },
       [](Built& b) { return b.net.GetNode(b.a)->GetDefinition()->RemoveOutcome(2); },
       // P(C = 0) = 0.4 * 0.9 + 0.6 * 0.2.
       {{1, {0.4, 0.6}}, {2, {0.48, 0.52}}, {0, {1, 0}}},
       0.4,
       PriorOfP},
      // Noisy-MAX below P (0.2, 0.3, 0.5) in strength order: rows P0
      // (0.8, 0.2), P1 (0.6, 0.4), P2 fixed, leak (0.1, 0.9). With P = 1,
      // P(Y = last) = 0.4 * 0.9 = 0.36. Without P2, P1 is last in strength
      // and distinguished: Y is the leak (0.1, 0.9).
      {"noisy-MAX parent's distinguished outcome removed",
       [](Built& b) {
         b.a = AddCpt(b.net, "P", 3, {}, {0.2, 0.3, 0.5});
         b.y = AddNode(b.net, VRK_nodeDef::kNoisyMax, "Y", 2, {b.a}, {0.8, 0.2, 0.6, 0.4, 0, 1, 0.1, 0.9});
         b.edited = b.a;
         b.net.GetNode(b.a)->GetValue()->SetEvidence(1);
       },
       [](Built& b) { return b.net.GetNode(b.a)->GetDefinition()->RemoveOutcome(2); },
       {{1, {0.1, 0.9}}, {0, {0, 1}}},
       0.6,
       PriorOfP},
      // The same with the observation on Y's side: Y = 0 observed, P free.
      // Before: P(Y = 0 | P) = 1 - 0.2 * 0.9, 1 - 0.4 * 0.9, 1 - 0.9 =
      // 0.82, 0.64, 0.1. After: 0.82 and 0.1 (P1 distinguished); with P
      // (0.4, 0.6), P(e) = 0.4 * 0.82 + 0.6 * 0.1 = 0.388 and P's
      // posterior (0.328, 0.06) / 0.388.
      {"noisy-MAX parent's distinguished outcome removed, child observed",
       [](Built& b) {
         b.a = AddCpt(b.net, "P", 3, {}, {0.2, 0.3, 0.5});
         b.y = AddNode(b.net, VRK_nodeDef::kNoisyMax, "Y", 2, {b.a}, {0.8, 0.2, 0.6, 0.4, 0, 1, 0.1, 0.9});
         b.edited = b.a;
         b.net.GetNode(b.y)->GetValue()->SetEvidence(0);
       },
       [](Built& b) { return b.net.GetNode(b.a)->GetDefinition()->RemoveOutcome(2); },
       {{0, {0.328 / 0.388, 0.06 / 0.388}}, {1, {1, 0}}},
       0.388,
       PriorOfP},
      // B's rows (0.6, 0.4 | 0.2, 0.8) afterwards: B = (0.18 + 0.14, 0.12 +
      // 0.56).
      {"the outcome holding all virtual evidence removed",
       BuildLikelihoodsOnOneOutcome,
       [](Built& b) { return b.net.GetNode(b.y)->GetDefinition()->RemoveOutcome(2); },
       {{0, {0.3, 0.7}}, {1, {0.32, 0.68}}},
       1.0,
       [](Built& b) { return b.net.GetNode(b.y)->GetDefinition()->SetDefinition({0.6, 0.4, 0.2, 0.8}); }},
      // Without children the count is set at once and B's rows start
      // uniform.
      {"the outcome count lowered past all virtual evidence",
       BuildLikelihoodsOnOneOutcome,
       [](Built& b) { return b.net.GetNode(b.y)->GetDefinition()->SetNumberOfOutcomes(2); },
       {{0, {0.3, 0.7}}, {1, {0.5, 0.5}}},
       1.0,
       nullptr},
  };
}

// The edit's answers as one network sees them: every value still valid
// right after it, then every value after an update, then P(e).
void CheckCase(const Case& c, bool relevance, bool updateBefore) {
  SCOPED_TRACE(std::string(c.name) + (relevance ? ", relevance on" : ", relevance off") +
               (updateBefore ? ", updated before the edit" : ""));
  Built b;
  c.build(b);
  b.net.SetRelevanceOn(relevance);
  if (updateBefore) {
    ASSERT_EQ(b.net.UpdateBeliefs(), 0);
  }
  ASSERT_EQ(c.edit(b), 0);
  if (relevance)
    for (const Expected& e : c.after) {
      VRK_nodeVal* value = b.net.GetNode(Handle(b, e.node))->GetValue();
      if (value->IsValid()) tarsk_test::ExpectNear(ValueOf(b.net, Handle(b, e.node)), e.value, 1e-12);
    }
  if (c.repair) {
    ASSERT_EQ(c.repair(b), 0);
  }
  ASSERT_EQ(b.net.UpdateBeliefs(), 0);
  for (const Expected& e : c.after) tarsk_test::ExpectNear(ValueOf(b.net, Handle(b, e.node)), e.value, 1e-12);
  double p = -1;
  ASSERT_EQ(b.net.ProbEvidence(&p, false), 0);
  EXPECT_NEAR(p, c.evidence, 1e-12);
}

TEST(OutcomeEditStaleness, ValuesAfterTheEditAreTheEditedDistributions) {
  for (const Case& c : Cases())
    for (bool relevance : {true, false})
      for (bool updateBefore : {true, false}) CheckCase(c, relevance, updateBefore);
}

}  // namespace

}  // namespace outcome_edit_staleness_test
