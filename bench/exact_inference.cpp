// Exact belief updating (algorithm code 0: relevance reduction, triangulation,
// junction tree, every marginal) on the reference networks, with no evidence
// and with the evidence set "a" of each network (about 10% of the nodes
// observed), one thread.
//
// The networks are read from the folder named by the environment variable
// TARSK_NETWORKS, by default ../shared/networks beside the project (they are
// not part of the test data). A network that cannot be read is skipped with
// a message.
//
// BM_RepeatedUpdate: see its comment.
//
// BM_Update times repeated updates of one network (warm: its kept table
// memory already faulted in). Its counters, measured in the same run:
//   entries     clique + separator table entries of the trees
//   bound_ms    four copies of that many doubles (best of several rounds)
//   ratio       update time / bound (goal: at most 2 on trees above 10^6
//               entries, here and on the first update below)
//   build_pct   relevance reduction, triangulation and clique construction,
//               share of the update (goal: at most 25 when the cliques hold
//               more than 10^6 entries)
//   minfill_x   clique table entries / those of a min-fill triangulation
//               (goal: at most 1.5)
//   peak_x      peak heap bytes during an update plus the table memory the
//               network keeps / table bytes (goal: at most 2)
//
// BM_FirstUpdate runs each measurement in a new process (this program run
// again with --first-update), which reads the network and times its first
// update, then three more: the cost a user meets once per network read,
// page faults included. Its time is the median first update over the
// processes; counters:
//   first_min_ms  fastest first update
//   first_cpu_ms  least processor time of a first update (kernel included)
//   later_ms      fastest later update in the same processes
//   first_x       fastest first update / bound of the process (goal: at most 2
//                 on trees above 10^6 entries with the machine's own huge-page
//                 setting)
//   later_x       later update / bound
//   reread_ms     fastest first update of the network read again in the same
//                 process, after the first copy was destroyed (a program that
//                 reads networks one after another)
//   reread_x      that / bound
// (without evidence only). --benchmark_filter=First runs these alone;
// --first-runs=N sets the number of processes (default 5).
//
// --thp-disable runs the whole program (and its child processes) with
// transparent huge pages switched off for the process
// (prctl PR_SET_THP_DISABLE): the worst case, where only the reuse of the
// tables between updates of a network saves the page faults.
#include <benchmark/benchmark.h>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "foundation/user_properties.h"
#include "inference/clustering.h"
#include "inference/jointree.h"
#include "inference/subnet.h"
#include "inference/subnet_jointree_adapter.h"
#include "inference/update_memory.h"
#include "network/network.h"
#include "network/node.h"

#include "bench_support.h"
#include "child_run.h"
#include "generated_networks.h"
#include "shared_networks.h"

