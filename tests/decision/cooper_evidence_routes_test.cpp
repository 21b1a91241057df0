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
#include <random>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "foundation/number_text.h"
#include "network/network.h"
#include "network/node.h"
#include "support/network_builder.h"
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
Plan Draw(std::mt19937& rng) {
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
      bool chain = n.type == VRK_nodeDef::kDecision && static_cast<int>(p) == lastDecision;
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
  return plan;
}

// How a route builds the diagram and enters what is known.
struct Route {
  bool relevance = true;
  bool cut = false;  // the arcs into the controlled node left out
  std::vector<int> observeToo;  // per node: an outcome observed besides the plan's, -1 none
};

// Builds the plan on the network; false when the network refused something
// (then the route is not compared).
bool Build(const Plan& plan, const Route& route, VRK_network& net, std::vector<int>& handles) {
  net.SetRelevanceOn(route.relevance);
  handles.clear();
  for (size_t i = 0; i < plan.nodes.size(); i++) {
    const Plan::Node& n = plan.nodes[i];
    bool cut = route.cut && static_cast<int>(i) == plan.controlled;
    std::string id = (n.type == VRK_nodeDef::kDecision ? "D" : n.type == VRK_nodeDef::kUtility ? "U" : "C") +
                     std::to_string(i);
    int h = net.AddNode(n.type, id.c_str());
    if (h < 0) return false;
    handles.push_back(h);
    if (n.type != VRK_nodeDef::kUtility && net.GetNode(h)->GetDefinition()->SetNumberOfOutcomes(n.outcomes) != 0)
      return false;
    if (cut) continue;  // a root with its default (uniform) table
    for (int p : n.parents)
      if (net.AddArc(handles[static_cast<size_t>(p)], h) != 0) return false;
    if (!n.table.empty() && net.GetNode(h)->GetDefinition()->SetDefinition(n.table) != 0) return false;
  }
  if (plan.controlled >= 0 &&
      net.GetNode(handles[static_cast<size_t>(plan.controlled)])->GetValue()->ControlValue(plan.controlledOutcome) != 0)
    return false;
  for (size_t i = 0; i < plan.evidence.size(); i++) {
    int o = plan.evidence[i] >= 0 ? plan.evidence[i] : i < route.observeToo.size() ? route.observeToo[i] : -1;
    if (o >= 0 && net.GetNode(handles[i])->GetValue()->SetEvidence(o) != 0) return false;
  }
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

}  // namespace

}  // namespace cooper_evidence_routes_test
