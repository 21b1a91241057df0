// Ranking the unperformed tests of a diagnosis session on hepar2 (70 nodes):
// its leaves (symptoms and test results) are the tests, its inner nodes (the
// disorders, which have causes and effects) are fault nodes with outcome
// "present" as the fault, its roots (risk factors) are auxiliary. The session
// pursues the most likely fault, as a new session does from Java.
//
//   BM_RankSingleFault/0   every test unperformed (about 40 tests)
//   BM_RankSingleFault/1   after five tests have been performed
//   BM_RankMultiFault      the two most likely faults with code 0x101
//   BM_NewSessionAndRank   construction plus the first ranking, as after
//                          opening a session
//   BM_UpdateWithEquationNodes/k   fault beliefs and a ranking, as Java's
//                          DiagNetwork.update() asks for them, with k equation
//                          nodes beside the network, so that both go through
//                          the discretized copy
//   BM_ObserveAndRank      a test observed, fault beliefs and a ranking, the
//                          test released, fault beliefs and a ranking: a
//                          session's usual turn, evidence changing between
//                          the updates
//   BM_RankAfterTableChange a table changed on the network before each
//                          ranking, so that the working copies are taken again
// A ranking takes its working copies of the network (and the discretized copy)
// again only when the network changed since they were taken, so that it reads
// the tables the fault beliefs read; evidence is carried into them each time.
// Goal: a ranking well under 100 ms on one core. For the first call in a
// fresh process run with --benchmark_filter=first (Iterations(1) below); the
// "twenty" runs have a fixed count of iterations for counting instructions.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "decision/diag_session.h"
#include "definitions/disc_def.h"
#include "definitions/node_def.h"
#include "equations/equation_def.h"
#include "foundation/matrix.h"
#include "network/network.h"
#include "network/node.h"

namespace {

std::unique_ptr<VRK_network> LoadDiagnosticHepar() {
  std::unique_ptr<VRK_network> net(new VRK_network());
  std::string path = std::string(TARSK_BENCH_DATA) + "/hepar2.xvrk";
  if (net->ReadFile(path.c_str()) != 0) return nullptr;
  for (int h = net->GetFirstNode(); h >= 0; h = net->GetNextNode(h)) {
    VRK_node* node = net->GetNode(h);
    bool leaf = node->Children().GetSize() == 0, root = node->Parents().GetSize() == 0;
    if (leaf) {
      node->SetDiagType(VRK_node::kDiagObservation);
      node->SetRanked(true);
    } else if (!root) {
      node->SetDiagType(VRK_node::kDiagTarget);
      dynamic_cast<VRK_discDef*>(node->GetDefinition())->SetFaultOutcome(0, true);
    }
  }
  return net;
}

struct Session {
  Session() : net(LoadDiagnosticHepar()) {
    if (net) {
      session.reset(new VRK_diagNetwork(net.get()));
      session->UpdateFaultBeliefs();
      session->SetPursuedFault(session->FindMostLikelyFault());
    }
  }
  std::unique_ptr<VRK_network> net;
  std::unique_ptr<VRK_diagNetwork> session;
};

void BM_RankSingleFault(benchmark::State& state) {
  Session s;
  if (!s.session) return state.SkipWithError("hepar2.xvrk not readable");
  for (int i = 0; i < state.range(0) * 5; i++) {
    const VRK_intArray& tests = s.session->GetUnperformedObservations();
    s.session->InstantiateObservation(tests[0], 0);
  }
  for (auto _ : state)
    if (s.session->UpdateTestStrengths() != 0) return state.SkipWithError("ranking failed");
  state.counters["tests"] = static_cast<double>(s.session->GetTestResults().size());
  state.counters["faults"] = s.session->GetNumberOfFaults();
}
BENCHMARK(BM_RankSingleFault)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
// Fixed iteration counts, for counting instructions (valgrind --tool=callgrind):
// the count of 20 iterations less that of 1 is 19 warm rankings.
BENCHMARK(BM_RankSingleFault)->Name("BM_RankSingleFault/first")->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RankSingleFault)->Name("BM_RankSingleFault/twenty")->Arg(0)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_RankMultiFault(benchmark::State& state) {
  Session s;
  if (!s.session) return state.SkipWithError("hepar2.xvrk not readable");
  std::vector<VRK_diagFaultProbability> faults;
  s.session->GetFaultsByProbability(faults, false);
  s.session->SetPursuedFault(faults[0].faultIndex);
  for (const VRK_diagFaultProbability& f : faults)
    if (f.node != faults[0].node) {
      s.session->AddPursuedFault(f.faultIndex);
      break;
    }
  for (auto _ : state)
    if (s.session->UpdateTestStrengths() != 0) return state.SkipWithError("ranking failed");
  state.counters["tests"] = static_cast<double>(s.session->GetTestResults().size());
}
BENCHMARK(BM_RankMultiFault)->Unit(benchmark::kMillisecond);

