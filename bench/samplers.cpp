// Samples per second of every stochastic algorithm (codes 1, 3, 4, 6, 7, 8)
// and the time of loopy propagation (code 9) on alarm, hailfinder and
// pathfinder with hard evidence on 10% of the nodes, and of the main
// samplers without evidence.
//
// The networks come from $TARSK_NETWORKS (by default ../shared/networks beside
// the project):
// <name>.xvrk with the observations of <name>.evidence-a.txt. When a file
// cannot be read, a generated network of the same node count, largest
// outcome count and about the same table size takes its place, with
// evidence on 10% of its nodes drawn from a forward sample; the `generated`
// counter is then 1.
//
// Counters (per update of the network's 10000 samples):
//   samples_per_s       samples drawn per second; adaptive importance
//                       sampling also draws its 25000 training samples
//   node_samples_per_s  the same times the nodes in the sampled
//                       sub-networks (observed ones included). A sample
//                       that gets weight 0 (or, in logic sampling, is
//                       rejected) stops early, so with evidence this
//                       overstates the nodes actually visited; without
//                       evidence every sample visits every node.
// Goals: likelihood weighting at least 2e7 node samples per second, EPIS
// and adaptive importance sampling within 3 times that.
//
// Accuracy (BM_Accuracy/<network>/<evidence>/code<c>/samples:<n>): the mean
// absolute error over every outcome of every unobserved node against the
// exact posteriors, averaged over the seeds 1 to 10, for likelihood
// weighting (3), self-importance (4), backward (6) and adaptive importance
// sampling (7) on alarm, hailfinder, andes, win95pts, pathfinder, child,
// insurance, hepar2, water and barley. Two evidence sets: "a", the
// network's evidence-a file with the exact marginals of its marginals-a
// file; "unlikely", findings on leaves chosen until the evidence has
// probability below 1e-5 (see UnlikelyFindings), with exact posteriors from
// the junction tree (code 0). Counters:
//   mae        mean absolute error, mean over the seeds
//   worst      the largest error of one outcome over every seed
//   failures   updates that failed (-5); their seeds count no error
//   log10_pe   log10 of the probability of the evidence
//   confident_wrong_min, confident_wrong_max
//              the fewest and the most outcomes of one seed answered 0.999
//              or more, or 0.001 or less, more than 0.1 from the exact
//              posterior (confidently wrong)
// Likelihood weighting and self-importance also run at 1,000 samples, where
// unlikely evidence can leave them no sample of weight above 0.
// Adaptive importance sampling also runs at 10,000 and 1,000,000 samples,
// to show its error falling as samples grow. A third evidence set, "drawn"
// (see DrawnFindings), observes 30 nodes of hailfinder, pathfinder and
// munin1 at a configuration drawn from the network, for likelihood
// weighting, self-importance and adaptive importance sampling at 1,000,
// 10,000 and 100,000 samples; self-importance and likelihood weighting also
// run at 500, 1,000 and 2,000 samples with the own sets of barley, mildew
// and water. Measured (mae in thousandths, seeds 1 to 10): hailfinder drawn
// at 10,000 samples 1.8 (3), 2.8 (7); pathfinder 10.3 (3), 1.1 (7); barley
// under tkv, udb and bgbyg (P(e) 0.023) at 500 samples 21 (3) and 25 (4),
// where self-importance had 93 before it measured its learned tables every
// 100 samples at small sample counts.
//
// Figures behind the samplers' designs, measured when they were chosen:
// - Adaptive importance sampling trained on a fixed 25,000 samples made an
//   update of 1,000 samples of a chain of 100,000 nodes 26 times as dear as
//   likelihood weighting's (148 s against 6 s); its training now grows with
//   the sample count, from 2,500 to 25,000.
// - Self-importance sampling measures the tables it learns while exploring
//   over windows of a twentieth of the sample count, from 100 to 1,000
//   samples. On andes and water under unlikely findings, at 100,000
//   samples, windows of 100 left the error 1.8 and 2.3 times that of
//   windows of 1,000; with windows of 1,000, on barley under three findings
//   it was 4 times worse than likelihood weighting at 500 samples and 5
//   times at 1,000.
//
// Refusals (BM_Refusals/<network>/code<c>/samples:<n>): how many of the
// seeds 1 to 10 fail (-5) with the own evidence sets of munin, munin1 to
// munin3, link and diabetes, for logic sampling (1), likelihood weighting
// (3), self-importance (4), backward (6), adaptive importance (7) and EPIS
// (8) sampling at 1,000, 10,000 and 100,000 samples.
//
// Long chains (BM_Accuracy/chain<n>/last/...): binary nodes x0 -> x1 -> ...
// with P(x0) = (0.6, 0.4), every other row (0.9, 0.1) or (0.2, 0.8), and one
// finding x(n-1) = 1, at 2,000, 5,000 and 10,000 nodes with 100,000
// samples and at 40,000 nodes with 1,000 samples; exact
// posteriors by forward-backward. Almost every node is an ancestor of the
// finding while the finding changes the conditionals of only the last few
// dozen: a sampler that learns sampling tables must not let the noise of
// thousands of learned rows into its weights. The counter `first` is the
// mean over the seeds of the absolute error of P(x0 = 0) (exact 0.600).
//
// Likelihood chains (BM_LikelihoodChain/code<c>/<nodes>): see
// BM_LikelihoodChain. Measured (CPU time per update of 1,000 samples, on a
// loaded machine): at 2,000 nodes backward sampling took 10.5 s while each
// walk went on to the root, 0.13 s once walks stop at nodes drawn before
// (likelihood weighting 0.05 s); at 500, 2,000 and 8,000 nodes 29, 126 and
// 648 ms, against 11, 47 and 211 ms.
//
// Cost of an update (BM_UpdateCost/<network>/code<c>/samples:<n>): see
// BM_UpdateCost. Measured (processor time per update; five runs of the
// benchmarks, each pinned to one core of a shared 8-core machine at a load
// of 14 to 18, and three more runs of mildew and pathfinder at a minimum
// time of 3 s; ranges over the runs, each ratio taken within one run; own
// evidence sets): likelihood weighting at 1,000, 10,000 and 100,000 samples
// alarm 0.39-0.55, 3.9-5.3, 38-54 ms; hailfinder 0.84-1.1, 8.9-12, 90-110;
// pathfinder 0.42-0.66, 3.8-5.4, 38-48; water 0.37-0.47, 3.8-4.0, 37-41;
// mildew 1.0-1.4, 6.2-7.4, 56-75; barley 0.88-1.2, 8.9-12, 89-97.
// Adaptive importance sampling against it at 1,000 / 10,000 / 100,000
// samples: alarm 2.2-2.8 / 1.6-1.9 / 1.0-1.5; hailfinder 6.9-8.4 /
// 2.9-3.8 / 1.6-2.2; pathfinder 29-48 / 6.8-11 / 3.2-4.8; water 5.3-6.4 /
// 2.7-3.9 / 1.6-2.3; mildew 122-162 / 24-39 / 4.3-8.1; barley 5.8-6.4 /
// 2.7-3.0 / 1.6-2.1. Fitted as a fixed part plus a cost per sample drawn
// (training samples, 2,500 to 25,000, included) from the 10,000 and
// 100,000 updates, its fixed part is at most about 5 ms on alarm, water,
// hailfinder and barley, 13 to 21 ms on pathfinder and 120 to 235 ms on
// mildew, and its cost per sample 1.3 to 1.8 times likelihood weighting's
// (0.8 to 1.3 on alarm, 2.4 to 3.6 on pathfinder). Backward sampling
// against likelihood weighting: alarm 1.1-1.3, hailfinder 0.83-1.2,
// pathfinder 1.3-2.0, water 0.47-0.66, mildew 0.96-1.1, barley 0.88-1.45
// (1.2-1.45 at 100,000 samples); under barley's unlikely findings
// (BM_Accuracy, ten updates of 100,000 samples) 2.9 s against 1.0 s.
//
// Backward sampling (code 6) on hailfinder and barley: each walk step draws
// the node's unassigned parents from a slice of its table, and a step that
// finds only the parents with evidence assigned (most steps) now searches
// running sums kept for the run instead of summing the slice again; the
// draws are the same (all 20 shared networks, seeds 1 to 5, gave the same
// posteriors to the last bit). CPU ms per update at 100,000 samples, before /
// after: hailfinder 853 / 115, barley 437 / 128 (likelihood weighting 121
// and 120); under barley's unlikely findings (BM_Accuracy, ten updates)
// 50.5 s / 4.4 s, against 1.6 s. First update of a fresh process
// (BM_FirstUpdate, median of three, wall ms) at 10,000 and 100,000 samples:
// hailfinder 91 and 970 before, 13 and 100 after; barley 36 and 474 before,
// 23 and 125 after.
//
// The accuracy benchmarks take minutes; run them with
// --benchmark_filter=Accuracy.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/id_array.h"
#include "foundation/matrix.h"
#include "inference/subnet.h"
#include "network/network.h"
#include "network/node.h"