namespace {

using tarsk_bench::CopyBound;
using tarsk_bench::Seconds;
using tarsk_bench::NetworkFolder;
using tarsk_bench::ReadEvidence;

bool thpDisabled = false;
int firstRuns = 5;

// ---- Measures -----------------------------------------------------------------------

struct TreeFigures {
  int64_t entries = 0;     // clique + separator tables
  int64_t weight = 0;      // clique tables by the criterion in use
  int64_t minFillWeight = 0;
  double buildSeconds = 0;  // relevance, triangulation, cliques
};

// Builds the trees of code 0 without propagating, to count their tables and
// time their construction; then the same with min-fill.
TreeFigures MeasureTrees(VRK_network& net) {
  TreeFigures f;
  for (int pass = 0; pass < 2; pass++) {
    if (pass == 1) net.GetUserProperties().AddProperty("VRK_TRIANG_HEUR", "2");
    auto t0 = std::chrono::steady_clock::now();
    VRK_subnetList* list = nullptr;
    TryBuildRelevantSubnets(&list, &net, 7);
    for (int i = 0; list != nullptr && i < list->GetSize(); i++) {
      VRK_subnet* subnet = (*list)[i];
      if (subnet->GetSize() < 2) continue;
      VRK_subnetJointreeAdapter adapter(subnet, nullptr);
      std::unique_ptr<VRK_jointree> tree = TriangulateSubnet(adapter);
      if (!tree) continue;
      tree->BuildCliques();
      if (pass == 0) {
        f.buildSeconds += Seconds(t0);
        tree->InitCliques();
        f.entries += tree->GetTableEntryCount();
        f.weight += tree->GetTotalWeight();
        tree->FreeTables();
        t0 = std::chrono::steady_clock::now();
      } else {
        f.minFillWeight += tree->GetTotalWeight();
      }
    }
    if (pass == 0) f.buildSeconds += Seconds(t0);
    DeleteSubnetList(&list);
  }
  int at = net.GetUserProperties().FindProperty("VRK_TRIANG_HEUR");
  if (at >= 0) net.GetUserProperties().DeleteProperty(at);
  return f;
}

struct Loaded {
  std::unique_ptr<VRK_network> net;
  bool ok = false;
};

std::map<std::string, Loaded>& Cache() {
  static std::map<std::string, Loaded> cache;
  return cache;
}

VRK_network* Load(const std::string& name, bool evidence) {
  std::string key = name + (evidence ? "+a" : "");
  Loaded& l = Cache()[key];
  if (!l.net) {
    l.net.reset(new VRK_network());
    std::string base = NetworkFolder() + "/" + name;
    l.ok = l.net->ReadFile((base + ".xvrk").c_str()) == 0 &&
           (!evidence || ReadEvidence(*l.net, base + ".evidence-a.txt"));
  }
  return l.ok ? l.net.get() : nullptr;
}

// Destroys the network Load read, so that the next Load reads it afresh.
void Unload(const std::string& name, bool evidence) { Cache().erase(name + (evidence ? "+a" : "")); }

// Times an update from scratch in each iteration (the values made invalid
// first, so nothing of the last one is reused); false, the benchmark marked
// as failed, when an update answered other than 0.
bool TimeFreshUpdates(benchmark::State& state, VRK_network& net) {
  int status = 0;
  for (auto _ : state) {
    net.InvalidateValues();
    status = net.UpdateBeliefs();
    if (status != 0) break;
  }
  if (status == 0) return true;
  state.SkipWithError(("update answered " + std::to_string(status)).c_str());
  return false;
}

// An update asked again with nothing changed, its values still valid: what
// a program that updates after every call pays when nothing was set.
// Measured (processor time, medians of five repetitions, evidence "a",
// pinned to one core of the shared 8-core machine at a load of 12 to 20,
// two rounds side by side; before: every such update propagated again, as
// BM_Update does):
//   munin  before 5.9-6.1 ms, after 0.47-0.48 ms
//   link   before 25.2-25.9 ms, after 0.19 ms
// BM_Update itself stayed within the noise of the load (munin 5.5-6.4 ms
// before, 5.7-5.8 after; link 25.5-26.1 before, 27.2-27.7 after): the
// memo, the search for tiny entries and the held log take 0.17% of its
// profile on link.
void BM_RepeatedUpdate(benchmark::State& state, const std::string& name) {
  VRK_network* net = Load(name, true);
  if (net == nullptr) {
    state.SkipWithError(("cannot read " + name + " from " + NetworkFolder()).c_str());
    return;
  }
  net->InvalidateValues();
  int status = net->UpdateBeliefs();
  for (auto _ : state) {
    if (status != 0) break;
    status = net->UpdateBeliefs();
  }
  if (status != 0) state.SkipWithError(("update answered " + std::to_string(status)).c_str());
}

void BM_Update(benchmark::State& state, const std::string& name, bool evidence) {
  VRK_network* net = Load(name, evidence);
  if (net == nullptr) {
    state.SkipWithError(("cannot read " + name + " from " + NetworkFolder()).c_str());
    return;
  }
  if (!TimeFreshUpdates(state, *net)) return;
  // One more update with the heap watched; the table memory the network
  // keeps is held besides.
  net->InvalidateValues();
  tarsk_bench::HeapPeak heap;
  auto t0 = std::chrono::steady_clock::now();
  net->UpdateBeliefs();
  double once = Seconds(t0);
  long long peak = heap.Bytes();
  if (VRK_updateMemory* memory = net->GetUpdateMemory()) peak += static_cast<long long>(memory->KeptBytes());

  TreeFigures f = MeasureTrees(*net);
  double bound = CopyBound(f.entries * static_cast<int64_t>(sizeof(double)));
  // The update time of this run, best of a few, for the ratios.
  double best = once;
  for (int k = 0; k < 3; k++) {
    net->InvalidateValues();
    auto t1 = std::chrono::steady_clock::now();
    net->UpdateBeliefs();
    best = std::min(best, Seconds(t1));
  }
  state.counters["entries"] = static_cast<double>(f.entries);
  state.counters["bound_ms"] = bound * 1e3;
  state.counters["ratio"] = bound > 0 ? best / bound : 0;
  state.counters["build_pct"] = best > 0 ? 100 * f.buildSeconds / best : 0;
  state.counters["minfill_x"] = f.minFillWeight > 0 ? static_cast<double>(f.weight) / f.minFillWeight : 0;
  state.counters["peak_x"] = f.entries > 0 ? peak / (8.0 * f.entries) : 0;
}

// ---- The first update in a new process --------------------------------------------

double ThreadSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Places the tiny entry of `kind` (BM_TinyEntryUpdate's comment lists the
// kinds; "none" places nothing): false when the network has no place for it.
bool PlaceTinyEntry(VRK_network& net, const std::string& kind) {
  bool placed = false;
  if (kind == "table" || kind == "meeting") {
    VRK_nodeDef* definition = net.GetNode(net.GetLastNode())->GetDefinition();
    std::vector<double> items;
    const VRK_matrix* table = definition->GetDefinitionMatrix();
    for (int k = 0; k < table->GetSize(); k++) items.push_back(table->GetItems()[k]);
    const int n = definition->GetNumberOfOutcomes();
    int largest = 0;
    for (int k = 1; k < n; k++)
      if (items[static_cast<size_t>(k)] > items[static_cast<size_t>(largest)]) largest = k;
    const int other = largest == 0 ? 1 : 0;
    items[static_cast<size_t>(largest)] += items[static_cast<size_t>(other)] - 1e-40;
    items[static_cast<size_t>(other)] = kind == "table" ? 1e-40 : 1e-170;
    placed = definition->SetDefinition(items) == 0;
    if (kind == "meeting" && placed) {
      // Likelihoods that give the same outcome 1e-170: their product with
      // the table's entry, 1e-340, lies below every double.
      std::vector<double> likelihoods(static_cast<size_t>(n), 1.0);
      likelihoods[static_cast<size_t>(other)] = 1e-170;
      placed = net.GetNode(net.GetLastNode())->GetValue()->SetVirtualEvidence(likelihoods) == 0;
    }
  } else if (kind == "likelihood") {
    for (int h = net.GetFirstNode(); h >= 0 && !placed; h = net.GetNextNode(h)) {
      VRK_nodeVal* value = net.GetNode(h)->GetValue();
      if (value->HasEvidence()) continue;
      std::vector<double> likelihoods(static_cast<size_t>(net.GetNode(h)->GetDefinition()->GetNumberOfOutcomes()), 1.0);
      likelihoods[0] = 1e-40;
      placed = value->SetVirtualEvidence(likelihoods) == 0;
    }
  } else if (kind == "zero") {
    const int h = net.FindNode("CBODD_12_45");
    if (h >= 0) {
      VRK_nodeDef* definition = net.GetNode(h)->GetDefinition();
      const VRK_matrix* table = definition->GetDefinitionMatrix();
      std::vector<double> items;
      for (int k = 0; k < table->GetSize(); k++) items.push_back(table->GetItems()[k]);
      // The first row is (1, 0, 0, 0): its 0 becomes 1e-100, its 1 keeps the sum.
      items[1] = 1e-100;
      items[0] = 1 - 1e-100;
      placed = definition->SetDefinition(items) == 0;
    }
  } else {
    placed = kind == "none";
  }
  return placed;
}

// The child's side: reads the network, times its first update and three
// more, counts its tables, then destroys it, reads it again and times the
// new copy's first update; writes "first later bound firstCpu reread" in
// seconds on one line (firstCpu: the first update's processor time, kernel
// included, which a loaded machine disturbs less). Answers the process exit
// status.
int RunFirstUpdate(const std::string& name, bool evidence, const std::string& tiny) {
  VRK_network* net = Load(name, evidence);
  if (net == nullptr || !PlaceTinyEntry(*net, tiny)) return 2;
  double c0 = ThreadSeconds();
  auto t0 = std::chrono::steady_clock::now();
  if (net->UpdateBeliefs() != 0) return 3;
  double first = Seconds(t0);
  double firstCpu = ThreadSeconds() - c0;
  double later = 1e30;
  for (int k = 0; k < 3; k++) {
    net->InvalidateValues();
    auto t1 = std::chrono::steady_clock::now();
    net->UpdateBeliefs();
    later = std::min(later, Seconds(t1));
  }
  TreeFigures f = MeasureTrees(*net);
  double bound = CopyBound(f.entries * static_cast<int64_t>(sizeof(double)));
  Unload(name, evidence);
  net = Load(name, evidence);
  if (net == nullptr || !PlaceTinyEntry(*net, tiny)) return 2;
  auto t2 = std::chrono::steady_clock::now();
  if (net->UpdateBeliefs() != 0) return 3;
  double reread = Seconds(t2);
  std::printf("%.9g %.9g %.9g %.9g %.9g\n", first, later, bound, firstCpu, reread);
  return 0;
}

// Runs this program again in first-update mode and reads its line; false
// when it could not be run or failed.
bool RunChild(const std::string& name, bool evidence, const std::string& tiny, double* first, double* later,
              double* bound, double* firstCpu, double* reread) {
  std::vector<std::string> args = {"--first-update", name, evidence ? "1" : "0", "--tiny", tiny};
  if (thpDisabled) args.push_back("--thp-disable");
  std::string out;
  if (!tarsk_bench::RunSelf(args, &out)) return false;
  std::istringstream in(out);
  return static_cast<bool>(in >> *first >> *later >> *bound >> *firstCpu >> *reread);
}

void BM_FirstUpdate(benchmark::State& state, const std::string& name, bool evidence, const std::string& tiny) {
  std::vector<double> firsts, laters, bounds, cpus, rereads;
  for (auto _ : state) {
    for (int run = 0; run < firstRuns; run++) {
      double first, later, bound, cpu, reread;
      if (!RunChild(name, evidence, tiny, &first, &later, &bound, &cpu, &reread)) {
        state.SkipWithError(("the first-update process failed for " + name + " (networks from " +
                             NetworkFolder() + ")").c_str());
        return;
      }
      firsts.push_back(first);
      laters.push_back(later);
      bounds.push_back(bound);
      cpus.push_back(cpu);
      rereads.push_back(reread);
    }
    std::vector<double> sorted = firsts;
    std::sort(sorted.begin(), sorted.end());
    state.SetIterationTime(sorted[sorted.size() / 2]);
  }
  if (firsts.empty()) return;
  double bound = *std::min_element(bounds.begin(), bounds.end());
  double first = *std::min_element(firsts.begin(), firsts.end());
  double later = *std::min_element(laters.begin(), laters.end());
  state.counters["first_min_ms"] = first * 1e3;
  state.counters["first_cpu_ms"] = *std::min_element(cpus.begin(), cpus.end()) * 1e3;
  state.counters["later_ms"] = later * 1e3;
  state.counters["bound_ms"] = bound * 1e3;
  state.counters["first_x"] = bound > 0 ? first / bound : 0;
  state.counters["later_x"] = bound > 0 ? later / bound : 0;
  double reread = *std::min_element(rereads.begin(), rereads.end());
  state.counters["reread_ms"] = reread * 1e3;
  state.counters["reread_x"] = bound > 0 ? reread / bound : 0;
}

// ---- An unrolled dynamic network -------------------------------------------------

// `slices` copies of a slice of 4 nodes with 3 outcomes; node j of slice t
// has parents node j-1 of its slice (when it exists) and nodes j and j+1
// (mod 4) of slice t-1, like a temporal plate unrolled. Tables are seeded and
// fixed; every tenth node (in a fixed pattern) is observed when asked.
void MakeUnrolled(VRK_network& net, int slices, bool evidence) {
  const int width = 4, outcomes = 3;
  net.SetReadFlags(VRK_network::kReading | VRK_network::kNoCycleTest | VRK_network::kNoIdTest);
  net.SetRelevanceOn(false);
  uint32_t seed = 12345;
  auto next = [&seed]() {
    seed = seed * 1664525u + 1013904223u;
    return 0.05 + (seed >> 8) / static_cast<double>(1u << 24);
  };
  std::vector<int> previous(width, -1), current(width, -1);
  for (int t = 0; t < slices; t++) {
    for (int j = 0; j < width; j++) {
      std::string id = "x" + std::to_string(t) + "_" + std::to_string(j);
      int h = net.AddNode(18, id.c_str());
      net.GetNode(h)->GetDefinition()->SetNumberOfOutcomes(outcomes);
      if (j >= 1) net.AddArc(current[static_cast<size_t>(j - 1)], h);
      if (t > 0) net.AddArc(previous[static_cast<size_t>(j)], h);
      if (t > 0) net.AddArc(previous[static_cast<size_t>((j + 1) % width)], h);
      int size = net.GetNode(h)->GetDefinition()->GetDefinitionMatrix()->GetSize();
      std::vector<double> table(static_cast<size_t>(size));
      for (int r = 0; r < size; r += outcomes) {
        double total = 0;
        for (int k = 0; k < outcomes; k++) total += table[static_cast<size_t>(r + k)] = next();
        for (int k = 0; k < outcomes; k++) table[static_cast<size_t>(r + k)] /= total;
      }
      net.GetNode(h)->GetDefinition()->SetDefinition(table);
      current[static_cast<size_t>(j)] = h;
    }
    previous = current;
  }
  net.SetReadFlags(0);
  if (evidence)
    for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h))
      if ((h * 7) % 10 == 3) net.GetNode(h)->GetValue()->SetEvidence(h % 3);
  net.SetRelevanceOn(true);
}

