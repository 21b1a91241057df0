// A network may walk the graph for several evidence, table and arc changes
// at once, when their result is next needed. The marks must be those that
// walking after every change gives. Triplet networks take the same random
// changes; one walks every change at once (relevance batching off), one has
// its validity read after each change (so it walks each change by itself),
// the third only at the end of a run of changes. All must then agree on
// every value's flags, every implied outcome and the messages logged. A
// further check holds the batched network to the truth: after a run of
// changes from fresh posteriors, every value still marked valid equals the
// posterior that enumeration of the joint gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "foundation/rand_gen.h"
#include "network/network.h"
#include "network/node.h"
#include "support/enumeration_oracle.h"
#include "support/network_builder.h"
#include "support/random_network.h"
#include "support/value_validity.h"
#include "support/seed_count.h"

namespace relevance_batch_test {

namespace {

using tarsk_test::Value;

// A random table for the node, some rows of it certain when `certain`.
std::vector<double> RandomTable(VRK_network& net, int h, std::mt19937& rng, bool certain) {
  const VRK_matrix* table = net.GetNode(h)->GetDefinition()->GetDefinitionMatrix();
  int n = net.GetNode(h)->GetDefinition()->GetNumberOfOutcomes();
  std::vector<double> items(static_cast<size_t>(table->GetSize()));
  std::uniform_real_distribution<double> unit(0.05, 1.0);
  for (size_t r = 0; r < items.size(); r += static_cast<size_t>(n)) {
    if (certain && rng() % 2 == 0) {
      items[r + rng() % static_cast<unsigned>(n)] = 1.0;
      continue;
    }
    double sum = 0;
    for (int k = 0; k < n; k++) sum += items[r + static_cast<size_t>(k)] = unit(rng);
    for (int k = 0; k < n; k++) items[r + static_cast<size_t>(k)] /= sum;
  }
  return items;
}

// What one random change is; both twins take it with the same draws.
struct Change {
  int kind, node, other, outcome;
  unsigned seed;
};

Change Draw(VRK_network& net, std::mt19937& rng, const std::vector<int>& kinds) {
  VRK_intArray live;
  net.GetAllNodes(live);
  auto pick = [&] { return live[static_cast<int>(rng() % static_cast<unsigned>(live.GetSize()))]; };
  Change c;
  c.kind = kinds[rng() % kinds.size()];
  c.node = pick();
  c.other = pick();
  c.outcome = static_cast<int>(rng() % 3);
  c.seed = rng();
  return c;
}

std::string Apply(VRK_network& net, const Change& c) {
  std::mt19937 rng(c.seed);
  VRK_node* node = net.GetNode(c.node);
  VRK_nodeVal* value = node->GetValue();
  VRK_nodeDef* def = node->GetDefinition();
  int n = def->GetNumberOfOutcomes();
  int outcome = n > 0 ? c.outcome % n : 0;
  std::string at = " at " + std::to_string(c.node);
  bool chance = node->GetType() == VRK_nodeDef::kCpt || node->GetType() == VRK_nodeDef::kTruthTable;
  switch (c.kind) {
    case 0:
    case 1:
    case 2:
      value->SetEvidence(outcome);
      return "evidence " + std::to_string(outcome) + at;
    case 3:
    case 4:
      value->ClearEvidence();
      return "evidence cleared" + at;
    case 5: {
      std::vector<double> likelihood;
      std::uniform_real_distribution<double> unit(0.05, 0.95);
      for (int i = 0; i < n; i++) likelihood.push_back(unit(rng));
      value->SetVirtualEvidence(likelihood);
      return "virtual evidence" + at;
    }
    case 6:
      // The way the bindings clear likelihoods (clearing them alone is the
      // value's own step, which leaves other values to its caller).
      if (value->HasVirtualEvidence()) value->ClearEvidence();
      return "virtual evidence cleared" + at;
    case 7:
      if (chance) def->SetDefinition(RandomTable(net, c.node, rng, false));
      return "new table" + at;
    case 8:
      if (chance) def->SetDefinition(RandomTable(net, c.node, rng, true));
      return "new table with certain rows" + at;
    case 9:
      value->ControlValue(outcome);
      return "value controlled" + at;
    case 10:
      value->ClearControlledValue();
      return "control cleared" + at;
    case 11:
      net.SetRelevanceOn(false);
      value->SetEvidence(outcome);
      net.SetRelevanceOn(true);
      return "evidence without relevance" + at;
    case 12:
      net.SetPropagationOn(!net.IsPropagationOn());
      return "propagation switched";
    case 13:
      net.AddArc(std::min(c.node, c.other), std::max(c.node, c.other));
      return "arc added" + at;
    case 14:
      if (node->Parents().GetSize() > 0) net.RemoveArc(node->Parents()[0], c.node);
      return "arc removed" + at;
    case 15:
      if (chance) def->AddOutcome(nullptr);
      return "outcome added" + at;
    case 16:
      if (chance) node->ChangeType(node->GetType() == VRK_nodeDef::kCpt ? VRK_nodeDef::kTruthTable : VRK_nodeDef::kCpt);
      return "type changed" + at;
    case 18:
      // Small networks keep a few nodes to work on.
      if (net.GetNumberOfNodes() > 3) net.DeleteNode(c.node);
      return "node deleted" + at;
    case 19: {
      // The new node takes the lowest free slot, often that of a node
      // deleted in the run.
      std::string id = "m" + std::to_string(c.seed);
      int h = net.AddNode(VRK_nodeDef::kCpt, id.c_str());
      if (h < 0) return "no node added";
      net.AddArc(c.other, h);
      if (rng() % 2 == 0) net.AddArc(h, c.node);
      return "node " + std::to_string(h) + " added below " + std::to_string(c.other);
    }
    case 20:
      // The arcs to the node's children, the first first.
      while (node->Children().GetSize() > 0)
        if (net.RemoveArc(c.node, node->Children()[0]) != 0) break;
      return "arcs to children removed" + at;
    case 21:
    case 22: {
      // An arc change whose event is left out of the relevance options.
      int event = c.kind == 21 ? VRK_network::kOnArcAdded : VRK_network::kOnArcRemoved;
      net.SetRelevanceOptions(VRK_network::kDefaultRelevanceOptions & ~event);
      if (c.kind == 21)
        net.AddArc(std::min(c.node, c.other), std::max(c.node, c.other));
      else if (node->Parents().GetSize() > 0)
        net.RemoveArc(node->Parents()[0], c.node);
      net.SetRelevanceOptions(VRK_network::kDefaultRelevanceOptions);
      return std::string(c.kind == 21 ? "arc added" : "arc removed") + " without its event" + at;
    }
    default:
      net.ClearAllEvidence();
      return "all evidence cleared";
  }
}

// The implied outcomes, "node:outcome" in handle order.
std::string ImpliedText(VRK_network& net) {
  std::string out;
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h))
    if (Value(net, h)->HasPropagatedEvidence())
      out += std::to_string(h) + ":" + std::to_string(Value(net, h)->GetEvidence()) + " ";
  return out;
}