#include "child_run.h"
#include "seconds.h"
#include "shared_networks.h"

namespace {

using tarsk_bench::NetworkFolder;
using tarsk_bench::ReadEvidence;
using tarsk_bench::ReadMarginals;

struct Shape {
  int nodes;
  int arcs;
  int largestOutcomes;
  int tableEntries;
};

const std::map<std::string, Shape> kShapes = {
    {"alarm", {37, 46, 4, 752}},
    {"hailfinder", {56, 66, 11, 3741}},
    {"pathfinder", {109, 195, 63, 97851}},
};

struct Loaded {
  std::unique_ptr<VRK_network> net;
  bool generated = false;
  int sampledNodes = 0;
};



// A random DAG shaped like the named network: outcome counts from 2 up to
// the largest (one node gets the largest), parents among earlier nodes
// while the table stays within a share of the total entries.
void Generate(VRK_network& net, const Shape& shape, std::mt19937& rng) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<int> handles, outcomes;
  int perNodeCap = std::max(64, 4 * shape.tableEntries / shape.nodes);
  double arcChance = static_cast<double>(shape.arcs) / shape.nodes;
  for (int i = 0; i < shape.nodes; i++) {
    int n = i == shape.nodes / 2
                ? shape.largestOutcomes
                : std::uniform_int_distribution<int>(2, std::min(4, shape.largestOutcomes))(rng);
    std::string id = "n" + std::to_string(i);
    int h = net.AddNode(18, id.c_str());
    net.GetNode(h)->GetDefinition()->SetNumberOfOutcomes(n);
    int size = n;
    int wanted = std::poisson_distribution<int>(arcChance)(rng);
    for (int tries = 0; tries < 4 * wanted && i > 0 &&
                        static_cast<int>(net.GetNode(h)->Parents().GetSize()) < wanted;
         tries++) {
      int k = std::uniform_int_distribution<int>(std::max(0, i - 12), i - 1)(rng);
      if (size * outcomes[static_cast<size_t>(k)] > perNodeCap) continue;
      if (net.AddArc(handles[static_cast<size_t>(k)], h) == 0)
        size *= outcomes[static_cast<size_t>(k)];
    }
    std::vector<double> table(static_cast<size_t>(size));
    for (int r = 0; r < size; r += n) {
      double total = 0;
      for (int j = 0; j < n; j++) total += table[static_cast<size_t>(r + j)] = 0.01 + unit(rng);
      for (int j = 0; j < n; j++) table[static_cast<size_t>(r + j)] /= total;
    }
    net.GetNode(h)->GetDefinition()->SetDefinition(table);
    handles.push_back(h);
    outcomes.push_back(n);
  }
  // Evidence on 10% of the nodes, at the outcomes of one forward sample.
  std::vector<int> x(handles.size());
  for (size_t i = 0; i < handles.size(); i++) {
    const VRK_node* node = net.GetNode(handles[i]);
    const VRK_matrix* table = node->GetDefinition()->GetExpandedDefinition();
    int row = 0;
    for (int k = 0; k < node->Parents().GetSize(); k++)
      row += x[static_cast<size_t>(node->Parents()[k])] * table->GetStrides()[k];
    double u = unit(rng), c = 0;
    int n = outcomes[i], pick = n - 1;
    for (int j = 0; j < n; j++)
      if (u < (c += table->GetItem(row + j))) {
        pick = j;
        break;
      }
    x[i] = pick;
  }
  std::vector<size_t> order(handles.size());
  for (size_t i = 0; i < order.size(); i++) order[i] = i;
  std::shuffle(order.begin(), order.end(), rng);
  int observed = std::max(1, (shape.nodes + 5) / 10);
  for (int k = 0; k < observed; k++)
    net.GetNode(handles[order[static_cast<size_t>(k)]])
        ->GetValue()
        ->SetEvidence(x[order[static_cast<size_t>(k)]]);
}

