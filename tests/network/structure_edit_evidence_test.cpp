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
#include "support/value_validity.h"

namespace structure_edit_evidence_test {

namespace {

// Every node's evidence, likelihoods and target mark, by identifier.
std::string EvidenceText(VRK_network& net, bool implied = true) {
  std::vector<int> all;
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) all.push_back(h);
  return tarsk_test::EvidenceText(net, all, implied);
}

using tarsk_test::EvidenceModel;
using tarsk_test::NetworkPlan;
using tarsk_test::PlannedEvidence;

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

// One random draw: a network of probability and truth tables built in a
// shuffled order, its evidence set with relevance reasoning on or off, an
// algorithm code among those given, and the edit (a node summed out, or an
// arc reversed) with the refusal the documentation gives it.
struct EditDraw {
  EditDraw(int seed, const std::vector<int>& codes, Counts& counts)
      : rng(static_cast<unsigned>(seed) * 747796405u + 2891336453u) {
    VRK_network reference;
    tarsk_test::RandomNetworkShape shape =
        tarsk_test::MakeShape(3 + Pick(4), 3, 3, seed % 3 == 0 ? 0.4 : 0.15, seed % 2 == 0 ? 0.2 : 0.0);
    tarsk_test::MakeRandomNetwork(reference, rng, shape);
    std::vector<int> made;
    plan = tarsk_test::PlanOfNetwork(reference, &made);
    // Deterministic rows become truth tables now and then.
    tarsk_test::MakeSomeTruthTables(plan, rng, 3);
    bare = tarsk_test::ModelOfPlan(plan);
    items = tarsk_test::DrawPlannedEvidence(reference, made, bare, seed % 3 == 1, rng);

    handles = tarsk_test::BuildFromPlan(net, plan, tarsk_test::ShuffledOrder(plan, rng));
    relevance = Pick(3) != 0;
    net.SetRelevanceOn(relevance);
    code = codes[static_cast<size_t>(Pick(static_cast<int>(codes.size())))];
    net.SetDefaultBNAlgorithm(static_cast<unsigned>(code));
    accepted.assign(items.size(), false);
    for (size_t i = 0; i < items.size(); i++)
      accepted[i] = tarsk_test::Enter(net, handles[static_cast<size_t>(items[i].node)], items[i]) == 0;
    // Relevance reasoning may be switched on after evidence it would have
    // refused.
    if (!relevance && Pick(2) == 0) net.SetRelevanceOn(true);
    before = tarsk_test::WithEvidence(bare, items, accepted);
    for (const tarsk_test::ModelNode& m : before.nodes) {
      counts.likelihoods += m.likelihoods.empty() ? 0 : 1;
      counts.withInterventions += m.controlled ? 1 : 0;
    }

    // The edit: a node summed out, or an arc reversed.
    marginalize = Pick(2) == 0;
    x = Pick(static_cast<int>(plan.size()));
    if (!marginalize) {
      std::vector<std::pair<int, int>> arcs;
      for (size_t i = 0; i < plan.size(); i++)
        for (int p : plan[i].parents) arcs.push_back({p, static_cast<int>(i)});
      if (arcs.empty()) {
        marginalize = true;
      } else {
        std::pair<int, int> arc = arcs[static_cast<size_t>(Pick(static_cast<int>(arcs.size())))];
        x = arc.first;
        b = arc.second;
      }
    }
    label = "seed " + std::to_string(seed) + ", code " + std::to_string(code) +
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
  }

  int Pick(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }

  // The documented refusal of the edit, 0 for none (a marginalization
  // with a child set by intervention may be refused -2, see
  // controlledChild).
  int ExpectedRefusal() {
    int expected = 0;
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
    return expected;
  }

  // Whether a refusal is the documented one.
  // A sampler may draw no sample that agrees with a rare configuration of a
  // child's new parents (-5, documented, nothing changed): logic sampling
  // met one such in about 11,000 edits of a wide run.
  bool Documented(int status, int expected) const {
    bool loopy = code == 2 && !tarsk_test::IsSinglyConnected(plan);
    bool sampler = code == 1 || (code >= 3 && code <= 8);
    return status == expected || (loopy && status == -1 && expected == 0) || (controlledChild && status == -2) ||
           (sampler && status == -5 && expected == 0);
  }