void BM_UnrolledUpdate(benchmark::State& state) {
  int slices = static_cast<int>(state.range(0));
  bool evidence = state.range(1) != 0;
  VRK_network net;
  MakeUnrolled(net, slices, evidence);
  TimeFreshUpdates(state, net);
  TreeFigures f = MeasureTrees(net);
  state.counters["nodes"] = net.GetNumberOfNodes();
  state.counters["entries"] = static_cast<double>(f.entries);
  state.counters["build_ms"] = f.buildSeconds * 1e3;
}
BENCHMARK(BM_UnrolledUpdate)
    ->Args({500, 0})
    ->Args({5000, 0})
    ->Args({5000, 1})
    ->Unit(benchmark::kMillisecond);

// A chain of n binary nodes, every tenth observed, whose first transition
// holds entries of 1e-170 (tiny = 1) or of 0.01 (tiny = 0), or whose first
// node is certain and first two transitions hold entries of 1e-170 (tiny =
// 2). Tiny entries alone cost nothing; under tiny = 2 two of them meet in
// one product (1e-340), which the doubles' propagation flags, and the update
// is answered again in extended range.
// Measured (processor time, shared 8-core machine at a load of about 10,
// pinned to one core; before: every update of a network with an entry below
// 2^-128 was propagated again in extended range, entries in long double
// with one exponent per table):
//   1,000 nodes   0.01: 0.94 ms   1e-170: before 2.7 ms, after 0.89 ms
//                 two 1e-170: after 1.6-2.3 ms
//   10,000 nodes  0.01: 11.0 ms   1e-170: before 32.3 ms, after 12.0 ms
//                 two 1e-170: after 20-28 ms
void BM_TinyEntryChain(benchmark::State& state) {
  VRK_network net;
  const int n = static_cast<int>(state.range(0));
  const double t = state.range(1) != 0 ? 1e-170 : 0.01;
  std::vector<int> chain = tarsk_bench::MakeChain(net, n, 10);
  net.GetNode(chain[1])->GetDefinition()->SetDefinition(std::vector<double>{1 - t, t, t, 1 - t});
  if (state.range(1) == 2) {
    net.GetNode(chain[0])->GetDefinition()->SetDefinition(std::vector<double>{1, 0});
    net.GetNode(chain[2])->GetDefinition()->SetDefinition(std::vector<double>{1 - t, t, t, 1 - t});
  }
  TimeFreshUpdates(state, net);
}
BENCHMARK(BM_TinyEntryChain)
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({1000, 2})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Args({10000, 2})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