Loaded& Network(const std::string& name, bool evidence) {
  static std::map<std::string, Loaded> cache;
  std::string key = name + (evidence ? "+e" : "");
  auto found = cache.find(key);
  if (found != cache.end()) return found->second;
  Loaded& loaded = cache[key];
  std::string base = NetworkFolder() + "/" + name;
  loaded.net.reset(new VRK_network());
  if (loaded.net->ReadFile((base + ".xvrk").c_str()) != 0 ||
      !ReadEvidence(*loaded.net, base + ".evidence-a.txt")) {
    loaded.net.reset(new VRK_network());
    std::mt19937 rng(20240611);
    Generate(*loaded.net, kShapes.at(name), rng);
    loaded.generated = true;
  }
  if (!evidence) loaded.net->ClearAllEvidence();
  VRK_subnetList* list = loaded.net->BuildRelevantSubnets(3);
  for (int i = 0; list != nullptr && i < list->GetSize(); i++)
    if ((*list)[i]->GetSize() > 1) loaded.sampledNodes += (*list)[i]->GetSize();
  DeleteSubnetList(&list);
  loaded.net->InvalidateValues();
  return loaded;
}

// Times whole updates of `samples` samples with the algorithm `code`, each
// from values made invalid, so that nothing cached shortens the next.
void TimeUpdates(benchmark::State& state, VRK_network& net, unsigned code, int samples) {
  net.SetDefaultBNAlgorithm(code);
  net.SetNumberOfSamples(samples);
  net.SetRandSeed(1);
  for (auto _ : state) {
    net.InvalidateValues();
    if (net.UpdateBeliefs() != 0) {
      state.SkipWithError("update failed");
      break;
    }
  }
}

void BM_Update(benchmark::State& state, const char* name, unsigned code, bool evidence) {
  Loaded& loaded = Network(name, evidence);
  VRK_network& net = *loaded.net;
  net.SetDefaultBNAlgorithm(code);
  net.SetNumberOfSamples(10000);
  net.SetRandSeed(1);
  for (auto _ : state) {
    int status = net.UpdateBeliefs();
    if (status != 0) {
      state.SkipWithError("update failed");
      break;
    }
  }
  // Adaptive importance sampling trains on as many samples as it counts,
  // 2,500 to 25,000, and not at all without evidence.
  int count = net.GetNumberOfSamples();
  double training = code == 7 && evidence ? std::min(25000, std::max(2500, count)) : 0;
  double samples = code == 9 ? 0 : count + training;
  double updates = static_cast<double>(state.iterations());
  state.counters["samples_per_s"] =
      benchmark::Counter(samples * updates, benchmark::Counter::kIsRate);
  state.counters["node_samples_per_s"] =
      benchmark::Counter(samples * loaded.sampledNodes * updates, benchmark::Counter::kIsRate);
  state.counters["nodes"] = loaded.sampledNodes;
  state.counters["generated"] = loaded.generated ? 1 : 0;
}