// The flags of every node, the implied outcomes and the log, as one text.
std::string State(VRK_network& net) {
  std::string out = tarsk_test::FlagsAndEvidence(net);
  VRK_network::Logger* log = net.GetLogger();
  out += "| log " + std::to_string(log->GetNumberOfErrors());
  for (int i = 0; i < log->GetNumberOfErrors(); i++) out += std::string(" [") + log->GetErrorMessage(i) + "]";
  return out;
}

struct Shape {
  const char* name;
  tarsk_test::RandomNetworkShape shape;
  std::vector<int> kinds;  // the kinds of change drawn (see Apply)
  bool influenceDiagram;
};

TEST(RelevanceBatch, WalkingChangesTogetherMarksWhatWalkingEachMarks) {
  // Arcs removed (14, 20), nodes deleted (18) and added (19) come between
  // the other changes of every shape; arc changes without their event (21,
  // 22) among every change.
  const Shape shapes[] = {
      {"plain tables, evidence", tarsk_test::MakeShape(7, 3, 2, 0.0, 0.0), {0, 1, 2, 3, 4, 5, 6, 14, 18, 19, 20},
       false},
      {"plain tables, evidence and tables", tarsk_test::MakeShape(7, 3, 2, 0.0, 0.0),
       {0, 3, 5, 6, 7, 8, 9, 10, 14, 18, 19, 20}, false},
      {"plain tables, evidence and new arcs", tarsk_test::MakeShape(7, 2, 2, 0.0, 0.0),
       {0, 1, 3, 5, 7, 13, 13, 14, 18, 19, 20}, false},
      {"plain tables, evidence and arcs", tarsk_test::MakeShape(7, 2, 2, 0.0, 0.0),
       {0, 3, 5, 13, 14, 15, 16, 18, 19, 20}, false},
      {"plain tables, evidence, removals and deletions", tarsk_test::MakeShape(9, 3, 2, 0.0, 0.0),
       {0, 0, 1, 3, 4, 5, 6, 14, 14, 18, 19, 20}, false},
      {"certain tables", tarsk_test::MakeShape(7, 2, 2, 0.4, 0.2),
       {0, 1, 3, 5, 7, 8, 9, 10, 11, 12, 14, 18, 19, 20}, false},
      {"every change", tarsk_test::MakeShape(8, 3, 3, 0.2, 0.1),
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22}, false},
      {"influence diagram", tarsk_test::MakeShape(6, 2, 2, 0.0, 0.0),
       {0, 1, 3, 5, 7, 8, 9, 10, 13, 14, 18, 19, 20}, true},
      // Findings in networks where they propagate, among few other changes,
      // so that many are left owed beside propagated evidence.
      {"findings that propagate", tarsk_test::MakeShape(9, 3, 2, 0.5, 0.2), {0, 0, 1, 1, 2, 2, 3, 5, 6}, false},
      {"findings that propagate among every change", tarsk_test::MakeShape(8, 3, 3, 0.5, 0.2),
       {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 19, 20, 21, 22}, false},
      {"findings that propagate in an influence diagram", tarsk_test::MakeShape(8, 3, 2, 0.5, 0.1),
       {0, 0, 1, 1, 2, 2, 3, 5, 7, 8, 9, 10, 13, 14}, true},
      // Findings cleared one by one beside the implied findings of the
      // others, which they take away or leave; interventions set free give
      // the rest of the evidence new ones, or show it contradicting itself.
      {"findings cleared where they propagate", tarsk_test::MakeShape(9, 3, 2, 0.7, 0.2),
       {0, 0, 1, 1, 2, 3, 3, 3, 4, 4, 4, 9, 10}, false},
      {"findings cleared where they propagate, among changes of tables and arcs",
       tarsk_test::MakeShape(8, 3, 3, 0.6, 0.2), {0, 0, 1, 2, 3, 3, 4, 4, 5, 6, 8, 9, 10, 13, 14}, false},
      {"findings cleared where they propagate in an influence diagram", tarsk_test::MakeShape(8, 3, 2, 0.6, 0.1),
       {0, 0, 1, 2, 3, 3, 4, 4, 9, 10}, true},
  };
  int compared = 0, deferred = 0, removalsOwed = 0, owedBesideImplied = 0, owedInDiagrams = 0;
  // Findings cleared that joined the walks owed while implied findings were
  // held, and those among them whose pass changed an implied outcome.
  int clearedOwed = 0, clearedChangingOwed = 0;
  for (const Shape& shape : shapes) {
    for (unsigned seed : tarsk_test::Seeds(250)) {
      std::mt19937 rng(seed);
      VRK_network atOnce, stepwise, batched;
      std::mt19937 build(seed);
      tarsk_test::MakeRandomNetwork(stepwise, build, shape.shape);
      if (shape.influenceDiagram) {
        int d = stepwise.AddNode(VRK_nodeDef::kDecision, "d");
        stepwise.AddArc(d, 1);
        int u = stepwise.AddNode(VRK_nodeDef::kUtility, "u");
        stepwise.AddArc(d, u);
        stepwise.AddArc(2, u);
      }
      atOnce.Copy(stepwise, 0);
      atOnce.SetRelevanceBatching(false);
      batched.Copy(stepwise, 0);
      for (int run = 0; run < 12; run++) {
        tarsk_test::MarkAllValid(atOnce);
        tarsk_test::MarkAllValid(stepwise);
        tarsk_test::MarkAllValid(batched);
        int length = 1 + static_cast<int>(rng() % 10);
        std::string changes;
        bool removal = false;
        for (int i = 0; i < length; i++) {
          Change c = Draw(stepwise, rng, shape.kinds);
          removal = removal || c.kind == 14 || c.kind == 18 || c.kind == 20;
          changes += Apply(stepwise, c) + "; ";
          // Reading a value's validity makes the network walk what it owes.
          Value(stepwise, stepwise.GetFirstNode())->IsValid();
          Apply(atOnce, c);
          ASSERT_FALSE(atOnce.HasPendingRelevance()) << changes;
          const bool clearing = (c.kind == 3 || c.kind == 4) && batched.GetNode(c.node) != nullptr &&
                                Value(batched, c.node)->HasEvidence() &&
                                !Value(batched, c.node)->HasPropagatedEvidence();
          const std::string impliedBefore = clearing ? ImpliedText(batched) : "";
          Apply(batched, c);
          if (clearing && batched.HasPendingRelevance() && !ImpliedText(batched).empty()) {
            clearedOwed++;
            if (ImpliedText(batched) != impliedBefore) clearedChangingOwed++;
          }
        }
        // The comparison means something only where walks were left owed.
        if (batched.HasPendingRelevance()) {
          deferred++;
          if (removal) removalsOwed++;
          if (shape.influenceDiagram) owedInDiagrams++;
          for (int h = batched.GetFirstNode(); h >= 0; h = batched.GetNextNode(h))
            if (Value(batched, h)->HasPropagatedEvidence()) {
              owedBesideImplied++;
              break;
            }
        }
        std::string expected = State(atOnce);
        ASSERT_EQ(State(stepwise), expected)
            << shape.name << ", seed " << seed << ", run " << run << " after " << changes;
        ASSERT_EQ(State(batched), expected)
            << shape.name << ", seed " << seed << ", run " << run << " after " << changes;
        compared++;
      }
    }
  }
  EXPECT_GT(compared, 3000);
  EXPECT_GT(deferred, 1000);
  EXPECT_GT(removalsOwed, 500);
  EXPECT_GT(owedBesideImplied, 500);
  EXPECT_GT(owedInDiagrams, 500);
  EXPECT_GT(clearedOwed, 500);
  EXPECT_GT(clearedChangingOwed, 100);
}

