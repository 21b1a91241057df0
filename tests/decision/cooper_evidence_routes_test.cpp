// Cooper's solver gives one answer whatever route the knowledge takes: the
// same scenario nodes, indexing and values
// - with relevance reasoning on (findings implied through tables of 0 and 1
//   entries are held by the network) and off (none are);
// - with the implied findings observed by the user instead;
// - with an intervention (a controlled value) and in the same diagram drawn
//   without the arcs into the controlled node, set the same way;
// - with the nodes created in another order (each node's arcs added when
//   its turn comes, after every node exists), also with relevance off;
// - with targets, which choose the values computed and nothing else: every
//   value valid is the one without targets, and the targets and decisions
//   are valid;
// - with another exact belief update run for each scenario (codes 10, 11
//   and 12, and polytree propagation where the diagram is singly
//   connected).
// The best-policy solver recommends the same choice, or refuses alike, by
// every route, and where its rule can be worked out by enumeration
// (support/influence_enumeration.h) the choice is the one it gives; under
// polytree propagation it gives the junction tree's answer, or refuses (-1)
// a network that is not singly connected. Now and then a finding that the
// other evidence leaves no configuration for joins the plan: every route
// refuses it, when it is set or when it is solved.
// Random diagrams with many deterministic tables, so that findings imply
// others, informational arcs from such nodes, and interventions.
//
// A second test takes both solvers over wider diagrams (findings drawn
// anyhow, likelihoods, an order of decisions the solvers must assume) by the
// routes of creation order and of the network read back from its own text,
// comparing statuses and messages too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "foundation/number_text.h"
#include "network/network.h"
#include "network/node.h"
#include "support/influence_diagrams.h"
#include "support/influence_enumeration.h"
#include "support/network_builder.h"
#include "support/refusal_checks.h"
#include "support/seed_count.h"