// Time of one update of 1,000 samples on a chain of binary nodes x0 -> x1
// -> ... with a likelihood on every node (BM_LikelihoodChain/<code>/<nodes>),
// for likelihood weighting (3) and backward sampling (6). Every likelihood
// starts a backward walk, so the time per sample of backward sampling stays
// linear in the length only while each walk stops at the nodes drawn
// before it. The counter node_samples_per_s is the samples times the nodes.
void BM_LikelihoodChain(benchmark::State& state, unsigned code) {
  int nodes = static_cast<int>(state.range(0));
  VRK_network net;
  int previous = -1;
  for (int i = 0; i < nodes; i++) {
    std::string id = "x" + std::to_string(i);
    int h = net.AddNode(18, id.c_str());
    net.GetNode(h)->GetDefinition()->SetNumberOfOutcomes(2);
    if (previous >= 0) net.AddArc(previous, h);
    net.GetNode(h)->GetDefinition()->SetDefinition(previous < 0
                                                      ? std::vector<double>{0.6, 0.4}
                                                      : std::vector<double>{0.9, 0.1, 0.2, 0.8});
    net.GetNode(h)->GetValue()->SetVirtualEvidence(i % 2 == 0 ? std::vector<double>{0.7, 0.4}
                                                              : std::vector<double>{0.3, 0.6});
    previous = h;
  }
  const int samples = 1000;
  TimeUpdates(state, net, code, samples);
  state.counters["node_samples_per_s"] = benchmark::Counter(
      static_cast<double>(samples) * nodes * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
}

struct Variant {
  const char* name;
  unsigned code;
  bool evidence;
};

const Variant kVariants[] = {
    {"logic", 1, true},
    {"likelihood", 3, true},
    {"self_importance", 4, true},
    {"backward", 6, true},
    {"adaptive", 7, true},
    {"epis", 8, true},
    {"loopy", 9, true},
    {"likelihood_no_evidence", 3, false},
    {"adaptive_no_evidence", 7, false},
    {"epis_no_evidence", 8, false},
};

// ---- Accuracy ------------------------------------------------------------------------

const int kAccuracySeeds = 10;

struct Reference {
  std::unique_ptr<VRK_network> net;
  std::vector<std::vector<double>> exact;  // by handle; empty for observed nodes
  double pe = 0;
  bool ok = false;
  std::string findings;  // of the unlikely set, "node=outcome ..."
  int first = -1;        // a chain's first node
};

// Every node's current value, by handle.
std::vector<std::vector<double>> Beliefs(VRK_network& net) {
  std::vector<std::vector<double>> p(static_cast<size_t>(net.GetSlotCount()));
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
    const VRK_matrix* m = net.GetNode(h)->GetValue()->GetMatrix();
    p[static_cast<size_t>(h)].assign(m->GetItems().Items(), m->GetItems().Items() + m->GetSize());
  }
  return p;
}

bool ExactBeliefs(VRK_network& net, std::vector<std::vector<double>>& exact) {
  net.SetDefaultBNAlgorithm(0);
  net.InvalidateValues();
  if (net.UpdateBeliefs() != 0) return false;
  exact = Beliefs(net);
  return true;
}

// Findings on the leaves that have parents, in handle order: each leaf is
// observed at its least probable outcome among those of probability at
// least 0.02 given the findings before it, until the probability of the
// evidence falls below 1e-5. Each finding thus keeps a sizable share of the
// samples of likelihood weighting alive on its own; together they leave
// few.
bool UnlikelyFindings(VRK_network& net, std::string& findings) {
  const double kFloor = 0.02, kTarget = 1e-5;
  double pe = 1;
  for (int h = net.GetFirstNode(); h >= 0 && pe >= kTarget; h = net.GetNextNode(h)) {
    const VRK_node* node = net.GetNode(h);
    if (node->Children().GetSize() != 0 || node->Parents().GetSize() == 0) continue;
    std::vector<std::vector<double>> p;
    if (!ExactBeliefs(net, p)) return false;
    const std::vector<double>& q = p[static_cast<size_t>(h)];
    int pick = -1;
    for (size_t k = 0; k < q.size(); k++)
      if (q[k] >= kFloor && (pick < 0 || q[k] < q[static_cast<size_t>(pick)]))
        pick = static_cast<int>(k);
    if (pick < 0 || net.GetNode(h)->GetValue()->SetEvidence(pick) != 0) return false;
    findings += std::string(findings.empty() ? "" : " ") + net.GetNode(h)->GetId() + "=" +
                net.GetNode(h)->GetDefinition()->GetOutcomeIds()->Subscript(pick);
    if (net.ProbEvidence(&pe, false) != 0) return false;
  }
  return pe < kTarget;
}

