// An exact update asked again with nothing changed answers from what the
// last one left; every input it reads still counts. Each case updates,
// updates again (same values), changes one input and updates: the answer
// must be that of the changed network, by enumeration.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "network/exact_answer_memo.h"
#include "network/network.h"
#include "network/node.h"
#include "support/enumeration_oracle.h"
#include "support/network_builder.h"
#include "support/oracle_checks.h"

namespace exact_answer_memo_test {

namespace {

using tarsk_test::AddCpt;
using tarsk_test::ValueOf;

// A -> B, A -> C, B, C -> D (a loop); D observed, likelihoods on C.
struct Loop {
  Loop() {
    a = AddCpt(net, "A", 2, {}, {0.3, 0.7});
    b = AddCpt(net, "B", 3, {a}, {0.2, 0.5, 0.3, 0.6, 0.1, 0.3});
    c = AddCpt(net, "C", 2, {a}, {0.9, 0.1, 0.25, 0.75});
    d = AddCpt(net, "D", 2, {b, c}, {0.1, 0.9, 0.8, 0.2, 0.5, 0.5, 0.3, 0.7, 0.6, 0.4, 0.05, 0.95});
    EXPECT_EQ(net.GetNode(d)->GetValue()->SetEvidence(0), 0);
    EXPECT_EQ(net.GetNode(c)->GetValue()->SetVirtualEvidence(std::vector<double>{0.3, 0.7}), 0);
  }
  VRK_network net;
  int a, b, c, d;
};

// The wanted nodes' values against enumeration of the network as it stands.
void ExpectEnumerated(VRK_network& net, const std::string& where) {
  std::vector<std::vector<double>> truth;
  double pe = 0;
  ASSERT_EQ(tarsk_test::EnumeratePosteriors(net, truth, &pe), 0) << where;
  const bool hasTargets = net.GetNumberOfTargets() > 0;
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
    const VRK_node* node = net.GetNode(h);
    if (hasTargets && !node->IsTarget()) continue;
    ASSERT_TRUE(node->GetValue()->IsValid()) << where << " node " << h;
    tarsk_test::AssertPosterior(net, h, truth[static_cast<size_t>(h)], 1e-12, where);
  }
}

struct Change {
  const char* name;
  std::function<void(Loop&)> apply;
  int status;  // of the update after the change
};

TEST(ExactAnswerMemo, EveryInputCounts) {
  const Change changes[] = {
      {"nothing", [](Loop&) {}, 0},
      {"finding set", [](Loop& l) { ASSERT_EQ(l.net.GetNode(l.b)->GetValue()->SetEvidence(2), 0); }, 0},
      {"finding changed", [](Loop& l) { ASSERT_EQ(l.net.GetNode(l.d)->GetValue()->SetEvidence(1), 0); }, 0},
      {"finding cleared", [](Loop& l) { ASSERT_EQ(l.net.GetNode(l.d)->GetValue()->ClearEvidence(), 0); }, 0},
      {"likelihoods changed",
       [](Loop& l) {
         ASSERT_EQ(l.net.GetNode(l.c)->GetValue()->SetVirtualEvidence(std::vector<double>{0.9, 0.1}), 0);
       },
       0},
      {"intervention",
       [](Loop& l) {
         // Not below an observation.
         ASSERT_EQ(l.net.GetNode(l.d)->GetValue()->ClearEvidence(), 0);
         ASSERT_EQ(l.net.GetNode(l.c)->GetValue()->ControlValue(1), 0);
       },
       0},
      {"table edited",
       [](Loop& l) { ASSERT_EQ(l.net.GetNode(l.a)->GetDefinition()->SetDefinition(std::vector<double>{0.8, 0.2}), 0); },
       0},
      {"target set", [](Loop& l) { ASSERT_EQ(l.net.SetTarget(l.b, true), 0); }, 0},
      {"arc removed", [](Loop& l) { ASSERT_EQ(l.net.RemoveArc(l.a, l.c), 0); }, 0},
      {"relevance switched", [](Loop& l) { l.net.SetRelevanceOn(!l.net.IsRelevanceOn()); }, 0},
      {"algorithm changed",
       [](Loop& l) { l.net.SetDefaultBNAlgorithm(l.net.GetDefaultBNAlgorithm() == 10 ? 0 : 10); }, 0},
      {"clique-weight limit",
       [](Loop& l) {
         l.net.GetUserProperties().AddProperty("VRK_CLUSTERING_INITIAL_THRESHOLD", "2");
         l.net.GetUserProperties().AddProperty("VRK_REL_DECOMP_DISABLE_FALLBACK", "1");
         l.net.SetDefaultBNAlgorithm(0);
       },
       -42},
  };
  for (unsigned code : {0u, 10u, 11u, 12u}) {
    for (bool relevance : {true, false}) {
      for (const Change& change : changes) {
        const std::string where =
            std::string(change.name) + ", code " + std::to_string(code) + (relevance ? ", relevance on" : ", off");
        Loop loop;
        loop.net.SetRelevanceOn(relevance);
        loop.net.SetDefaultBNAlgorithm(code);
        ASSERT_EQ(loop.net.UpdateBeliefs(), 0) << where;
        ExpectEnumerated(loop.net, where + " (first)");
        const std::vector<double> first = ValueOf(loop.net, loop.a);
        ASSERT_EQ(loop.net.UpdateBeliefs(), 0) << where;
        EXPECT_EQ(ValueOf(loop.net, loop.a), first) << where;
        ExpectEnumerated(loop.net, where + " (again)");
        change.apply(loop);
        ASSERT_EQ(loop.net.UpdateBeliefs(), change.status) << where << ": " << loop.net.GetLogger()->GetLastErrorMessage();
        if (change.status == 0) ExpectEnumerated(loop.net, where + " (changed)");
      }
    }
  }
}

// Values a caller made invalid, or a value written outside an update, are
// computed again.
TEST(ExactAnswerMemo, ValuesChangedOutsideAnUpdateAreComputedAgain) {
  Loop loop;
  ASSERT_EQ(loop.net.UpdateBeliefs(), 0);
  loop.net.InvalidateValues();
  ASSERT_EQ(loop.net.UpdateBeliefs(), 0);
  ExpectEnumerated(loop.net, "invalidated");
  VRK_matrix* belief = loop.net.GetNode(loop.a)->GetValue()->GetMatrix();
  (*belief)[0] = 0.5;
  (*belief)[1] = 0.5;
  ASSERT_EQ(loop.net.UpdateBeliefs(), 0);
  ExpectEnumerated(loop.net, "overwritten");
}

// The checking mode propagates where the memo would answer and counts every
// difference: an input the memo does not list (here a table entry written
// in place, which no edit call notes) shows as a contradiction, and the
// answer is the propagation's; nothing unlisted, no contradiction.
TEST(ExactAnswerMemo, CheckingModeCatchesAnInputTheMemoDoesNotList) {
  Loop loop;
  VRK_exactAnswerMemo::CheckingScope checking;
  ASSERT_TRUE(VRK_exactAnswerMemo::Checking());
  for (unsigned code : {0u, 10u, 11u, 12u}) {
    const std::string where = "code " + std::to_string(code);
    loop.net.SetDefaultBNAlgorithm(code);
    const long long before = VRK_exactAnswerMemo::Contradictions();
    ASSERT_EQ(loop.net.UpdateBeliefs(), 0) << where;
    ASSERT_EQ(loop.net.UpdateBeliefs(), 0) << where;
    EXPECT_EQ(VRK_exactAnswerMemo::Contradictions(), before) << where;
    VRK_matrix* table = loop.net.GetNode(loop.a)->GetDefinition()->GetDefinitionMatrixForChange();
    const double kept = (*table)[0];
    (*table)[0] = 0.6;
    (*table)[1] = 0.4;
    ASSERT_EQ(loop.net.UpdateBeliefs(), 0) << where;
    EXPECT_EQ(VRK_exactAnswerMemo::Contradictions(), before + 1) << where;
    ExpectEnumerated(loop.net, where + " (written in place)");
    (*table)[0] = kept;
    (*table)[1] = 1 - kept;
    loop.net.InvalidateValues();
    ASSERT_EQ(loop.net.UpdateBeliefs(), 0) << where;
  }
}

}  // namespace

}  // namespace exact_answer_memo_test
