// Cooper's solver on random small influence diagrams against expected
// utilities worked out in the test by enumerating the joint distribution:
// every policy cell against a backward induction over all the nodes observed
// before each decision (nothing pruned), every belief and expected utility
// against the enumerated conditional given its scenario, impossible
// configurations holding the undefined marker. Between solves the evidence
// changes (hard evidence anywhere, also below a decision, likelihoods and
// interventions), and whatever a value still claims to be valid must be what
// a new update gives. Some steps make their changes with relevance
// reasoning off, so that the values of the last solve stay valid, and set
// evidence of probability 0 on purpose: the solve that then fails must leave
// every value as it was, with its indexing parents. Diagrams have one or
// two utility nodes; some are built again with their nodes created in a
// shuffled order, some have targets, and the scenarios are updated by any
// exact algorithm. Where the
// best-policy solver answers for a single decision, its choice is checked
// against the rule it follows: the largest chance of the evidence given the
// choice times the choice's expected normalised utility.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "foundation/number_text.h"
#include "network/network.h"
#include "network/node.h"
#include "support/influence_enumeration.h"
#include "support/network_builder.h"
#include "support/random_influence_diagram.h"
#include "support/refusal_checks.h"
#include "support/seed_count.h"
#include "support/solved_diagram_checks.h"