// Findings as reference evidence sets are made, with more of them: one
// configuration drawn from the network (logic sampling with one sample and
// seed 1 leaves each node's value at its drawn outcome), and 30 nodes,
// chosen in an order shuffled with seed 1, observed at their drawn
// outcomes (hailfinder's have probability 1.5e-11, pathfinder's 1.1e-7).
bool DrawnFindings(VRK_network& net, std::string& findings) {
  net.SetDefaultBNAlgorithm(1);
  net.SetNumberOfSamples(1);
  net.SetRandSeed(1);
  net.InvalidateValues();
  if (net.UpdateBeliefs() != 0) return false;
  std::vector<std::vector<double>> drawn = Beliefs(net);
  std::vector<int> handles;
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) handles.push_back(h);
  std::mt19937 rng(1);
  std::shuffle(handles.begin(), handles.end(), rng);
  for (size_t i = 0; i < handles.size() && i < 30; i++) {
    const std::vector<double>& p = drawn[static_cast<size_t>(handles[i])];
    int k = static_cast<int>(std::max_element(p.begin(), p.end()) - p.begin());
    if (net.GetNode(handles[i])->GetValue()->SetEvidence(k) != 0) return false;
    findings += std::string(findings.empty() ? "" : " ") + net.GetNode(handles[i])->GetId() + "=" +
                net.GetNode(handles[i])->GetDefinition()->GetOutcomeIds()->Subscript(k);
  }
  return true;
}

// The chain of `nodes` binary nodes with its finding x(n-1) = 1, and its
// exact posteriors by forward-backward: alpha_i = P(x_i) forward, beta_i =
// P(x(n-1) = 1 | x_i) backward, the posterior proportional to their product.
void BuildChain(Reference& ref, int nodes) {
  const double prior[2] = {0.6, 0.4}, row[2][2] = {{0.9, 0.1}, {0.2, 0.8}};
  ref.net.reset(new VRK_network());
  VRK_network& net = *ref.net;
  std::vector<int> handles;
  for (int i = 0; i < nodes; i++) {
    std::string id = "x" + std::to_string(i);
    int h = net.AddNode(18, id.c_str());
    net.GetNode(h)->GetDefinition()->SetNumberOfOutcomes(2);
    if (i > 0) net.AddArc(handles.back(), h);
    net.GetNode(h)->GetDefinition()->SetDefinition(
        i == 0 ? std::vector<double>{prior[0], prior[1]}
               : std::vector<double>{row[0][0], row[0][1], row[1][0], row[1][1]});
    handles.push_back(h);
  }
  std::vector<std::array<double, 2>> alpha(static_cast<size_t>(nodes)),
      beta(static_cast<size_t>(nodes));
  alpha[0] = {prior[0], prior[1]};
  for (size_t i = 1; i < alpha.size(); i++)
    for (int b = 0; b < 2; b++) alpha[i][b] = alpha[i - 1][0] * row[0][b] + alpha[i - 1][1] * row[1][b];
  beta.back() = {0.0, 1.0};
  for (size_t i = beta.size() - 1; i-- > 0;)
    for (int a = 0; a < 2; a++) beta[i][a] = row[a][0] * beta[i + 1][0] + row[a][1] * beta[i + 1][1];
  ref.exact.assign(static_cast<size_t>(net.GetSlotCount()), std::vector<double>());
  for (size_t i = 0; i + 1 < handles.size(); i++) {
    double p0 = alpha[i][0] * beta[i][0], p1 = alpha[i][1] * beta[i][1];
    ref.exact[static_cast<size_t>(handles[i])] = {p0 / (p0 + p1), p1 / (p0 + p1)};
  }
  ref.pe = alpha.back()[1];
  ref.first = handles.front();
  ref.ok = net.GetNode(handles.back())->GetValue()->SetEvidence(1) == 0;
}

Reference& AccuracyReference(const std::string& name, const std::string& evidence) {
  static std::map<std::string, Reference> cache;
  std::string key = name + "/" + evidence;
  auto found = cache.find(key);
  if (found != cache.end()) return found->second;
  Reference& ref = cache[key];
  if (name.compare(0, 5, "chain") == 0) {
    BuildChain(ref, std::atoi(name.c_str() + 5));
    return ref;
  }
  std::string base = NetworkFolder() + "/" + name;
  ref.net.reset(new VRK_network());
  VRK_network& net = *ref.net;
  if (net.ReadFile((base + ".xvrk").c_str()) != 0) return ref;
  if (evidence == "a") {
    if (!ReadEvidence(net, base + ".evidence-a.txt") ||
        !ReadMarginals(net, base + ".marginals-a.txt", ref.exact))
      return ref;
  } else if (evidence == "drawn") {
    if (!DrawnFindings(net, ref.findings) || !ExactBeliefs(net, ref.exact)) return ref;
  } else if (!UnlikelyFindings(net, ref.findings) || !ExactBeliefs(net, ref.exact)) {
    return ref;
  }
  if (net.ProbEvidence(&ref.pe, false) != 0) return ref;
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h))
    if (net.GetNode(h)->GetValue()->HasEvidence()) ref.exact[static_cast<size_t>(h)].clear();
  ref.ok = true;
  return ref;
}

