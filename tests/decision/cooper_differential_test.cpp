// Cooper's solver on random small influence diagrams against expected
// utilities worked out in the test by enumerating the joint distribution:
// every policy cell against a backward induction over all the nodes observed
// before each decision (nothing pruned), every belief and expected utility
// against the enumerated conditional given its scenario, impossible
// configurations holding the undefined marker. Between solves the evidence
// changes, and whatever a value still claims to be valid must be what a new
// update gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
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
#include "support/network_builder.h"

namespace cooper_differential_test {

namespace {

using tarsk_test::AddNode;
using tarsk_test::ValueOf;

const double kTolerance = 1e-9;

// The diagram as the test built it: nodes in creation order, which is a
// topological order, with the tables the test chose.
struct Model {
  struct Node {
    int handle;
    int type;  // 18 chance, 17 decision, 8 utility
    int outcomes;
    std::vector<int> parents;  // indices into nodes
    std::vector<double> table;
  };
  std::vector<Node> nodes;
  std::vector<int> decisions;  // indices, in order
  int utility = -1;
  std::vector<bool> belowDecision;  // a descendant of some decision
};

// Outcome per node index, -1 free.
typedef std::vector<int> Assignment;

int Row(const Model& m, const Model::Node& n, const std::vector<int>& full) {
  int row = 0;
  for (int p : n.parents) row = row * m.nodes[static_cast<size_t>(p)].outcomes + full[static_cast<size_t>(p)];
  return row;
}

// Sums over every configuration that agrees with the fixed outcomes: the
// product of the chance nodes' tables, free decisions counting as uniform
// chance nodes, times f of the configuration.
double Sum(const Model& m, const Assignment& fixed, const std::function<double(const std::vector<int>&)>& f) {
  std::vector<int> free, full(m.nodes.size(), 0);
  for (size_t i = 0; i < m.nodes.size(); i++) {
    if (m.nodes[i].type == 8) continue;
    if (fixed[i] >= 0)
      full[i] = fixed[i];
    else
      free.push_back(static_cast<int>(i));
  }
  double total = 0;
  for (;;) {
    double w = 1;
    for (size_t i = 0; i < m.nodes.size() && w != 0; i++) {
      const Model::Node& n = m.nodes[i];
      if (n.type == 18) w *= n.table[static_cast<size_t>(Row(m, n, full) * n.outcomes + full[i])];
      if (n.type == 17 && fixed[i] < 0) w /= n.outcomes;
    }
    if (w != 0) total += w * f(full);
    size_t k = 0;
    for (; k < free.size(); k++) {
      int i = free[k];
      if (++full[static_cast<size_t>(i)] < m.nodes[static_cast<size_t>(i)].outcomes) break;
      full[static_cast<size_t>(i)] = 0;
    }
    if (k == free.size()) break;
  }
  return total;
}

double Mass(const Model& m, const Assignment& fixed) {
  return Sum(m, fixed, [](const std::vector<int>&) { return 1.0; });
}

// E[U | fixed]; false when the fixed outcomes have probability 0.
bool ExpectedUtility(const Model& m, const Assignment& fixed, double& out) {
  double z = Mass(m, fixed);
  if (z == 0) return false;
  const Model::Node& u = m.nodes[static_cast<size_t>(m.utility)];
  out = Sum(m, fixed, [&](const std::vector<int>& full) { return u.table[static_cast<size_t>(Row(m, u, full))]; }) / z;
  return true;
}

// Backward induction over the list of nodes observed or chosen in order:
// the value of the best policy from here on given the outcomes fixed so far.
bool Induction(const Model& m, const std::vector<int>& list, size_t at, Assignment& fixed, double& out) {
  if (at == list.size()) return ExpectedUtility(m, fixed, out);
  int x = list[at];
  const Model::Node& n = m.nodes[static_cast<size_t>(x)];
  if (n.type == 17) {
    bool any = false;
    for (int c = 0; c < n.outcomes; c++) {
      fixed[static_cast<size_t>(x)] = c;
      double v = 0;
      bool defined = Induction(m, list, at + 1, fixed, v);
      if (defined && (!any || v > out)) out = v;
      any = any || defined;
    }
    fixed[static_cast<size_t>(x)] = -1;
    return any;
  }
  double z = Mass(m, fixed);
  if (z == 0) return false;
  out = 0;
  for (int o = 0; o < n.outcomes; o++) {
    fixed[static_cast<size_t>(x)] = o;
    double p = Mass(m, fixed) / z, v = 0;
    if (p > 0) {
      EXPECT_TRUE(Induction(m, list, at + 1, fixed, v)) << "a possible outcome leads nowhere";
      out += p * v;
    }
  }
  fixed[static_cast<size_t>(x)] = -1;
  return true;
}

// Calls visit with every assignment of the listed nodes (others as in base).
void ForEach(const Model& m, const std::vector<int>& nodes, Assignment base,
             const std::function<void(const Assignment&)>& visit) {
  for (int i : nodes) base[static_cast<size_t>(i)] = 0;
  for (;;) {
    visit(base);
    size_t k = 0;
    for (; k < nodes.size(); k++) {
      size_t i = static_cast<size_t>(nodes[k]);
      if (++base[i] < m.nodes[i].outcomes) break;
      base[i] = 0;
    }
    if (k == nodes.size()) return;
  }
}

struct Diagram {
  VRK_network net;
  Model model;
  std::map<int, int> indexOf;  // handle -> node index