// Findings cleared while implied findings are held join the walks owed,
// also where they take implied findings away. a -> b, a copy of a; a -> o;
// o -> m; b, m -> c, a copy of b. With a and o observed, b and c are
// implied. Clearing a takes both away: b and c become stale. m stays valid:
// o's finding separates it from a, and c, implied or not, is a common child
// with nothing observed at or below it, which joins nothing (an implied
// outcome separates nothing, nor does it join anything). The arc m -> c
// removed next leaves m as it is. Clearing o then walks on from o. After
// each step the network that walks owed changes together marks what the
// network that walks each change at once marks, and the values it leaves
// valid are exact.
TEST(RelevanceBatch, ClearedFindingsThatTakeImpliedFindingsAwayJoinTheWalksOwed) {
  VRK_network batched;
  int a = tarsk_test::AddCpt(batched, "a", 2, {}, {0.3, 0.7});
  int b = tarsk_test::AddNode(batched, VRK_nodeDef::kTruthTable, "b", 2, {a}, {1, 0, 0, 1});
  int o = tarsk_test::AddCpt(batched, "o", 2, {a}, {0.6, 0.4, 0.2, 0.8});
  int m = tarsk_test::AddCpt(batched, "m", 2, {o}, {0.9, 0.1, 0.25, 0.75});
  int c = tarsk_test::AddNode(batched, VRK_nodeDef::kTruthTable, "c", 2, {b, m}, {1, 0, 1, 0, 0, 1, 0, 1});
  VRK_network atOnce(batched, 0);
  atOnce.SetRelevanceBatching(false);
  for (VRK_network* net : {&batched, &atOnce}) {
    ASSERT_EQ(Value(*net, a)->SetEvidence(1), 0);
    ASSERT_EQ(Value(*net, o)->SetEvidence(0), 0);
    ASSERT_TRUE(Value(*net, b)->HasPropagatedEvidence());
    ASSERT_TRUE(Value(*net, c)->HasPropagatedEvidence());
    ASSERT_EQ(net->UpdateBeliefs(), 0);
  }
  // m given o = 0 is (0.9, 0.1): valid after the update.
  EXPECT_NEAR(tarsk_test::ValueOf(batched, m)[0], 0.9, 1e-15);
  for (VRK_network* net : {&batched, &atOnce}) {
    ASSERT_EQ(Value(*net, a)->ClearEvidence(), 0);
    EXPECT_FALSE(Value(*net, b)->HasPropagatedEvidence());
  }
  // The clearing joined the walks owed.
  EXPECT_TRUE(batched.HasPendingRelevance());
  for (VRK_network* net : {&batched, &atOnce}) ASSERT_EQ(net->RemoveArc(m, c), 0);
  EXPECT_EQ(State(batched), State(atOnce));
  ASSERT_TRUE(Value(batched, m)->IsValid());
  EXPECT_NEAR(tarsk_test::ValueOf(batched, m)[0], 0.9, 1e-15);
  for (VRK_network* net : {&batched, &atOnce}) {
    ASSERT_EQ(net->UpdateBeliefs(), 0);
    ASSERT_EQ(Value(*net, o)->ClearEvidence(), 0);
  }
  EXPECT_EQ(State(batched), State(atOnce));
  // Nothing is left that o's finding separated: every value is stale.
  EXPECT_EQ(tarsk_test::Invalid(batched), (std::vector<int>{a, b, o, m, c}));
}