void BM_Accuracy(benchmark::State& state, std::string network, std::string evidence, unsigned code,
                 int samples) {
  Reference& ref = AccuracyReference(network, evidence);
  if (!ref.ok) {
    state.SkipWithError("network, evidence or exact marginals not found");
    return;
  }
  VRK_network& net = *ref.net;
  double sum = 0, worst = 0, first = 0;
  int failures = 0, seeds = 0;
  // Outcomes answered with near certainty (0.999 or more, 0.001 or less)
  // that are more than 0.1 from the exact posterior, fewest and most over
  // the seeds: confidently wrong.
  int confidentMin = -1, confidentMax = 0;
  for (auto _ : state) {
    for (int seed = 1; seed <= kAccuracySeeds; seed++) {
      net.SetDefaultBNAlgorithm(code);
      net.SetNumberOfSamples(samples);
      net.SetRandSeed(seed);
      net.InvalidateValues();
      if (net.UpdateBeliefs() != 0) {
        failures++;
        continue;
      }
      std::vector<std::vector<double>> p = Beliefs(net);
      double error = 0;
      long entries = 0;
      int confident = 0;
      for (size_t h = 0; h < ref.exact.size(); h++)
        for (size_t k = 0; k < ref.exact[h].size(); k++) {
          double e = std::fabs(p[h][k] - ref.exact[h][k]);
          error += e;
          worst = std::max(worst, e);
          entries++;
          if ((p[h][k] >= 0.999 || p[h][k] <= 0.001) && e > 0.1) confident++;
        }
      confidentMin = confidentMin < 0 ? confident : std::min(confidentMin, confident);
      confidentMax = std::max(confidentMax, confident);
      sum += error / static_cast<double>(entries);
      if (ref.first >= 0) {
        size_t h = static_cast<size_t>(ref.first);
        first += std::fabs(p[h][0] - ref.exact[h][0]);
      }
      seeds++;
    }
  }
  if (ref.first >= 0) state.counters["first"] = seeds > 0 ? first / seeds : NAN;
  state.counters["mae"] = seeds > 0 ? sum / seeds : NAN;
  state.counters["worst"] = worst;
  state.counters["failures"] = failures;
  state.counters["confident_wrong_min"] = std::max(confidentMin, 0);
  state.counters["confident_wrong_max"] = confidentMax;
  state.counters["log10_pe"] = std::log10(ref.pe);
  if (!ref.findings.empty()) state.SetLabel(ref.findings);
}

// Time of one update on a network with its own evidence set, at a sample
// count (BM_UpdateCost/<network>/code<c>/samples:<n>), for likelihood
// weighting (3), backward sampling (6) and adaptive importance sampling
// (7): the sample counts 1,000, 10,000 and 100,000 separate a cost per
// update from a cost per sample. The figures the documentation quotes are
// ratios of these times taken in one run of the program, each run pinned
// to one core (taskset), over several runs. Adaptive importance sampling
// against likelihood weighting, eight runs on a machine loaded by other
// builds: at 1,000 samples alarm 2.2-2.8, water 5.3-6.6, hailfinder 5.2-6.3,
// barley 5.3-6.3, pathfinder 37-48, mildew 97-186 (a whole update 132-221
// ms, most of it writing the learned tables into memory; on a quiet machine
// 52-79 ms, 25-43 times); at 10,000 1.6-1.9 (alarm) to 20-30 (mildew); at
// 100,000 1.1-4.7. Three later runs on one core of the shared 8-core
// machine at a load of 13 to 22 (processor time): at 1,000 samples water
// 11.6-14.7, barley 5.8-6.3, mildew 142-174; at 10,000 water 3.4-4.9, barley
// 2.5-3.0, mildew 26-36. Other runs gave water 10-17 and barley 14-20 at
// 1,000, mildew 50 at 10,000: the fixed part writes tables into memory, and
// how busy the memory is moves the ratio more than anything else.
void BM_UpdateCost(benchmark::State& state, std::string network, unsigned code, int samples) {
  Reference& ref = AccuracyReference(network, "a");
  if (!ref.ok) {
    state.SkipWithError("network or evidence not found");
    return;
  }
  VRK_network& net = *ref.net;
  TimeUpdates(state, net, code, samples);
}

