// Node marginalization and arc reversal under evidence of every kind,
// against enumeration. Random networks of probability and truth tables
// (support/network_plan.h) take findings, likelihoods, interventions,
// targets and now and then a finding the rest rules out (set with
// relevance reasoning on or off, support/planned_evidence.h); then a
// random node is summed out, or a random arc reversed, with each exact
// algorithm code. The edit keeps the evidence and targets of every
// remaining node, so:
// - it succeeds, or refuses as documented (arc reversal between nodes that
//   are not both probability tables -51, or where another path joins them
//   -11; polytree propagation on a network with a loop -1), a refusal
//   leaving the network as it was;
// - afterwards every node's findings, interventions, likelihoods and
//   targets are those it had (the marginalized node's go with it), and an
//   outcome propagation implies under the new tables is certain given the
//   evidence;
// - the probability of the evidence and every posterior of a remaining
//   node are those before the edit (given the evidence left: a finding on
//   the marginalized node goes with it), by enumeration of the test's own
//   model; an update refuses exactly where what it is asked for depends on
//   impossible evidence (support/dependence_oracle.h, on the new arcs);
// - with relevance reasoning on, a value left valid by the edit is the
//   posterior.
// An intervention says what its node's causes cannot change: an edit that
// would make an intervened node a parent of another child of the node
// summed out, or reverse an arc at an intervened end, is refused (-2)
// before any change; elsewhere an intervention keeps its meaning, also at
// an outcome the tables rule out (the new tables' rows there are what the
// node's causes give, since an observed parent's children take its outcome
// as given).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "network/network.h"
#include "network/node.h"
#include "support/dependence_oracle.h"
#include "support/evidence_model.h"
#include "support/network_builder.h"
#include "support/network_plan.h"
#include "support/planned_evidence.h"
#include "support/random_network.h"
#include "support/seed_count.h"

namespace structure_edit_evidence_test {

namespace {

using tarsk_test::EvidenceModel;
using tarsk_test::NetworkPlan;
using tarsk_test::PlannedEvidence;

// Per node by identifier: its evidence (i implied, c controlled), its
// likelihoods, whether a target.
std::string EvidenceText(VRK_network& net, bool implied = true) {
  std::string out;
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
    const VRK_nodeVal* value = net.GetNode(h)->GetValue();
    out += std::string(net.GetNode(h)->GetId()) + ":";
    if (value->HasRealEvidence() || (implied && value->HasEvidence()))
      out += std::to_string(value->GetEvidence()) + (value->HasPropagatedEvidence() ? "i" : "") +
             (value->IsControlled() ? "c" : "");
    std::vector<double> likelihoods;
    if (value->GetVirtualEvidence(likelihoods) == 0)
      for (double v : likelihoods) out += " " + std::to_string(v);
    out += net.IsTarget(h) == 1 ? " t; " : "; ";
  }
  return out;
}

// The text without the node of that identifier.
std::string Without(const std::string& text, const std::string& id) {
  size_t at = text.find(id + ":");
  while (at != std::string::npos && at > 0 && text.compare(at - 2, 2, "; ") != 0) at = text.find(id + ":", at + 1);
  if (at == std::string::npos) return text;
  return text.substr(0, at) + text.substr(text.find("; ", at) + 2);
}

// Everything a refused edit must leave as it was.
std::string StateText(VRK_network& net) {
  std::string out = EvidenceText(net);
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
    out += std::string(net.GetNode(h)->GetId()) + " type " + std::to_string(net.GetNode(h)->GetType()) + " parents";
    for (int k = 0; k < net.GetNode(h)->Parents().GetSize(); k++) out += " " + std::to_string(net.GetNode(h)->Parents()[k]);
    for (double v : tarsk_test::TableOf(net, h)) out += " " + std::to_string(v);
    out += "\n";
  }
  return out + "flags " + std::to_string(net.GetFlags());
}