// One entry far below the others in a reference network, where the update
// of the network as read takes BM_Update's time: an update must not pay for
// extended range unless the doubles' propagation lost something to it.
// Kinds, each without evidence and with the evidence "a": "none" (the
// network as read), "table" (one entry of
// the last node's first row made 1e-40, its row kept summing to 1),
// "likelihood" (the likelihoods (1e-40, 1, ...) on the first node without a
// finding), "zero" (water: the first 0 of CBODD_12_45 made 1e-100),
// "meeting" (an entry of 1e-170 in the last node's first row and the
// likelihood 1e-170 on the same outcome: their product underflows in the
// doubles, and the update is answered again in extended range).
// Measured (processor time, each pinned to one core of the shared 8-core
// machine under a varying load, before and after side by side; after:
// medians of three repetitions; before: every update of a network holding
// an entry below 2^-128 was propagated a second time in extended range, one
// run each):
//   without evidence   before                 after
//   link   none        214 ms (one update)    66 ms
//          table       23,700 ms              67 ms
//   munin  none        73 ms                  55 ms
//          table       10,500 ms              50 ms
//          likelihood  7,800 ms               49 ms
//   water  none        10 ms                  8.4 ms
//          zero        440 ms                 8.2 ms
//   with evidence "a"
//   link   none        26-29 ms               22 ms
//          table       2,380-2,770 ms         21 ms
//   munin  none        4.7-5.7 ms             4.3 ms
//          table       41-46 ms               4.6 ms
//          likelihood  34-45 ms               4.7 ms
//   water  none        2.1-2.5 ms             1.9 ms
//          zero        77-244 ms              2.0 ms
// "meeting" (before, it cost what "table" cost): link 10,300 ms without
// evidence and 1,370 ms with while the extended range was propagated over
// the clique engine's tree of the fewest fill-in edges, 75 ms and 770 ms over
// that of the smallest cliques; munin 6,850 ms and 21 ms, then 1,970 ms and
// 14.5 ms (the ordinary update 48 ms and 3.9 ms).
// BM_FirstTinyEntryUpdate times the first update in a fresh process (the
// smallest of five), beside BM_FirstUpdate of the network as read, on an
// idle machine: link table 72 ms (as read 71 ms), munin table and
// likelihood 48 ms (50 ms), water zero 8.2 ms (8.6 ms); munin meeting,
// which does pay the extended range, 758 ms.
void BM_TinyEntryUpdate(benchmark::State& state, const std::string& name, const std::string& kind, bool evidence) {
  VRK_network net;
  const std::string base = NetworkFolder() + "/" + name;
  if (net.ReadFile((base + ".xvrk").c_str()) != 0 || (evidence && !ReadEvidence(net, base + ".evidence-a.txt"))) {
    state.SkipWithError(("cannot read " + name + " from " + NetworkFolder()).c_str());
    return;
  }
  if (!PlaceTinyEntry(net, kind)) {
    state.SkipWithError(("cannot place the tiny entry in " + name).c_str());
    return;
  }
  TimeFreshUpdates(state, net);
}

