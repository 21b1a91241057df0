// The clique engine (algorithm code 10) beside the junction-tree clustering
// (code 0): one whole belief update of every node, from the relevant
// sub-networks to the posteriors, on generated networks and on reference
// networks read from files, with hard evidence on about 10% of the nodes.
// BM_Update/<network>/<code>; the code-10 runs also report
//   ratio   time of code 10 / time of code 0 on the same network (goal: <= 1.5)
// Reference networks are looked for as <name>.xvrk with <name>.evidence-a.txt
// in the test data, else in $TARSK_NETWORKS (by default ../shared/networks
// beside the project); a network that cannot be read is skipped with the
// reader's message.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/logger.h"
#include "foundation/matrix.h"
#include "network/network.h"
#include "network/node.h"

#include "shared_networks.h"

namespace {

struct Subject {
  std::string name;
  std::unique_ptr<VRK_network> net;
  std::string error;
};

// Node i takes 1 to 3 parents among the `window` nodes before it; outcomes
// 2 to maxOutcomes; random tables; a forward sample observed on every tenth
// node.
void Generate(VRK_network& net, unsigned seed, int count, int window, int maxOutcomes) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> unit(0.01, 1.0);
  net.SetReadFlags(VRK_network::kReading | VRK_network::kNoCycleTest | VRK_network::kNoIdTest);
  std::vector<int> handles;
  for (int i = 0; i < count; i++) {
    std::string id = "g" + std::to_string(i);
    int h = net.AddNode(18, id.c_str());
    net.GetNode(h)->GetDefinition()->SetNumberOfOutcomes(
        std::uniform_int_distribution<int>(2, maxOutcomes)(rng));
    int want = std::min(i, std::uniform_int_distribution<int>(1, 3)(rng));
    std::vector<int> parents;
    while (static_cast<int>(parents.size()) < want) {
      int p = handles[static_cast<size_t>(
          i - 1 - std::uniform_int_distribution<int>(0, std::min(i, window) - 1)(rng))];
      bool seen = false;
      for (int q : parents) seen = seen || q == p;
      if (!seen) parents.push_back(p);
    }
    for (int p : parents) net.AddArc(p, h);
    const VRK_matrix* table = net.GetNode(h)->GetDefinition()->GetDefinitionMatrix();
    int n = table->GetSizeOfDimension(table->GetNumberOfDimensions() - 1);
    std::vector<double> items(static_cast<size_t>(table->GetSize()));
    for (size_t r = 0; r < items.size(); r += static_cast<size_t>(n)) {
      double total = 0;
      for (int j = 0; j < n; j++) total += items[r + static_cast<size_t>(j)] = unit(rng);
      for (int j = 0; j < n; j++) items[r + static_cast<size_t>(j)] /= total;
    }
    net.GetNode(h)->GetDefinition()->SetDefinition(items);
    handles.push_back(h);
  }
  net.SetReadFlags(0);
  // Evidence from a forward sample, so that it is possible.
  std::vector<int> x(static_cast<size_t>(net.GetSlotCount()), 0);
  for (int h : handles) {
    const VRK_node* node = net.GetNode(h);
    const VRK_matrix* table = node->GetDefinition()->GetExpandedDefinition();
    int row = 0;
    for (int k = 0; k < node->Parents().GetSize(); k++)
      row += x[static_cast<size_t>(node->Parents()[k])] * table->GetStrides()[k];
    int n = table->GetSizeOfDimension(table->GetNumberOfDimensions() - 1);
    double u = std::uniform_real_distribution<double>(0, 1)(rng), acc = 0;
    int pick = n - 1;
    for (int j = 0; j < n; j++) {
      acc += table->GetItem(row + j);
      if (u < acc) {
        pick = j;
        break;
      }
    }
    x[static_cast<size_t>(h)] = pick;
  }
  for (size_t i = 0; i < handles.size(); i += 10)
    net.GetNode(handles[i])->GetValue()->SetEvidence(x[static_cast<size_t>(handles[i])]);
}