// Which evidence nodes propagation can derive something from is kept up as
// arcs, tables, types and evidence change. After random edits, a relevance
// pass must derive the same implied evidence, and meet the same
// contradiction, as in a copy of the network, which finds those nodes
// afresh. The copy logs the contradiction it meets; the network logs it
// too unless an earlier pass of its own met it already.
TEST(RelevanceBatch, DerivingAfterEditsMatchesAFreshCopy) {
  const std::vector<int> kinds = {0, 1, 3, 7, 8, 8, 11, 13, 14, 15, 16, 18, 19, 20};
  int derived = 0;
  for (unsigned seed : tarsk_test::Seeds(150)) {
    std::mt19937 rng(seed);
    VRK_network net;
    std::mt19937 build(seed);
    tarsk_test::MakeRandomNetwork(net, build, tarsk_test::MakeShape(7, 2, 2, 0.3, 0.2));
    for (int run = 0; run < 15; run++) {
      std::string changes;
      for (int i = 0, n = 1 + static_cast<int>(rng() % 6); i < n; i++) changes += Apply(net, Draw(net, rng, kinds)) + "; ";
      VRK_network fresh(net, 0);
      int h = Draw(net, rng, kinds).node;
      net.GetLogger()->Flush();
      fresh.GetLogger()->Flush();
      ASSERT_EQ(net.UpdateRelevance(h), 0);
      ASSERT_EQ(fresh.UpdateRelevance(h), 0);
      std::string state = State(net), freshState = State(fresh);
      ASSERT_EQ(net.HoldsEveryImpliedFinding(), fresh.HoldsEveryImpliedFinding())
          << "seed " << seed << ", run " << run << " after " << changes;
      ASSERT_LE(fresh.GetLogger()->GetNumberOfErrors(), 1) << freshState;
      if (net.GetLogger()->GetNumberOfErrors() == 0)
        state = state.substr(0, state.find("| log")) + freshState.substr(freshState.find("| log"));
      ASSERT_EQ(state, freshState) << "seed " << seed << ", run " << run << " after " << changes;
      for (int g = net.GetFirstNode(); g >= 0; g = net.GetNextNode(g))
        if (Value(net, g)->HasPropagatedEvidence()) derived++;
    }
  }
  // Not vacuous: evidence was derived in many of the states compared.
  EXPECT_GT(derived, 500);
}