const char* kNetworks[] = {"alarm", "hailfinder", "win95pts", "pathfinder", "andes",
                           "pigs",  "water",      "munin",    "diabetes",   "mildew",
                           "barley", "link",      "munin1"};

void Register() {
  for (const char* name : kNetworks)
    for (bool evidence : {false, true})
      benchmark::RegisterBenchmark((std::string("BM_Update/") + name + (evidence ? "/evidence" : "/none")).c_str(),
                                   [name, evidence](benchmark::State& s) { BM_Update(s, name, evidence); })
          ->Unit(benchmark::kMillisecond)
          ->MinTime(0.5);
  for (const char* name : {"munin", "link"})
    benchmark::RegisterBenchmark((std::string("BM_RepeatedUpdate/") + name + "/evidence").c_str(),
                                 [name](benchmark::State& s) { BM_RepeatedUpdate(s, name); })
        ->Unit(benchmark::kMillisecond)
        ->MeasureProcessCPUTime()
        ->MinTime(0.5);
  const std::pair<const char*, const char*> tinyCases[] = {
      {"link", "none"},       {"link", "table"},  {"link", "meeting"}, {"munin", "none"},  {"munin", "table"},
      {"munin", "likelihood"}, {"munin", "meeting"}, {"water", "none"}, {"water", "zero"}};
  for (const auto& c : tinyCases)
    for (bool evidence : {false, true}) {
      const std::string name = c.first, kind = c.second;
      benchmark::RegisterBenchmark(
          ("BM_TinyEntryUpdate/" + name + "/" + kind + (evidence ? "/evidence" : "/no_evidence")).c_str(),
          [name, kind, evidence](benchmark::State& s) { BM_TinyEntryUpdate(s, name, kind, evidence); })
          ->Unit(benchmark::kMillisecond)
          ->MeasureProcessCPUTime();
    }
  for (const char* name : kNetworks)
    benchmark::RegisterBenchmark((std::string("BM_FirstUpdate/") + name + "/none").c_str(),
                                 [name](benchmark::State& s) { BM_FirstUpdate(s, name, false, "none"); })
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1);
  // The first update in a fresh process of a network holding a tiny entry,
  // beside BM_FirstUpdate of the network as read.
  for (const auto& c : tinyCases) {
    const std::string name = c.first, kind = c.second;
    if (kind == "none") continue;
    benchmark::RegisterBenchmark(("BM_FirstTinyEntryUpdate/" + name + "/" + kind).c_str(),
                                 [name, kind](benchmark::State& s) { BM_FirstUpdate(s, name, false, kind); })
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1);
  }
}

}  // namespace