void BM_NewSessionAndRank(benchmark::State& state) {
  std::unique_ptr<VRK_network> net = LoadDiagnosticHepar();
  if (!net) return state.SkipWithError("hepar2.xvrk not readable");
  for (auto _ : state) {
    VRK_diagNetwork session(net.get());
    session.UpdateFaultBeliefs();
    session.SetPursuedFault(session.FindMostLikelyFault());
    if (session.UpdateTestStrengths() != 0) return state.SkipWithError("ranking failed");
  }
}
BENCHMARK(BM_NewSessionAndRank)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NewSessionAndRank)->Name("BM_NewSessionAndRank/first")->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ObserveAndRank(benchmark::State& state) {
  Session s;
  if (!s.session) return state.SkipWithError("hepar2.xvrk not readable");
  const int test = s.session->GetUnperformedObservations()[0];
  for (auto _ : state) {
    if (s.session->InstantiateObservation(test, 0) != 0 || s.session->UpdateFaultBeliefsAndTests() != 0 ||
        s.session->ReleaseObservation(test) != 0 || s.session->UpdateFaultBeliefsAndTests() != 0)
      return state.SkipWithError("update failed");
  }
}
BENCHMARK(BM_ObserveAndRank)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ObserveAndRank)->Name("BM_ObserveAndRank/first")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ObserveAndRank)->Name("BM_ObserveAndRank/twenty")->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_RankAfterTableChange(benchmark::State& state) {
  Session s;
  if (!s.session) return state.SkipWithError("hepar2.xvrk not readable");
  VRK_nodeDef* def = s.net->GetNode(s.session->GetUnperformedObservations()[0])->GetDefinition();
  std::vector<double> table(def->GetDefinitionMatrix()->GetItems().Items(),
                            def->GetDefinitionMatrix()->GetItems().Items() + def->GetDefinitionMatrix()->GetSize());
  for (auto _ : state) {
    if (def->SetDefinition(table) != 0 || s.session->UpdateTestStrengths() != 0)
      return state.SkipWithError("ranking failed");
  }
}
BENCHMARK(BM_RankAfterTableChange)->Unit(benchmark::kMillisecond);

// k equation nodes Q0.. (normal, eight intervals) that no fault or test
// depends on: the session diagnoses through its discretized copy.
void AddEquationNodes(VRK_network& net, int k) {
  for (int i = 0; i < k; i++) {
    std::string id = "Q" + std::to_string(i);
    int h = net.AddNode(VRK_nodeDef::kEquation, id.c_str());
    VRK_equation* def = static_cast<VRK_equation*>(net.GetNode(h)->GetDefinition());
    def->SetBounds(-4, 4);
    def->SetEquation(id + "=Normal(0,1)", nullptr, nullptr);
    def->SetUniformDiscIntervals(8);
  }
}

void BM_UpdateWithEquationNodes(benchmark::State& state) {
  Session s;
  if (!s.session) return state.SkipWithError("hepar2.xvrk not readable");
  AddEquationNodes(*s.net, static_cast<int>(state.range(0)));
  s.session.reset(new VRK_diagNetwork(s.net.get()));
  s.session->SetPursuedFault(0);
  for (auto _ : state)
    if (s.session->UpdateFaultBeliefsAndTests() != 0) return state.SkipWithError("update failed");
  state.counters["tests"] = static_cast<double>(s.session->GetTestResults().size());
}
BENCHMARK(BM_UpdateWithEquationNodes)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateWithEquationNodes)
    ->Name("BM_UpdateWithEquationNodes/first")
    ->Arg(16)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateWithEquationNodes)
    ->Name("BM_UpdateWithEquationNodes/twenty")
    ->Arg(16)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