// The network's files in the test data, else in the reference folder.
std::string NetworkBase(const std::string& name) {
  std::string data = std::string(TARSK_BENCH_DATA) + "/" + name;
  if (std::ifstream(data + ".xvrk")) return data;
  return tarsk_bench::NetworkFolder() + "/" + name;
}

void Load(Subject& s) {
  std::string base = NetworkBase(s.name);
  std::string path = base + ".xvrk";
  if (s.net->ReadFile(path.c_str()) != 0) {
    s.error = std::string("cannot read ") + path + ": " + s.net->GetLogger()->GetLastErrorMessage();
    return;
  }
  std::ifstream evidence(base + ".evidence-a.txt");
  std::string node, outcome;
  while (evidence >> node >> outcome) {
    int h = s.net->FindNode(node.c_str());
    if (h < 0 || s.net->GetNode(h)->GetValue()->SetEvidence(outcome.c_str()) != 0) {
      s.error = "bad evidence " + node + " " + outcome;
      return;
    }
  }
}

std::vector<Subject>& Subjects() {
  static std::vector<Subject> subjects;
  if (!subjects.empty()) return subjects;
  struct Made {
    const char* name;
    int count, window, outcomes;
  } made[] = {{"gen100", 100, 8, 3}, {"gen400", 400, 10, 3}, {"gen1000w6", 1000, 6, 4}};
  unsigned seed = 1;
  for (const Made& m : made) {
    Subject s{m.name, std::unique_ptr<VRK_network>(new VRK_network()), ""};
    Generate(*s.net, seed++, m.count, m.window, m.outcomes);
    subjects.push_back(std::move(s));
  }
  for (const char* name : {"alarm", "hailfinder", "pathfinder", "andes", "pigs"}) {
    Subject s{name, std::unique_ptr<VRK_network>(new VRK_network()), ""};
    Load(s);
    subjects.push_back(std::move(s));
  }
  return subjects;
}

double SecondsPerUpdate(VRK_network& net, int code, int64_t runs) {
  net.SetDefaultBNAlgorithm(static_cast<unsigned>(code));
  auto start = std::chrono::steady_clock::now();
  for (int64_t i = 0; i < runs; i++) {
    net.InvalidateValues();
    net.UpdateBeliefs();
  }
  std::chrono::duration<double> d = std::chrono::steady_clock::now() - start;
  return d.count() / static_cast<double>(runs);
}

void BM_Update(benchmark::State& state) {
  Subject& s = Subjects()[static_cast<size_t>(state.range(0))];
  int code = static_cast<int>(state.range(1));
  state.SetLabel(s.name);
  if (!s.error.empty()) {
    state.SkipWithError(s.error.c_str());
    return;
  }
  VRK_network& net = *s.net;
  net.SetDefaultBNAlgorithm(static_cast<unsigned>(code));
  net.GetLogger()->Flush();
  if (int status = net.UpdateBeliefs()) {
    std::string message =
        "update failed: " + std::to_string(status) + " " + net.GetLogger()->GetLastErrorMessage();
    state.SkipWithError(message.c_str());
    return;
  }
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    net.InvalidateValues();
    benchmark::DoNotOptimize(net.UpdateBeliefs());
  }
  std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
  state.counters["nodes"] = net.GetNumberOfNodes();
  if (code == 10 && state.iterations() > 0) {
    double own = spent.count() / static_cast<double>(state.iterations());
    double reference = SecondsPerUpdate(net, 0, state.iterations());
    state.counters["ratio"] = own / reference;
  }
}

void Arguments(benchmark::internal::Benchmark* b) {
  for (int i = 0; i < 8; i++)
    for (int code : {0, 10}) b->Args({i, code});
}

}  // namespace

BENCHMARK(BM_Update)->Apply(Arguments)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