  int Evidence(int i) const {
    const VRK_nodeVal* v = net.GetNode(model.nodes[static_cast<size_t>(i)].handle)->GetValue();
    return v->HasEvidence() ? v->GetEvidence() : -1;
  }
  Assignment EvidenceAssignment() const {
    Assignment a(model.nodes.size(), -1);
    for (size_t i = 0; i < model.nodes.size(); i++)
      if (model.nodes[i].type != 8) a[i] = Evidence(static_cast<int>(i));
    return a;
  }
  // The nodes observed or chosen before and at each decision: each
  // decision's parents not listed yet, then the decision; nodes with
  // evidence are known already and left out.
  std::vector<int> DecisionOrder() const {
    std::vector<int> list;
    for (int d : model.decisions) {
      for (int p : model.nodes[static_cast<size_t>(d)].parents)
        if (Evidence(p) < 0 && std::find(list.begin(), list.end(), p) == list.end()) list.push_back(p);
      if (Evidence(d) < 0) list.push_back(d);
    }
    return list;
  }
  std::vector<int> IndexingOf(int i) const {
    const VRK_intArray& parents = net.GetNode(model.nodes[static_cast<size_t>(i)].handle)->GetValue()->GetIndexingParents();
    std::vector<int> out;
    for (int k = 0; k < parents.GetSize(); k++) out.push_back(indexOf.at(parents[k]));
    return out;
  }
  bool IsValid(int i) const { return net.GetNode(model.nodes[static_cast<size_t>(i)].handle)->GetValue()->IsValid(); }
  // The value's cell for the assignment, with the last coordinate given.
  double Cell(int i, const Assignment& a, int last) {
    std::vector<int> parents = IndexingOf(i);
    const VRK_matrix* table = net.GetNode(model.nodes[static_cast<size_t>(i)].handle)->GetValue()->GetMatrix();
    VRK_intArray at;
    for (int p : parents) at.Add(a[static_cast<size_t>(p)]);
    at.Add(last);
    return table->GetItemAt(at);
  }
};

// A random diagram: chance nodes and one or two decisions in a random
// creation order (arcs only go forward, the decisions are linked in order),
// a utility over up to three of them. Tables hold zeros, so that some
// configurations are impossible.
void Build(Diagram& g, std::mt19937& rng) {
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  int chance = 2 + pick(3), decisions = 1 + pick(2);
  std::vector<int> kinds(static_cast<size_t>(chance), 18);
  kinds.insert(kinds.end(), static_cast<size_t>(decisions), 17);
  std::shuffle(kinds.begin(), kinds.end(), rng);
  Model& m = g.model;
  for (size_t i = 0; i < kinds.size(); i++) {
    Model::Node n;
    n.type = kinds[i];
    n.outcomes = 2 + (pick(3) == 0 ? 1 : 0);
    for (size_t p = 0; p < i; p++) {
      bool lastDecision = n.type == 17 && !m.decisions.empty() && static_cast<int>(p) == m.decisions.back();
      if (lastDecision || ((m.nodes[p].type == 18 || n.type == 18) && pick(100) < 40))
        if (n.parents.size() < 2 || lastDecision) n.parents.push_back(static_cast<int>(p));
    }
    if (n.type == 18) {
      int rows = 1;
      for (int p : n.parents) rows *= m.nodes[static_cast<size_t>(p)].outcomes;
      for (int r = 0; r < rows; r++) {
        std::vector<double> row(static_cast<size_t>(n.outcomes));
        double sum = 0;
        for (double& x : row) sum += x = pick(100) < 30 ? 0 : 1 + pick(9);
        if (sum == 0) sum = row[static_cast<size_t>(pick(n.outcomes))] = 1;
        for (double x : row) n.table.push_back(x / sum);
      }
    }
    std::string id = (n.type == 17 ? "D" : "C") + std::to_string(i);
    std::vector<double> table = n.table;
    // Arcs come one by one below: the builder takes only a fixed list.
    n.handle = AddNode(g.net, n.type, id.c_str(), n.outcomes, {}, {});
    for (int p : n.parents) EXPECT_EQ(g.net.AddArc(m.nodes[static_cast<size_t>(p)].handle, n.handle), 0);
    if (!table.empty()) {
      EXPECT_EQ(g.net.GetNode(n.handle)->GetDefinition()->SetDefinition(table), 0);
    }
    if (n.type == 17) m.decisions.push_back(static_cast<int>(i));
    g.indexOf[n.handle] = static_cast<int>(i);
    m.nodes.push_back(n);
  }
  Model::Node u;
  u.type = 8;
  u.outcomes = 1;
  std::vector<int> all(m.nodes.size());
  for (size_t i = 0; i < all.size(); i++) all[i] = static_cast<int>(i);
  std::shuffle(all.begin(), all.end(), rng);
  int count = 1 + pick(3);
  u.parents.assign(all.begin(), all.begin() + std::min<size_t>(static_cast<size_t>(count), all.size()));
  std::sort(u.parents.begin(), u.parents.end());
  int rows = 1;
  for (int p : u.parents) rows *= m.nodes[static_cast<size_t>(p)].outcomes;
  for (int r = 0; r < rows; r++) u.table.push_back(pick(21) - 5);
  u.handle = AddNode(g.net, 8, "U", 0, {}, {});
  for (int p : u.parents) EXPECT_EQ(g.net.AddArc(m.nodes[static_cast<size_t>(p)].handle, u.handle), 0);
  EXPECT_EQ(g.net.GetNode(u.handle)->GetDefinition()->SetDefinition(u.table), 0);
  m.utility = static_cast<int>(m.nodes.size());
  g.indexOf[u.handle] = m.utility;
  m.nodes.push_back(u);
  m.belowDecision.assign(m.nodes.size(), false);
  for (size_t i = 0; i < m.nodes.size(); i++)
    for (int p : m.nodes[i].parents)
      if (m.nodes[static_cast<size_t>(p)].type == 17 || m.belowDecision[static_cast<size_t>(p)]) m.belowDecision[i] = true;
}

std::string Where(const Assignment& a) {
  std::string s = " at";
  for (int x : a) s += " " + std::to_string(x);
  return s;
}

// One cell against its enumerated value: equal where defined; the undefined
// marker where no configuration it stands for is possible.
void ExpectCell(double cell, bool defined, double value, bool anyDefined, const std::string& what) {
  if (defined) {
    EXPECT_NEAR(cell, value, kTolerance) << what;
  } else if (!anyDefined) {
    EXPECT_EQ(cell, VRK_UNDEFINED_VALUE) << what;
  }
}

// Every value of a solved diagram against the enumeration.
void CheckSolved(Diagram& g, const std::string& context) {
  const Model& m = g.model;
  Assignment evidence = g.EvidenceAssignment();
  std::vector<int> order = g.DecisionOrder();
  std::vector<int> scenario = g.IndexingOf(m.utility);

  // Decisions: the backward induction over every node observed before them.
  for (size_t k = 0; k < order.size(); k++) {
    int d = order[k];
    if (m.nodes[static_cast<size_t>(d)].type != 17) continue;
    std::vector<int> before(order.begin(), order.begin() + static_cast<long>(k));
    bool valid = g.IsValid(d);
    std::vector<int> indexing = valid ? g.IndexingOf(d) : std::vector<int>();
    for (int p : indexing)
      EXPECT_NE(std::find(before.begin(), before.end(), p), before.end()) << context << " decision " << d;
    // Per policy cell: whether some configuration it stands for is possible.
    std::map<std::vector<int>, bool> cellDefined;
    ForEach(m, before, evidence, [&](const Assignment& a) {
      std::vector<double> values;
      std::vector<bool> defined;
      for (int c = 0; c < m.nodes[static_cast<size_t>(d)].outcomes; c++) {
        Assignment fixed = a;
        fixed[static_cast<size_t>(d)] = c;
        double v = 0;
        defined.push_back(Induction(m, order, k + 1, fixed, v));
        values.push_back(v);
        std::vector<int> key;
        for (int p : indexing) key.push_back(a[static_cast<size_t>(p)]);
        key.push_back(c);
        cellDefined[key] = cellDefined[key] || defined.back();
      }
      for (size_t c = 0; c < values.size(); c++) {
        if (valid) {
          if (defined[c]) {
            EXPECT_NEAR(g.Cell(d, a, static_cast<int>(c)), values[c], kTolerance)
                << context << " policy of " << d << Where(a) << " choice " << c;
          }
        } else if (defined[c] && defined[0]) {
          // No policy: the choice must not matter.
          EXPECT_NEAR(values[c], values[0], kTolerance) << context << " decision " << d << " without policy" << Where(a);
        }
      }
    });
    if (valid)
      for (const auto& cell : cellDefined)
        if (!cell.second) {
          Assignment a(m.nodes.size(), 0);
          for (size_t i = 0; i < indexing.size(); i++) a[static_cast<size_t>(indexing[i])] = cell.first[i];
          EXPECT_EQ(g.Cell(d, a, cell.first.back()), VRK_UNDEFINED_VALUE) << context << " impossible policy cell of " << d;
        }
  }

  // Beliefs and expected utilities given the scenario each is computed in.
  for (size_t i = 0; i < m.nodes.size(); i++) {
    const Model::Node& n = m.nodes[i];
    if (n.type == 17) continue;
    int h = static_cast<int>(i);
    std::string what = context + " node " + std::to_string(i);
    EXPECT_TRUE(g.IsValid(h)) << what;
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
    std::vector<int> indexing = g.IndexingOf(h);
    for (int p : indexing) EXPECT_NE(std::find(given.begin(), given.end(), p), given.end()) << what;
    std::map<std::vector<int>, bool> cellDefined;
    ForEach(m, given, evidence, [&](const Assignment& a) {
      std::vector<int> key;
      for (int p : indexing) key.push_back(a[static_cast<size_t>(p)]);
      if (n.type == 8) {
        double eu = 0;
        bool defined = ExpectedUtility(m, a, eu);
        ExpectCell(g.Cell(h, a, 0), defined, eu, true, what + " utility" + Where(a));
        cellDefined[key] = cellDefined[key] || defined;
        return;
      }
      double z = Mass(m, a);
      cellDefined[key] = cellDefined[key] || z > 0;
      if (z == 0) return;
      for (int j = 0; j < n.outcomes; j++) {
        Assignment b = a;
        b[i] = j;
        EXPECT_NEAR(g.Cell(h, a, j), Mass(m, b) / z, kTolerance) << what << Where(a) << " outcome " << j;
      }
    });
    for (const auto& cell : cellDefined)
      if (!cell.second) {
        Assignment a(m.nodes.size(), 0);
        for (size_t k = 0; k < indexing.size(); k++) a[static_cast<size_t>(indexing[k])] = cell.first[k];
        EXPECT_EQ(g.Cell(h, a, 0), VRK_UNDEFINED_VALUE) << what << " impossible cell";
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

TEST(CooperDifferential, RandomDiagramsAgainstEnumeration) {
  int solved = 0, markers = 0, failures = 0, staleChecks = 0;
  for (unsigned seed = 1; seed <= 300; seed++) {
    std::mt19937 rng(seed);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    Diagram g;
    Build(g, rng);
    const Model& m = g.model;
    for (int step = 0; step < 8; step++) {
      std::string context = "seed " + std::to_string(seed) + " step " + std::to_string(step);
      if (step > 0) {
        // An evidence change: on a chance node no decision acts on (a node
        // below a decision would be seen before the decision is made), or
        // on a decision.
        int i = pick(static_cast<int>(m.nodes.size()) - 1);
        VRK_nodeVal* value = g.net.GetNode(m.nodes[static_cast<size_t>(i)].handle)->GetValue();
        if (value->HasEvidence() && pick(2) == 0) {
          value->ClearEvidence();
          context += " cleared " + std::to_string(i);
        } else if (!m.belowDecision[static_cast<size_t>(i)] || m.nodes[static_cast<size_t>(i)].type == 17) {
          int outcome = pick(m.nodes[static_cast<size_t>(i)].outcomes);
          int status = value->SetEvidence(outcome);
          context += " set " + std::to_string(i) + "=" + std::to_string(outcome) + " (" + std::to_string(status) + ")";
        }
        if (pick(2) == 0) {
          CheckHonest(g, context + " without update");
          staleChecks++;
          continue;
        }
      }
      int status = g.net.UpdateBeliefs();
      if (status != 0) {
        // Only evidence of probability 0 makes a solve fail.
        EXPECT_EQ(status, -43) << context;
        EXPECT_EQ(Mass(m, g.EvidenceAssignment()), 0.0) << context;
        for (const Model::Node& n : m.nodes)
          if (!g.net.GetNode(n.handle)->GetValue()->HasEvidence()) {
            EXPECT_FALSE(g.net.GetNode(n.handle)->GetValue()->IsValid()) << context;
          }
        failures++;
        continue;
      }
      CheckSolved(g, context);
      if (::testing::Test::HasFailure()) return;
      solved++;
      for (const Model::Node& n : m.nodes)
        if (g.net.GetNode(n.handle)->GetValue()->IsValid()) {
          std::vector<double> items = ValueOf(g.net, n.handle);
          markers += static_cast<int>(std::count(items.begin(), items.end(), VRK_UNDEFINED_VALUE));
        }
    }
  }
  // The draws reach what they are for.
  EXPECT_GT(solved, 1000);
  EXPECT_GT(markers, 100);
  EXPECT_GT(staleChecks, 400);
  EXPECT_GT(failures, 0);
}

}  // namespace

}  // namespace cooper_differential_test
