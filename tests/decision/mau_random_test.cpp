// Both influence-diagram solvers on random diagrams whose utilities trees of
// MAU nodes combine (weights, affine expressions whose cells name any of
// the utility parents, decision parents, shared parents, MAU nodes without
// utility parents, several terminal utilities), built in shuffled creation
// orders, against the test's own model solved by enumeration: every policy cell of
// Cooper's solver against a backward induction over the utility the
// terminal nodes sum to, every MAU value against the expectation of its
// combination given the scenario it is indexed by, the undefined marker
// where no configuration a cell stands for is possible, and the best-policy
// solver's choice against the rule it follows and, where that rule and
// Cooper's maximum must agree, against Cooper's policy. Every exact
// algorithm runs the scenarios; the approximate ones, now and then, are held
// to the same indexing, validity and markers, and to no NaN.
// TARSK_WIDE_SEEDS widens the run by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "equations/mau_def.h"
#include "foundation/matrix.h"
#include "foundation/number_text.h"
#include "network/network.h"
#include "network/node.h"
#include "support/influence_enumeration.h"
#include "support/network_builder.h"
#include "support/random_influence_diagram.h"
#include "support/seed_count.h"
#include "support/solved_diagram_checks.h"

namespace mau_random_test {

namespace {

using tarsk_test::Assignment;
using tarsk_test::Mass;
using tarsk_test::Sum;
using Model = tarsk_test::InfluenceModel;
using Diagram = tarsk_test::RandomDiagram;

const double kTolerance = 1e-8;

// A MAU node of the test: its parents (a utility parent is a model node
// index, or -(j + 1) for MAU node j) and, per configuration of its decision
// parents (the last fastest), the constant and the coefficients.
struct Mau {
  int handle = -1;
  std::string id;
  std::vector<int> utilityParents;
  std::vector<int> decisionParents;
  std::vector<double> constants;
  std::vector<std::vector<double>> coefficients;
  bool hasChild = false;
  // The definition as set: the arcs go from `arcs` (utility parents drawn,
  // some of which no expression may name), then from the decision parents;
  // then the expressions (expression mode) or the weights.
  std::vector<int> arcs;
  std::vector<std::string> texts;
  std::vector<double> weights;
};

struct MauDiagram {
  Diagram g;
  std::vector<Mau> maus;
  std::vector<bool> utilityHasChild;  // per model node
  bool rebuilt = false;  // built again in a shuffled creation order

  // The value of every MAU node in the configuration.
  std::vector<double> MauValues(const std::vector<int>& full) const {
    std::vector<double> values(maus.size(), 0.0);
    for (size_t j = 0; j < maus.size(); j++) {
      const Mau& mau = maus[j];
      size_t cell = 0;
      for (int d : mau.decisionParents)
        cell = cell * static_cast<size_t>(g.model.nodes[static_cast<size_t>(d)].outcomes) +
               static_cast<size_t>(full[static_cast<size_t>(d)]);
      double v = mau.constants[cell];
      for (size_t k = 0; k < mau.utilityParents.size(); k++) {
        int p = mau.utilityParents[k];
        double u = p >= 0 ? tarsk_test::Utility(g.model, p, full) : values[static_cast<size_t>(-p - 1)];
        v += mau.coefficients[cell][k] * u;
      }
      values[j] = v;
    }
    return values;
  }