// Refusals of the samplers (BM_Refusals/<network>/code<c>/samples:<n>): the
// updates out of the seeds 1 to 10 that fail (-5, no sample kept a weight
// above 0, or none was accepted), with the network's own evidence set. No
// exact update is made: the probability of the evidence (counter log10_pe)
// is read from the first line of the marginals-a file ("# log P(e) = x",
// natural logarithm). Counters: failures, and the codes of the first
// failure (first_code). Measured (failures of 10 at 1,000 / 10,000 /
// 100,000 samples): backward sampling 10/10/10 on munin, munin2 and munin3,
// 10/8/5 on munin1; logic sampling 10/9/6 on munin, 10/9/3 on munin1,
// 10/10/10 on munin2, 3/0/0 on munin3; likelihood weighting, self-importance,
// adaptive importance and EPIS none on the munin networks. On link (P(e)
// 9.9e-17) and diabetes (7.6e-26) every sampler 10/10/10 but EPIS: none on
// link, 9/4/0 on diabetes.
void BM_Refusals(benchmark::State& state, std::string network, unsigned code, int samples) {
  static std::map<std::string, std::unique_ptr<VRK_network>> cache;
  static std::map<std::string, double> logPe;
  std::unique_ptr<VRK_network>& loaded = cache[network];
  const std::string base = NetworkFolder() + "/" + network;
  if (loaded == nullptr) {
    loaded.reset(new VRK_network());
    if (loaded->ReadFile((base + ".xvrk").c_str()) != 0 || !ReadEvidence(*loaded, base + ".evidence-a.txt")) {
      loaded.reset();
      state.SkipWithError("network or evidence not found");
      return;
    }
    std::ifstream in(base + ".marginals-a.txt");
    std::string hash, log, p, equals;
    double x = NAN;
    if (in >> hash >> log >> p >> equals >> x && log == "log") logPe[network] = x / std::log(10.0);
  }
  VRK_network& net = *loaded;
  int failures = 0, firstCode = 0;
  for (auto _ : state) {
    for (int seed = 1; seed <= kAccuracySeeds; seed++) {
      net.SetDefaultBNAlgorithm(code);
      net.SetNumberOfSamples(samples);
      net.SetRandSeed(seed);
      net.InvalidateValues();
      int status = net.UpdateBeliefs();
      if (status != 0) {
        failures++;
        if (firstCode == 0) firstCode = status;
      }
    }
  }
  state.counters["failures"] = failures;
  state.counters["first_code"] = firstCode;
  auto pe = logPe.find(network);
  state.counters["log10_pe"] = pe != logPe.end() ? pe->second : NAN;
}

// The first update of a fresh process (BM_FirstUpdate/<network>/code<c>/
// samples:<n>): this program again with --first-update <network> <code>
// <samples> reads the network and its own evidence set and times one update
// (seed 1); the time is the median of --first-runs=N processes (default 3).
int firstRuns = 3;

int RunFirstUpdate(const std::string& network, unsigned code, int samples) {
  VRK_network net;
  std::string base = NetworkFolder() + "/" + network;
  if (net.ReadFile((base + ".xvrk").c_str()) != 0 || !ReadEvidence(net, base + ".evidence-a.txt")) return 2;
  net.SetDefaultBNAlgorithm(code);
  net.SetNumberOfSamples(samples);
  net.SetRandSeed(1);
  auto t0 = std::chrono::steady_clock::now();
  if (net.UpdateBeliefs() != 0) return 3;
  std::printf("%.9g\n", tarsk_bench::Seconds(t0));
  return 0;
}

void BM_FirstUpdate(benchmark::State& state, std::string network, unsigned code, int samples) {
  std::vector<double> times;
  for (auto _ : state) {
    for (int run = 0; run < firstRuns; run++) {
      std::string out;
      double seconds = 0;
      bool ran = tarsk_bench::RunSelf(
          {"--first-update", network, std::to_string(code), std::to_string(samples)}, &out);
      std::istringstream in(out);
      if (!ran || !(in >> seconds)) {
        state.SkipWithError(("the update failed or the network is missing: " + network).c_str());
        return;
      }
      times.push_back(seconds);
    }
    std::sort(times.begin(), times.end());
    state.SetIterationTime(times[times.size() / 2]);
  }
  if (!times.empty()) state.counters["first_min_ms"] = 1e3 * times.front();
}