  int Edit() {
    return marginalize ? net.MarginalizeNode(handles[static_cast<size_t>(x)], nullptr)
                       : net.ReverseArc(handles[static_cast<size_t>(x)], handles[static_cast<size_t>(b)]);
  }

  // Makes the edit: false where it was refused, as documented and changing
  // nothing; true where it was made, keeping the evidence set and the
  // targets of every remaining node.
  bool EditKeepingEvidence(Counts& counts) {
    const std::string state = StateText(net), realEvidence = EvidenceText(net, false);
    const int expected = ExpectedRefusal();
    const int status = Edit();
    if (status != 0) {
      counts.refused++;
      counts.refusedInterventions += status == -2 ? 1 : 0;
      EXPECT_TRUE(Documented(status, expected)) << label << ": refused with " << status << ", expected " << expected
                                                << " (" << net.GetLogger()->GetLastErrorMessage() << ")";
      EXPECT_EQ(StateText(net), state) << label << ": the refusal changed the network";
      return false;
    }
    EXPECT_EQ(expected, 0) << label << ": accepted";
    (marginalize ? counts.marginalized : counts.reversed)++;
    // What propagation implies follows the new tables (a root certain of
    // its outcome implies nothing, a node reversed below an observation may
    // be implied): the callers check it against the posteriors.
    EXPECT_EQ(EvidenceText(net, false),
              marginalize ? Without(realEvidence, plan[static_cast<size_t>(x)].id) : realEvidence)
        << label;
    return true;
  }