// From fresh posteriors, a run of evidence changes with nothing read in
// between leaves valid only values that are still exact.
TEST(RelevanceBatch, ValuesLeftValidAfterARunAreExact) {
  int checked = 0;
  for (unsigned seed : tarsk_test::Seeds(80)) {
    std::mt19937 rng(seed);
    VRK_network net;
    tarsk_test::EnumerationAlgorithm oracle;
    net.SetAlgorithmOverride(0, &oracle);
    std::mt19937 build(seed);
    tarsk_test::MakeRandomNetwork(net, build, tarsk_test::MakeShape(9, 3, 3, seed % 3 == 0 ? 0.3 : 0.0, 0.0));
    for (int run = 0; run < 10; run++) {
      if (net.UpdateBeliefs() != 0) {
        net.ClearAllEvidence();
        continue;
      }
      int length = 1 + static_cast<int>(rng() % 12);
      std::string changes;
      for (int i = 0; i < length; i++)
        changes += Apply(net, Draw(net, rng, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 14, 18, 19, 20})) + "; ";
      std::vector<std::vector<double>> exact;
      if (tarsk_test::EnumeratePosteriors(net, exact, nullptr) != 0) continue;
      for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
        if (!Value(net, h)->IsValid()) continue;
        std::vector<double> held = tarsk_test::ValueOf(net, h);
        ASSERT_EQ(held.size(), exact[static_cast<size_t>(h)].size());
        for (size_t i = 0; i < held.size(); i++)
          ASSERT_NEAR(held[i], exact[static_cast<size_t>(h)][i], 1e-12)
              << "seed " << seed << " run " << run << " node " << h << " after " << changes;
        checked++;
      }
    }
  }
  EXPECT_GT(checked, 2000);
}

}  // namespace

}  // namespace relevance_batch_test
