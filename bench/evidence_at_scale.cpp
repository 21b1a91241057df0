// Evidence entered one finding at a time into large networks, and the other
// edits a program makes in a loop over many nodes, each with relevance
// reasoning on (the default). Each operation should cost time in proportion
// to what it changes; its time over the whole loop should grow linearly with
// the network.
//
// The network of most cases (MakeLeafNetwork): V binary variables and 6V
// observable binary leaves, each a child of two variables drawn at random;
// --size=V sets V (default 4,000: 28,000 nodes, 24,000 findings). Every
// case starts with all values valid, as after a belief update, so that each
// change has values to make stale.
//
//   set_findings         a finding on every leaf, one by one (goal at the
//                        default size: under 1 s)
//   set_findings_chain   a binary chain of 7V nodes, findings on its first 6V
//                        nodes in chain order (goal: under 1 s)
//   change_findings      every leaf observed; each finding changed to the
//                        other outcome
//   clear_findings       every leaf observed; each finding cleared
//   change_findings_certain, clear_findings_certain
//                        the same where every leaf's first row is certain
//                        ([1, 0]: deterministic propagation looks at every
//                        leaf) and no finding implies another
//   virtual_findings     virtual evidence on every leaf
//   controlled_findings  every leaf's value controlled (an intervention)
//   temporal_findings    a chain of V plate nodes over 6 slices, a finding
//                        in every slice of every node
//   equation_findings    V/4 equation roots and 6V/4 equation leaves of two
//                        roots each, a continuous finding on every leaf
//   add_arcs             every leaf observed; V - 1 arcs added between the
//                        variables, one by one
//   change_tables        every leaf observed; a new table for every leaf
//   remove_arcs          every leaf observed; one arc into each of V leaves
//                        removed, one by one
//   delete_nodes         every leaf observed; V leaves deleted, one by one
//   remove_all_arcs      every leaf observed; RemoveAllArcs
//   delete_all_nodes     every leaf observed; DeleteAllNodes
//   remove_arcs_chain    a binary chain of 7V nodes, every 7th observed (V
//                        findings); its arcs removed one by one from the top
//   delete_nodes_chain   the same chain; its unobserved nodes deleted one by
//                        one from the top
//   change_types         every leaf observed; V leaves made noisy-MAX nodes
//   add_outcomes         every leaf observed; an outcome added to every
//                        variable
//   set_targets          every node made a target, one by one
//   set_costs            an observation cost for every node
//   and_findings         V variables and 6V leaves that are the AND of
//                        their two variables (0/1 tables: every finding
//                        propagates); every fourth leaf observed 1 and
//                        every fourth 0, in leaf order, a finding refused
//                        where it contradicts the others (3V tries; goal at
//                        the default size: under 1 s)
//   and_findings_id      the same with a decision that two variables
//                        depend on and a utility of the decision and two
//                        other variables: an influence diagram (goal: under
//                        1 s)
//   set_findings_id      set_findings in the same influence diagram
//   relational_findings  17.5V nodes in the make of a relational model: V
//                        roots and 16.5V nodes of one to three earlier
//                        nodes within a window, most of them AND, OR, XOR,
//                        copies and negations, the rest tables with many
//                        zero entries; one joint configuration drawn from
//                        the network and 15V + 2 nodes observed at it in
//                        random order (none refused)
//   clear_sampled_findings
//                        2.5V binary nodes (10,000 at the default size),
//                        each after the first of one to three parents among
//                        the six before it, four in five with deterministic
//                        tables; one configuration drawn from the network
//                        and 0.5V nodes observed at it in random order
//                        (untimed; nodes the others imply are left), then
//                        every finding cleared in another random order
//   clear_sampled_munin  the same on munin (../shared/networks): 1,000
//                        findings of one drawn configuration, cleared one
//                        by one
//   standard/<name>      a reference network (../shared/networks): its
//                        evidence set "a" entered finding by finding and
//                        the first update after it; counter evidence_ms
//                        is the evidence's share
//
// Each case is measured twice: BM_First/<case> runs it in new processes
// (this program again with --first <case>), each building the network
// untimed and timing the operation once, page faults included; its time is
// the median of --first-runs=N processes (default 3). BM_Warm/<case> builds
// the network and runs the operation once untimed in this process, then
// times it on networks built afresh.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "equations/equation_def.h"
#include "foundation/double_array.h"
#include "network/network.h"
#include "network/node.h"

