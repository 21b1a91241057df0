#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/logger.h"
#include "network/network.h"
#include "network/node.h"
#include "network/update_scope.h"
#include "support/enumeration_oracle.h"
#include "support/counting_listener.h"
#include "support/network_builder.h"
#include "support/value_validity.h"

namespace relevance_test {

namespace {

using tarsk_test::AddCpt;
using tarsk_test::CountingListener;
using tarsk_test::Invalid;
using tarsk_test::MarkAllValid;
using tarsk_test::Value;

// a -> b -> c with tables that fix nothing.
struct Chain {
  VRK_network net;
  int a, b, c;
  Chain() {
    a = AddCpt(net, "a", 2, {}, {0.3, 0.7});
    b = AddCpt(net, "b", 2, {a}, {0.2, 0.8, 0.6, 0.4});
    c = AddCpt(net, "c", 2, {b}, {0.9, 0.1, 0.5, 0.5});
  }
};

TEST(Relevance, EvidenceInvalidatesDownAChain) {
  Chain t;
  MarkAllValid(t.net);
  ASSERT_EQ(Value(t.net, t.a)->SetEvidence(0), 0);
  EXPECT_EQ(Invalid(t.net), std::vector<int>({t.b, t.c}));
  EXPECT_EQ(tarsk_test::ValueOf(t.net, t.a), std::vector<double>({1.0, 0.0}));
}

TEST(Relevance, EvidenceInTheMiddleBlocksTheChain) {
  Chain t;
  ASSERT_EQ(Value(t.net, t.b)->SetEvidence(1), 0);
  MarkAllValid(t.net);
  ASSERT_EQ(Value(t.net, t.a)->SetEvidence(0), 0);
  EXPECT_EQ(Invalid(t.net), std::vector<int>());
  ASSERT_EQ(Value(t.net, t.a)->ClearEvidence(), 0);
  EXPECT_EQ(Invalid(t.net), std::vector<int>({t.a}));
  // From the other end: evidence on c changes nothing above b.
  MarkAllValid(t.net);
  ASSERT_EQ(Value(t.net, t.c)->SetEvidence(0), 0);
  EXPECT_EQ(Invalid(t.net), std::vector<int>());
}

TEST(Relevance, EvidenceClimbsUpToAncestors) {
  Chain t;
  MarkAllValid(t.net);
  ASSERT_EQ(Value(t.net, t.c)->SetEvidence(0), 0);
  EXPECT_EQ(Invalid(t.net), std::vector<int>({t.a, t.b}));
}

// a -> c <- b, c -> d
struct Collider {
  VRK_network net;
  int a, b, c, d;
  Collider() {
    a = AddCpt(net, "a", 2, {}, {0.3, 0.7});
    b = AddCpt(net, "b", 2, {}, {0.6, 0.4});
    c = AddCpt(net, "c", 2, {a, b}, {0.9, 0.1, 0.5, 0.5, 0.4, 0.6, 0.2, 0.8});
    d = AddCpt(net, "d", 2, {c}, {0.7, 0.3, 0.1, 0.9});
  }
};

TEST(Relevance, ColliderWithoutEvidenceBelowSeparatesItsParents) {
  Collider t;
  MarkAllValid(t.net);
  ASSERT_EQ(Value(t.net, t.a)->SetEvidence(1), 0);
  EXPECT_EQ(Invalid(t.net), std::vector<int>({t.c, t.d}));
}

TEST(Relevance, EvidenceOnAColliderConnectsItsParents) {
  Collider t;
  ASSERT_EQ(Value(t.net, t.c)->SetEvidence(1), 0);
  MarkAllValid(t.net);
  ASSERT_EQ(Value(t.net, t.a)->SetEvidence(1), 0);
  EXPECT_EQ(Invalid(t.net), std::vector<int>({t.b}));
}

TEST(Relevance, EvidenceBelowAColliderConnectsItsParents) {
  Collider t;
  ASSERT_EQ(Value(t.net, t.d)->SetEvidence(1), 0);
  MarkAllValid(t.net);
  ASSERT_EQ(Value(t.net, t.a)->SetEvidence(1), 0);
  EXPECT_EQ(Invalid(t.net), std::vector<int>({t.b, t.c}));
}

TEST(Relevance, StructuralAndTableChanges) {
  Chain t;
  int e = AddCpt(t.net, "e", 2);
  MarkAllValid(t.net);
  ASSERT_EQ(t.net.AddArc(e, t.b), 0);
  EXPECT_EQ(Invalid(t.net), std::vector<int>({t.b, t.c}));
  MarkAllValid(t.net);
  ASSERT_EQ(t.net.RemoveArc(e, t.b), 0);
  EXPECT_EQ(Invalid(t.net), std::vector<int>({t.b, t.c}));
  MarkAllValid(t.net);
  ASSERT_EQ(t.net.GetNode(t.b)->GetDefinition()->MakeUniform(), 0);
  EXPECT_EQ(Invalid(t.net), std::vector<int>({t.b, t.c}));
  MarkAllValid(t.net);
  ASSERT_EQ(t.net.GetNode(t.b)->GetDefinition()->SetDefinition(std::vector<double>{0.5, 0.5, 0.1, 0.9}), 0);
  EXPECT_EQ(Invalid(t.net), std::vector<int>({t.b, t.c}));
}

TEST(Relevance, OptionsWordZeroInvalidatesNothing) {
  Chain t;
  int e = AddCpt(t.net, "e", 2);
  t.net.SetRelevanceOptions(0);
  MarkAllValid(t.net);
  ASSERT_EQ(Value(t.net, t.a)->SetEvidence(0), 0);
  ASSERT_EQ(t.net.AddArc(e, t.b), 0);
  ASSERT_EQ(Value(t.net, t.a)->ClearEvidence(), 0);
  ASSERT_EQ(t.net.GetNode(t.b)->GetDefinition()->MakeUniform(), 0);
  // Only the value whose own evidence went is stale.
  EXPECT_EQ(Invalid(t.net), std::vector<int>({t.a}));
}

TEST(Relevance, ReachingAUtilityInvalidatesTheDecisions) {
  VRK_network net;
  int d = tarsk_test::AddNode(net, 17, "d", 2);
  int x = AddCpt(net, "x", 2);
  int u = tarsk_test::AddNode(net, 8, "u", 0, {d, x});
  int y = AddCpt(net, "y", 2);
  MarkAllValid(net);
  ASSERT_EQ(Value(net, x)->SetEvidence(0), 0);
  EXPECT_EQ(Invalid(net), std::vector<int>({d, u}));
  MarkAllValid(net);
  ASSERT_EQ(Value(net, y)->SetEvidence(0), 0);
  EXPECT_EQ(Invalid(net), std::vector<int>());
}

TEST(Relevance, ImpossibleEvidenceIsRefusedAndTakenBack) {
  VRK_network net;
  int a = AddCpt(net, "a", 2);
  int b = AddCpt(net, "b", 3, {a}, {0.3, 0.7, 0.0, 0.2, 0.3, 0.5});
  ASSERT_EQ(Value(net, a)->SetEvidence(0), 0);
  EXPECT_EQ(Value(net, b)->SetEvidence(2), -26);
  EXPECT_EQ(net.GetLogger()->GetLastError(), -26);
  EXPECT_STREQ(net.GetLogger()->GetLastErrorMessage(),
               "ERROR: conflicting evidence: outcome [State2] of node [b] is impossible: the table of node [b] gives "
               "it probability 0 where a = State0");
  EXPECT_FALSE(Value(net, b)->HasEvidence());
  EXPECT_EQ(Value(net, b)->SetEvidence(1), 0);
}

// Identity tables: each node copies its parent.
struct CopyChain {
  VRK_network net;
  int a, b, c;
  CopyChain() {
    a = AddCpt(net, "a", 2, {}, {0.4, 0.6});
    b = AddCpt(net, "b", 2, {a}, {1, 0, 0, 1});
    c = AddCpt(net, "c", 2, {b}, {1, 0, 0, 1});
  }
};

TEST(Relevance, DeterministicPropagationDownAndUp) {
  CopyChain t;
  ASSERT_EQ(Value(t.net, t.a)->SetEvidence(1), 0);
  for (int h : {t.b, t.c}) {
    EXPECT_TRUE(Value(t.net, h)->HasPropagatedEvidence());
    EXPECT_EQ(Value(t.net, h)->GetEvidence(), 1);
  }
  ASSERT_EQ(Value(t.net, t.a)->ClearEvidence(), 0);
  for (int h : {t.a, t.b, t.c}) EXPECT_FALSE(Value(t.net, h)->HasEvidence());

  ASSERT_EQ(Value(t.net, t.c)->SetEvidence(0), 0);
  for (int h : {t.a, t.b}) {
    EXPECT_TRUE(Value(t.net, h)->HasPropagatedEvidence());
    EXPECT_EQ(Value(t.net, h)->GetEvidence(), 0);
  }
  // Propagated evidence may be confirmed but not contradicted.
  EXPECT_EQ(Value(t.net, t.a)->SetEvidence(1), -26);
  EXPECT_EQ(Value(t.net, t.a)->SetEvidence(0), 0);
  EXPECT_TRUE(Value(t.net, t.a)->HasRealEvidence());

  // Without propagation nothing is derived.
  CopyChain off;
  off.net.SetPropagationOn(false);
  ASSERT_EQ(Value(off.net, off.a)->SetEvidence(1), 0);
  EXPECT_FALSE(Value(off.net, off.b)->HasEvidence());
}

// The messages of the contradictions logged since the last look.
std::vector<std::string> Conflicts(VRK_network& net) {
  std::vector<std::string> texts;
  VRK_logger* logger = net.GetLogger();
  for (int i = 0; i < logger->GetNumberOfErrors(); i++)
    if (logger->GetError(i) == -26) texts.push_back(logger->GetErrorMessage(i));
  logger->Flush();
  return texts;
}

// Contradicting findings set while relevance reasoning is off stay; every
// later pass derives the findings afresh and meets the contradiction again.
// It is logged once, by the change that brings it about: switching the
// reasoning back on, a table edit that rules out evidence held; passes of
// changes that leave it as it was say nothing more, batched or walked at
// once. Once the evidence holds none, or after changes the reasoning did
// not see, the next one met is logged again.
TEST(Relevance, AContradictionTheEvidenceKeepsIsLoggedOnceByTheChangeThatBringsIt) {
  const std::vector<std::string> bc = {"ERROR: conflicting evidence between nodes [b] and [c]"};
  for (bool batched : {false, true}) {
    std::string where = batched ? "batched" : "walked at once";
    CopyChain t;
    t.net.SetRelevanceBatching(batched);
    int x = AddCpt(t.net, "x", 2, {}, {0.5, 0.5});
    int y = AddCpt(t.net, "y", 2, {x}, {0.3, 0.7, 0.6, 0.4});
    int z = AddCpt(t.net, "z", 2, {}, {0.5, 0.5});
    t.net.SetRelevanceOn(false);
    ASSERT_EQ(Value(t.net, t.a)->SetEvidence(0), 0);
    ASSERT_EQ(Value(t.net, t.c)->SetEvidence(1), 0);
    EXPECT_EQ(Conflicts(t.net), std::vector<std::string>()) << where;
    // Propagating from a meets c, and from c b: one contradiction, once.
    t.net.SetRelevanceOn(true);
    EXPECT_EQ(Conflicts(t.net), bc) << where;
    EXPECT_TRUE(Value(t.net, t.b)->HasPropagatedEvidence()) << where;
    EXPECT_EQ(Value(t.net, t.b)->GetEvidence(), 0) << where;
    // Passes of changes that leave the contradiction as it was.
    const std::vector<std::pair<const char*, std::function<int()>>> quiet = {
        {"a pass asked for", [&] { return t.net.UpdateRelevance(t.a); }},
        {"x = 1", [&] { return Value(t.net, x)->SetEvidence(1); }},
        {"y's table",
         [&] { return t.net.GetNode(y)->GetDefinition()->SetDefinition(std::vector<double>{0.2, 0.8, 0.6, 0.4}); }},
        {"x cleared", [&] { return Value(t.net, x)->ClearEvidence(); }},
        {"x -> z", [&] { return t.net.AddArc(x, z); }},
        {"x -> z removed", [&] { return t.net.RemoveArc(x, z); }},
        {"y = 0", [&] { return Value(t.net, y)->SetEvidence(0); }},
        {"y cleared", [&] { return Value(t.net, y)->ClearEvidence(); }},
        {"the update", [&] { return t.net.UpdateBeliefs() == -43 ? 0 : -1; }},
    };
    for (const auto& step : quiet) {
      ASSERT_EQ(step.second(), 0) << where << ", " << step.first;
      t.net.SettleRelevance();
      std::vector<std::string> conflicts = Conflicts(t.net);
      EXPECT_EQ(conflicts, std::vector<std::string>()) << where << ", " << step.first;
    }
    // A table edit that rules out z = 1, held: a new contradiction, logged
    // once; the old one is not logged again.
    ASSERT_EQ(Value(t.net, z)->SetEvidence(1), 0) << where;
    ASSERT_EQ(t.net.GetNode(z)->GetDefinition()->SetDefinition(std::vector<double>{1, 0}), 0) << where;
    t.net.SettleRelevance();
    EXPECT_EQ(Conflicts(t.net), std::vector<std::string>({"ERROR: conflicting evidence: outcome [State1] of node "
                                                           "[z] is impossible: the table of node [z] gives it "
                                                           "probability 0"}))
        << where;
    ASSERT_EQ(Value(t.net, x)->SetEvidence(0), 0) << where;
    t.net.SettleRelevance();
    EXPECT_EQ(Conflicts(t.net), std::vector<std::string>()) << where;
    // Both go: the evidence holds none. Brought about again, each is logged
    // again.
    ASSERT_EQ(t.net.GetNode(z)->GetDefinition()->SetDefinition(std::vector<double>{0.5, 0.5}), 0) << where;
    ASSERT_EQ(Value(t.net, t.c)->ClearEvidence(), 0) << where;
    t.net.SettleRelevance();
    EXPECT_EQ(Conflicts(t.net), std::vector<std::string>()) << where;
    EXPECT_TRUE(t.net.HoldsEveryImpliedFinding()) << where;
    EXPECT_EQ(Value(t.net, t.c)->GetEvidence(), 0) << where << ": implied";
    ASSERT_EQ(t.net.GetNode(z)->GetDefinition()->SetDefinition(std::vector<double>{1, 0}), 0) << where;
    t.net.SettleRelevance();
    EXPECT_EQ(Conflicts(t.net).size(), 1u) << where;
    // Changes unseen by the reasoning: met again after them, logged again.
    t.net.SetRelevanceOn(false);
    ASSERT_EQ(Value(t.net, z)->ClearEvidence(), 0) << where;
    ASSERT_EQ(Value(t.net, t.c)->SetEvidence(1), 0) << where;
    t.net.SetRelevanceOn(true);
    EXPECT_EQ(Conflicts(t.net), bc) << where;
    t.net.SetRelevanceOn(false);
    ASSERT_EQ(Value(t.net, x)->ClearEvidence(), 0) << where;
    t.net.SetRelevanceOn(true);
    EXPECT_EQ(Conflicts(t.net), bc) << where;
  }
}

// A derivation's run ends at its first contradiction, so one that holds
// all along can lie behind another for a while. Said once, it is not said
// again when it comes back into view: a later pass after the edits says
// nothing, where a copy of the network, with nothing said yet, names the
// first contradiction it meets.
TEST(Relevance, AContradictionHiddenForAWhileIsNotLoggedAgain) {
  VRK_network net;
  int r = AddCpt(net, "r", 2, {}, {0.5, 0.5});
  int s = AddCpt(net, "s", 2, {r}, {1, 0, 0, 1});
  int z = AddCpt(net, "z", 2, {}, {1, 0});
  // w = 1 rules out s = 1 where z = 1, and nothing else.
  int w = AddCpt(net, "w", 2, {z, s}, {0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 1, 0});
  const std::string zText =
      "ERROR: conflicting evidence: outcome [State1] of node [z] is impossible: the table of node [z] gives it "
      "probability 0";
  const std::string rText =
      "ERROR: conflicting evidence: outcome [State0] of node [r] (implied by other evidence) is impossible: the "
      "table of node [r] gives it probability 0";
  net.SetRelevanceOn(false);
  ASSERT_EQ(Value(net, z)->SetEvidence(1), 0);
  ASSERT_EQ(Value(net, w)->SetEvidence(1), 0);
  // The run from z implies s = 0 and r = 0, then meets z's own table.
  net.SetRelevanceOn(true);
  EXPECT_EQ(Conflicts(net), std::vector<std::string>({zText}));
  EXPECT_EQ(Value(net, r)->GetEvidence(), 0);
  // r's new table rules out r = 0: the run from z now ends there, before
  // it reaches z's own table.
  ASSERT_EQ(net.GetNode(r)->GetDefinition()->SetDefinition(std::vector<double>{0, 1}), 0);
  net.SettleRelevance();
  EXPECT_EQ(Conflicts(net), std::vector<std::string>({rText}));
  // s = 0 confirms what is implied; with s observed, the run from s meets r
  // and the run from z meets z's table again.
  ASSERT_EQ(Value(net, s)->SetEvidence(0), 0);
  net.SettleRelevance();
  EXPECT_EQ(Conflicts(net), std::vector<std::string>());
  VRK_network copy(net, 0);
  ASSERT_EQ(net.UpdateRelevance(w), 0);
  EXPECT_EQ(Conflicts(net), std::vector<std::string>());
  ASSERT_EQ(copy.UpdateRelevance(w), 0);
  EXPECT_EQ(Conflicts(copy), std::vector<std::string>({rText}));
}

TEST(Relevance, ConflictFoundWhenEvidenceIsSetTakesItBack) {
  CopyChain t;
  t.net.SetRelevanceOptions(463 & ~VRK_network::kOnEvidenceSet);
  ASSERT_EQ(Value(t.net, t.c)->SetEvidence(1), 0);
  t.net.SetRelevanceOptions(463);
  EXPECT_EQ(Value(t.net, t.a)->SetEvidence(0), -26);
  EXPECT_STREQ(t.net.GetLogger()->GetLastErrorMessage(),
               "ERROR: conflicting evidence between nodes [b] and [c]");
  // Refused, the evidence leaves a as it found it.
  EXPECT_FALSE(Value(t.net, t.a)->HasEvidence());
}

TEST(Relevance, NetworkWideEvidenceOperations) {
  Chain t;
  MarkAllValid(t.net);
  EXPECT_EQ(t.net.IsThereAnyEvidence(), 0);
  EXPECT_EQ(t.net.ClearAllEvidence(), 0);
  EXPECT_EQ(Invalid(t.net), std::vector<int>({t.a, t.b, t.c}));

  Value(t.net, t.a)->SetEvidence(1);
  Value(t.net, t.c)->SetEvidence(0);
  VRK_intArray withEvidence;
  t.net.GetEvidenceNodes(withEvidence);
  EXPECT_EQ(withEvidence.GetSize(), 2);
  VRK_intArray coordinates;
  t.net.GetEvidenceCoordinates(t.b, 1, coordinates);
  EXPECT_EQ(coordinates.GetSize(), 2);
  EXPECT_EQ(coordinates[0], 1);
  EXPECT_EQ(coordinates[1], 1);
  t.net.GetEvidenceCoordinates(t.c, -1, coordinates);
  EXPECT_EQ(coordinates[0], -1);
  EXPECT_EQ(coordinates[1], 0);
  EXPECT_EQ(t.net.IsThereAnyEvidence(), 1);
  EXPECT_EQ(t.net.IsThereAnyDecision(), 0);
  EXPECT_EQ(t.net.ClearAllEvidence(), 0);
  EXPECT_EQ(t.net.IsThereAnyEvidence(), 0);
  EXPECT_TRUE(t.net.IsRelevanceOn());
}

TEST(Relevance, DecisionsSetByTheUser) {
  VRK_network net;
  int d = tarsk_test::AddNode(net, 17, "d", 3);
  int x = AddCpt(net, "x", 2, {d});
  ASSERT_EQ(Value(net, d)->SetEvidence(2), 0);
  EXPECT_EQ(net.IsThereAnyDecision(), 1);
  EXPECT_EQ(Value(net, x)->SetEvidence(1), 0);
  EXPECT_EQ(net.ClearAllDecisions(), 0);
  EXPECT_EQ(net.IsThereAnyDecision(), 0);
  EXPECT_TRUE(Value(net, x)->HasRealEvidence());
}

TEST(Relevance, VirtualEvidenceInvalidatesEveryValueWithoutEvidence) {
  Chain t;
  Value(t.net, t.c)->SetEvidence(0);
  MarkAllValid(t.net);
  ASSERT_EQ(Value(t.net, t.a)->SetVirtualEvidence(std::vector<double>{0.2, 0.6}), 0);
  EXPECT_EQ(Invalid(t.net), std::vector<int>({t.a, t.b}));
}

TEST(Relevance, SuspenderRestoresTheSwitch) {
  VRK_network net;
  {
    VRK_relevanceSuspender off(&net);
    EXPECT_FALSE(net.IsRelevanceOn());
  }
  EXPECT_TRUE(net.IsRelevanceOn());
  net.SetRelevanceOn(false);
  {
    VRK_relevanceSuspender off(&net);
  }
  EXPECT_FALSE(net.IsRelevanceOn());
}

TEST(UpdateScope, OneOuterScopeRunsOneUpdate) {
  Chain t;
  tarsk_test::EnumerationAlgorithm oracle;
  CountingListener listener;
  t.net.SetAlgorithmOverride(0, &oracle);
  t.net.SetUpdateListener(&listener);

  // Without automatic updating no scope takes part.
  Value(t.net, t.a)->SetEvidence(0);
  EXPECT_EQ(listener.calls, 0);
  EXPECT_EQ(t.net.GetScopeNesting(), 0);

  EXPECT_EQ(t.net.SetAutoUpdate(true), 0);
  EXPECT_EQ(listener.calls, 1);
  EXPECT_EQ(t.net.SetAutoUpdate(true), 0);
  EXPECT_EQ(listener.calls, 1);
  {
    VRK_updateScope outer(&t.net, true);
    EXPECT_EQ(t.net.GetScopeNesting(), 1);
    ASSERT_EQ(Value(t.net, t.a)->SetEvidence(1), 0);
    ASSERT_EQ(Value(t.net, t.c)->SetEvidence(0), 0);
    EXPECT_EQ(listener.calls, 1);
  }
  EXPECT_EQ(listener.calls, 2);
  EXPECT_EQ(oracle.runs, 2);
  EXPECT_EQ(listener.last, 0);
  EXPECT_EQ(t.net.GetScopeNesting(), 0);
  // A single mutator updates once by itself.
  Value(t.net, t.c)->ClearEvidence();
  EXPECT_EQ(listener.calls, 3);
  // Posteriors come from the update: P(b | a = 1) = (0.6, 0.4).
  std::vector<double> b = tarsk_test::ValueOf(t.net, t.b);
  EXPECT_NEAR(b[0], 0.6, 1e-15);
  EXPECT_NEAR(b[1], 0.4, 1e-15);
  EXPECT_TRUE(Value(t.net, t.b)->IsValid());

  // A scope with notify off runs nothing at its end.
  {
    VRK_updateScope quiet(&t.net, false);
    Value(t.net, t.a)->ClearEvidence();
  }
  EXPECT_EQ(listener.calls, 3);
  EXPECT_EQ(t.net.SetAutoUpdate(false), 0);
  Value(t.net, t.a)->SetEvidence(0);
  EXPECT_EQ(listener.calls, 3);
}

// An algorithm that changes evidence while it runs.
class MeddlingAlgorithm : public VRK_beliefAlgorithm {
 public:
  explicit MeddlingAlgorithm(int node) : node_(node) {}
  int UpdateBeliefs(VRK_network& net) override {
    runs++;
    net.GetNode(node_)->GetValue()->SetEvidence(runs % 2);
    return tarsk_test::EnumerationUpdate(net);
  }
  int runs = 0;

 private:
  int node_;
};

TEST(UpdateScope, MutatorsInsideAnUpdateNeverStartAnother) {
  Chain t;
  MeddlingAlgorithm meddler(t.c);
  CountingListener listener;
  t.net.SetAlgorithmOverride(0, &meddler);
  t.net.SetUpdateListener(&listener);
  t.net.SetAutoUpdate(true);
  EXPECT_EQ(meddler.runs, 1);
  Value(t.net, t.a)->SetEvidence(0);
  EXPECT_EQ(meddler.runs, 2);
  EXPECT_EQ(listener.calls, 2);
  EXPECT_FALSE(t.net.IsBeliefUpdateRunning());
}

}  // namespace

}  // namespace relevance_test
