// How the cost of the public calls grows with their input: each case runs at
// sizes that double, so the ratio of two neighbouring times is the slope per
// doubling (about 2 for work that is linear in the size, 4 for its square).
// Each case does, through the engine, what a program driving the library
// does call by call: n calls of one kind on a network of n nodes, or one call
// on an input of size n. The fitted order printed under each case
// (Complexity) is a guide; the times are what counts.
//
// Networks: a random network of n binary nodes built node by node, each with
// up to three parents among the 50 nodes before it (bench/random_parents.h),
// random tables.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "decision/diag_session.h"
#include "decision/value_of_info.h"
#include "definitions/disc_def.h"
#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/int_array.h"
#include "foundation/rand_gen.h"
#include "foundation/string_array.h"
#include "learning/data/data_match.h"
#include "learning/data/dataset.h"
#include "learning/data/em.h"
#include "learning/data/validator.h"
#include "network/network.h"
#include "network/node.h"

#include "random_parents.h"
#include "temp_files.h"

namespace {

using tarsk_bench::IdOf;

void Build(VRK_network& net, int n) { tarsk_bench::BuildThreeParentNetwork(net, n, true); }

// Sizes from `from` doubling up to `to`.
void Sized(benchmark::internal::Benchmark* b, int from, int to) {
  for (int n = from; n <= to; n *= 2) b->Arg(n);
  b->Complexity(benchmark::oAuto)->Unit(benchmark::kMillisecond);
}

// ---- Structure -----------------------------------------------------------------

// Every node deleted one by one, first to last (Arg 0) or last to first (1).
void BM_DeleteEveryNode(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  bool backwards = state.range(1) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    VRK_network net;
    Build(net, n);
    state.ResumeTiming();
    for (int i = 0; i < n; i++) net.DeleteNode(backwards ? n - 1 - i : i);
    benchmark::DoNotOptimize(net.GetNumberOfNodes());
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_DeleteEveryNode)
    ->ArgsProduct({{2000, 4000, 8000, 16000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// Every arc removed one by one, with relevance reasoning on (the default).
void BM_RemoveEveryArc(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    VRK_network net;
    Build(net, n);
    std::vector<std::pair<int, int>> arcs;
    for (int h = 0; h < n; h++)
      for (int k = 0; k < net.GetNode(h)->Parents().GetSize(); k++) arcs.push_back({net.GetNode(h)->Parents()[k], h});
    state.ResumeTiming();
    for (auto& arc : arcs) net.RemoveArc(arc.first, arc.second);
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_RemoveEveryArc)->Apply([](benchmark::internal::Benchmark* b) { Sized(b, 2000, 16000); });

// Every node of the random network (tables, parents, children) renamed as
// setNodeId does, and back.
void BM_SetNodeIdEveryNode(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  VRK_network net;
  Build(net, n);
  std::vector<std::string> a, b;
  for (int i = 0; i < n; i++) {
    a.push_back(IdOf(i));
    b.push_back("renamed" + std::to_string(i));
  }
  for (auto _ : state) {
    for (int i = 0; i < n; i++) net.GetNode(i)->Header().SetId(b[i].c_str());
    for (int i = 0; i < n; i++) net.GetNode(i)->Header().SetId(a[i].c_str());
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_SetNodeIdEveryNode)->Apply([](benchmark::internal::Benchmark* b) { Sized(b, 4000, 64000); });

// getAllNodeIds, then the parents and children of every node.
void BM_ReadEveryNodesLists(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  VRK_network net;
  Build(net, n);
  for (auto _ : state) {
    VRK_stringArray ids;
    net.GetAllNodeIds(ids);
    long long total = ids.GetSize();
    for (int h = 0; h < n; h++) total += net.GetNode(h)->Parents().GetSize() + net.GetNode(h)->Children().GetSize();
    benchmark::DoNotOptimize(total);
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_ReadEveryNodesLists)->Apply([](benchmark::internal::Benchmark* b) { Sized(b, 4000, 64000); });

// One node with n binary parents added one by one (a common effect), its
// table kept binary in the parents: parents are few in practice, so this
// goes by the parents' count p of 8..11 and the table doubles with p.
void BM_DefinitionOfManyParents(benchmark::State& state) {
  int p = static_cast<int>(state.range(0));
  VRK_network net;
  std::vector<int> parents;
  for (int i = 0; i < p; i++) parents.push_back(net.AddNode(VRK_nodeDef::kCpt, IdOf(i).c_str()));
  int child = net.AddNode(VRK_nodeDef::kCpt, "child");
  for (int q : parents) net.AddArc(q, child);
  int size = net.GetNode(child)->GetDefinition()->GetDefinitionMatrix()->GetSize();
  std::vector<double> table(static_cast<size_t>(size));
  for (int r = 0; r < size; r += 2) {
    table[r] = (r % 7 + 1) / 8.0;
    table[r + 1] = 1 - table[r];
  }
  for (auto _ : state) net.GetNode(child)->GetDefinition()->SetDefinition(table);
  state.SetComplexityN(size);
}
BENCHMARK(BM_DefinitionOfManyParents)->DenseRange(12, 15)->Complexity(benchmark::oAuto)->Unit(benchmark::kMillisecond);

// ---- Outcomes of a wide node ---------------------------------------------------

// n outcomes added one by one to a node with one child of two outcomes,
// then deleted one by one from the front.
void BM_AddThenDeleteOutcomes(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  std::vector<std::string> ids;
  for (int i = 0; i < n; i++) ids.push_back("s" + std::to_string(i));
  for (auto _ : state) {
    VRK_network net;
    int wide = net.AddNode(VRK_nodeDef::kCpt, "wide");
    int child = net.AddNode(VRK_nodeDef::kCpt, "child");
    net.AddArc(wide, child);
    for (int i = 0; i < n; i++) net.GetNode(wide)->GetDefinition()->AddOutcome(ids[i].c_str());
    for (int i = 0; i < n; i++) net.GetNode(wide)->GetDefinition()->RemoveOutcome(0);
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_AddThenDeleteOutcomes)->Apply([](benchmark::internal::Benchmark* b) { Sized(b, 500, 4000); });

// ---- Evidence and targets ------------------------------------------------------

// Evidence set on every node, then cleared node by node; relevance
// reasoning on (1) or off (0).
void BM_EvidenceOnEveryNode(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  VRK_network net;
  Build(net, n);
  net.SetRelevanceOn(state.range(1) != 0);
  for (auto _ : state) {
    for (int h = 0; h < n; h++) net.GetNode(h)->GetValue()->SetEvidence(h % 2);
    for (int h = 0; h < n; h++) net.GetNode(h)->GetValue()->ClearEvidence();
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_EvidenceOnEveryNode)
    ->ArgsProduct({{4000, 8000, 16000, 32000, 64000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// Evidence set on every node, then all cleared at once (clearAllEvidence).
void BM_ClearAllEvidence(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  VRK_network net;
  Build(net, n);
  net.SetRelevanceOn(state.range(1) != 0);
  for (auto _ : state) {
    for (int h = 0; h < n; h++) net.GetNode(h)->GetValue()->SetEvidence(h % 2);
    net.ClearAllEvidence();
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_ClearAllEvidence)
    ->ArgsProduct({{4000, 8000, 16000, 32000, 64000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// Every node made a target one by one, then every target cleared at once.
void BM_TargetEveryNode(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  VRK_network net;
  Build(net, n);
  for (auto _ : state) {
    for (int h = 0; h < n; h++) net.SetTarget(h, true);
    net.ClearAllTargets();
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_TargetEveryNode)->Apply([](benchmark::internal::Benchmark* b) { Sized(b, 2000, 16000); });

// Every node made a target, then untargeted one by one.
void BM_UntargetOneByOne(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  VRK_network net;
  Build(net, n);
  for (auto _ : state) {
    for (int h = 0; h < n; h++) net.SetTarget(h, true);
    for (int h = 0; h < n; h++) net.SetTarget(h, false);
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_UntargetOneByOne)->Apply([](benchmark::internal::Benchmark* b) { Sized(b, 2000, 16000); });

// After an update, one finding; then isValueValid of every node.
void BM_IsValueValidAfterChange(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  VRK_network net;
  Build(net, n);
  for (auto _ : state) {
    state.PauseTiming();
    net.ClearAllEvidence();
    net.GetNode(n / 2)->GetValue()->SetEvidence(0);
    state.ResumeTiming();
    int valid = 0;
    for (int h = 0; h < n; h++) valid += net.GetNode(h)->GetValue()->IsValid() ? 1 : 0;
    benchmark::DoNotOptimize(valid);
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_IsValueValidAfterChange)->Apply([](benchmark::internal::Benchmark* b) { Sized(b, 4000, 64000); });

// ---- Files -----------------------------------------------------------------------

std::string Scratch(const std::string& name) {
  return tarsk_bench::ScratchPrefix() + "slopes_" + std::to_string(getpid()) + "_" + name;
}

// Written (Arg 1 = 0) and read back (1) through a file of the format named
// by the extension; for n nodes of the random network.
void FileRoundTrip(benchmark::State& state, const char* extension) {
  int n = static_cast<int>(state.range(0));
  bool read = state.range(1) != 0;
  VRK_network net;
  Build(net, n);
  std::string path = Scratch(std::to_string(n) + "." + extension);
  if (net.WriteFile(path.c_str()) != 0) {
    state.SkipWithError("write failed");
    return;
  }
  for (auto _ : state) {
    if (read) {
      VRK_network back;
      if (back.ReadFile(path.c_str()) != 0) state.SkipWithError("read failed");
    } else if (net.WriteFile(path.c_str()) != 0) {
      state.SkipWithError("write failed");
    }
  }
  std::remove(path.c_str());
  state.SetComplexityN(n);
}
void BM_FileXvrk(benchmark::State& state) { FileRoundTrip(state, "xvrk"); }
void BM_FileVrk(benchmark::State& state) { FileRoundTrip(state, "vrk"); }
void BM_FileHugin(benchmark::State& state) { FileRoundTrip(state, "net"); }
void BM_FileXmlbif(benchmark::State& state) { FileRoundTrip(state, "bif"); }
void BM_FileNetica(benchmark::State& state) { FileRoundTrip(state, "dne"); }
void FileSizes(benchmark::internal::Benchmark* b) {
  b->ArgsProduct({{2000, 4000, 8000, 16000, 32000}, {0, 1}})->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_FileXvrk)->Apply(FileSizes);
BENCHMARK(BM_FileVrk)->Apply(FileSizes);
BENCHMARK(BM_FileHugin)->Apply(FileSizes);
BENCHMARK(BM_FileXmlbif)->Apply(FileSizes);
BENCHMARK(BM_FileNetica)->Apply(FileSizes);

// writeString and readString (the native XML) of one node of n outcomes.
void BM_StringOfWideNode(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  bool read = state.range(1) != 0;
  VRK_network net;
  int wide = net.AddNode(VRK_nodeDef::kCpt, "wide");
  net.GetNode(wide)->GetDefinition()->SetNumberOfOutcomes(n);
  std::string text;
  net.WriteString(text);
  for (auto _ : state) {
    if (read) {
      VRK_network back;
      if (back.ReadString(text.c_str()) != 0) state.SkipWithError("read failed");
    } else {
      std::string out;
      net.WriteString(out);
      benchmark::DoNotOptimize(out.size());
    }
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_StringOfWideNode)
    ->ArgsProduct({{20000, 40000, 80000, 160000, 320000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// ---- Dynamic networks ------------------------------------------------------------

// Two hidden chains with a self-arc of order 1 and an observed child each,
// set to k slices and unrolled.
void BM_SlicesAndUnroll(benchmark::State& state) {
  int k = static_cast<int>(state.range(0));
  for (auto _ : state) {
    VRK_network net;
    std::vector<int> plate;
    for (int c = 0; c < 2; c++) {
      int h = net.AddNode(VRK_nodeDef::kCpt, ("H" + std::to_string(c)).c_str());
      int o = net.AddNode(VRK_nodeDef::kCpt, ("O" + std::to_string(c)).c_str());
      net.AddArc(h, o);
      plate.push_back(o);
      plate.push_back(h);
    }
    for (int h : plate) net.SetTemporalType(h, 3);
    net.SetNumberOfSlices(k);
    net.AddTemporalArc(plate[1], plate[1], 1);
    net.AddTemporalArc(plate[3], plate[3], 1);
    VRK_network unrolled;
    std::vector<int> map;
    if (net.UnrollNetwork(unrolled, map) != 0) state.SkipWithError("unroll failed");
    benchmark::DoNotOptimize(unrolled.GetNumberOfNodes());
  }
  state.SetComplexityN(k);
}
BENCHMARK(BM_SlicesAndUnroll)->Apply([](benchmark::internal::Benchmark* b) { Sized(b, 1000, 8000); });

// ---- Value of information ---------------------------------------------------------

// Every chance node of a network of n added to a value-of-information request
// one by one (ValueOfInfo.addNode), then removed one by one, from the last
// (Arg 0) or in the order they were added (1): a decision D, a utility
// U(D, X0) and a chain X0 .. X(n-1). Both orders are linear.
void BM_ValueOfInfoNodes(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  bool inOrderAdded = state.range(1) != 0;
  VRK_network net;
  int d = net.AddNode(VRK_nodeDef::kDecision, "D");
  int u = net.AddNode(VRK_nodeDef::kUtility, "U");
  std::vector<int> chance;
  for (int i = 0; i < n; i++) {
    chance.push_back(net.AddNode(VRK_nodeDef::kCpt, IdOf(i).c_str()));
    if (i > 0) net.AddArc(chance[i - 1], chance[i]);
  }
  net.AddArc(d, u);
  net.AddArc(chance[0], u);
  for (auto _ : state) {
    VRK_valueOfInfo request(&net);
    for (int h : chance)
      if (request.AddNode(h) != 0) state.SkipWithError("addNode refused");
    for (int i = 0; i < n; i++)
      if (request.RemoveNode(chance[static_cast<size_t>(inOrderAdded ? i : n - 1 - i)]) != 0)
        state.SkipWithError("removeNode refused");
    benchmark::DoNotOptimize(request.GetNodes().GetSize());
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_ValueOfInfoNodes)
    ->ArgsProduct({{5000, 10000, 20000, 40000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// ---- Updating with targets -----------------------------------------------------------

// Makes `child` a binary child of `hub`, (0.7, 0.3 | 0.2, 0.8); its handle.
int NoisyChild(VRK_network& net, int hub, int child) {
  net.AddArc(hub, child);
  net.GetNode(child)->GetDefinition()->SetDefinition(std::vector<double>{0.7, 0.3, 0.2, 0.8});
  return child;
}

// Times updates of the network as it stands, of size n.
void TimeUpdates(benchmark::State& state, VRK_network& net, int n) {
  for (auto _ : state)
    if (net.UpdateBeliefs() != 0) state.SkipWithError("update failed");
  state.SetComplexityN(n);
}

// A node H with n children, one of them observed, H the only target: the
// other children are barren and left out of the update (clustering, the
// default algorithm).
void BM_UpdateTargetWithManyChildren(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  VRK_network net;
  int hub = net.AddNode(VRK_nodeDef::kCpt, "H");
  std::vector<int> children;
  for (int i = 0; i < n; i++) children.push_back(NoisyChild(net, hub, net.AddNode(VRK_nodeDef::kCpt, IdOf(i).c_str())));
  net.SetTarget(hub, true);
  net.GetNode(children[n / 2])->GetValue()->SetEvidence(0);
  TimeUpdates(state, net, n);
}
BENCHMARK(BM_UpdateTargetWithManyChildren)->Apply([](benchmark::internal::Benchmark* b) { Sized(b, 4000, 32000); });

// The same shape in a piece of the network that holds no target: the target
// is a node of its own, and H, made after its n children (every one
// observed), is left out of the update with its piece.
void BM_UpdateBesideAnObservedPiece(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  VRK_network net;
  int target = net.AddNode(VRK_nodeDef::kCpt, "T");
  std::vector<int> children;
  for (int i = 0; i < n; i++) children.push_back(net.AddNode(VRK_nodeDef::kCpt, IdOf(i).c_str()));
  int hub = net.AddNode(VRK_nodeDef::kCpt, "H");
  for (int c : children) net.GetNode(NoisyChild(net, hub, c))->GetValue()->SetEvidence(0);
  net.SetTarget(target, true);
  TimeUpdates(state, net, n);
}
BENCHMARK(BM_UpdateBesideAnObservedPiece)->Apply([](benchmark::internal::Benchmark* b) { Sized(b, 4000, 32000); });

// ---- Diagnosis with many tests -----------------------------------------------------

// One fault node F (outcome 0 the fault) with n tests, each a binary child
// of F with a table of its own; a session pursuing F ranks every test
// (DiagNetwork.updateTestStrengths), then one test is observed and the
// fault beliefs and the ranking are updated again (a session's turn).
void BM_DiagnosisTests(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  VRK_network net;
  int f = net.AddNode(VRK_nodeDef::kCpt, "F");
  net.GetNode(f)->GetDefinition()->SetDefinition(std::vector<double>{0.1, 0.9});
  net.GetNode(f)->SetDiagType(VRK_node::kDiagTarget);
  dynamic_cast<VRK_discDef*>(net.GetNode(f)->GetDefinition())->SetFaultOutcome(0, true);
  std::vector<int> tests;
  for (int i = 0; i < n; i++) {
    int t = net.AddNode(VRK_nodeDef::kCpt, ("T" + std::to_string(i)).c_str());
    net.AddArc(f, t);
    double hit = 0.55 + 0.4 * (i % 9) / 8.0, falseAlarm = 0.05 + 0.3 * (i % 7) / 6.0;
    net.GetNode(t)->GetDefinition()->SetDefinition(std::vector<double>{hit, 1 - hit, falseAlarm, 1 - falseAlarm});
    net.GetNode(t)->SetDiagType(VRK_node::kDiagObservation);
    net.GetNode(t)->SetRanked(true);
    tests.push_back(t);
  }
  for (auto _ : state) {
    VRK_diagNetwork session(&net);
    session.UpdateFaultBeliefs();
    session.SetPursuedFault(session.FindMostLikelyFault());
    if (session.UpdateTestStrengths() != 0 || session.InstantiateObservation(tests[0], 0) != 0 ||
        session.UpdateFaultBeliefsAndTests() != 0)
      state.SkipWithError("ranking failed");
    session.ReleaseObservation(tests[0]);
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_DiagnosisTests)->Apply([](benchmark::internal::Benchmark* b) { Sized(b, 100, 800); });

// ---- Learning from many records ------------------------------------------------------

// Records drawn from the chest-clinic network (seeded forward sampling), a
// fifth of the cells missing, matched column by column to its nodes.
struct Records {
  VRK_network net;
  VRK_dataset data;
  std::vector<VRK_dataMatch> matches;
};

std::unique_ptr<Records> Draw(int records) {
  std::unique_ptr<Records> out(new Records());
  VRK_network& net = out->net;
  if (net.ReadFile((std::string(TARSK_BENCH_DATA) + "/asia.xvrk").c_str()) != 0) return nullptr;
  VRK_intArray order;
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) order.Add(h);
  net.SortByPartialOrder(order);
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) out->data.AddIntVariable(net.GetNode(h)->GetId());
  out->data.SetNumberOfRecords(records);
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(0, 1);
  std::vector<int> x(static_cast<size_t>(net.GetSlotCount()));
  for (int r = 0; r < records; r++) {
    for (int i = 0; i < order.GetSize(); i++) {
      VRK_node* node = net.GetNode(order[i]);
      const VRK_matrix* table = node->GetDefinition()->GetExpandedDefinition();
      int index = 0;
      for (int k = 0; k < node->Parents().GetSize(); k++)
        index += x[static_cast<size_t>(node->Parents()[k])] * table->GetStrides()[k];
      x[static_cast<size_t>(order[i])] = u(rng) < table->GetItem(index) ? 0 : 1;
    }
    int v = 0;
    for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h), v++)
      if (u(rng) >= 0.2) out->data.SetInt(v, r, x[static_cast<size_t>(h)]);
  }
  std::string error;
  if (out->data.MatchNetwork(net, out->matches, error) != 0) return nullptr;
  return out;
}

// EM to convergence from a random start (seeded); the time per record is
// what to compare (convergence may take a different number of passes).
void BM_EmRecords(benchmark::State& state) {
  int records = static_cast<int>(state.range(0));
  std::unique_ptr<Records> problem = Draw(records);
  if (!problem) {
    state.SkipWithError("asia.xvrk not read");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    VRK_network net(problem->net);
    state.ResumeTiming();
    VRK_em em;
    em.seed = 1;
    if (em.Learn(problem->data, net, problem->matches, {}, nullptr, nullptr) != 0) state.SkipWithError("EM failed");
  }
  state.SetComplexityN(records);
}
BENCHMARK(BM_EmRecords)->Apply([](benchmark::internal::Benchmark* b) { Sized(b, 5000, 40000); });

// The validator testing the network on every record, one class node
// (Validator.test), and 5-fold cross-validation (Validator.kFold).
void BM_ValidatorRecords(benchmark::State& state) {
  int records = static_cast<int>(state.range(0));
  bool folds = state.range(1) != 0;
  std::unique_ptr<Records> problem = Draw(records);
  if (!problem) {
    state.SkipWithError("asia.xvrk not read");
    return;
  }
  for (auto _ : state) {
    VRK_validator validator(problem->net, problem->data, problem->matches);
    validator.AddClassNode(problem->net.FindNode("either"));
    VRK_em em;
    em.seed = 1;
    int status = folds ? validator.KFold(em, 5, -1, nullptr) : validator.Test(nullptr);
    if (status != 0) state.SkipWithError("validation failed");
  }
  state.SetComplexityN(records);
}
BENCHMARK(BM_ValidatorRecords)
    ->ArgsProduct({{5000, 10000, 20000, 40000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
