// Cooper's solver gives one answer whatever route the knowledge takes: the
// same scenario nodes, indexing and values
// - with relevance reasoning on (findings implied through tables of 0 and 1
//   entries are held by the network) and off (none are);
// - with the implied findings observed by the user instead;
// - with an intervention (a controlled value) and in the same diagram drawn
//   without the arcs into the controlled node, set the same way.
// Random diagrams with many deterministic tables, so that findings imply
// others, informational arcs from such nodes, and interventions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "foundation/number_text.h"
#include "network/network.h"
#include "network/node.h"
#include "support/influence_diagrams.h"
#include "support/network_builder.h"
#include "support/refusal_checks.h"
#include "support/seed_count.h"

namespace cooper_evidence_routes_test {

namespace {

using tarsk_test::AddNode;
using tarsk_test::AddWithOutcomes;

// The diagram the test draws, built again for each route.
struct Plan {
  struct Node {
    int type;  // chance, decision or utility
    int outcomes;
    std::vector<int> parents;  // indices of earlier nodes
    std::vector<double> table;
  };
  std::vector<Node> nodes;
  int controlled = -1;  // the node set from outside, or -1
  int controlledOutcome = 0;
  std::vector<int> evidence;  // per node: observed outcome, -1 none
  std::vector<std::vector<double>> likelihoods;  // per node: none when empty
};

int Pick(std::mt19937& rng, int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }

int Rows(const Plan& plan, const Plan::Node& n) {
  int rows = 1;
  for (int p : n.parents) rows *= plan.nodes[static_cast<size_t>(p)].outcomes;
  return rows;
}

// Chance nodes, half of them deterministic, and one to three decisions in a
// drawn order, arcs only forward (each decision after the one before it,
// observing some earlier chance nodes); one or two utilities. A chance node
// may be set from outside; findings are drawn from one configuration of the
// diagram so that they are possible.
//
// Drawn `wide`, a decision follows the one before it only now and then (the
// solvers then assume their order), and the evidence goes beyond one
// configuration: sometimes a finding drawn anyhow, on a chance node or a
// decision, which may be impossible, and likelihoods (with zeros) on chance
// nodes.
Plan Draw(std::mt19937& rng, bool wide = false) {
  Plan plan;
  int chance = 3 + Pick(rng, 4), decisions = 1 + Pick(rng, 3);
  std::vector<int> types(static_cast<size_t>(chance), VRK_nodeDef::kCpt);
  types.insert(types.end(), static_cast<size_t>(decisions), VRK_nodeDef::kDecision);
  std::shuffle(types.begin(), types.end(), rng);
  int lastDecision = -1;
  for (size_t i = 0; i < types.size(); i++) {
    Plan::Node n;
    n.type = types[i];
    n.outcomes = Pick(rng, 4) == 0 ? 3 : 2;
    for (size_t p = 0; p < i; p++) {
      bool chain =
          n.type == VRK_nodeDef::kDecision && static_cast<int>(p) == lastDecision && (!wide || Pick(rng, 2) == 0);
      bool fromChance = plan.nodes[p].type == VRK_nodeDef::kCpt;
      if (chain || ((fromChance || n.type == VRK_nodeDef::kCpt) && n.parents.size() < 2 && Pick(rng, 100) < 45))
        n.parents.push_back(static_cast<int>(p));
    }
    if (n.type == VRK_nodeDef::kCpt) {
      bool deterministic = !n.parents.empty() && Pick(rng, 2) == 0;
      for (int r = 0; r < Rows(plan, n); r++) {
        std::vector<double> row(static_cast<size_t>(n.outcomes), 0.0);
        double sum = 0;
        if (deterministic)
          sum = row[static_cast<size_t>(Pick(rng, n.outcomes))] = 1;
        else
          for (double& x : row) sum += x = Pick(rng, 100) < 25 ? 0 : 1 + Pick(rng, 9);
        if (sum == 0) sum = row[0] = 1;
        for (double x : row) n.table.push_back(x / sum);
      }
    }
    if (n.type == VRK_nodeDef::kDecision) lastDecision = static_cast<int>(i);
    plan.nodes.push_back(n);
  }
  int size = static_cast<int>(plan.nodes.size());
  for (int u = 0, utilities = 1 + Pick(rng, 2); u < utilities; u++) {
    Plan::Node n;
    n.type = VRK_nodeDef::kUtility;
    n.outcomes = 1;
    for (int p = 0; p < size; p++)
      if (n.parents.size() < 3 && Pick(rng, 100) < 40) n.parents.push_back(p);
    if (n.parents.empty()) n.parents.push_back(Pick(rng, size));
    for (int r = 0; r < Rows(plan, n); r++) n.table.push_back(Pick(rng, 41) - 10);
    plan.nodes.push_back(n);
  }
  // An intervention on a chance node now and then.
  std::vector<int> chanceNodes;
  for (int i = 0; i < size; i++)
    if (plan.nodes[static_cast<size_t>(i)].type == VRK_nodeDef::kCpt) chanceNodes.push_back(i);
  if (Pick(rng, 2) == 0) {
    plan.controlled = chanceNodes[static_cast<size_t>(Pick(rng, static_cast<int>(chanceNodes.size())))];
    plan.controlledOutcome = Pick(rng, plan.nodes[static_cast<size_t>(plan.controlled)].outcomes);
  }
  // One configuration, decisions drawn uniformly, the controlled node at its
  // outcome; some chance nodes observed at it.
  std::vector<int> x(plan.nodes.size(), 0);
  plan.evidence.assign(plan.nodes.size(), -1);
  for (int i = 0; i < size; i++) {
    const Plan::Node& n = plan.nodes[static_cast<size_t>(i)];
    if (i == plan.controlled) {
      x[static_cast<size_t>(i)] = plan.controlledOutcome;
      continue;
    }
    if (n.type == VRK_nodeDef::kDecision) {
      x[static_cast<size_t>(i)] = Pick(rng, n.outcomes);
      continue;
    }
    size_t row = 0;
    for (int p : n.parents)
      row = row * static_cast<size_t>(plan.nodes[static_cast<size_t>(p)].outcomes) + static_cast<size_t>(x[static_cast<size_t>(p)]);
    double u = std::uniform_real_distribution<double>(0, 1)(rng), sum = 0;
    int o = 0;
    for (int j = 0; j < n.outcomes; j++) {
      double q = n.table[row * static_cast<size_t>(n.outcomes) + static_cast<size_t>(j)];
      if (q > 0) o = j;
      sum += q;
      if (q > 0 && u < sum) break;
    }
    x[static_cast<size_t>(i)] = o;
    if (Pick(rng, 100) < 35) plan.evidence[static_cast<size_t>(i)] = o;
  }
  plan.likelihoods.assign(plan.nodes.size(), std::vector<double>());
  if (!wide) return plan;
  if (Pick(rng, 3) == 0) {
    int i = Pick(rng, size);
    if (i != plan.controlled)
      plan.evidence[static_cast<size_t>(i)] = Pick(rng, plan.nodes[static_cast<size_t>(i)].outcomes);
  }
  for (int i : chanceNodes) {
    if (i == plan.controlled || plan.evidence[static_cast<size_t>(i)] >= 0 || Pick(rng, 5) != 0) continue;
    std::vector<double>& l = plan.likelihoods[static_cast<size_t>(i)];
    for (int o = 0; o < plan.nodes[static_cast<size_t>(i)].outcomes; o++) l.push_back(Pick(rng, 4) / 3.0);
    if (*std::max_element(l.begin(), l.end()) == 0) l[static_cast<size_t>(Pick(rng, static_cast<int>(l.size())))] = 1;
  }
  return plan;
}

// How a route builds the diagram and enters what is known.
struct Route {
  bool relevance = true;
  bool cut = false;  // the arcs into the controlled node left out
  std::vector<int> observeToo;  // per node: an outcome observed besides the plan's, -1 none
  std::vector<int> creation;    // the order the nodes are created in (empty: the plan's)
  bool readBack = false;        // the network read back from its own text before the evidence
  bool tolerant = false;        // evidence the network refuses is left out, not a failure
};

// Builds the plan on the network; false when the network refused something
// (then the route is not compared). The nodes are created in the route's
// order, then given their arcs and tables in the plan's; then the evidence
// goes in, on the network read back from its own text where the route says
// so. With a tolerant route, evidence the network refuses is counted in
// `refused` instead.
bool Build(const Plan& plan, const Route& route, VRK_network& net, std::vector<int>& handles, int* refused = nullptr) {
  net.SetRelevanceOn(route.relevance);
  handles.assign(plan.nodes.size(), -1);
  std::vector<int> creation = route.creation;
  if (creation.empty())
    for (size_t i = 0; i < plan.nodes.size(); i++) creation.push_back(static_cast<int>(i));
  auto idOf = [&](size_t i) {
    const Plan::Node& n = plan.nodes[i];
    return (n.type == VRK_nodeDef::kDecision ? "D" : n.type == VRK_nodeDef::kUtility ? "U" : "C") + std::to_string(i);
  };
  for (int i : creation) {
    const Plan::Node& n = plan.nodes[static_cast<size_t>(i)];
    int h = net.AddNode(n.type, idOf(static_cast<size_t>(i)).c_str());
    if (h < 0) return false;
    handles[static_cast<size_t>(i)] = h;
    if (n.type != VRK_nodeDef::kUtility && net.GetNode(h)->GetDefinition()->SetNumberOfOutcomes(n.outcomes) != 0)
      return false;
  }
  for (size_t i = 0; i < plan.nodes.size(); i++) {
    const Plan::Node& n = plan.nodes[i];
    int h = handles[i];
    if (route.cut && static_cast<int>(i) == plan.controlled) continue;  // a root with its default (uniform) table
    for (int p : n.parents)
      if (net.AddArc(handles[static_cast<size_t>(p)], h) != 0) return false;
    if (!n.table.empty() && net.GetNode(h)->GetDefinition()->SetDefinition(n.table) != 0) return false;
  }
  if (route.readBack) {
    std::string text;
    if (net.WriteString(text) != 0) return false;
    if (net.ReadString(text.c_str()) != 0) return false;
    net.SetRelevanceOn(route.relevance);
    for (size_t i = 0; i < plan.nodes.size(); i++) handles[i] = net.FindNode(idOf(i).c_str());
  }
  auto accepted = [&](int status) {
    if (status == 0) return true;
    if (!route.tolerant) return false;
    if (refused != nullptr) ++*refused;
    return true;
  };
  if (plan.controlled >= 0 &&
      !accepted(
          net.GetNode(handles[static_cast<size_t>(plan.controlled)])->GetValue()->ControlValue(plan.controlledOutcome)))
    return false;
  for (size_t i = 0; i < plan.evidence.size(); i++) {
    int o = plan.evidence[i] >= 0 ? plan.evidence[i] : i < route.observeToo.size() ? route.observeToo[i] : -1;
    if (o >= 0 && !accepted(net.GetNode(handles[i])->GetValue()->SetEvidence(o))) return false;
  }
  for (size_t i = 0; i < plan.likelihoods.size(); i++)
    if (!plan.likelihoods[i].empty() &&
        !accepted(net.GetNode(handles[i])->GetValue()->SetVirtualEvidence(plan.likelihoods[i])))
      return false;
  return true;
}

// What a solve answers for every node: validity, indexing parents and
// cells, as text with the numbers to nine places (the undefined marker as
// X), so that two routes compare exactly.
std::string Answer(VRK_network& net, const std::vector<int>& handles) {
  std::string out;
  char buffer[64];
  for (int h : handles) {
    const VRK_nodeVal* value = net.GetNode(h)->GetValue();
    out += std::string(net.GetNode(h)->GetId()) + (value->IsValid() ? "" : " invalid");
    if (!value->IsValid()) {
      out += "; ";
      continue;
    }
    out += " [";
    const VRK_intArray& indexing = value->GetIndexingParents();
    for (int k = 0; k < indexing.GetSize(); k++) out += std::string(" ") + net.GetNode(indexing[k])->GetId();
    out += " ]";
    const VRK_matrix* table = value->GetMatrix();
    for (int i = 0; i < table->GetSize(); i++) {
      double v = table->GetItem(i);
      if (v == VRK_UNDEFINED_VALUE) {
        out += " X";
        continue;
      }
      // Rounded, with -0 read as 0.
      double r = std::round(v * 1e9) / 1e9;
      snprintf(buffer, sizeof buffer, " %.9f", r == 0 ? 0.0 : r);
      out += buffer;
    }
    out += "; ";
  }
  return out;
}

std::string Describe(const Plan& plan) {
  std::string out;
  for (size_t i = 0; i < plan.nodes.size(); i++) {
    const Plan::Node& n = plan.nodes[i];
    out += "\n  " + std::to_string(i) + " type " + std::to_string(n.type) + " parents";
    for (int p : n.parents) out += " " + std::to_string(p);
    out += " table";
    for (double v : n.table) out += " " + std::to_string(v);
    if (static_cast<int>(i) == plan.controlled) out += " controlled " + std::to_string(plan.controlledOutcome);
    if (i < plan.evidence.size() && plan.evidence[i] >= 0) out += " observed " + std::to_string(plan.evidence[i]);
    if (i < plan.likelihoods.size() && !plan.likelihoods[i].empty()) {
      out += " likelihoods";
      for (double l : plan.likelihoods[i]) out += " " + std::to_string(l);
    }
  }
  return out;
}

// Solves the plan by the route: the answer, or "" when the route could not
// be built or the solve failed (then the routes must all fail).
std::string Solve(const Plan& plan, const Route& route, VRK_network& net, std::vector<int>& handles,
                  int& status) {
  status = 1;
  if (!Build(plan, route, net, handles)) return "";
  status = net.UpdateBeliefs();
  return status == 0 ? Answer(net, handles) : "";
}

TEST(CooperEvidenceRoutes, EveryRouteToTheSameKnowledgeGivesTheSameAnswer) {
  int seeds = tarsk_test::SeedCount(200);
  int implied = 0, controlled = 0, solved = 0;
  std::vector<std::string> failures;
  for (int run = 0; run < seeds && failures.size() < 5; run++) {
    int seed = run + 1;
    std::mt19937 rng(static_cast<unsigned>(seed));
    Plan plan = Draw(rng);
    VRK_network on;
    std::vector<int> handles;
    int status = 0;
    std::string reference = Solve(plan, Route(), on, handles, status);
    if (status != 0) continue;  // a diagram the test drew badly
    solved++;
    auto differ = [&](const char* what, const Route& route) {
      VRK_network other;
      std::vector<int> otherHandles;
      int otherStatus = 0;
      std::string answer = Solve(plan, route, other, otherHandles, otherStatus);
      if (answer != reference)
        failures.push_back("seed " + std::to_string(seed) + ", " + what + " (status " + std::to_string(otherStatus) +
                           "):\n  " + answer + "\nagainst\n  " + reference + Describe(plan));
    };
    Route off;
    off.relevance = false;
    differ("relevance off", off);
    // The findings the network holds as implied, observed by the user.
    Route observed;
    observed.observeToo.assign(plan.nodes.size(), -1);
    bool any = false;
    for (size_t i = 0; i < handles.size(); i++) {
      const VRK_nodeVal* value = on.GetNode(handles[i])->GetValue();
      if (!value->HasPropagatedEvidence()) continue;
      observed.observeToo[i] = value->GetEvidence();
      any = true;
    }
    if (any) {
      implied++;
      differ("implied findings observed", observed);
      observed.relevance = false;
      differ("implied findings observed, relevance off", observed);
    }
    if (plan.controlled >= 0) {
      controlled++;
      Route cut;
      cut.cut = true;
      differ("arcs into the controlled node cut", cut);
      cut.relevance = false;
      differ("arcs into the controlled node cut, relevance off", cut);
    }
  }
  for (const std::string& f : failures) ADD_FAILURE() << f;
  // Not vacuous: many diagrams were solved, with implied findings and with
  // interventions.
  EXPECT_GT(solved, seeds / 2);
  EXPECT_GT(implied, seeds / 20);
  EXPECT_GT(controlled, seeds / 5);
}

// Whether the evidence the network holds of the user's (findings,
// likelihoods, interventions) has a probability above 0, by enumeration over
// the plan's tables: the decisions uniform choices their parents do not
// inform, a controlled node fixed to its outcome whatever its parents.
bool EvidencePossible(const Plan& plan, VRK_network& net, const std::vector<int>& handles) {
  size_t n = plan.nodes.size();
  std::vector<int> x(n, 0);
  std::vector<double> likelihoods;
  for (;;) {
    double weight = 1;
    for (size_t i = 0; i < n && weight > 0; i++) {
      const Plan::Node& node = plan.nodes[i];
      if (node.type == VRK_nodeDef::kUtility) continue;
      const VRK_nodeVal* value = net.GetNode(handles[i])->GetValue();
      if (value->IsControlled() || value->HasRealEvidence())
        weight *= x[i] == value->GetEvidence() ? 1 : 0;
      if (value->HasVirtualEvidence() && value->GetVirtualEvidence(likelihoods) == 0)
        weight *= likelihoods[static_cast<size_t>(x[i])];
      if (value->IsControlled() || node.type == VRK_nodeDef::kDecision) continue;
      size_t row = 0;
      for (int p : node.parents)
        row = row * static_cast<size_t>(plan.nodes[static_cast<size_t>(p)].outcomes) +
              static_cast<size_t>(x[static_cast<size_t>(p)]);
      weight *= node.table[row * static_cast<size_t>(node.outcomes) + static_cast<size_t>(x[i])];
    }
    if (weight > 0) return true;
    size_t k = 0;
    for (; k < n; k++) {
      if (plan.nodes[k].type == VRK_nodeDef::kUtility) continue;
      if (++x[k] < plan.nodes[k].outcomes) break;
      x[k] = 0;
    }
    if (k == n) return false;
  }
}

// What one solve gave, as a caller sees it.
struct Seen {
  int status = 1;
  std::vector<std::string> messages;
  std::string answer;
};

Seen SolveSeen(const Plan& plan, const Route& route, int algorithm, int& refused, bool& possible) {
  Seen seen;
  VRK_network net;
  std::vector<int> handles;
  refused = 0;
  if (!Build(plan, route, net, handles, &refused)) return seen;
  possible = EvidencePossible(plan, net, handles);
  net.SetDefaultIDAlgorithm(algorithm);
  tarsk_test::NetworkState before = tarsk_test::CaptureState(net);
  tarsk_test::SeenUpdate update = tarsk_test::UpdateAsSeen(net);
  seen.status = update.status;
  seen.messages = update.messages;
  if (seen.status == 0)
    seen.answer = Answer(net, handles);
  else
    EXPECT_TRUE(tarsk_test::CaptureState(net) == before) << "a refused solve changed the network";
  return seen;
}

}  // namespace

// Both solvers on random diagrams built by several routes: the nodes created
// in the plan's order or in a shuffled one, the network read back from its
// own text, relevance reasoning on or off; with findings (also on decisions,
// and some impossible), likelihoods with zeros, interventions and the
// outcomes the evidence implies, and decisions whose order the solvers must
// assume. Every route with the same relevance setting gives each solver the
// same status, the same messages and the same values; a solve fails with -43
// exactly when the evidence the network holds has probability 0, for both
// solvers alike (the best-policy solver refuses with -2 only possible
// evidence whose first open decision has a parent without evidence), and a
// refused solve changes nothing. With relevance reasoning on the network may
// refuse a finding at once; where both settings hold the same evidence they
// give the same answers.
TEST(CooperEvidenceRoutes, EveryCreationOrderAndBothSolversAnswerAlike) {
  int seeds = tarsk_test::SeedCount(150);
  int solved = 0, impossible = 0, bestPolicyRefused = 0, bestPolicySolved = 0, refusedAtOnce = 0, likelihoods = 0;
  std::vector<std::string> failures;
  for (int run = 0; run < seeds && failures.size() < 5; run++) {
    int seed = run + 1;
    std::mt19937 rng(static_cast<unsigned>(seed) * 7919u + 3u);
    Plan plan = Draw(rng, true);
    std::vector<int> shuffled(plan.nodes.size());
    for (size_t i = 0; i < shuffled.size(); i++) shuffled[i] = static_cast<int>(i);
    std::shuffle(shuffled.begin(), shuffled.end(), rng);
    for (const auto& l : plan.likelihoods) likelihoods += l.empty() ? 0 : 1;
    std::map<int, Seen> byRelevance[2];  // per relevance setting: algorithm -> answer when the evidence was all taken
    for (bool relevance : {true, false}) {
      Route straight, created, read;
      straight.relevance = created.relevance = read.relevance = relevance;
      straight.tolerant = created.tolerant = read.tolerant = true;
      created.creation = shuffled;
      read.creation = shuffled;
      read.readBack = true;
      for (int algorithm : {0, 1}) {
        std::string where = "seed " + std::to_string(seed) + (relevance ? " relevance on" : " relevance off") +
                            " algorithm " + std::to_string(algorithm);
        int refused = 0, otherRefused = 0;
        bool possible = false, otherPossible = false;
        Seen reference = SolveSeen(plan, straight, algorithm, refused, possible);
        if (reference.status == 1) {
          failures.push_back(where + ": the plan could not be built" + Describe(plan));
          continue;
        }
        refusedAtOnce += refused > 0 ? 1 : 0;
        for (const Route* route : {&created, &read}) {
          Seen other = SolveSeen(plan, *route, algorithm, otherRefused, otherPossible);
          const char* what = route->readBack ? " read back" : " created in another order";
          if (other.status != reference.status || other.messages != reference.messages ||
              other.answer != reference.answer || otherRefused != refused)
            failures.push_back(where + what + ": status " + std::to_string(other.status) + " against " +
                               std::to_string(reference.status) + "\n  " + other.answer + "\nagainst\n  " +
                               reference.answer + Describe(plan));
          for (size_t m = 0; m < std::max(other.messages.size(), reference.messages.size()); m++)
            if (m >= other.messages.size() || m >= reference.messages.size() ||
                other.messages[m] != reference.messages[m]) {
              failures.push_back(where + what + ": message " + std::to_string(m) + " '" +
                                 (m < other.messages.size() ? other.messages[m] : "") + "' against '" +
                                 (m < reference.messages.size() ? reference.messages[m] : "") + "'");
              break;
            }
        }
        // -43 exactly for impossible evidence, for both solvers.
        bool refusedImpossible = reference.status == -43;
        if (refusedImpossible == possible || (reference.status != 0 && reference.status != -43 &&
                                              !(algorithm == 1 && reference.status == -2)))
          failures.push_back(where + ": status " + std::to_string(reference.status) + " where the evidence is " +
                             (possible ? "possible" : "impossible") + Describe(plan));
        impossible += refusedImpossible ? 1 : 0;
        if (algorithm == 0) solved += reference.status == 0 ? 1 : 0;
        if (algorithm == 1) {
          bestPolicyRefused += reference.status == -2 ? 1 : 0;
          bestPolicySolved += reference.status == 0 ? 1 : 0;
        }
        if (refused == 0) byRelevance[relevance ? 0 : 1][algorithm] = reference;
      }
    }
    // Where both settings took all the evidence: the same status and values.
    for (int algorithm : {0, 1}) {
      auto on = byRelevance[0].find(algorithm), off = byRelevance[1].find(algorithm);
      if (on == byRelevance[0].end() || off == byRelevance[1].end()) continue;
      if (on->second.status != off->second.status || on->second.answer != off->second.answer)
        failures.push_back("seed " + std::to_string(seed) + " algorithm " + std::to_string(algorithm) +
                           ": relevance on gives status " + std::to_string(on->second.status) + "\n  " +
                           on->second.answer + "\nagainst relevance off " + std::to_string(off->second.status) +
                           "\n  " + off->second.answer + Describe(plan));
    }
  }
  for (const std::string& f : failures) ADD_FAILURE() << f;
  // Not vacuous: solves and refusals of every kind.
  EXPECT_GT(solved, seeds / 2);
  EXPECT_GT(impossible, seeds / 20);
  EXPECT_GT(bestPolicyRefused, seeds / 20);
  EXPECT_GT(bestPolicySolved, seeds / 20);
  EXPECT_GT(refusedAtOnce, 0);
  EXPECT_GT(likelihoods, seeds / 20);
}

}  // namespace cooper_evidence_routes_test