namespace cooper_evidence_routes_test {

namespace {

using tarsk_test::AddNode;
using tarsk_test::AddWithOutcomes;
using tarsk_test::ValueOf;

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
  std::vector<int> evidence;                     // per node: observed outcome, -1 none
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
      row = row * static_cast<size_t>(plan.nodes[static_cast<size_t>(p)].outcomes) +
            static_cast<size_t>(x[static_cast<size_t>(p)]);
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
  bool cut = false;              // the arcs into the controlled node left out
  std::vector<int> observeToo;   // per node: an outcome observed besides the plan's, -1 none
  std::vector<int> creation;     // the order the nodes are created in (empty: the plan's)
  std::vector<int> targets;      // nodes made targets
  unsigned algorithm = 0;        // of influence diagrams: Cooper's (0) or the best policy (1)
  unsigned beliefAlgorithm = 0;  // the exact belief update the solvers run
  bool readBack = false;         // the network read back from its own text before the evidence
  bool tolerant = false;         // evidence the network refuses is left out, not a failure
};

// Builds the plan on the network: the nodes created in the route's order,
// then, node by node in that order, the arcs into each (in the plan's order
// of its parents, which its table follows) and its table; then, on the
// network read back from its own text where the route says so, the
// intervention, the findings, the likelihoods and the targets. False when
// the network refused something (then the route answers no values), with
// that refusal's status in `status`. With a tolerant route, evidence the
// network refuses is counted in `refused` instead.
bool Build(const Plan& plan, const Route& route, VRK_network& net, std::vector<int>& handles, int& status,
           int* refused = nullptr) {
  auto switches = [&] {
    net.SetRelevanceOn(route.relevance);
    net.SetDefaultIDAlgorithm(route.algorithm);
    net.SetDefaultBNAlgorithm(route.beliefAlgorithm);
  };
  switches();
  std::vector<int> creation = route.creation;
  for (size_t i = creation.size(); i < plan.nodes.size(); i++) creation.push_back(static_cast<int>(i));
  handles.assign(plan.nodes.size(), -1);
  auto idOf = [&](size_t i) {
    const Plan::Node& n = plan.nodes[i];
    return (n.type == VRK_nodeDef::kDecision ? "D" : n.type == VRK_nodeDef::kUtility ? "U" : "C") + std::to_string(i);
  };
  status = 1;
  for (int i : creation) {
    const Plan::Node& n = plan.nodes[static_cast<size_t>(i)];
    int h = net.AddNode(n.type, idOf(static_cast<size_t>(i)).c_str());
    if (h < 0) return false;
    handles[static_cast<size_t>(i)] = h;
    if (n.type != VRK_nodeDef::kUtility && net.GetNode(h)->GetDefinition()->SetNumberOfOutcomes(n.outcomes) != 0)
      return false;
  }
  for (int i : creation) {
    const Plan::Node& n = plan.nodes[static_cast<size_t>(i)];
    int h = handles[static_cast<size_t>(i)];
    if (route.cut && i == plan.controlled) continue;  // a root with its default (uniform) table
    for (int p : n.parents)
      if (net.AddArc(handles[static_cast<size_t>(p)], h) != 0) return false;
    if (!n.table.empty() && net.GetNode(h)->GetDefinition()->SetDefinition(n.table) != 0) return false;
  }
  if (route.readBack) {
    std::string text;
    if (net.WriteString(text) != 0) return false;
    if (net.ReadString(text.c_str()) != 0) return false;
    switches();
    for (size_t i = 0; i < plan.nodes.size(); i++) handles[i] = net.FindNode(idOf(i).c_str());
  }
  auto accepted = [&](int outcome) {
    if (outcome == 0) return true;
    status = outcome;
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
  status = 1;
  for (int t : route.targets)
    if (net.SetTarget(handles[static_cast<size_t>(t)], true) != 0) return false;
  status = 0;
  return true;
}

// What a solve answers for every node: validity, indexing parents and
// cells, as text with the numbers to nine places (the undefined marker as
// X), so that two routes compare exactly; one text per node.
std::vector<std::string> Answer(VRK_network& net, const std::vector<int>& handles) {
  std::vector<std::string> answer;
  char buffer[64];
  for (int h : handles) {
    const VRK_nodeVal* value = net.GetNode(h)->GetValue();
    std::string out = std::string(net.GetNode(h)->GetId()) + (value->IsValid() ? "" : " invalid");
    if (!value->IsValid()) {
      answer.push_back(out);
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
    answer.push_back(out);
  }
  return answer;
}

// Two answers of one node alike: the same words, and numbers within 1e-8
// (the text rounds each to nine places, and values a unit in the last
// place apart can round either way: 0.3994140625 came out 0.399414063 by
// one route and 0.399414062 by another).
bool SameNode(const std::string& a, const std::string& b) {
  std::istringstream x(a), y(b);
  std::string u, v;
  for (;;) {
    const bool more = static_cast<bool>(x >> u), moreToo = static_cast<bool>(y >> v);
    if (more != moreToo) return false;
    if (!more) return true;
    if (u == v) continue;
    char* endU = nullptr;
    char* endV = nullptr;
    const double p = std::strtod(u.c_str(), &endU), q = std::strtod(v.c_str(), &endV);
    if (*endU != '\0' || *endV != '\0' || endU == u.c_str() || endV == v.c_str() || std::fabs(p - q) > 1e-8)
      return false;
  }
}

bool SameAnswer(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++)
    if (!SameNode(a[i], b[i])) return false;
  return true;
}

std::string Joined(const std::vector<std::string>& answer) {
  std::string out;
  for (const std::string& a : answer) out += a + "; ";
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

// Solves the plan by the route: its status (that of the refused step when
// the route could not be built, else that of the solve) and, when solved,
// its answer.
std::vector<std::string> Solve(const Plan& plan, const Route& route, VRK_network& net, std::vector<int>& handles,
                               int& status) {
  if (!Build(plan, route, net, handles, status)) return {};
  status = net.UpdateBeliefs();
  return status == 0 ? Answer(net, handles) : std::vector<std::string>{};
}

// The test's own model of the plan, with its evidence, for the enumeration.
tarsk_test::InfluenceModel ModelOf(const Plan& plan) {
  tarsk_test::InfluenceModel m;
  for (size_t i = 0; i < plan.nodes.size(); i++) {
    const Plan::Node& n = plan.nodes[i];
    int type = n.type == VRK_nodeDef::kCpt ? 18 : n.type == VRK_nodeDef::kDecision ? 17 : 8;
    m.nodes.push_back({static_cast<int>(i), type, n.outcomes, n.parents, n.table});
    if (type == 17) m.decisions.push_back(static_cast<int>(i));
    if (type == 8) m.utilities.push_back(static_cast<int>(i));
  }
  m.likelihoods = plan.likelihoods;
  m.controlled.assign(plan.nodes.size(), false);
  if (plan.controlled >= 0) m.controlled[static_cast<size_t>(plan.controlled)] = true;
  return m;
}

// The plan's findings and intervention as the enumeration's fixed outcomes.
tarsk_test::Assignment EvidenceOf(const Plan& plan) {
  tarsk_test::Assignment fixed(plan.nodes.size(), -1);
  for (size_t i = 0; i < plan.evidence.size(); i++) fixed[i] = plan.evidence[i];
  if (plan.controlled >= 0) fixed[static_cast<size_t>(plan.controlled)] = plan.controlledOutcome;
  return fixed;
}

// A finding on a chance node without evidence that the plan's evidence
// leaves no configuration for, added to the plan; false when there is none.
bool AddImpossibleFinding(Plan& plan, std::mt19937& rng) {
  tarsk_test::InfluenceModel m = ModelOf(plan);
  tarsk_test::Assignment fixed = EvidenceOf(plan);
  std::vector<std::pair<int, int>> candidates;
  for (size_t i = 0; i < plan.nodes.size(); i++) {
    if (plan.nodes[i].type != VRK_nodeDef::kCpt || fixed[i] >= 0) continue;
    for (int o = 0; o < plan.nodes[i].outcomes; o++) {
      tarsk_test::Assignment a = fixed;
      a[i] = o;
      if (tarsk_test::Mass(m, a) == 0) candidates.push_back({static_cast<int>(i), o});
    }
  }
  if (candidates.empty()) return false;
  std::pair<int, int> c = candidates[rng() % candidates.size()];
  plan.evidence[static_cast<size_t>(c.first)] = c.second;
  return true;
}

// What the best-policy solver gives by a route: its status and the choice
// it recommends (the value of each decision without evidence).
std::string BestPolicy(const Plan& plan, Route route, int& status) {
  route.algorithm = 1;
  VRK_network net;
  std::vector<int> handles;
  if (!Build(plan, route, net, handles, status)) return "refused when set, status " + std::to_string(status);
  status = net.UpdateBeliefs();
  std::vector<std::string> answer = status == 0 ? Answer(net, handles) : std::vector<std::string>{};
  std::string out = "status " + std::to_string(status);
  for (size_t i = 0; i < answer.size(); i++)
    if (plan.nodes[i].type == VRK_nodeDef::kDecision && !net.GetNode(handles[i])->GetValue()->HasEvidence())
      out += "; " + answer[i];
  return out;
}

// The best-policy solver's rule where enumeration can work it out: the
// first decision without evidence has evidence on every parent (as the
// network holds it), the evidence is possible and no two choices come
// near. The choice, or -1 where the rule is not worked out.
int BestPolicyByEnumeration(const Plan& plan, VRK_network& net, const std::vector<int>& handles) {
  tarsk_test::InfluenceModel m = ModelOf(plan);
  tarsk_test::Assignment fixed = EvidenceOf(plan);
  std::vector<int> open;
  for (int d : m.decisions)
    if (!net.GetNode(handles[static_cast<size_t>(d)])->GetValue()->HasEvidence()) open.push_back(d);
  if (open.empty()) return -1;
  for (int p : plan.nodes[static_cast<size_t>(open[0])].parents)
    if (!net.GetNode(handles[static_cast<size_t>(p)])->GetValue()->HasEvidence()) return -1;
  for (size_t i = 0; i < handles.size(); i++) {
    const VRK_nodeVal* value = net.GetNode(handles[i])->GetValue();
    if (value->HasEvidence() && plan.nodes[i].type != VRK_nodeDef::kDecision) fixed[i] = value->GetEvidence();
  }
  return tarsk_test::BestPolicyChoice(m, open, fixed);
}

TEST(CooperEvidenceRoutes, EveryRouteToTheSameKnowledgeGivesTheSameAnswer) {
  int seeds = tarsk_test::SeedCount(200);
  int implied = 0, controlled = 0, solved = 0, withTargets = 0, bestPolicyByRule = 0, bestPolicyAnswered = 0,
      impossible = 0, bestPolicyPastLoops = 0;
  std::vector<std::string> failures;
  for (int run = 0; run < seeds && failures.size() < 5; run++) {
    int seed = run + 1;
    std::mt19937 rng(static_cast<unsigned>(seed));
    Plan plan = Draw(rng);
    // One plan in four with a finding the rest of the evidence rules out.
    bool ruledOut = seed % 4 == 0 && AddImpossibleFinding(plan, rng);
    // Another creation order, and targets among the nodes.
    std::vector<int> creation(plan.nodes.size());
    for (size_t i = 0; i < creation.size(); i++) creation[i] = static_cast<int>(i);
    std::shuffle(creation.begin(), creation.end(), rng);
    std::vector<int> targets;
    for (size_t i = 0; i < plan.nodes.size(); i++)
      if (rng() % 3 == 0) targets.push_back(static_cast<int>(i));
    if (targets.empty()) targets.push_back(static_cast<int>(rng() % plan.nodes.size()));

    VRK_network on;
    std::vector<int> handles;
    int status = 0;
    std::vector<std::string> reference = Solve(plan, Route(), on, handles, status);
    int bestStatus = 0;
    const std::string bestReference = BestPolicy(plan, Route(), bestStatus);
    std::string label = "seed " + std::to_string(seed);
    // Each route against the reference: Cooper's answer node by node (with
    // targets, every value valid and the targets and decisions valid), and
    // the best policy's.
    auto differ = [&](const std::string& what, const Route& route, const std::string& bestBaseline) {
      VRK_network other;
      std::vector<int> otherHandles;
      int otherStatus = 0;
      std::vector<std::string> answer = Solve(plan, route, other, otherHandles, otherStatus);
      bool same = SameAnswer(answer, reference);
      if (!route.targets.empty() && otherStatus == 0 && answer.size() == reference.size()) {
        same = true;
        for (size_t i = 0; i < answer.size(); i++) {
          bool wanted =
              plan.nodes[i].type == VRK_nodeDef::kDecision ||
              std::find(route.targets.begin(), route.targets.end(), static_cast<int>(i)) != route.targets.end();
          bool valid = other.GetNode(otherHandles[i])->GetValue()->IsValid();
          bool validBefore = reference[i].find(" invalid") == std::string::npos;
          if ((wanted && validBefore && !valid) || (valid && !SameNode(answer[i], reference[i]))) same = false;
        }
      }
      std::string targetList;
      for (int t : route.targets) targetList += " " + std::to_string(t);
      if (!same)
        failures.push_back(label + ", " + what + targetList + " (status " + std::to_string(otherStatus) + "):\n  " +
                           Joined(answer) + "\nagainst\n  " + Joined(reference) + Describe(plan));
      int best = 0;
      std::string bestAnswer = BestPolicy(plan, route, best);
      if (bestAnswer != bestBaseline)
        failures.push_back(label + ", " + what + ", best policy:\n  " + bestAnswer + "\nagainst\n  " + bestBaseline +
                           Describe(plan));
    };
    Route off;
    off.relevance = false;
    Route shuffled;
    shuffled.creation = creation;
    Route shuffledOff = shuffled;
    shuffledOff.relevance = false;
    Route targeted;
    targeted.targets = targets;
    if (ruledOut) {
      // Refused by every route, when set (the finding rules its own outcome
      // out, or contradicts what the rest implies) or when solved; the best
      // policy refuses alike whatever the creation order (with relevance on
      // the finding is mostly refused when set, with relevance off when
      // solved).
      impossible++;
      int offStatus = 0;
      const std::string bestOff = BestPolicy(plan, off, offStatus);
      for (const auto& route : {std::make_pair("reference", Route()), std::make_pair("relevance off", off),
                                std::make_pair("created shuffled", shuffled),
                                std::make_pair("created shuffled, relevance off", shuffledOff)}) {
        VRK_network other;
        std::vector<int> otherHandles;
        int otherStatus = 0;
        Solve(plan, route.second, other, otherHandles, otherStatus);
        if (otherStatus != -2 && otherStatus != -26 && otherStatus != -43)
          failures.push_back(label + ", " + route.first + ": impossible evidence gave " + std::to_string(otherStatus) +
                             Describe(plan));
        if (route.second.creation.empty()) continue;
        differ(route.first, route.second, route.second.relevance ? bestReference : bestOff);
      }
      continue;
    }
    if (status != 0) continue;  // a diagram the test drew badly
    solved++;
    differ("relevance off", off, bestReference);
    differ("created shuffled", shuffled, bestReference);
    differ("created shuffled, relevance off", shuffledOff, bestReference);
    withTargets++;
    differ("targets", targeted, bestReference);
    Route exact;
    const unsigned kExact[] = {10, 11, 12, 2};
    exact.beliefAlgorithm = kExact[static_cast<size_t>(seed) % 4];
    if (exact.beliefAlgorithm != 2 || on.IsSinglyConnected() == 1)
      differ("belief update " + std::to_string(exact.beliefAlgorithm), exact, bestReference);
    // The best policy under polytree propagation whatever the diagram: the
    // junction tree's answer, or -1 only where the network is not singly
    // connected (the loops its working copy makes of its own are no
    // refusal).
    Route polytree;
    polytree.beliefAlgorithm = 2;
    int polytreeStatus = 0;
    std::string bestUnderPolytree = BestPolicy(plan, polytree, polytreeStatus);
    bool loops = on.IsSinglyConnected() == 0;
    if (polytreeStatus == -1 ? !loops : bestUnderPolytree != bestReference)
      failures.push_back(label + ", best policy under polytree:\n  " + bestUnderPolytree + "\nagainst\n  " +
                         bestReference + Describe(plan));
    if (loops && polytreeStatus != -1) bestPolicyPastLoops++;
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
      differ("implied findings observed", observed, bestReference);
      observed.relevance = false;
      differ("implied findings observed, relevance off", observed, bestReference);
    }
    if (plan.controlled >= 0) {
      controlled++;
      Route cut;
      cut.cut = true;
      differ("arcs into the controlled node cut", cut, bestReference);
      cut.relevance = false;
      differ("arcs into the controlled node cut, relevance off", cut, bestReference);
    }
    // The best policy against its rule, where enumeration works it out.
    bestPolicyAnswered += bestStatus == 0 ? 1 : 0;
    int choice = BestPolicyByEnumeration(plan, on, handles);
    if (choice >= 0) {
      bestPolicyByRule++;
      Route best;
      best.algorithm = 1;
      VRK_network net;
      std::vector<int> bestHandles;
      int solvedBest = 0;
      Solve(plan, best, net, bestHandles, solvedBest);
      int first = -1;
      for (size_t i = 0; i < plan.nodes.size() && first < 0; i++)
        if (plan.nodes[i].type == VRK_nodeDef::kDecision && !net.GetNode(bestHandles[i])->GetValue()->HasEvidence())
          first = static_cast<int>(i);
      std::vector<double> oneHot(static_cast<size_t>(plan.nodes[static_cast<size_t>(first)].outcomes), 0.0);
      oneHot[static_cast<size_t>(choice)] = 1;
      if (solvedBest != 0 || ValueOf(net, bestHandles[static_cast<size_t>(first)]) != oneHot)
        failures.push_back(label + ", best policy (status " + std::to_string(solvedBest) + ") of D" +
                           std::to_string(first) + " against the choice " + std::to_string(choice) + " its rule gives" +
                           Describe(plan));
    }
  }
  for (const std::string& f : failures) ADD_FAILURE() << f;
  // Not vacuous: many diagrams were solved, with implied findings and with
  // interventions, the best policy answered and checked against its rule,
  // and impossible findings were met.
  EXPECT_GT(solved, seeds / 2);
  EXPECT_GT(implied, seeds / 20);
  EXPECT_GT(controlled, seeds / 5);
  EXPECT_GT(withTargets, seeds / 2);
  EXPECT_GT(bestPolicyAnswered, seeds / 10);
  EXPECT_GT(bestPolicyByRule, seeds / 20);
  EXPECT_GT(impossible, seeds / 10);
  EXPECT_GT(bestPolicyPastLoops, seeds / 10);
}

// Whether the evidence the network holds of the user's (findings,
// likelihoods, interventions) has a probability above 0, by enumeration over
// the plan's tables: the decisions uniform choices their parents do not
// inform, a controlled node fixed to its outcome whatever its parents.
bool EvidencePossible(const Plan& plan, VRK_network& net, const std::vector<int>& handles) {
  tarsk_test::InfluenceModel m = ModelOf(plan);
  tarsk_test::Assignment fixed(plan.nodes.size(), -1);
  for (size_t i = 0; i < plan.nodes.size(); i++) {
    if (plan.nodes[i].type == VRK_nodeDef::kUtility) continue;
    const VRK_nodeVal* value = net.GetNode(handles[i])->GetValue();
    m.controlled[i] = value->IsControlled();
    if (value->IsControlled() || value->HasRealEvidence()) fixed[i] = value->GetEvidence();
    m.likelihoods[i].clear();
    if (value->HasVirtualEvidence() && value->GetVirtualEvidence(m.likelihoods[i]) != 0) m.likelihoods[i].clear();
  }
  return tarsk_test::Mass(m, fixed) > 0;
}

// What one solve gave, as a caller sees it.
struct Seen {
  int status = 1;
  std::vector<std::string> messages;
  std::vector<std::string> answer;
};

Seen SolveSeen(const Plan& plan, const Route& route, int& refused, bool& possible) {
  Seen seen;
  VRK_network net;
  std::vector<int> handles;
  refused = 0;
  int status = 0;
  if (!Build(plan, route, net, handles, status, &refused)) return seen;
  possible = EvidencePossible(plan, net, handles);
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
        straight.algorithm = created.algorithm = read.algorithm = static_cast<unsigned>(algorithm);
        Seen reference = SolveSeen(plan, straight, refused, possible);
        if (reference.status == 1) {
          failures.push_back(where + ": the plan could not be built" + Describe(plan));
          continue;
        }
        refusedAtOnce += refused > 0 ? 1 : 0;
        for (const Route* route : {&created, &read}) {
          Seen other = SolveSeen(plan, *route, otherRefused, otherPossible);
          const char* what = route->readBack ? " read back" : " created in another order";
          if (other.status != reference.status || other.messages != reference.messages ||
              !SameAnswer(other.answer, reference.answer) || otherRefused != refused)
            failures.push_back(where + what + ": status " + std::to_string(other.status) + " against " +
                               std::to_string(reference.status) + "\n  " + Joined(other.answer) + "\nagainst\n  " +
                               Joined(reference.answer) + Describe(plan));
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
        if (refusedImpossible == possible ||
            (reference.status != 0 && reference.status != -43 && !(algorithm == 1 && reference.status == -2)))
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
      if (on->second.status != off->second.status || !SameAnswer(on->second.answer, off->second.answer))
        failures.push_back("seed " + std::to_string(seed) + " algorithm " + std::to_string(algorithm) +
                           ": relevance on gives status " + std::to_string(on->second.status) + "\n  " +
                           Joined(on->second.answer) + "\nagainst relevance off " + std::to_string(off->second.status) +
                           "\n  " + Joined(off->second.answer) + Describe(plan));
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
