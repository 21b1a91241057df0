// Generated networks of the kinds that make exact updating hard or long:
// binary chains, grids of binary variables whose pairwise factors are
// observed children, and random factor networks of the same make-up with
// a chosen total clique weight. Every table is drawn from a fixed seed, so
// each program builds the same networks.
#ifndef TARSK_BENCH_GENERATED_NETWORKS_H
#define TARSK_BENCH_GENERATED_NETWORKS_H

#include <cstdint>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "network/network.h"
#include "network/node.h"

namespace tarsk_bench {

// A small linear congruential generator: the same numbers everywhere.
class Draws {
 public:
  explicit Draws(uint32_t seed) : seed_(seed) {}
  // Uniform in [0, 1).
  double Unit() {
    seed_ = seed_ * 1664525u + 1013904223u;
    return (seed_ >> 8) / static_cast<double>(1u << 24);
  }
  int Below(int n) { return static_cast<int>(Unit() * n); }

 private:
  uint32_t seed_;
};

// A node of `outcomes` outcomes with the given parents and a random table
// whose rows stay away from 0.
inline int AddRandomNode(VRK_network& net, const std::string& id, int outcomes,
                         const std::vector<int>& parents, Draws& draws) {
  int h = net.AddNode(18, id.c_str());
  net.GetNode(h)->GetDefinition()->SetNumberOfOutcomes(outcomes);
  for (int p : parents) net.AddArc(p, h);
  int size = net.GetNode(h)->GetDefinition()->GetDefinitionMatrix()->GetSize();
  std::vector<double> table(static_cast<size_t>(size));
  for (int r = 0; r < size; r += outcomes) {
    double total = 0;
    for (int k = 0; k < outcomes; k++) total += table[static_cast<size_t>(r + k)] = 0.05 + draws.Unit();
    for (int k = 0; k < outcomes; k++) table[static_cast<size_t>(r + k)] /= total;
  }
  net.GetNode(h)->GetDefinition()->SetDefinition(table);
  return h;
}

// Building without the per-arc checks of an interactive edit and without
// relevance reasoning, as a file read does.
struct QuietBuild {
  explicit QuietBuild(VRK_network& n) : net(n) {
    net.SetReadFlags(VRK_network::kReading | VRK_network::kNoCycleTest | VRK_network::kNoIdTest);
    net.SetRelevanceOn(false);
  }
  ~QuietBuild() {
    net.SetReadFlags(0);
    net.SetRelevanceOn(true);
  }
  VRK_network& net;
};

// x0 -> x1 -> ... -> x(n-1), binary; every `observeEvery`-th node (from the
// last) observed at outcome 0 when observeEvery > 0.
inline std::vector<int> MakeChain(VRK_network& net, int n, int observeEvery = 0) {
  Draws draws(7);
  std::vector<int> chain;
  QuietBuild quiet(net);
  for (int i = 0; i < n; i++) {
    std::vector<int> parents;
    if (i > 0) parents.push_back(chain.back());
    chain.push_back(AddRandomNode(net, "x" + std::to_string(i), 2, parents, draws));
  }
  if (observeEvery > 0)
    for (int i = n - 1; i >= 0; i -= observeEvery) net.GetNode(chain[static_cast<size_t>(i)])->GetValue()->SetEvidence(0);
  return chain;
}

// A factor observed as a binary child of its scope: the child's table at
// outcome 0 is the factor's value (scaled into (0, 1)), and outcome 0 is
// observed, so the posterior of the scope is the normalised product of the
// factors.
inline int AddFactor(VRK_network& net, const std::string& id, const std::vector<int>& scope, Draws& draws) {
  int h = net.AddNode(18, id.c_str());
  net.GetNode(h)->GetDefinition()->SetNumberOfOutcomes(2);
  for (int p : scope) net.AddArc(p, h);
  int size = net.GetNode(h)->GetDefinition()->GetDefinitionMatrix()->GetSize();
  std::vector<double> table(static_cast<size_t>(size));
  for (int r = 0; r < size; r += 2) {
    double f = 0.05 + 0.9 * draws.Unit();
    table[static_cast<size_t>(r)] = f;
    table[static_cast<size_t>(r + 1)] = 1 - f;
  }
  net.GetNode(h)->GetDefinition()->SetDefinition(table);
  return h;
}

// A side x side grid of binary variables, each with one observed unary
// factor child and one observed child per pairwise factor (right and down
// neighbours): 20 x 20 gives 400 + 400 + 760 = 1,560 nodes.
inline std::vector<int> MakeFactorGrid(VRK_network& net, int side) {
  Draws draws(11);
  std::vector<int> vars, factors;
  QuietBuild quiet(net);
  {
    for (int i = 0; i < side * side; i++)
      vars.push_back(AddRandomNode(net, "v" + std::to_string(i), 2, {}, draws));
    for (int i = 0; i < side * side; i++) {
      factors.push_back(AddFactor(net, "u" + std::to_string(i), {vars[static_cast<size_t>(i)]}, draws));
      if (i % side + 1 < side)
        factors.push_back(AddFactor(net, "r" + std::to_string(i),
                                    {vars[static_cast<size_t>(i)], vars[static_cast<size_t>(i + 1)]}, draws));
      if (i + side < side * side)
        factors.push_back(AddFactor(net, "d" + std::to_string(i),
                                    {vars[static_cast<size_t>(i)], vars[static_cast<size_t>(i + side)]}, draws));
    }
  }
  for (int f : factors) net.GetNode(f)->GetValue()->SetEvidence(0);
  return vars;
}

// `variables` binary variables, one observed unary factor each, and
// `factors` - `variables` observed factors over 2 or 3 variables drawn
// within a window of `window` consecutive variables (a wider window makes
// larger cliques). 60 variables and 195 factors make 255 nodes.
inline std::vector<int> MakeFactorNetwork(VRK_network& net, int variables, int factors, int window,
                                          uint32_t seed) {
  Draws draws(seed);
  std::vector<int> vars, observed;
  QuietBuild quiet(net);
  {
    for (int i = 0; i < variables; i++)
      vars.push_back(AddRandomNode(net, "v" + std::to_string(i), 2, {}, draws));
    for (int i = 0; i < variables; i++)
      observed.push_back(AddFactor(net, "u" + std::to_string(i), {vars[static_cast<size_t>(i)]}, draws));
    for (int f = variables; f < factors; f++) {
      int size = 2 + draws.Below(2);
      int first = draws.Below(variables - window + 1);
      std::vector<int> scope;
      while (static_cast<int>(scope.size()) < size) {
        int v = vars[static_cast<size_t>(first + draws.Below(window))];
        bool seen = false;
        for (int s : scope) seen = seen || s == v;
        if (!seen) scope.push_back(v);
      }
      observed.push_back(AddFactor(net, "f" + std::to_string(f), scope, draws));
    }
  }
  for (int f : observed) net.GetNode(f)->GetValue()->SetEvidence(0);
  return vars;
}

// `variables` binary root variables with random priors and `leaves` binary
// leaves, each a child of two distinct variables drawn at random, with
// random tables away from 0 and 1 (so that no evidence implies another
// node's state). Nothing is observed; the leaves are returned in order.
inline std::vector<int> MakeLeafNetwork(VRK_network& net, int variables, int leaves, uint32_t seed) {
  Draws draws(seed);
  std::vector<int> vars, out;
  QuietBuild quiet(net);
  for (int i = 0; i < variables; i++) vars.push_back(AddRandomNode(net, "v" + std::to_string(i), 2, {}, draws));
  for (int j = 0; j < leaves; j++) {
    int a = draws.Below(variables), b = draws.Below(variables - 1);
    if (b >= a) b++;
    out.push_back(AddRandomNode(net, "l" + std::to_string(j), 2,
                                {vars[static_cast<size_t>(a)], vars[static_cast<size_t>(b)]}, draws));
  }
  return out;
}

}  // namespace tarsk_bench

#endif