  std::mt19937 rng;
  NetworkPlan plan;
  EvidenceModel bare, before;
  std::vector<PlannedEvidence> items;
  VRK_network net;
  std::vector<int> handles;
  std::vector<bool> accepted;
  bool relevance = true, marginalize = true, controlledChild = false;
  int code = 0, x = 0, b = -1;
  std::string label;
};

TEST(StructureEditEvidence, PosteriorsAndProbabilityOfEvidenceStayAsBeforeTheEdit) {
  Counts counts;
  for (int seed : tarsk_test::Seeds(300)) {
    EditDraw draw(seed, {0, 10, 11, 12, 2}, counts);
    VRK_network& net = draw.net;
    const NetworkPlan& plan = draw.plan;
    const std::vector<int>& handles = draw.handles;
    const EvidenceModel& before = draw.before;
    const std::string& label = draw.label;
    const bool marginalize = draw.marginalize;
    const int x = draw.x, code = draw.code;

    // Values computed before the edit, now and then: those it leaves valid
    // must still be right.
    if (draw.Pick(2) == 0) net.UpdateBeliefs();
    if (!draw.EditKeepingEvidence(counts)) {
      if (::testing::Test::HasFailure()) return;
      continue;
    }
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


// Under a sampling code the new tables are estimates: each row is the
// sampled posterior of its node given that configuration of its new
// parents, with no other evidence (the network's own evidence is put
// aside while the tables are computed). The same draws as above, each
// edit under one of the codes 1 and 3 to 8:
// - refused or not as under the exact codes, a refusal changing nothing,
//   and the evidence and targets of every remaining node kept alike;
// - every row of a new table, of a configuration of probability p, within
//   five standard errors of its exact conditional for N p samples (logic
//   sampling keeps only those that agree with the configuration; four
//   times that for backward and EPIS sampling, which spread wider; rows of
//   logic sampling with fewer than 200 expected samples are not judged);
//   an outcome the configuration rules out gets exactly 0, and a row whose
//   node depends on a configuration of probability 0 is uniform, as under
//   the exact codes (which refuse that update, support/dependence_oracle.h).
const int kEditSamples = 4000;

TEST(StructureEditEvidence, UnderASamplerTheNewTablesAreEstimatesWithinTheirSampleCounts) {
  Counts counts;
  int rows = 0, impossibleRows = 0, judged = 0;
  for (int seed : tarsk_test::Seeds(120)) {
    EditDraw draw(seed, {1, 3, 4, 5, 6, 7, 8}, counts);
    VRK_network& net = draw.net;
    const NetworkPlan& plan = draw.plan;
    const std::string& label = draw.label;
    net.SetNumberOfSamples(kEditSamples);
    net.SetRandSeed(static_cast<unsigned>(seed));
    if (draw.Pick(2) == 0) net.UpdateBeliefs();
    if (!draw.EditKeepingEvidence(counts)) {
      if (::testing::Test::HasFailure()) return;
      continue;
    }
    // The nodes whose tables the edit computed, by plan index.
    std::vector<int> changed;
    if (draw.marginalize) {
      for (size_t i = 0; i < plan.size(); i++)
        if (std::find(plan[i].parents.begin(), plan[i].parents.end(), draw.x) != plan[i].parents.end())
          changed.push_back(static_cast<int>(i));
    } else {
      changed = {draw.x, draw.b};
    }
    std::vector<int> index(static_cast<size_t>(net.GetSlotCount()), -1);
    for (size_t i = 0; i < draw.handles.size(); i++)
      if (draw.handles[i] >= 0 && draw.handles[i] < net.GetSlotCount()) index[static_cast<size_t>(draw.handles[i])] = static_cast<int>(i);
    for (int c : changed) {
      const int h = draw.handles[static_cast<size_t>(c)];
      const VRK_intArray& parentHandles = net.GetNode(h)->Parents();
      std::vector<int> parents, sizes;
      for (int k = 0; k < parentHandles.GetSize(); k++) {
        parents.push_back(index[static_cast<size_t>(parentHandles[k])]);
        sizes.push_back(plan[static_cast<size_t>(parents.back())].outcomes);
      }
      const int n = plan[static_cast<size_t>(c)].outcomes;
      const std::vector<double> table = tarsk_test::TableOf(net, h);
      std::vector<int> at(parents.size(), 0);
      for (size_t row = 0; row * static_cast<size_t>(n) < table.size(); row++) {
        // The node's exact conditional given the configuration, without the
        // network's evidence, as an update with the node as its target
        // answers it: given the findings it depends on, whose probability
        // is p (a configuration of probability 0 may still be answered
        // from the rows the node depends on).
        EvidenceModel model = draw.bare;
        for (size_t k = 0; k < parents.size(); k++) model.At(parents[k]).evidence = at[k];
        model.At(c).target = true;
        std::vector<std::vector<double>> posteriors;
        const double p = tarsk_test::EnumerateDependedEvidence(model, posteriors);
        std::string where = label + ": " + plan[static_cast<size_t>(c)].id + " row " + std::to_string(row) +
                            ", P(configuration) " + std::to_string(p);
        rows++;
        for (int j = 0; j < n; j++) {
          const double got = table[row * static_cast<size_t>(n) + static_cast<size_t>(j)];
          if (p == 0) {
            EXPECT_EQ(got, 1.0 / n) << where << " outcome " << j << ": a configuration of probability 0 depended on";
            continue;
          }
          const double want = posteriors[static_cast<size_t>(c)][static_cast<size_t>(j)];
          if (want == 0) {
            EXPECT_EQ(got, 0) << where << " outcome " << j << ": ruled out";
            continue;
          }
          const double effective = kEditSamples * p;
          if (draw.code == 1 && effective < 200) continue;
          const double spread = draw.code == 6 || draw.code == 8 ? 4 : 1;
          const double tolerance = spread * 5 * std::sqrt(want * (1 - want) / effective) + 1e-12;
          judged++;
          EXPECT_NEAR(got, want, tolerance) << where << " outcome " << j;
        }
        impossibleRows += p == 0 ? 1 : 0;
        for (size_t k = parents.size(); k-- > 0;) {
          if (++at[k] < sizes[k]) break;
          at[k] = 0;
        }
      }
    }
    if (::testing::Test::HasFailure()) return;
  }
  EXPECT_GT(counts.marginalized, 20);
  EXPECT_GT(counts.reversed, 10);
  EXPECT_GT(impossibleRows, 5);
  std::printf("[ counts   ] under samplers: %d marginalized, %d reversed, %d refused (%d for an intervention); %d new "
              "rows, %d of probability 0, %d entries judged\n",
              counts.marginalized, counts.reversed, counts.refused, counts.refusedInterventions, rows, impossibleRows,
              judged);
}

}  // namespace

}  // namespace structure_edit_evidence_test