namespace cooper_differential_test {

namespace {

using tarsk_test::AddNode;
using tarsk_test::ValueOf;

const double kTolerance = 1e-9;

using tarsk_test::Assignment;
using tarsk_test::Mass;
using tarsk_test::Row;
using tarsk_test::Sum;
using tarsk_test::Utility;
using Model = tarsk_test::InfluenceModel;
using Diagram = tarsk_test::RandomDiagram;
using tarsk_test::RandomTable;
using tarsk_test::Rows;

// Every value of a solved diagram against the enumeration. With targets on
// the network, the values of the chance and utility nodes that are not
// targets may stay invalid; those that are valid are held to the same rule.
void CheckSolved(Diagram& g, const std::string& context) {
  const Model& m = g.model;
  Assignment evidence = g.EvidenceAssignment();
  std::vector<int> scenario = tarsk_test::ScenarioNodes(g);
  tarsk_test::ExpectPoliciesByInduction(g, kTolerance, context);

  // Beliefs and expected utilities given the scenario each is computed in.
  for (size_t i = 0; i < m.nodes.size(); i++) {
    const Model::Node& n = m.nodes[i];
    if (n.type == 17) continue;
    int h = static_cast<int>(i);
    std::string what = context + " node " + std::to_string(i);
    if (g.net.GetNumberOfTargets() == 0 || g.net.IsTarget(n.handle) == 1) {
      EXPECT_TRUE(g.IsValid(h)) << what;
    }
    if (!g.IsValid(h)) continue;
    if (evidence[i] >= 0) {
      std::vector<double> oneHot(static_cast<size_t>(n.outcomes), 0.0);
      oneHot[static_cast<size_t>(evidence[i])] = 1;
      EXPECT_EQ(ValueOf(g.net, n.handle), oneHot) << what;
      continue;
    }
    // A scenario node's belief is given the scenario nodes before it.
    std::vector<int> given = scenario;
    auto self = std::find(given.begin(), given.end(), h);
    if (self != given.end()) given.erase(self, given.end());
    auto cell = [&](const Assignment& a, int j) { return g.Cell(h, a, j); };
    if (n.type == 8) {
      tarsk_test::ExpectCellsGivenScenario(
          m, evidence, g.IndexingOf(h), given, 1, cell,
          [&](const Assignment& a, double z, int) {
            return Sum(m, a, [&](const std::vector<int>& full) { return Utility(m, h, full); }) / z;
          },
          kTolerance, what + " utility");
    } else {
      tarsk_test::ExpectCellsGivenScenario(
          m, evidence, g.IndexingOf(h), given, n.outcomes, cell,
          [&](const Assignment& a, double z, int j) {
            Assignment b = a;
            b[i] = j;
            return Mass(m, b) / z;
          },
          kTolerance, what);
    }
  }
}

// Every value that claims to be valid is what an update gives now.
void CheckHonest(Diagram& g, const std::string& context) {
  VRK_network fresh;
  fresh.Copy(g.net, 0);
  int status = fresh.UpdateBeliefs();
  if (status != 0) {
    // Evidence of probability 0: there is nothing an update would give.
    EXPECT_EQ(status, -43) << context;
    EXPECT_EQ(Mass(g.model, g.EvidenceAssignment()), 0.0) << context;
    return;
  }
  for (const Model::Node& n : g.model.nodes) {
    const VRK_nodeVal* mine = g.net.GetNode(n.handle)->GetValue();
    if (!mine->IsValid()) continue;
    std::string what = context + " node " + g.net.GetNode(n.handle)->GetId();
    const VRK_nodeVal* theirs = fresh.GetNode(n.handle)->GetValue();
    ASSERT_TRUE(theirs->IsValid()) << what;
    ASSERT_EQ(mine->GetIndexingParents(), theirs->GetIndexingParents()) << what;
    const VRK_matrix* a = mine->GetMatrix();
    const VRK_matrix* b = theirs->GetMatrix();
    ASSERT_EQ(a->GetSize(), b->GetSize()) << what;
    for (int i = 0; i < a->GetSize(); i++) {
      if ((*a)[i] == VRK_UNDEFINED_VALUE || (*b)[i] == VRK_UNDEFINED_VALUE)
        EXPECT_EQ((*a)[i], (*b)[i]) << what << " cell " << i;
      else
        EXPECT_NEAR((*a)[i], (*b)[i], kTolerance) << what << " cell " << i;
    }
  }
}

// With one decision without evidence whose parents all have evidence, the
// best-policy solver recommends the choice c of the largest P(e | c) times
// c's expected utility above the lowest one the summed utility table holds
// (the posterior of c given the first outcome of the normalised utility);
// when that is 0 for every choice, the most probable choice given e. Ties
// and near-ties are passed over. Answers whether a choice was compared.
bool CheckBestPolicy(Diagram& g, const std::string& context) {
  const Model& m = g.model;
  int d = -1;
  for (int k : m.decisions)
    if (g.Evidence(k) < 0) {
      if (d >= 0) return false;
      d = k;
    }
  if (d < 0) return false;
  const Model::Node& decision = m.nodes[static_cast<size_t>(d)];
  bool solvable = true;
  for (int p : decision.parents) solvable = solvable && g.Evidence(p) >= 0;
  VRK_network copy;
  copy.Copy(g.net, 0);
  copy.SetDefaultIDAlgorithm(1);
  tarsk_test::NetworkState before = tarsk_test::CaptureState(copy);
  tarsk_test::ExpectNextRefusal(copy);
  int status = copy.UpdateBeliefs();
  if (!solvable) {
    EXPECT_EQ(status, -2) << context << " best policy";
    tarsk_test::CheckRefusal(copy, status, before, context + " best policy");
    return false;
  }
  EXPECT_EQ(status, 0) << context << " best policy: " << copy.GetLogger()->GetLastErrorMessage();
  if (status != 0) return false;
  int best = tarsk_test::BestPolicyChoice(m, {d}, g.EvidenceAssignment());
  if (best < 0) return false;
  std::vector<double> oneHot(static_cast<size_t>(decision.outcomes), 0.0);
  oneHot[static_cast<size_t>(best)] = 1;
  EXPECT_EQ(ValueOf(copy, decision.handle), oneHot) << context << " best policy of " << d;
  return true;
}

// An evidence change on a chance node or a decision: cleared, an outcome,
// likelihoods or an intervention. A refused change says why and changes
// nothing. With relevance reasoning on (`heard`), a change of the user's
// evidence makes the solved values stale.
void ChangeEvidence(Diagram& g, std::mt19937& rng, std::string& context, bool heard = true) {
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  const Model& m = g.model;
  int i = pick(static_cast<int>(m.nodes.size() - m.utilities.size()));
  const Model::Node& n = m.nodes[static_cast<size_t>(i)];
  VRK_nodeVal* value = g.net.GetNode(n.handle)->GetValue();
  int action = pick(6);
  int outcome = pick(n.outcomes);
  std::string which = std::to_string(i);
  std::vector<std::vector<double>> before = g.UserEvidence();
  tarsk_test::NetworkState state = tarsk_test::CaptureState(g.net);
  tarsk_test::ExpectNextRefusal(g.net);
  int status = 0;
  if ((value->HasEvidence() || value->HasVirtualEvidence()) && action < 2) {
    bool own = value->HasRealEvidence() || value->HasVirtualEvidence();
    status = value->ClearEvidence();
    context += " cleared " + which;
    // An outcome other evidence implies is not the node's own to clear:
    // the answer that there is nothing to clear, which changes nothing.
    if (status == -2 && !own) {
      EXPECT_TRUE(tarsk_test::CaptureState(g.net) == state) << context;
      status = 0;
    }
  } else if (n.type == 18 && action == 2) {
    std::vector<double> likelihoods(static_cast<size_t>(n.outcomes));
    for (double& l : likelihoods) l = pick(4) / 4.0;
    likelihoods[static_cast<size_t>(outcome)] = 1;
    status = value->SetVirtualEvidence(likelihoods);
    context += " likelihoods " + which + " (" + std::to_string(status) + ")";
  } else if (n.type == 18 && action == 3) {
    status = value->ControlValue(outcome);
    context += " intervention " + which + "=" + std::to_string(outcome) + " (" + std::to_string(status) + ")";
  } else {
    status = value->SetEvidence(outcome);
    context += " set " + which + "=" + std::to_string(outcome) + " (" + std::to_string(status) + ")";
  }
  if (status < 0) tarsk_test::CheckRefusal(g.net, status, state, context);
  g.RefreshEvidence();
  // A change of the user's evidence makes every solved value without
  // evidence stale, with one utility node or several.
  if (heard && g.UserEvidence() != before) {
    for (const Model::Node& k : m.nodes) {
      const VRK_nodeVal* v = g.net.GetNode(k.handle)->GetValue();
      if (!v->HasEvidence()) {
        EXPECT_FALSE(v->IsValid()) << context << " node " << k.handle;
      }
    }
  }
}

// A new table for a chance node (not noisy-MAX) or a utility node.
void EditTable(Diagram& g, std::mt19937& rng, std::string& context) {
  Model& m = g.model;
  std::vector<int> editable;
  for (size_t i = 0; i < m.nodes.size(); i++)
    if (g.engineTypes[i] != 146 && g.engineTypes[i] != 17) editable.push_back(static_cast<int>(i));
  int i = editable[rng() % editable.size()];
  Model::Node& n = m.nodes[static_cast<size_t>(i)];
  n.table = RandomTable(rng, Rows(m, n), n.outcomes, g.engineTypes[static_cast<size_t>(i)]);
  EXPECT_EQ(g.net.GetNode(n.handle)->GetDefinition()->SetDefinition(n.table), 0) << context;
  context += " table " + std::to_string(i);
}

// An outcome added to a node of two, or one of three removed, on a chance
// node (not noisy-MAX) or a decision none of whose children is noisy-MAX;
// the node and its children then get tables of the test's own. The node's
// evidence (shifted, or cleared with the outcome it named) is read back.
void EditOutcomes(Diagram& g, std::mt19937& rng, std::string& context) {
  Model& m = g.model;
  std::vector<int> editable;
  for (size_t i = 0; i < m.nodes.size(); i++) {
    if (g.engineTypes[i] == 146 || g.engineTypes[i] == 8) continue;
    bool ok = true;
    for (size_t k = 0; k < m.nodes.size(); k++) {
      const std::vector<int>& ps = m.nodes[k].parents;
      if (g.engineTypes[k] == 146 && std::find(ps.begin(), ps.end(), static_cast<int>(i)) != ps.end()) ok = false;
    }
    if (ok) editable.push_back(static_cast<int>(i));
  }
  if (editable.empty()) return;
  int i = editable[rng() % editable.size()];
  Model::Node& n = m.nodes[static_cast<size_t>(i)];
  VRK_nodeVal* value = g.net.GetNode(n.handle)->GetValue();
  int evidence = value->HasRealEvidence() ? value->GetEvidence() : -1;
  std::vector<double> likelihoods;
  if (value->HasVirtualEvidence()) {
    EXPECT_EQ(value->GetVirtualEvidence(likelihoods), 0);
  }
  int status = 0, removed = -1;
  if (n.outcomes == 2) {
    status = g.net.GetNode(n.handle)->GetDefinition()->AddOutcome("Extra");
    context += " outcome added to " + std::to_string(i);
  } else {
    removed = static_cast<int>(rng() % 3);
    status = g.net.GetNode(n.handle)->GetDefinition()->RemoveOutcome(removed);
    context += " outcome " + std::to_string(removed) + " removed from " + std::to_string(i);
  }
  EXPECT_EQ(status, 0) << context << ": " << g.net.GetLogger()->GetLastErrorMessage();
  if (status != 0) return;
  n.outcomes = removed >= 0 ? 2 : 3;
  // What became of the node's evidence: an outcome set keeps naming the
  // same outcome, or goes with it.
  int now = value->HasRealEvidence() ? value->GetEvidence() : -1;
  if (removed < 0 || evidence < removed)
    EXPECT_EQ(now, evidence) << context;
  else if (evidence > removed)
    EXPECT_EQ(now, evidence - 1) << context;
  else
    EXPECT_EQ(now, -1) << context;
  if (value->HasVirtualEvidence()) {
    std::vector<double> after;
    EXPECT_EQ(value->GetVirtualEvidence(after), 0);
    EXPECT_EQ(after.size(), static_cast<size_t>(n.outcomes)) << context;
  }
  for (size_t k = 0; k < m.nodes.size(); k++) {
    Model::Node& c = m.nodes[k];
    const std::vector<int>& ps = c.parents;
    bool child = std::find(ps.begin(), ps.end(), i) != ps.end();
    if ((static_cast<int>(k) != i && !child) || c.type == 17) continue;
    c.table = RandomTable(rng, Rows(m, c), c.outcomes, g.engineTypes[k]);
    EXPECT_EQ(g.net.GetNode(c.handle)->GetDefinition()->SetDefinition(c.table), 0)
        << context << " table of " << k << ": " << g.net.GetLogger()->GetLastErrorMessage();
  }
  g.RefreshEvidence();
  for (const Model::Node& k : m.nodes) {
    const VRK_nodeVal* v = g.net.GetNode(k.handle)->GetValue();
    if (!v->HasEvidence()) {
      EXPECT_FALSE(v->IsValid()) << context << " node " << k.handle;
    }
  }
}

// An outcome of a chance node that the other evidence, likelihoods
// included, leaves no configuration for (found by enumeration), set as a
// finding; where there is none, an ordinary change. The engine may refuse
// it at once where a table rules it out.
void SetImpossible(Diagram& g, std::mt19937& rng, std::string& context, bool heard) {
  const Model& m = g.model;
  Assignment evidence = g.EvidenceAssignment();
  std::vector<std::pair<int, int>> candidates;
  for (size_t i = 0; i < m.nodes.size(); i++) {
    if (m.nodes[i].type != 18 || evidence[i] >= 0) continue;
    for (int o = 0; o < m.nodes[i].outcomes; o++) {
      Assignment a = evidence;
      a[i] = o;
      if (Mass(m, a) == 0) candidates.push_back({static_cast<int>(i), o});
    }
  }
  if (candidates.empty()) return ChangeEvidence(g, rng, context, heard);
  std::pair<int, int> c = candidates[rng() % candidates.size()];
  tarsk_test::NetworkState state = tarsk_test::CaptureState(g.net);
  tarsk_test::ExpectNextRefusal(g.net);
  int status = g.net.GetNode(m.nodes[static_cast<size_t>(c.first)].handle)->GetValue()->SetEvidence(c.second);
  context += " impossible " + std::to_string(c.first) + "=" + std::to_string(c.second) + " (" +
             std::to_string(status) + ")";
  if (status < 0) tarsk_test::CheckRefusal(g.net, status, state, context);
  g.RefreshEvidence();
}

// Every value's indexing parents, valid or not.
std::vector<std::vector<int>> AllIndexing(Diagram& g) {
  std::vector<std::vector<int>> out;
  for (size_t i = 0; i < g.model.nodes.size(); i++) out.push_back(g.IndexingOf(static_cast<int>(i)));
  return out;
}

// A call the engine must refuse: an outcome out of range as evidence,
// likelihoods of the wrong length or all zero, a table of the wrong size,
// an arc that closes a cycle. It says why and changes nothing.
void TryRefused(Diagram& g, std::mt19937& rng, std::string& context) {
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  const Model& m = g.model;
  int i = pick(static_cast<int>(m.nodes.size()));
  const Model::Node& n = m.nodes[static_cast<size_t>(i)];
  VRK_node* node = g.net.GetNode(n.handle);
  tarsk_test::NetworkState state = tarsk_test::CaptureState(g.net);
  tarsk_test::ExpectNextRefusal(g.net);
  int status = 0, kind = pick(5);
  std::string what;
  if (n.type == 8) kind = 3;
  if (kind == 0) {
    what = "outcome out of range";
    status = node->GetValue()->SetEvidence(n.outcomes + pick(2));
  } else if (kind == 1 && n.type == 18) {
    what = "likelihoods of the wrong length";
    status = node->GetValue()->SetVirtualEvidence(std::vector<double>(static_cast<size_t>(n.outcomes + 1), 0.5));
  } else if (kind == 2 && n.type == 18) {
    what = "likelihoods all zero";
    status = node->GetValue()->SetVirtualEvidence(std::vector<double>(static_cast<size_t>(n.outcomes), 0.0));
  } else if (kind == 3 && g.engineTypes[static_cast<size_t>(i)] != 146 && n.type != 17) {
    what = "table of the wrong size";
    status = node->GetDefinition()->SetDefinition(std::vector<double>(n.table.size() + 1, 0.5));
  } else {
    // From a node to one of its ancestors (or itself).
    std::vector<int> ancestors = {i};
    for (size_t k = 0; k < ancestors.size(); k++)
      for (int p : m.nodes[static_cast<size_t>(ancestors[k])].parents)
        if (std::find(ancestors.begin(), ancestors.end(), p) == ancestors.end()) ancestors.push_back(p);
    int to = ancestors[rng() % ancestors.size()];
    what = "arc to ancestor " + std::to_string(to);
    status = g.net.AddArc(n.handle, m.nodes[static_cast<size_t>(to)].handle);
  }
  context += " refused " + what + " on " + std::to_string(i) + " (" + std::to_string(status) + ")";
  EXPECT_NE(status, 0) << context;
  tarsk_test::CheckRefusal(g.net, status, state, context);
}

TEST(CooperDifferential, RandomDiagramsAgainstEnumeration) {
  int solved = 0, markers = 0, failures = 0, staleChecks = 0, bestPolicyChecks = 0, keptRefusals = 0, rebuilt = 0,
      targeted = 0;
  for (unsigned seed : tarsk_test::Seeds(2000)) {
    std::mt19937 rng(seed);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    Diagram g;
    tarsk_test::BuildRandomDiagram(g, rng);
    // Drawn apart, so that the diagrams and changes stay those of the seed.
    std::mt19937 routes(seed * 2654435761u + 5u);
    if (routes() % 3 == 0) {
      std::vector<int> creation(g.model.nodes.size());
      for (size_t i = 0; i < creation.size(); i++) creation[i] = static_cast<int>(i);
      std::shuffle(creation.begin(), creation.end(), routes);
      ASSERT_NO_FATAL_FAILURE(g.Rebuild(creation));
      rebuilt++;
    }
    // The belief update each scenario runs: any exact one.
    const unsigned kExact[] = {0, 10, 11, 12};
    g.net.SetDefaultBNAlgorithm(kExact[routes() % 4]);
    if (routes() % 4 == 0) {
      for (const Model::Node& n : g.model.nodes)
        if (n.type != 17 && routes() % 3 == 0) {
          EXPECT_EQ(g.net.SetTarget(n.handle, true), 0);
        }
      targeted += g.net.GetNumberOfTargets() > 0 ? 1 : 0;
    }
    const Model& m = g.model;
    for (int step = 0; step < 8; step++) {
      std::string context = "seed " + std::to_string(seed) + " step " + std::to_string(step);
      // Unheard steps change with relevance reasoning off: the values stay
      // as the last update left them, valid or not.
      bool unheard = step > 0 && pick(4) == 0;
      if (unheard) {
        g.net.SetRelevanceOn(false);
        context += " unheard";
      }
      if (step > 0) {
        // One to three changes: mostly evidence, sometimes a table, the
        // outcomes of a node, a call that must be refused or evidence of
        // probability 0.
        int changes = 1 + pick(3);
        for (int c = 0; c < changes; c++) {
          int kind = pick(unheard ? 4 : 12);
          if (kind == 0)
            EditTable(g, rng, context);
          else if (kind == 1 && !unheard)
            EditOutcomes(g, rng, context);
          else if (kind == 2)
            TryRefused(g, rng, context);
          else if (kind == 3 || kind == 11)
            SetImpossible(g, rng, context, !unheard);
          else
            ChangeEvidence(g, rng, context, !unheard);
        }
        if (!unheard && pick(2) == 0) {
          CheckHonest(g, context + " without update");
          staleChecks++;
          continue;
        }
      }
      tarsk_test::NetworkState before = tarsk_test::CaptureState(g.net);
      std::vector<std::vector<int>> indexing = AllIndexing(g);
      bool solvedBefore = g.net.HasSolvedValues();
      tarsk_test::ExpectNextRefusal(g.net);
      int status = g.net.UpdateBeliefs();
      // Back on, relevance reasoning makes stale what the unheard changes
      // reached: only after the values are checked.
      auto hear = [&] {
        if (unheard) g.net.SetRelevanceOn(true);
      };
      if (status != 0) {
        // Only evidence of probability 0 makes a solve fail, which says so
        // and leaves the network as it was, every value with its entries
        // and indexing parents.
        EXPECT_EQ(status, -43) << context;
        tarsk_test::CheckRefusal(g.net, status, before, context + " update");
        EXPECT_EQ(AllIndexing(g), indexing) << context;
        EXPECT_EQ(g.net.HasSolvedValues(), solvedBefore) << context;
        EXPECT_EQ(Mass(m, g.EvidenceAssignment()), 0.0) << context;
        bool validKept = false;
        for (const Model::Node& n : m.nodes) {
          const VRK_nodeVal* v = g.net.GetNode(n.handle)->GetValue();
          validKept = validKept || (v->IsValid() && !v->HasEvidence());
        }
        keptRefusals += validKept ? 1 : 0;
        failures++;
        hear();
        if (::testing::Test::HasFailure()) return;
        continue;
      }
      // A solve succeeds only where the evidence, likelihoods included, is
      // possible.
      EXPECT_GT(Mass(m, g.EvidenceAssignment()), 0.0) << context;
      if (unheard) {
        // The network holds no implied outcome of the unheard changes, by
        // which the checks below know what is observed: they wait for a
        // solve with relevance reasoning on.
        hear();
        continue;
      }
      CheckSolved(g, context);
      bestPolicyChecks += CheckBestPolicy(g, context) ? 1 : 0;
      if (::testing::Test::HasFailure()) return;
      solved++;
      for (const Model::Node& n : m.nodes)
        if (g.net.GetNode(n.handle)->GetValue()->IsValid()) {
          std::vector<double> items = ValueOf(g.net, n.handle);
          markers += static_cast<int>(std::count(items.begin(), items.end(), VRK_UNDEFINED_VALUE));
        }
    }
  }
  // What the draws reached, in the XML output (--gtest_output=xml).
  ::testing::Test::RecordProperty("solved", solved);
  ::testing::Test::RecordProperty("failures", failures);
  ::testing::Test::RecordProperty("keptRefusals", keptRefusals);
  // The draws reach what they are for.
  EXPECT_GT(solved, 1000);
  EXPECT_GT(markers, 100);
  EXPECT_GT(staleChecks, 400);
  EXPECT_GT(failures, 100);
  EXPECT_GT(keptRefusals, 50);
  EXPECT_GT(bestPolicyChecks, 1000);
  EXPECT_GT(rebuilt, 400);
  EXPECT_GT(targeted, 300);
}

}  // namespace

}  // namespace cooper_differential_test