struct Counts {
  int marginalized = 0, reversed = 0, refused = 0, refusedInterventions = 0, impossible = 0, compared = 0,
      withInterventions = 0, likelihoods = 0, implied = 0, validKept = 0;
};

TEST(StructureEditEvidence, PosteriorsAndProbabilityOfEvidenceStayAsBeforeTheEdit) {
  Counts counts;
  const int kCodes[] = {0, 10, 11, 12, 2};
  for (int seed : tarsk_test::Seeds(300)) {
    std::mt19937 rng(static_cast<unsigned>(seed) * 747796405u + 2891336453u);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    VRK_network reference;
    tarsk_test::RandomNetworkShape shape =
        tarsk_test::MakeShape(3 + pick(4), 3, 3, seed % 3 == 0 ? 0.4 : 0.15, seed % 2 == 0 ? 0.2 : 0.0);
    tarsk_test::MakeRandomNetwork(reference, rng, shape);
    std::vector<int> made;
    NetworkPlan plan = tarsk_test::PlanOfNetwork(reference, &made);
    // Deterministic rows become truth tables now and then.
    tarsk_test::MakeSomeTruthTables(plan, rng, 3);
    EvidenceModel bare = tarsk_test::ModelOfPlan(plan);
    std::vector<PlannedEvidence> items = tarsk_test::DrawPlannedEvidence(reference, made, bare, seed % 3 == 1, rng);

    VRK_network net;
    std::vector<int> handles = tarsk_test::BuildFromPlan(net, plan, tarsk_test::ShuffledOrder(plan, rng));
    bool relevance = pick(3) != 0;
    net.SetRelevanceOn(relevance);
    int code = kCodes[pick(5)];
    net.SetDefaultBNAlgorithm(static_cast<unsigned>(code));
    std::vector<bool> accepted(items.size(), false);
    for (size_t i = 0; i < items.size(); i++)
      accepted[i] = tarsk_test::Enter(net, handles[static_cast<size_t>(items[i].node)], items[i]) == 0;
    // Relevance reasoning may be switched on after evidence it would have
    // refused.
    if (!relevance && pick(2) == 0) net.SetRelevanceOn(true);
    EvidenceModel before = tarsk_test::WithEvidence(bare, items, accepted);
    for (const tarsk_test::ModelNode& m : before.nodes) {
      counts.likelihoods += m.likelihoods.empty() ? 0 : 1;
      counts.withInterventions += m.controlled ? 1 : 0;
    }

    // The edit: a node summed out, or an arc reversed.
    bool marginalize = pick(2) == 0;
    int x = pick(static_cast<int>(plan.size())), b = -1;
    if (!marginalize) {
      std::vector<std::pair<int, int>> arcs;
      for (size_t i = 0; i < plan.size(); i++)
        for (int p : plan[i].parents) arcs.push_back({p, static_cast<int>(i)});
      if (arcs.empty()) {
        marginalize = true;
      } else {
        std::pair<int, int> arc = arcs[static_cast<size_t>(pick(static_cast<int>(arcs.size())))];
        x = arc.first;
        b = arc.second;
      }
    }
    std::string label = "seed " + std::to_string(seed) + ", code " + std::to_string(code) +
                        (relevance ? "" : ", evidence set with relevance off") +
                        (marginalize ? ", marginalize " + plan[static_cast<size_t>(x)].id
                                     : ", reverse " + plan[static_cast<size_t>(x)].id + " -> " + plan[static_cast<size_t>(b)].id);
    for (size_t i = 0; i < items.size(); i++)
      label += "; " + tarsk_test::Describe(items[i], plan) + (accepted[i] ? "" : " (refused)");
    for (const tarsk_test::PlannedNode& n : plan) {
      label += "\n  " + n.id + " type " + std::to_string(n.type) + " parents";
      for (int p : n.parents) label += " " + plan[static_cast<size_t>(p)].id;
      label += " table";
      for (double v : n.table) label += " " + std::to_string(v);
    }

    // Values computed before the edit, now and then: those it leaves valid
    // must still be right.
    if (pick(2) == 0) net.UpdateBeliefs();
    // What the edit must keep, and the documented refusals.
    std::string state = StateText(net), realEvidence = EvidenceText(net, false);
    int expected = 0;
    bool controlledChild = false;
    if (!marginalize) {
      if (plan[static_cast<size_t>(x)].type != 18 || plan[static_cast<size_t>(b)].type != 18) expected = -51;
      // Another directed path x -> ... -> b would close a cycle.
      for (int p : plan[static_cast<size_t>(b)].parents)
        if (expected == 0 && p != x && bare.IsBelow(p, x)) expected = -11;
      if (expected == 0 && (before.nodes[static_cast<size_t>(x)].controlled || before.nodes[static_cast<size_t>(b)].controlled))
        expected = -2;
    } else {
      // A child set by intervention is refused unless the plan takes it
      // last.
      for (size_t i = 0; i < plan.size(); i++) {
        const std::vector<int>& parents = plan[i].parents;
        if (before.nodes[i].controlled && std::find(parents.begin(), parents.end(), x) != parents.end())
          controlledChild = true;
      }
    }
    bool loopy = code == 2 && !tarsk_test::IsSinglyConnected(plan);
    int status = marginalize ? net.MarginalizeNode(handles[static_cast<size_t>(x)], nullptr)
                             : net.ReverseArc(handles[static_cast<size_t>(x)], handles[static_cast<size_t>(b)]);
    if (status != 0) {
      counts.refused++;
      bool documented = status == expected || (loopy && status == -1 && expected == 0) ||
                        (controlledChild && status == -2);
      counts.refusedInterventions += status == -2 ? 1 : 0;
      EXPECT_TRUE(documented) << label << ": refused with " << status << ", expected " << expected << " ("
                              << net.GetLogger()->GetLastErrorMessage() << ")";
      EXPECT_EQ(StateText(net), state) << label << ": the refusal changed the network";
      if (::testing::Test::HasFailure()) return;
      continue;
    }
    EXPECT_EQ(expected, 0) << label << ": accepted";
    (marginalize ? counts.marginalized : counts.reversed)++;

    // The evidence and targets of every remaining node are kept.
    // The evidence set and the targets of every remaining node are kept;
    // what propagation implies follows the new tables (a root certain of
    // its outcome implies nothing, a node reversed below an observation
    // may be implied), and is checked against the posteriors below.
    EXPECT_EQ(EvidenceText(net, false), marginalize ? Without(realEvidence, plan[static_cast<size_t>(x)].id) : realEvidence)
        << label;
    // The model of what the network now stands for: the one before, with
    // the marginalized node's evidence gone (and its targets).
    EvidenceModel after = before;
    if (marginalize) {
      tarsk_test::ModelNode& m = after.At(x);
      m.evidence = -1;
      m.controlled = false;
      m.likelihoods.clear();
      m.target = false;
    }
    std::vector<std::vector<double>> posteriors;
    double pe = after.Enumerate(posteriors);
    if (pe == 0) counts.impossible++;
    std::vector<int> remaining;
    for (size_t i = 0; i < plan.size(); i++)
      if (!marginalize || static_cast<int>(i) != x) remaining.push_back(static_cast<int>(i));
    // A value the edit left valid is the posterior.
    if (pe > 0)
      for (int i : remaining) {
        const VRK_nodeVal* value = net.GetNode(handles[static_cast<size_t>(i)])->GetValue();
        if (value->HasPropagatedEvidence()) {
          counts.implied++;
          EXPECT_NEAR(posteriors[static_cast<size_t>(i)][static_cast<size_t>(value->GetEvidence())], 1, 1e-9)
              << label << ": " << plan[static_cast<size_t>(i)].id << " implied at " << value->GetEvidence();
        }
        // With relevance reasoning off a change marks nothing stale: values
        // read without an update may be stale by design.
        if (!value->IsValid() || value->HasEvidence() || !net.IsRelevanceOn()) continue;
        counts.validKept++;
        std::vector<double> got = tarsk_test::ValueOf(net, handles[static_cast<size_t>(i)]);
        const std::vector<double>& want = posteriors[static_cast<size_t>(i)];
        ASSERT_EQ(got.size(), want.size()) << label;
        for (size_t j = 0; j < got.size(); j++)
          EXPECT_NEAR(got[j], want[j], 1e-9) << label << ": " << plan[static_cast<size_t>(i)].id << " left valid";
      }
    // The probability of the evidence.
    double p = -1;
    EXPECT_EQ(net.ProbEvidence(&p, false), 0) << label;
    if (pe == 0) {
      EXPECT_EQ(p, 0) << label << ": probability of evidence";
    } else {
      EXPECT_NEAR(p, pe, 1e-9 * pe) << label << ": probability of evidence";
    }
    // The update answers as before, refusing where it must.
    // Where the evidence is impossible, which of it the targets depend on
    // follows the new arcs (an observed target depends on the evidence on
    // its parents' side, which a reversal changes): that is worked out on
    // the network as the edit left it.
    std::vector<std::vector<double>> given = posteriors;
    double pGiven = pe;
    if (pe == 0) {
      std::vector<std::vector<double>> byHandle;
      pGiven = tarsk_test::EnumerateDependedEvidence(tarsk_test::ModelOfNetwork(net), byHandle);
      for (int i : remaining)
        given[static_cast<size_t>(i)] = pGiven > 0 ? byHandle[static_cast<size_t>(handles[static_cast<size_t>(i)])]
                                                   : std::vector<double>();
    }
    int updated = net.UpdateBeliefs();
    if (code == 2 && updated == -1 && !net.IsSinglyConnected()) {
      net.SetDefaultBNAlgorithm(0);
      updated = net.UpdateBeliefs();
    }
    if (pGiven == 0) {
      EXPECT_NE(updated, 0) << label << ": answered what depends on impossible evidence";
    } else {
      EXPECT_EQ(updated, 0) << label << ": " << net.GetLogger()->GetLastErrorMessage();
    }
    if (updated == 0 && pGiven > 0) {
      counts.compared++;
      for (int i : remaining) {
        int h = handles[static_cast<size_t>(i)];
        if (net.GetNumberOfTargets() > 0 && net.IsTarget(h) != 1) continue;
        const VRK_nodeVal* value = net.GetNode(h)->GetValue();
        EXPECT_TRUE(value->IsValid()) << label << ": " << plan[static_cast<size_t>(i)].id;
        if (value->HasEvidence()) continue;
        std::vector<double> got = tarsk_test::ValueOf(net, h);
        const std::vector<double>& want = given[static_cast<size_t>(i)];
        ASSERT_EQ(got.size(), want.size()) << label;
        for (size_t j = 0; j < got.size(); j++)
          EXPECT_NEAR(got[j], want[j], 1e-9) << label << ": " << plan[static_cast<size_t>(i)].id << " outcome " << j;
      }
    }
    if (::testing::Test::HasFailure()) return;
  }
  EXPECT_GT(counts.marginalized, 50);
  EXPECT_GT(counts.reversed, 30);
  EXPECT_GT(counts.impossible, 5);
  std::printf("[ counts   ] %d marginalized, %d reversed, %d refused (%d for an intervention), %d with impossible evidence, %d compared after "
              "an update, %d values left valid; %d likelihoods, %d "
              "interventions, %d implied outcomes\n",
              counts.marginalized, counts.reversed, counts.refused, counts.refusedInterventions, counts.impossible, counts.compared,
              counts.validKept, counts.likelihoods, counts.withInterventions, counts.implied);
}

}  // namespace

}  // namespace structure_edit_evidence_test