// Own options first (--thp-disable, --first-runs=N, and the child mode
// --first-update <name> <0|1> [--tiny <kind>]), the rest to the benchmark
// library.
int main(int argc, char** argv) {
  std::vector<char*> rest = {argv[0]};
  const char* firstName = nullptr;
  bool firstEvidence = false;
  std::string firstTiny = "none";
  for (int i = 1; i < argc; i++) {
    if (std::strcmp(argv[i], "--thp-disable") == 0) {
      thpDisabled = true;
    } else if (std::strncmp(argv[i], "--first-runs=", 13) == 0) {
      firstRuns = std::max(1, std::atoi(argv[i] + 13));
    } else if (std::strcmp(argv[i], "--first-update") == 0 && i + 2 < argc) {
      firstName = argv[i + 1];
      firstEvidence = std::strcmp(argv[i + 2], "1") == 0;
      i += 2;
    } else if (std::strcmp(argv[i], "--tiny") == 0 && i + 1 < argc) {
      firstTiny = argv[++i];
    } else {
      rest.push_back(argv[i]);
    }
  }
  if (thpDisabled && prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0) != 0) {
    std::perror("prctl(PR_SET_THP_DISABLE)");
    return 1;
  }
  if (firstName != nullptr) return RunFirstUpdate(firstName, firstEvidence, firstTiny);
  int count = static_cast<int>(rest.size());
  benchmark::Initialize(&count, rest.data());
  if (benchmark::ReportUnrecognizedArguments(count, rest.data())) return 1;
  benchmark::AddCustomContext("thp_disabled", thpDisabled ? "yes" : "no");
  Register();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