#include "child_run.h"
#include "generated_networks.h"
#include "shared_networks.h"

namespace {

int size = 4000;
int firstRuns = 3;

using tarsk_bench::Seconds;

// What a case builds before the timed operation.
struct Fixture {
  VRK_network net;
  std::vector<int> nodes;  // the nodes the operation goes over
  std::vector<int> other;  // a second list some operations need
  double evidenceSeconds = -1;
};

struct Case {
  std::string name;
  std::function<bool(Fixture&)> build;
  std::function<bool(Fixture&)> run;
};

VRK_nodeVal* ValueOf(Fixture& f, int h) { return f.net.GetNode(h)->GetValue(); }

bool BuildStandard(Fixture& f, const std::string& name);

// The leaf network; its variables go to `other`.
bool BuildLeaves(Fixture& f) {
  f.nodes = tarsk_bench::MakeLeafNetwork(f.net, size, 6 * size, 29);
  for (int h = f.net.GetFirstNode(); h >= 0; h = f.net.GetNextNode(h))
    if (f.net.GetNode(h)->Parents().GetSize() == 0) f.other.push_back(h);
  return true;
}

// The leaf network with every leaf observed, entered without relevance
// reasoning as a file read does.
bool BuildObservedLeaves(Fixture& f) {
  BuildLeaves(f);
  f.net.SetRelevanceOn(false);
  tarsk_bench::Draws draws(5);
  for (int h : f.nodes)
    if (ValueOf(f, h)->SetEvidence(draws.Below(2)) != 0) return false;
  f.net.SetRelevanceOn(true);
  return true;
}

// The leaf network with a certain first row in every leaf's table and every
// leaf observed at outcome 0, which that row allows whatever the parents.
bool BuildObservedCertainLeaves(Fixture& f) {
  BuildLeaves(f);
  f.net.SetRelevanceOn(false);
  for (int h : f.nodes) {
    VRK_nodeDef* def = f.net.GetNode(h)->GetDefinition();
    std::vector<double> table(def->GetDefinitionMatrix()->GetItems().Items(),
                              def->GetDefinitionMatrix()->GetItems().Items() + def->GetDefinitionMatrix()->GetSize());
    table[0] = 1.0;
    table[1] = 0.0;
    if (def->SetDefinition(table) != 0 || ValueOf(f, h)->SetEvidence(0) != 0) return false;
  }
  f.net.SetRelevanceOn(true);
  return true;
}

// A binary chain of 7V nodes, every 7th observed.
bool BuildObservedChain(Fixture& f) {
  f.nodes = tarsk_bench::MakeChain(f.net, 7 * size, 7);
  return true;
}

// A decision d with two variables as its children and a utility of d and
// two other variables, added to a network of variables (f.other): the
// network becomes an influence diagram whose every walk may reach the
// utility.
bool AddDecisionAndUtility(Fixture& f) {
  if (f.other.size() < 4) return false;
  tarsk_bench::QuietBuild quiet(f.net);
  int d = f.net.AddNode(VRK_nodeDef::kDecision, "d");
  tarsk_bench::Draws draws(41);
  for (int k = 0; k < 2; k++) {
    int v = f.other[static_cast<size_t>(k)];
    if (f.net.AddArc(d, v) != 0) return false;
    // Order (d, v).
    double p = 0.1 + 0.8 * draws.Unit(), q = 0.1 + 0.8 * draws.Unit();
    if (f.net.GetNode(v)->GetDefinition()->SetDefinition(std::vector<double>{p, 1 - p, q, 1 - q}) != 0)
      return false;
  }
  int u = f.net.AddNode(VRK_nodeDef::kUtility, "u");
  if (f.net.AddArc(d, u) != 0 || f.net.AddArc(f.other[2], u) != 0 || f.net.AddArc(f.other[3], u) != 0)
    return false;
  std::vector<double> utilities(8);
  for (size_t i = 0; i < utilities.size(); i++) utilities[i] = 10.0 * draws.Unit();
  return f.net.GetNode(u)->GetDefinition()->SetDefinition(utilities) == 0;
}

// The leaf network with every leaf the AND of its two variables.
bool BuildAndLeaves(Fixture& f) {
  BuildLeaves(f);
  tarsk_bench::QuietBuild quiet(f.net);
  // Order (a, b, leaf): outcome 1 only when both parents are 1.
  const std::vector<double> conjunction = {1, 0, 1, 0, 1, 0, 0, 1};
  for (int h : f.nodes)
    if (f.net.GetNode(h)->GetDefinition()->SetDefinition(conjunction) != 0) return false;
  return true;
}

bool BuildAndLeavesId(Fixture& f) { return BuildAndLeaves(f) && AddDecisionAndUtility(f); }

// Every fourth leaf observed 1 and every fourth 0; a finding that
// contradicts the others must be refused, and nothing else may be.
bool SetAndFindings(Fixture& f) {
  int refused = 0;
  for (size_t j = 0; j < f.nodes.size(); j += 2) {
    int status = ValueOf(f, f.nodes[j])->SetEvidence(j % 4 == 0 ? 1 : 0);
    if (status == -2 || status == -26)
      refused++;
    else if (status != 0)
      return false;
  }
  return refused > 0;
}

// The make of a relational model: roots with random priors, then nodes of
// one to three parents drawn among the previous `window` nodes. Most are
// deterministic (AND, OR, XOR of two parents, copies and negations of one,
// the majority of three); the rest have tables with many zero entries.
// Returns every node in order; `joint` receives one configuration drawn
// from the network.
std::vector<int> MakeRelationalNetwork(VRK_network& net, int roots, int total, int window, std::vector<int>& joint) {
  tarsk_bench::Draws draws(43);
  std::vector<int> nodes;
  tarsk_bench::QuietBuild quiet(net);
  for (int i = 0; i < total; i++) {
    std::vector<int> parents;
    if (i >= roots) {
      int count = 1 + draws.Below(3);
      int lowest = std::max(0, i - window);
      while (static_cast<int>(parents.size()) < count) {
        int p = lowest + draws.Below(i - lowest);
        if (std::find(parents.begin(), parents.end(), nodes[static_cast<size_t>(p)]) == parents.end())
          parents.push_back(nodes[static_cast<size_t>(p)]);
      }
    }
    int h = net.AddNode(VRK_nodeDef::kCpt, ("r" + std::to_string(i)).c_str());
    for (int p : parents) net.AddArc(p, h);
    size_t rows = static_cast<size_t>(1) << parents.size();
    std::vector<double> table(2 * rows);
    int kind = draws.Below(10);
    for (size_t r = 0; r < rows; r++) {
      // Parent outcomes of the row, the first parent the highest bit.
      int ones = 0;
      for (size_t k = 0; k < parents.size(); k++) ones += static_cast<int>((r >> k) & 1);
      int n = static_cast<int>(parents.size());
      double p1;  // probability of outcome 1
      if (n == 0)
        p1 = 0.1 + 0.8 * draws.Unit();
      else if (kind < 2)
        p1 = ones == n ? 1 : 0;  // AND
      else if (kind < 4)
        p1 = ones > 0 ? 1 : 0;  // OR
      else if (kind < 5)
        p1 = ones % 2;  // XOR
      else if (kind < 6)
        p1 = 2 * ones > n ? 1 : (2 * ones == n ? 0.5 : 0);  // majority
      else if (kind < 7)
        p1 = ones == 0 ? 1 : 0;  // NOR
      else
        p1 = draws.Below(3) == 0 ? 0.2 + 0.6 * draws.Unit() : draws.Below(2);  // zeros and ones
      table[2 * r] = 1 - p1;
      table[2 * r + 1] = p1;
    }
    net.GetNode(h)->GetDefinition()->SetDefinition(table);
    nodes.push_back(h);
    size_t row = 0;
    for (int p : parents) row = 2 * row + static_cast<size_t>(joint[static_cast<size_t>(p)]);
    if (static_cast<size_t>(h) >= joint.size()) joint.resize(static_cast<size_t>(h) + 1, 0);
    joint[static_cast<size_t>(h)] = draws.Unit() < table[2 * row + 1] ? 1 : 0;
  }
  return nodes;
}

bool BuildRelational(Fixture& f) {
  std::vector<int> joint;
  std::vector<int> nodes = MakeRelationalNetwork(f.net, size, 35 * size / 2, 60, joint);
  // 15V + 2 nodes in random order, each with the outcome the draw gave it
  // (in `other`).
  tarsk_bench::Draws draws(47);
  for (size_t i = nodes.size() - 1; i > 0; i--)
    std::swap(nodes[i], nodes[static_cast<size_t>(draws.Below(static_cast<int>(i) + 1))]);
  nodes.resize(std::min(nodes.size(), static_cast<size_t>(15 * size + 2)));
  for (int h : nodes) {
    f.nodes.push_back(h);
    f.other.push_back(joint[static_cast<size_t>(h)]);
  }
  return true;
}

bool SetRelationalFindings(Fixture& f) {
  for (size_t i = 0; i < f.nodes.size(); i++) {
    VRK_nodeVal* value = ValueOf(f, f.nodes[i]);
    // A finding that other findings imply is already there.
    if (value->HasEvidence() && value->GetEvidence() == f.other[i]) continue;
    if (value->SetEvidence(f.other[i]) != 0) return false;
  }
  return true;
}

// Draws one configuration of the network's discrete nodes from their
// tables, parents before children (per handle in `joint`).
std::vector<int> DrawConfiguration(VRK_network& net, tarsk_bench::Draws& draws) {
  std::vector<int> joint(static_cast<size_t>(net.GetSlotCount()), 0);
  const VRK_intArray order(net.GetPartialOrder());
  for (int i = 0; i < order.GetSize(); i++) {
    VRK_node* node = net.GetNode(order[i]);
    const VRK_matrix* table = node->GetDefinition()->GetExpandedDefinition();
    int outcomes = node->GetDefinition()->GetNumberOfOutcomes();
    size_t row = 0;
    for (int k = 0; k < node->Parents().GetSize(); k++) {
      int p = node->Parents()[k];
      row = row * static_cast<size_t>(net.GetNode(p)->GetDefinition()->GetNumberOfOutcomes()) +
            static_cast<size_t>(joint[static_cast<size_t>(p)]);
    }
    double u = draws.Unit(), sum = 0;
    int o = outcomes - 1;
    for (int j = 0; j < outcomes; j++) {
      double p = table->GetItems().Items()[row * static_cast<size_t>(outcomes) + static_cast<size_t>(j)];
      sum += p;
      if (u < sum && p > 0) {
        o = j;
        break;
      }
    }
    // Rounding that leaves the last outcome impossible takes the last one
    // that is not.
    while (o > 0 && table->GetItems().Items()[row * static_cast<size_t>(outcomes) + static_cast<size_t>(o)] == 0) o--;
    joint[static_cast<size_t>(order[i])] = o;
  }
  return joint;
}

// n binary nodes, each after the first of one to three parents among the six
// before it; four in five have a deterministic table (a drawn outcome per
// row), the rest drawn rows.
std::vector<int> MakeSampledNetwork(VRK_network& net, int n, tarsk_bench::Draws& draws) {
  std::vector<int> nodes;
  tarsk_bench::QuietBuild quiet(net);
  for (int i = 0; i < n; i++) {
    std::vector<int> parents;
    int count = i == 0 ? 0 : std::min(i, 1 + draws.Below(3));
    while (static_cast<int>(parents.size()) < count) {
      int lowest = std::max(0, i - 6);
      int p = nodes[static_cast<size_t>(lowest + draws.Below(i - lowest))];
      if (std::find(parents.begin(), parents.end(), p) == parents.end()) parents.push_back(p);
    }
    int h = net.AddNode(VRK_nodeDef::kCpt, ("s" + std::to_string(i)).c_str());
    for (int p : parents) net.AddArc(p, h);
    bool deterministic = i > 0 && draws.Below(5) != 0;
    std::vector<double> table(static_cast<size_t>(2) << parents.size());
    for (size_t r = 0; r < table.size(); r += 2) {
      double p0 = deterministic ? draws.Below(2) : 0.1 + 0.8 * draws.Unit();
      table[r] = p0;
      table[r + 1] = 1 - p0;
    }
    net.GetNode(h)->GetDefinition()->SetDefinition(table);
    nodes.push_back(h);
  }
  return nodes;
}

// Findings on `count` nodes drawn at random, at the outcomes of one drawn
// configuration, set one by one in that order (a node the findings before
// imply is left); the nodes observed go to `nodes`, in another random order.
bool SetSampledFindings(Fixture& f, const std::vector<int>& candidates, int count, tarsk_bench::Draws& draws) {
  std::vector<int> joint = DrawConfiguration(f.net, draws);
  std::vector<int> chosen = candidates;
  for (size_t i = chosen.size() - 1; i > 0; i--)
    std::swap(chosen[i], chosen[static_cast<size_t>(draws.Below(static_cast<int>(i) + 1))]);
  chosen.resize(std::min(chosen.size(), static_cast<size_t>(count)));
  for (int h : chosen) {
    VRK_nodeVal* value = ValueOf(f, h);
    if (value->HasEvidence()) continue;
    if (value->SetEvidence(joint[static_cast<size_t>(h)]) != 0) return false;
    f.nodes.push_back(h);
  }
  for (size_t i = f.nodes.size() - 1; i > 0; i--)
    std::swap(f.nodes[i], f.nodes[static_cast<size_t>(draws.Below(static_cast<int>(i) + 1))]);
  return !f.nodes.empty();
}

bool BuildSampledFindings(Fixture& f) {
  tarsk_bench::Draws draws(53);
  std::vector<int> nodes = MakeSampledNetwork(f.net, 5 * size / 2, draws);
  return SetSampledFindings(f, nodes, size / 2, draws);
}

bool BuildSampledMunin(Fixture& f) {
  if (!BuildStandard(f, "munin")) return false;
  std::vector<int> nodes;
  for (int h = f.net.GetFirstNode(); h >= 0; h = f.net.GetNextNode(h)) nodes.push_back(h);
  tarsk_bench::Draws draws(59);
  return SetSampledFindings(f, nodes, 1000, draws);
}

bool ClearFindings(Fixture& f) {
  for (int h : f.nodes)
    if (ValueOf(f, h)->ClearEvidence() != 0) return false;
  return true;
}

bool SetFindings(Fixture& f) {
  tarsk_bench::Draws draws(3);
  for (int h : f.nodes)
    if (ValueOf(f, h)->SetEvidence(draws.Below(2)) != 0) return false;
  return true;
}

bool BuildTemporal(Fixture& f) {
  tarsk_bench::Draws draws(13);
  {
    tarsk_bench::QuietBuild quiet(f.net);
    for (int i = 0; i < size; i++) {
      std::vector<int> parents;
      if (i > 0) parents.push_back(f.nodes.back());
      f.nodes.push_back(tarsk_bench::AddRandomNode(f.net, "p" + std::to_string(i), 2, parents, draws));
    }
    // Children first: a plate node cannot have a contemporal child.
    for (auto h = f.nodes.rbegin(); h != f.nodes.rend(); ++h)
      if (f.net.SetTemporalType(*h, 3) != 0) return false;
  }
  return f.net.SetNumberOfSlices(6) == 0;
}

bool SetTemporalFindings(Fixture& f) {
  tarsk_bench::Draws draws(17);
  for (int h : f.nodes)
    for (int slice = 0; slice < 6; slice++)
      if (ValueOf(f, h)->SetTemporalEvidence(slice, draws.Below(2)) != 0) return false;
  return true;
}

bool BuildEquations(Fixture& f) {
  int roots = std::max(2, size / 4), leaves = 6 * size / 4;
  tarsk_bench::Draws draws(19);
  tarsk_bench::QuietBuild quiet(f.net);
  for (int i = 0; i < roots; i++) {
    std::string id = "r" + std::to_string(i);
    int h = f.net.AddNode(VRK_nodeDef::kEquation, id.c_str());
    auto* def = static_cast<VRK_equation*>(f.net.GetNode(h)->GetDefinition());
    if (def->SetEquation(id + " = Normal(0, 1)", nullptr, nullptr) != 0) return false;
  }
  for (int j = 0; j < leaves; j++) {
    int a = draws.Below(roots), b = draws.Below(roots - 1);
    if (b >= a) b++;
    std::string id = "e" + std::to_string(j);
    int h = f.net.AddNode(VRK_nodeDef::kEquation, id.c_str());
    auto* def = static_cast<VRK_equation*>(f.net.GetNode(h)->GetDefinition());
    std::string text = id + " = r" + std::to_string(a) + " + r" + std::to_string(b) + " + Normal(0, 0.5)";
    if (def->SetEquation(text, nullptr, nullptr) != 0) return false;
    f.nodes.push_back(h);
  }
  return true;
}

std::vector<double> RandomTable(int size, tarsk_bench::Draws& draws) {
  std::vector<double> table(static_cast<size_t>(size));
  for (int r = 0; r < size; r += 2) {
    double p = 0.05 + 0.9 * draws.Unit();
    table[static_cast<size_t>(r)] = p;
    table[static_cast<size_t>(r + 1)] = 1 - p;
  }
  return table;
}

// A reference network and its evidence file; false when either is missing.
bool BuildStandard(Fixture& f, const std::string& name) {
  std::string base = tarsk_bench::NetworkFolder() + "/" + name;
  return f.net.ReadFile((base + ".xvrk").c_str()) == 0;
}

bool RunStandard(Fixture& f, const std::string& name) {
  auto t0 = std::chrono::steady_clock::now();
  if (!tarsk_bench::ReadEvidence(f.net, tarsk_bench::NetworkFolder() + "/" + name + ".evidence-a.txt")) return false;
  f.evidenceSeconds = Seconds(t0);
  return f.net.UpdateBeliefs() == 0;
}

const char* const kStandard[] = {"alarm", "hailfinder", "hepar2", "win95pts", "pathfinder", "andes",
                                 "diabetes", "pigs", "link", "munin1", "munin"};

std::vector<Case> Cases() {
  std::vector<Case> cases;
  cases.push_back({"set_findings", BuildLeaves, SetFindings});
  cases.push_back({"set_findings_chain",
                   [](Fixture& f) {
                     f.nodes = tarsk_bench::MakeChain(f.net, 7 * size);
                     f.nodes.resize(static_cast<size_t>(6 * size));
                     return true;
                   },
                   SetFindings});
  cases.push_back({"change_findings", BuildObservedLeaves, [](Fixture& f) {
                     for (int h : f.nodes)
                       if (ValueOf(f, h)->SetEvidence(1 - ValueOf(f, h)->GetEvidence()) != 0) return false;
                     return true;
                   }});
  cases.push_back({"clear_findings", BuildObservedLeaves, [](Fixture& f) {
                     for (int h : f.nodes)
                       if (ValueOf(f, h)->ClearEvidence() != 0) return false;
                     return true;
                   }});
  cases.push_back({"change_findings_certain", BuildObservedCertainLeaves, [](Fixture& f) {
                     for (int h : f.nodes)
                       if (ValueOf(f, h)->SetEvidence(1 - ValueOf(f, h)->GetEvidence()) != 0) return false;
                     return true;
                   }});
  cases.push_back({"clear_findings_certain", BuildObservedCertainLeaves, [](Fixture& f) {
                     for (int h : f.nodes)
                       if (ValueOf(f, h)->ClearEvidence() != 0) return false;
                     return true;
                   }});
  cases.push_back({"virtual_findings", BuildLeaves, [](Fixture& f) {
                     const std::vector<double> likelihoods = {0.3, 0.8};
                     for (int h : f.nodes)
                       if (ValueOf(f, h)->SetVirtualEvidence(likelihoods) != 0) return false;
                     return true;
                   }});
  cases.push_back({"controlled_findings", BuildLeaves, [](Fixture& f) {
                     tarsk_bench::Draws draws(23);
                     for (int h : f.nodes)
                       if (ValueOf(f, h)->ControlValue(draws.Below(2)) != 0) return false;
                     return true;
                   }});
  cases.push_back({"temporal_findings", BuildTemporal, SetTemporalFindings});
  cases.push_back({"equation_findings", BuildEquations, [](Fixture& f) {
                     tarsk_bench::Draws draws(31);
                     for (int h : f.nodes)
                       if (ValueOf(f, h)->SetEvidence(4 * draws.Unit() - 2) != 0) return false;
                     return true;
                   }});
  cases.push_back({"add_arcs", BuildObservedLeaves, [](Fixture& f) {
                     for (size_t i = 0; i + 1 < f.other.size(); i++)
                       if (f.net.AddArc(f.other[i], f.other[i + 1]) != 0) return false;
                     return true;
                   }});
  cases.push_back({"change_tables", BuildObservedLeaves, [](Fixture& f) {
                     tarsk_bench::Draws draws(37);
                     for (int h : f.nodes) {
                       VRK_nodeDef* def = f.net.GetNode(h)->GetDefinition();
                       if (def->SetDefinition(RandomTable(def->GetDefinitionMatrix()->GetSize(), draws)) != 0)
                         return false;
                     }
                     return true;
                   }});
  cases.push_back({"remove_arcs", BuildObservedLeaves, [](Fixture& f) {
                     for (int i = 0; i < size; i++) {
                       int leaf = f.nodes[static_cast<size_t>(i)];
                       if (f.net.RemoveArc(f.net.GetNode(leaf)->Parents()[0], leaf) != 0) return false;
                     }
                     return true;
                   }});
  cases.push_back({"delete_nodes", BuildObservedLeaves, [](Fixture& f) {
                     for (int i = 0; i < size; i++)
                       if (f.net.DeleteNode(f.nodes[static_cast<size_t>(i)]) != 0) return false;
                     return true;
                   }});
  cases.push_back({"remove_all_arcs", BuildObservedLeaves,
                   [](Fixture& f) { return f.net.RemoveAllArcs() == 0; }});
  cases.push_back({"delete_all_nodes", BuildObservedLeaves,
                   [](Fixture& f) { return f.net.DeleteAllNodes() == 0 && f.net.GetFirstNode() < 0; }});
  cases.push_back({"remove_arcs_chain", BuildObservedChain, [](Fixture& f) {
                     for (size_t i = 0; i + 1 < f.nodes.size(); i++)
                       if (f.net.RemoveArc(f.nodes[i], f.nodes[i + 1]) != 0) return false;
                     return true;
                   }});
  cases.push_back({"delete_nodes_chain", BuildObservedChain, [](Fixture& f) {
                     for (int h : f.nodes)
                       if (!ValueOf(f, h)->HasEvidence() && f.net.DeleteNode(h) != 0) return false;
                     return true;
                   }});
  cases.push_back({"change_types", BuildObservedLeaves, [](Fixture& f) {
                     for (int i = 0; i < size; i++)
                       if (f.net.GetNode(f.nodes[static_cast<size_t>(i)])->ChangeType(VRK_nodeDef::kNoisyMax) != 0)
                         return false;
                     return true;
                   }});
  cases.push_back({"add_outcomes", BuildObservedLeaves, [](Fixture& f) {
                     for (int h : f.other)
                       if (f.net.GetNode(h)->GetDefinition()->AddOutcome(nullptr) != 0) return false;
                     return true;
                   }});
  cases.push_back({"set_targets", BuildObservedLeaves, [](Fixture& f) {
                     for (int h = f.net.GetFirstNode(); h >= 0; h = f.net.GetNextNode(h))
                       if (f.net.SetTarget(h, true) != 0) return false;
                     return true;
                   }});
  cases.push_back({"set_costs", BuildObservedLeaves, [](Fixture& f) {
                     VRK_doubleArray cost;
                     cost.Add(2.5);
                     for (int h = f.net.GetFirstNode(); h >= 0; h = f.net.GetNextNode(h))
                       if (f.net.GetNode(h)->SetCost(cost) != 0) return false;
                     return true;
                   }});
  cases.push_back({"and_findings", BuildAndLeaves, SetAndFindings});
  cases.push_back({"and_findings_id", BuildAndLeavesId, SetAndFindings});
  cases.push_back({"set_findings_id", [](Fixture& f) { return BuildLeaves(f) && AddDecisionAndUtility(f); },
                   SetFindings});
  cases.push_back({"relational_findings", BuildRelational, SetRelationalFindings});
  cases.push_back({"clear_sampled_findings", BuildSampledFindings, ClearFindings});
  cases.push_back({"clear_sampled_munin", BuildSampledMunin, ClearFindings});
  for (const char* name : kStandard) {
    std::string n = name;
    cases.push_back({"standard/" + n, [n](Fixture& f) { return BuildStandard(f, n); },
                     [n](Fixture& f) { return RunStandard(f, n); }});
  }
  return cases;
}

const Case* Find(const std::string& name) {
  static const std::vector<Case> cases = Cases();
  return tarsk_bench::FindCase(cases, name);
}

// The case's network, with every value valid.
bool Build(const Case& c, Fixture& f) {
  if (!c.build(f)) return false;
  for (int h = f.net.GetFirstNode(); h >= 0; h = f.net.GetNextNode(h)) ValueOf(f, h)->MarkValid();
  return true;
}

// The child's side: builds the case's network, prints the seconds of the
// operation (and the evidence's share, or -1).
int RunFirst(const std::string& name) {
  const Case* c = Find(name);
  if (c == nullptr) return 2;
  Fixture f;
  if (!Build(*c, f)) return 3;
  auto t0 = std::chrono::steady_clock::now();
  if (!c->run(f)) return 4;
  double seconds = Seconds(t0);
  std::printf("%.9g %.9g\n", seconds, f.evidenceSeconds);
  return 0;
}

void BM_First(benchmark::State& state, const Case* c) {
  std::vector<double> times, evidence;
  for (auto _ : state) {
    for (int run = 0; run < firstRuns; run++) {
      std::string out;
      double seconds = 0, share = -1;
      bool ran = tarsk_bench::RunSelf({"--first", c->name, "--size=" + std::to_string(size)}, &out);
      std::istringstream in(out);
      if (!ran || !(in >> seconds >> share)) {
        state.SkipWithError(("the operation failed or its network is missing: " + c->name).c_str());
        return;
      }
      times.push_back(seconds);
      evidence.push_back(share);
    }
    std::sort(times.begin(), times.end());
    std::sort(evidence.begin(), evidence.end());
    state.SetIterationTime(times[times.size() / 2]);
  }
  if (times.empty()) return;
  state.counters["first_min_s"] = times.front();
  if (evidence[evidence.size() / 2] >= 0) state.counters["evidence_ms"] = 1e3 * evidence[evidence.size() / 2];
}

void BM_Warm(benchmark::State& state, const Case* c) {
  {
    Fixture once;
    if (!Build(*c, once) || !c->run(once)) {
      state.SkipWithError(("the operation failed or its network is missing: " + c->name).c_str());
      return;
    }
  }
  double best = 1e30, bestEvidence = -1;
  for (auto _ : state) {
    Fixture f;
    Build(*c, f);
    auto t0 = std::chrono::steady_clock::now();
    bool ok = c->run(f);
    double seconds = Seconds(t0);
    state.SetIterationTime(seconds);
    if (!ok) {
      state.SkipWithError(("the operation failed for " + c->name).c_str());
      return;
    }
    if (seconds < best) {
      best = seconds;
      bestEvidence = f.evidenceSeconds;
    }
  }
  state.counters["warm_min_s"] = best;
  if (bestEvidence >= 0) state.counters["evidence_ms"] = 1e3 * bestEvidence;
}

void Register() {
  static const std::vector<Case> cases = Cases();
  for (const Case& c : cases) {
    tarsk_bench::RegisterFirstAndWarm(c.name, BM_First, BM_Warm, Find(c.name));
  }
}

}  // namespace

// Own options (--size=V, --first-runs=N and the child mode --first <case>),
// the rest to the benchmark library.
int main(int argc, char** argv) {
  return tarsk_bench::MainWithFirstCalls(argc, argv,
                                         {{"--size=", [](const char* v) { size = std::max(4, std::atoi(v)); }},
                                          {"--first-runs=", [](const char* v) { firstRuns = std::max(1, std::atoi(v)); }}},
                                         RunFirst, Register);
}