  double Total(const std::vector<int>& full) const {
    std::vector<double> values = MauValues(full);
    double total = 0;
    for (int u : g.model.utilities)
      if (!utilityHasChild[static_cast<size_t>(u)]) total += tarsk_test::Utility(g.model, u, full);
    for (size_t j = 0; j < maus.size(); j++)
      if (!maus[j].hasChild) total += values[j];
    return total;
  }
};

std::string Number(int n) {
  std::string s = std::to_string(n < 0 ? -n : n);
  return n < 0 ? "(-" + s + ")" : s;
}

// One cell's expression naming every utility parent: the constant and the
// coefficients drawn, written in one of several forms.
std::string AffineText(std::mt19937& rng, const std::vector<std::string>& ids, double& constant,
                       std::vector<double>& coefficients) {
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  coefficients.clear();
  int c = pick(3) == 0 ? pick(11) - 5 : 0;
  std::string text = c != 0 ? Number(c) : "";
  constant = c;
  for (const std::string& id : ids) {
    int a = pick(7) - 3;
    if (a == 0) a = 1;
    std::string term;
    double value = a;
    switch (pick(4)) {
      case 0:
        term = Number(a) + "*" + id;
        break;
      case 1:
        term = id + "*" + Number(a);
        break;
      case 2:
        term = id + "/" + Number(a * 2);
        value = 1.0 / (a * 2);
        break;
      default:
        term = "-(" + id + ")";
        value = -1;
        break;
    }
    if (text.empty()) {
      text = term;
    } else if (pick(2) == 0) {
      text += " + " + term;
    } else {
      text += " - (" + term + ")";
      value = -value;
    }
    coefficients.push_back(value);
  }
  if (text.empty()) text = "0";
  if (pick(4) == 0) {
    // The whole negated.
    text = "-(" + text + ")";
    constant = -constant;
    for (double& a : coefficients) a = -a;
  }
  return text;
}

// The handle of a utility parent of the test's numbering in the network.
int HandleOf(const MauDiagram& x, int p) {
  return p >= 0 ? x.g.model.nodes[static_cast<size_t>(p)].handle : x.maus[static_cast<size_t>(-p - 1)].handle;
}

// Whether some utility parent is named in a cell after the first and not
// in the first.
bool LaterCellsOnly(const Mau& mau) {
  if (mau.texts.size() < 2) return false;
  for (size_t k = 0; k < mau.utilityParents.size(); k++)
    if (mau.coefficients[0][k] == 0)
      for (size_t c = 1; c < mau.coefficients.size(); c++)
        if (mau.coefficients[c][k] != 0) return true;
  return false;
}

// Adds MAU node j's arcs and sets its definition in the network that
// holds it; its parents then are its decision parents and the utility
// parents the test keeps for it (in expression mode, those its cells
// name).
void ApplyMau(MauDiagram& x, size_t j) {
  Mau& mau = x.maus[j];
  VRK_network& net = x.g.net;
  for (int p : mau.arcs) ASSERT_EQ(net.AddArc(HandleOf(x, p), mau.handle), 0) << mau.id;
  for (int d : mau.decisionParents)
    ASSERT_EQ(net.AddArc(x.g.model.nodes[static_cast<size_t>(d)].handle, mau.handle), 0) << mau.id;
  VRK_mau* def = static_cast<VRK_mau*>(net.GetNode(mau.handle)->GetDefinition());
  if (!mau.texts.empty()) {
    std::string error;
    ASSERT_EQ(def->SetExpressions(mau.texts, &error), 0) << mau.texts[0] << ": " << error;
  } else if (!mau.weights.empty()) {
    ASSERT_EQ(def->SetDefinition(mau.weights), 0) << mau.id;
  }
  // The parents are the decisions and the utilities kept, in any order.
  VRK_intArray kept;
  def->GetUtilityParents(kept);
  std::vector<int> now, wanted;
  for (int k = 0; k < kept.GetSize(); k++) now.push_back(kept[k]);
  for (int p : mau.utilityParents) wanted.push_back(HandleOf(x, p));
  ASSERT_TRUE(std::is_permutation(now.begin(), now.end(), wanted.begin(), wanted.end()))
      << mau.id << " keeps " << now.size() << " utility parents, not " << wanted.size();
}

// The MAU nodes drawn over the random diagram. Each draws up to three
// utility parents; in expression mode each cell names any of them (some
// none), so that a utility may be named in a later cell only, and the node
// keeps as parents those some cell names. Now and then the whole diagram is
// built again with the MAU nodes created anywhere among the others (before
// the utilities they name, say).
void BuildMauDiagram(MauDiagram& x, std::mt19937& rng) {
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  Diagram& g = x.g;
  tarsk_test::BuildRandomDiagram(g, rng);
  Model& m = g.model;
  std::vector<int> chanceAndDecisions;
  for (size_t i = 0; i < m.nodes.size(); i++)
    if (m.nodes[i].type != 8) chanceAndDecisions.push_back(static_cast<int>(i));
  // One more utility node now and then.
  if (pick(2) == 0) {
    std::vector<int> all = chanceAndDecisions;
    std::shuffle(all.begin(), all.end(), rng);
    std::vector<int> parents(all.begin(), all.begin() + std::min<size_t>(1 + static_cast<size_t>(pick(2)), all.size()));
    std::sort(parents.begin(), parents.end());
    g.Add(8, "U2", 1, parents, rng);
    g.RefreshEvidence();
  }
  int count = 1 + pick(3);
  for (int j = 0; j < count; j++) {
    Mau mau;
    mau.id = "M" + std::to_string(j);
    mau.handle = x.g.net.AddNode(VRK_nodeDef::kMau, mau.id.c_str());
    ASSERT_GE(mau.handle, 0);
    // Utility parents from the utility nodes and the MAU nodes before.
    std::vector<int> pool(m.utilities.begin(), m.utilities.end());
    for (int k = 0; k < j; k++) pool.push_back(-(k + 1));
    std::shuffle(pool.begin(), pool.end(), rng);
    size_t n = pick(6) == 0 ? 0 : 1 + static_cast<size_t>(pick(3));
    mau.arcs.assign(pool.begin(), pool.begin() + std::min(n, pool.size()));
    if (pick(2) == 0 && !m.decisions.empty()) mau.decisionParents.push_back(m.decisions[rng() % m.decisions.size()]);
    if (pick(6) == 0 && m.decisions.size() > 1) {
      int d = m.decisions[rng() % m.decisions.size()];
      if (mau.decisionParents.empty() || d != mau.decisionParents[0]) mau.decisionParents.push_back(d);
    }
    std::vector<std::string> ids;
    for (int p : mau.arcs) ids.push_back(g.net.GetNode(HandleOf(x, p))->GetId());
    int cells = 1;
    for (int d : mau.decisionParents) cells *= m.nodes[static_cast<size_t>(d)].outcomes;
    mau.constants.assign(static_cast<size_t>(cells), 0.0);
    mau.coefficients.assign(static_cast<size_t>(cells), std::vector<double>());
    bool expressions = !ids.empty() && pick(3) == 0;
    if (expressions) {
      // Each cell names every drawn parent, or (half the time) a subset
      // of them, possibly empty.
      std::vector<std::vector<double>> full(static_cast<size_t>(cells), std::vector<double>(ids.size(), 0.0));
      std::vector<bool> named(ids.size(), false);
      bool subsets = pick(2) == 0;
      for (int c = 0; c < cells; c++) {
        std::vector<size_t> chosen;
        for (size_t k = 0; k < ids.size(); k++)
          if (!subsets || pick(2) == 0) chosen.push_back(k);
        std::shuffle(chosen.begin(), chosen.end(), rng);
        std::vector<std::string> names;
        for (size_t k : chosen) names.push_back(ids[k]);
        std::vector<double> a;
        mau.texts.push_back(AffineText(rng, names, mau.constants[static_cast<size_t>(c)], a));
        for (size_t i = 0; i < chosen.size(); i++) {
          full[static_cast<size_t>(c)][chosen[i]] = a[i];
          named[chosen[i]] = true;
        }
      }
      // The parents no cell names go: the node keeps the others.
      for (size_t k = 0; k < ids.size(); k++)
        if (named[k]) mau.utilityParents.push_back(mau.arcs[k]);
      for (int c = 0; c < cells; c++)
        for (size_t k = 0; k < ids.size(); k++)
          if (named[k]) mau.coefficients[static_cast<size_t>(c)].push_back(full[static_cast<size_t>(c)][k]);
    } else {
      mau.utilityParents = mau.arcs;
      if (!ids.empty())
        for (int c = 0; c < cells; c++)
          for (size_t k = 0; k < ids.size(); k++) {
            double w = pick(9) - 4;
            if (pick(5) == 0) w /= 2;
            mau.weights.push_back(w);
            mau.coefficients[static_cast<size_t>(c)].push_back(w);
          }
    }
    x.maus.push_back(mau);
    ASSERT_NO_FATAL_FAILURE(ApplyMau(x, x.maus.size() - 1));
  }
  x.utilityHasChild.assign(m.nodes.size(), false);
  for (const Mau& mau : x.maus)
    for (int p : mau.utilityParents) {
      if (p >= 0)
        x.utilityHasChild[static_cast<size_t>(p)] = true;
      else
        x.maus[static_cast<size_t>(-p - 1)].hasChild = true;
    }
  x.rebuilt = pick(2) == 0;
  if (x.rebuilt) {
    // Built again, every node created in a shuffled order, the MAU nodes
    // among the others; their arcs and definitions set in a shuffled order
    // once every other node is set.
    std::vector<int> creation(m.nodes.size() + x.maus.size());
    for (size_t i = 0; i < creation.size(); i++) creation[i] = static_cast<int>(i);
    std::shuffle(creation.begin(), creation.end(), rng);
    std::vector<size_t> finishing(x.maus.size());
    for (size_t j = 0; j < finishing.size(); j++) finishing[j] = j;
    std::shuffle(finishing.begin(), finishing.end(), rng);
    ASSERT_NO_FATAL_FAILURE(g.Rebuild(
        creation,
        [&x](VRK_network& rebuilt, int j) {
          Mau& mau = x.maus[static_cast<size_t>(j)];
          mau.handle = rebuilt.AddNode(VRK_nodeDef::kMau, mau.id.c_str());
          ASSERT_GE(mau.handle, 0);
        },
        [&x, &finishing](VRK_network& rebuilt) {
          // ApplyMau works in the diagram's network, whose model handles
          // are the rebuilt ones only once the rebuild ends: swap it in.
          Model& model = x.g.model;
          std::vector<int> former;
          for (Model::Node& n : model.nodes) {
            former.push_back(n.handle);
            n.handle = rebuilt.FindNode(x.g.net.GetNode(n.handle)->GetId());
          }
          VRK_network kept;
          kept.Copy(x.g.net, 0);
          x.g.net.Copy(rebuilt, 0);
          for (size_t j : finishing) {
            ApplyMau(x, j);
            if (::testing::Test::HasFatalFailure()) break;
          }
          rebuilt.Copy(x.g.net, 0);
          x.g.net.Copy(kept, 0);
          for (size_t i = 0; i < model.nodes.size(); i++) model.nodes[i].handle = former[i];
        }));
  }
  m.total = [&x](const std::vector<int>& full) { return x.Total(full); };
  m.totalInputs.clear();
  for (int u : m.utilities)
    for (int p : m.nodes[static_cast<size_t>(u)].parents)
      if (std::find(m.totalInputs.begin(), m.totalInputs.end(), p) == m.totalInputs.end()) m.totalInputs.push_back(p);
  for (const Mau& mau : x.maus)
    for (int d : mau.decisionParents)
      if (std::find(m.totalInputs.begin(), m.totalInputs.end(), d) == m.totalInputs.end()) m.totalInputs.push_back(d);
}

// Evidence drawn on chance nodes and decisions, each finding possible with
// those before; often every parent of the first decision observed, so that
// the best-policy solver answers.
void DrawEvidence(MauDiagram& x, std::mt19937& rng) {
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  Diagram& g = x.g;
  const Model& m = g.model;
  std::vector<int> chosen;
  if (!m.decisions.empty() && pick(3) != 0)
    for (int p : m.nodes[static_cast<size_t>(m.decisions[0])].parents) chosen.push_back(p);
  for (size_t i = 0; i < m.nodes.size(); i++)
    if (m.nodes[i].type != 8 && pick(6) == 0) chosen.push_back(static_cast<int>(i));
  for (int i : chosen) {
    if (g.Evidence(i) >= 0) continue;
    const Model::Node& n = m.nodes[static_cast<size_t>(i)];
    int o = pick(n.outcomes);
    Assignment a = g.EvidenceAssignment();
    a[static_cast<size_t>(i)] = o;
    if (Mass(m, a) == 0) continue;
    g.net.GetNode(n.handle)->GetValue()->SetEvidence(o);
  }
  g.RefreshEvidence();
}

// The cells of a value indexed by scenario nodes: each against the
// expectation of f given the scenario; the marker where no configuration
// the cell stands for is possible.
void CheckCells(MauDiagram& x, int handle, const std::vector<int>& indexing, const std::vector<int>& scenario,
                const std::function<double(const std::vector<int>&)>& f, const std::string& what) {
  const Model& m = x.g.model;
  const VRK_matrix* table = x.g.net.GetNode(handle)->GetValue()->GetMatrix();
  ASSERT_EQ(table->GetNumberOfDimensions(), static_cast<int>(indexing.size()) + 1) << what;
  tarsk_test::ExpectCellsGivenScenario(
      m, x.g.EvidenceAssignment(), indexing, scenario, 1,
      [&](const Assignment& a, int j) {
        VRK_intArray at;
        for (int p : indexing) at.Add(a[static_cast<size_t>(p)]);
        at.Add(j);
        return table->GetItemAt(at);
      },
      [&](const Assignment& a, double z, int) { return Sum(m, a, f) / z; }, kTolerance, what);
}

// Cooper's solve: policies against the induction, MAU values and the
// utility nodes' expected utilities against their expectations. Answers
// the decision order and whether the solve answered.
bool CheckCooper(MauDiagram& x, const std::string& context) {
  Diagram& g = x.g;
  const Model& m = g.model;
  g.net.SetDefaultIDAlgorithm(0);
  int status = g.net.UpdateBeliefs();
  // Polytree propagation refuses a diagram whose own belief part closes a
  // loop (the MAU nodes' arcs close none: they leave the working copy).
  if (status == -1 && g.net.GetDefaultBNAlgorithm() == 2) return false;
  EXPECT_EQ(status, 0) << context << ": " << g.net.GetLogger()->GetLastErrorMessage();
  if (status != 0) return false;
  Assignment evidence = g.EvidenceAssignment();
  // The scenario: what some value is indexed by, the MAU nodes' values
  // among them (a terminal MAU node is indexed by every scenario node, one
  // that indexes nothing else included), in the order of time.
  std::vector<int> scenario = tarsk_test::ScenarioNodes(g);
  std::vector<int> mauIndexing;
  for (const Mau& mau : x.maus) {
    const VRK_intArray& parents = g.net.GetNode(mau.handle)->GetValue()->GetIndexingParents();
    for (int k = 0; k < parents.GetSize(); k++) mauIndexing.push_back(g.indexOf.at(parents[k]));
  }
  std::vector<int> ordered;
  for (int p : g.DecisionOrder())
    if (std::count(scenario.begin(), scenario.end(), p) + std::count(mauIndexing.begin(), mauIndexing.end(), p) > 0)
      ordered.push_back(p);
  scenario = ordered;
  // Every decision the utility depends on has a policy: a decision parent
  // of a MAU node among them.
  for (const Mau& mau : x.maus)
    for (int d : mau.decisionParents)
      if (evidence[static_cast<size_t>(d)] < 0) {
        EXPECT_TRUE(g.IsValid(d)) << context << " decision parent " << d << " of a MAU node";
      }
  tarsk_test::ExpectPoliciesByInduction(g, kTolerance, context);
  for (size_t j = 0; j < x.maus.size(); j++) {
    const VRK_nodeVal* value = g.net.GetNode(x.maus[j].handle)->GetValue();
    std::string what = context + " M" + std::to_string(j);
    EXPECT_TRUE(value->IsValid()) << what;
    const VRK_intArray& parents = value->GetIndexingParents();
    std::vector<int> indexing;
    for (int k = 0; k < parents.GetSize(); k++) indexing.push_back(g.indexOf.at(parents[k]));
    CheckCells(x, x.maus[j].handle, indexing, scenario,
               [&x, j](const std::vector<int>& full) { return x.MauValues(full)[j]; }, what);
  }
  for (int u : m.utilities)
    CheckCells(x, m.nodes[static_cast<size_t>(u)].handle, g.IndexingOf(u), scenario,
               [&m, u](const std::vector<int>& full) { return tarsk_test::Utility(m, u, full); },
               context + " utility " + std::to_string(u));
  return true;
}

// The best-policy solver: refused when a parent of the first open decision
// has no evidence; otherwise the rule it follows, and Cooper's best choice
// where nothing observed lies below the decision and no later decision is
// open (the rule then maximises the same expected utility).
int CheckBestPolicy(MauDiagram& x, const std::string& context) {
  Diagram& g = x.g;
  const Model& m = g.model;
  std::vector<int> open;
  for (int d : m.decisions)
    if (g.Evidence(d) < 0) open.push_back(d);
  if (open.empty()) return 0;
  bool solvable = true;
  for (int p : m.nodes[static_cast<size_t>(open[0])].parents) solvable = solvable && g.Evidence(p) >= 0;
  VRK_network copy;
  copy.Copy(g.net, 0);
  copy.SetDefaultIDAlgorithm(1);
  int status = copy.UpdateBeliefs();
  if (!solvable) {
    EXPECT_EQ(status, -2) << context << " best policy";
    return 0;
  }
  // Cooper's solver answered (under polytree propagation too): the
  // diagram's own belief part is singly connected, and the best-policy
  // solver answers it as well.
  EXPECT_NE(status, -1) << context << " best policy: " << copy.GetLogger()->GetLastErrorMessage();
  EXPECT_EQ(status, 0) << context << " best policy: " << copy.GetLogger()->GetLastErrorMessage();
  if (status != 0) return 0;
  int d = open[0];
  std::vector<double> choice = tarsk_test::ValueOf(copy, m.nodes[static_cast<size_t>(d)].handle);
  int best = tarsk_test::BestPolicyChoice(m, open, g.EvidenceAssignment());
  if (best < 0) return 0;
  std::vector<double> oneHot(static_cast<size_t>(m.nodes[static_cast<size_t>(d)].outcomes), 0.0);
  oneHot[static_cast<size_t>(best)] = 1;
  EXPECT_EQ(choice, oneHot) << context << " best policy of " << d;
  // Below the decision: its descendants.
  std::vector<bool> below(m.nodes.size(), false);
  below[static_cast<size_t>(d)] = true;
  for (size_t i = 0; i < m.nodes.size(); i++)
    for (int p : m.nodes[i].parents)
      if (below[static_cast<size_t>(p)]) below[i] = true;
  bool comparable = open.size() == 1;
  for (size_t i = 0; i < m.nodes.size() && comparable; i++)
    comparable = !(below[i] && i != static_cast<size_t>(d) && g.Evidence(static_cast<int>(i)) >= 0);
  if (!comparable) return 1;
  // Cooper's policy of the decision when it is indexed by nothing: a node
  // observed before a decision the user made may index it.
  std::vector<double> policy = tarsk_test::ValueOf(g.net, m.nodes[static_cast<size_t>(d)].handle);
  if (policy.size() != oneHot.size()) return 1;
  EXPECT_EQ(std::max_element(policy.begin(), policy.end()) - policy.begin(), best)
      << context << " best policy against Cooper's policy";
  return 2;
}

// Cooper's solve of a copy under an approximate algorithm: where it answers,
// the MAU values are indexed as under the exact one, hold no NaN, and hold
// the undefined marker at least where the exact solve's do (a sampler may
// also miss a rare configuration); the same decisions get policies.
// Answers whether it answered.
bool CheckApproximate(MauDiagram& x, int algorithm, const std::string& context) {
  VRK_network copy;
  copy.Copy(x.g.net, 0);
  copy.SetDefaultBNAlgorithm(algorithm);
  copy.SetDefaultIDAlgorithm(0);
  int status = copy.UpdateBeliefs();
  if (status != 0) {
    // A sampler that drew no useful sample, or loopy propagation that met
    // evidence it cannot settle, says so.
    EXPECT_TRUE(status == -5 || status == -43) << context << " algorithm " << algorithm << ": " << status;
    return false;
  }
  for (const Mau& mau : x.maus) {
    std::string what = context + " algorithm " + std::to_string(algorithm) + " MAU " + copy.GetNode(mau.handle)->GetId();
    const VRK_nodeVal* theirs = x.g.net.GetNode(mau.handle)->GetValue();
    const VRK_nodeVal* mine = copy.GetNode(mau.handle)->GetValue();
    EXPECT_TRUE(mine->IsValid()) << what;
    EXPECT_EQ(mine->GetIndexingParents(), theirs->GetIndexingParents()) << what;
    const VRK_matrix* a = mine->GetMatrix();
    const VRK_matrix* b = theirs->GetMatrix();
    if (a->GetSize() != b->GetSize()) {
      ADD_FAILURE() << what << " size";
      continue;
    }
    for (int i = 0; i < a->GetSize(); i++) {
      EXPECT_FALSE(std::isnan((*a)[i])) << what << " cell " << i;
      if ((*b)[i] == VRK_UNDEFINED_VALUE) {
        EXPECT_EQ((*a)[i], VRK_UNDEFINED_VALUE) << what << " cell " << i;
      }
    }
  }
  for (int d : x.g.model.decisions) {
    int h = x.g.model.nodes[static_cast<size_t>(d)].handle;
    EXPECT_EQ(copy.GetNode(h)->GetValue()->IsValid(), x.g.net.GetNode(h)->GetValue()->IsValid())
        << context << " algorithm " << algorithm << " decision " << d;
  }
  return true;
}

TEST(MauRandom, BothSolversAgainstEnumeration) {
  int solved = 0, polytreeRefusals = 0, bestChecks = 0, againstCooper = 0, markers = 0;
  int withDecisionParents = 0, withExpressions = 0, approximate = 0, laterCellsOnly = 0, rebuilt = 0;
  for (unsigned seed : tarsk_test::Seeds(300)) {
    std::mt19937 rng(seed);
    MauDiagram x;
    ASSERT_NO_FATAL_FAILURE(BuildMauDiagram(x, rng));
    // Every exact algorithm, polytree propagation among them.
    const unsigned kExact[] = {0, 2, 10, 11, 12};
    x.g.net.SetDefaultBNAlgorithm(kExact[rng() % 5]);
    DrawEvidence(x, rng);
    std::string context = "seed " + std::to_string(seed);
    rebuilt += x.rebuilt ? 1 : 0;
    for (const Mau& mau : x.maus) {
      laterCellsOnly += LaterCellsOnly(mau) ? 1 : 0;
      withDecisionParents += mau.decisionParents.empty() ? 0 : 1;
      withExpressions +=
          static_cast<const VRK_mau*>(x.g.net.GetNode(mau.handle)->GetDefinition())->GetExpressionMatrix() != nullptr;
    }
    if (!CheckCooper(x, context)) {
      if (::testing::Test::HasFailure()) return;
      polytreeRefusals++;
      continue;
    }
    solved++;
    for (const Mau& mau : x.maus) {
      std::vector<double> items = tarsk_test::ValueOf(x.g.net, mau.handle);
      markers += static_cast<int>(std::count(items.begin(), items.end(), VRK_UNDEFINED_VALUE));
    }
    // Now and then the approximate algorithms: the samplers and loopy
    // propagation.
    if (seed % 4 == 0) {
      const int kApproximate[] = {1, 3, 4, 5, 6, 7, 8, 9};
      approximate += CheckApproximate(x, kApproximate[(seed / 4) % 8], context) ? 1 : 0;
    }
    int best = CheckBestPolicy(x, context);
    bestChecks += best > 0 ? 1 : 0;
    againstCooper += best > 1 ? 1 : 0;
    if (::testing::Test::HasFailure()) return;
  }
  ::testing::Test::RecordProperty("solved", solved);
  ::testing::Test::RecordProperty("polytreeRefusals", polytreeRefusals);
  ::testing::Test::RecordProperty("bestChecks", bestChecks);
  ::testing::Test::RecordProperty("againstCooper", againstCooper);
  ::testing::Test::RecordProperty("markers", markers);
  ::testing::Test::RecordProperty("approximate", approximate);
  ::testing::Test::RecordProperty("laterCellsOnly", laterCellsOnly);
  ::testing::Test::RecordProperty("rebuilt", rebuilt);
  // The draws reach what they are for.
  EXPECT_GT(bestChecks, 50);
  EXPECT_GT(againstCooper, 20);
  EXPECT_GT(markers, 10);
  EXPECT_GT(approximate, 40);
  EXPECT_GT(withDecisionParents, 100);
  EXPECT_GT(withExpressions, 50);
  EXPECT_GT(laterCellsOnly, 5);
  EXPECT_GT(rebuilt, 100);
}

}  // namespace

}  // namespace mau_random_test