bool RegisterAll() {
  for (const char* network : {"alarm", "hailfinder", "pathfinder"})
    for (const Variant& v : kVariants) {
      std::string name = std::string("BM_Update/") + network + "_" + v.name;
      benchmark::RegisterBenchmark(name.c_str(), BM_Update, network, v.code, v.evidence)
          ->Unit(benchmark::kMillisecond);
    }
  for (const char* network : {"alarm", "hailfinder", "pathfinder", "water", "mildew", "barley"})
    for (unsigned code : {3u, 6u, 7u})
      for (int samples : {1000, 10000, 100000}) {
        std::string name = std::string("BM_UpdateCost/") + network + "/code" + std::to_string(code) +
                           "/samples:" + std::to_string(samples);
        benchmark::RegisterBenchmark(name.c_str(), BM_UpdateCost, std::string(network), code, samples)
            ->Unit(benchmark::kMillisecond);
      }
  // Where the samplers refuse the networks' own evidence sets: backward
  // sampling on the munin networks, every sampler on link and diabetes.
  for (const char* network : {"munin", "munin1", "munin2", "munin3", "link", "diabetes"})
    for (unsigned code : {1u, 3u, 4u, 6u, 7u, 8u})
      for (int samples : {1000, 10000, 100000}) {
        std::string name = std::string("BM_Refusals/") + network + "/code" + std::to_string(code) +
                           "/samples:" + std::to_string(samples);
        benchmark::RegisterBenchmark(name.c_str(), BM_Refusals, std::string(network), code, samples)
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
      }
  for (const char* network : {"hailfinder", "barley"})
    for (unsigned code : {3u, 6u})
      for (int samples : {10000, 100000}) {
        std::string name = std::string("BM_FirstUpdate/") + network + "/code" + std::to_string(code) +
                           "/samples:" + std::to_string(samples);
        benchmark::RegisterBenchmark(name.c_str(), BM_FirstUpdate, std::string(network), code, samples)
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
      }
  for (unsigned code : {3u, 6u})
    benchmark::RegisterBenchmark(("BM_LikelihoodChain/code" + std::to_string(code)).c_str(),
                                 BM_LikelihoodChain, code)
        ->Arg(500)
        ->Arg(2000)
        ->Arg(8000)
        ->Unit(benchmark::kMillisecond);
  for (const char* network : {"alarm", "hailfinder", "andes", "win95pts", "pathfinder", "child",
                              "insurance", "hepar2", "water", "barley"})
    for (const char* evidence : {"a", "unlikely"}) {
      struct Run {
        unsigned code;
        int samples;
      };
      for (Run run : {Run{3, 1000}, Run{4, 1000}, Run{3, 100000}, Run{4, 100000}, Run{6, 100000},
                      Run{7, 100000}, Run{7, 10000}, Run{7, 1000000}}) {
        std::string name = std::string("BM_Accuracy/") + network + "/" + evidence + "/code" +
                           std::to_string(run.code) + "/samples:" + std::to_string(run.samples);
        benchmark::RegisterBenchmark(name.c_str(), BM_Accuracy, std::string(network),
                                     std::string(evidence), run.code, run.samples)
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
      }
    }
  // EPIS with the own evidence set of diabetes, which every other sampler
  // refuses (BM_Refusals): it answers, and how far off. Measured: mae 0.101,
  // worst 0.99999, 414 to 1,067 outcomes per seed confidently wrong.
  benchmark::RegisterBenchmark("BM_Accuracy/diabetes/a/code8/samples:100000", BM_Accuracy, std::string("diabetes"),
                               std::string("a"), 8u, 100000)
      ->Iterations(1)
      ->Unit(benchmark::kSecond);
  // Thirty findings drawn from the network: adaptive importance sampling
  // beside likelihood weighting (it must answer wherever likelihood
  // weighting does: counter failures), and self-importance at small sample
  // counts.
  for (const char* network : {"hailfinder", "pathfinder", "munin1"})
    for (unsigned code : {3u, 4u, 7u})
      for (int samples : {1000, 10000, 100000}) {
        std::string name = std::string("BM_Accuracy/") + network + "/drawn/code" +
                           std::to_string(code) + "/samples:" + std::to_string(samples);
        benchmark::RegisterBenchmark(name.c_str(), BM_Accuracy, std::string(network),
                                     std::string("drawn"), code, samples)
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
      }
  // Self-importance at small sample counts beside likelihood weighting.
  for (const char* network : {"barley", "mildew", "water"})
    for (unsigned code : {3u, 4u})
      for (int samples : {500, 1000, 2000}) {
        std::string name = std::string("BM_Accuracy/") + network + "/a/code" + std::to_string(code) +
                           "/samples:" + std::to_string(samples);
        benchmark::RegisterBenchmark(name.c_str(), BM_Accuracy, std::string(network),
                                     std::string("a"), code, samples)
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
      }
  struct ChainRun {
    int nodes;
    int samples;
  };
  for (ChainRun chain : {ChainRun{2000, 100000}, ChainRun{5000, 100000}, ChainRun{10000, 100000},
                         ChainRun{40000, 1000}})
    for (unsigned code : {3u, 4u, 7u}) {
      std::string network = "chain" + std::to_string(chain.nodes);
      std::string name = "BM_Accuracy/" + network + "/last/code" + std::to_string(code) +
                         "/samples:" + std::to_string(chain.samples);
      benchmark::RegisterBenchmark(name.c_str(), BM_Accuracy, network, std::string("last"), code,
                                   chain.samples)
          ->Iterations(1)
          ->Unit(benchmark::kSecond);
    }
  return true;
}

void RegisterNothingMore() {}

}  // namespace

// Own options first (--first-runs=N and the child mode --first-update
// <network> <code> <samples>), the rest to the benchmark library.
int main(int argc, char** argv) {
  std::vector<char*> rest = {argv[0]};
  for (int i = 1; i < argc; i++) {
    if (std::strncmp(argv[i], "--first-runs=", 13) == 0) {
      firstRuns = std::max(1, std::atoi(argv[i] + 13));
    } else if (std::strcmp(argv[i], "--first-update") == 0 && i + 3 < argc) {
      return RunFirstUpdate(argv[i + 1], static_cast<unsigned>(std::atoi(argv[i + 2])), std::atoi(argv[i + 3]));
    } else {
      rest.push_back(argv[i]);
    }
  }
  RegisterAll();
  return tarsk_bench::RunBenchmarks(rest, RegisterNothingMore);
}
