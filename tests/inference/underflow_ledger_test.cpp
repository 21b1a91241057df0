// An exact update whose doubles underflowed keeps its answer only where no
// answer could feel the loss; everywhere else it is answered again in
// extended range. Both sides must give the joint's own answer: the cases
// here are summed over the joint in long double (whose range reaches about
// 1e-4951, far below any product they hold), and each suite checks that its
// cases fell on both sides of the rule, kept and paid.
#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/underflow_watch.h"
#include "inference/jointree.h"
#include "inference/underflow_ledger.h"
#include "inference/update_memory.h"
#include "inference/wide_kernels.h"
#include "inference/wide_propagation.h"
#include "inference/wide_tree_shelf.h"
#include "network/network.h"
#include "network/node.h"
#include "support/network_builder.h"
#include "support/oracle_checks.h"
#include "support/seed_count.h"
#include "support/wide_width.h"

namespace underflow_ledger_test {

namespace {

// The ledger counts its verdicts once asked to, before any test runs.
const bool kCounting = (VRK_countUnderflowVerdicts(), true);

// A network held beside its tables, so the joint can be summed without the
// engine: parents before children, every table a node's rows in the order
// of its parents' configurations (the last parent fastest).
struct Model {
  std::vector<int> outcomes;
  std::vector<std::vector<int>> parents;
  std::vector<std::vector<double>> tables;
  std::vector<int> evidence;  // -1 where unobserved
  std::vector<std::vector<double>> likelihoods;  // empty where none
  int target = -1;  // the one target, -1 for none (every node wanted)
  // One node set by an intervention (its table cut: its parents learn
  // nothing from it), -1 for none; at `controlledAt`.
  int controlled = -1;
  int controlledAt = 0;
};

struct Built {
  VRK_network net;
  std::vector<int> handles;
};

void Build(const Model& m, Built& b) {
  for (size_t i = 0; i < m.outcomes.size(); i++) {
    const int h = tarsk_test::AddCpt(b.net, ("n" + std::to_string(i)).c_str(), m.outcomes[i]);
    for (int p : m.parents[i]) ASSERT_EQ(b.net.AddArc(b.handles[static_cast<size_t>(p)], h), 0);
    ASSERT_EQ(b.net.GetNode(h)->GetDefinition()->SetDefinition(m.tables[i]), 0) << "node " << i;
    if (m.evidence[i] >= 0) {
      ASSERT_EQ(b.net.GetNode(h)->GetValue()->SetEvidence(m.evidence[i]), 0);
    }
    b.handles.push_back(h);
  }
  for (size_t i = 0; i < m.likelihoods.size(); i++)
    if (!m.likelihoods[i].empty()) {
      ASSERT_EQ(b.net.GetNode(b.handles[i])->GetValue()->SetVirtualEvidence(m.likelihoods[i]), 0) << "node " << i;
    }
  if (m.target >= 0) {
    ASSERT_EQ(b.net.SetTarget(b.handles[static_cast<size_t>(m.target)], true), 0);
  }
  if (m.controlled >= 0) {
    ASSERT_EQ(b.net.GetNode(b.handles[static_cast<size_t>(m.controlled)])->GetValue()->ControlValue(m.controlledAt), 0);
  }
}

// Posteriors of every node and P(e), by the joint in long double. A
// likelihood vector weighs its node's outcomes; P(e) then divides out the
// vector's sum (the engine reads likelihoods in proportion).
struct Exact {
  std::vector<std::vector<long double>> posteriors;
  long double evidence = 0;
};

Exact Enumerate(const Model& m) {
  const size_t n = m.outcomes.size();
  Exact e;
  std::vector<std::vector<long double>> sums(n);
  for (size_t i = 0; i < n; i++) sums[i].assign(static_cast<size_t>(m.outcomes[i]), 0.0L);
  std::vector<int> x(n, 0);
  for (;;) {
    bool agrees = true;
    for (size_t i = 0; i < n && agrees; i++) agrees = m.evidence[i] < 0 || x[i] == m.evidence[i];
    if (m.controlled >= 0) agrees = agrees && x[static_cast<size_t>(m.controlled)] == m.controlledAt;
    if (agrees) {
      long double p = 1;
      for (size_t i = 0; i < n; i++) {
        if (i < m.likelihoods.size() && !m.likelihoods[i].empty()) p *= m.likelihoods[i][static_cast<size_t>(x[i])];
        if (static_cast<int>(i) == m.controlled) continue;  // its table cut
        size_t row = 0;
        for (int q : m.parents[i]) row = row * static_cast<size_t>(m.outcomes[static_cast<size_t>(q)]) + static_cast<size_t>(x[static_cast<size_t>(q)]);
        p *= m.tables[i][row * static_cast<size_t>(m.outcomes[i]) + static_cast<size_t>(x[i])];
      }
      e.evidence += p;
      for (size_t i = 0; i < n; i++) sums[i][static_cast<size_t>(x[i])] += p;
    }
    size_t k = n;
    while (k-- > 0) {
      if (++x[k] < m.outcomes[k]) break;
      x[k] = 0;
    }
    if (k == static_cast<size_t>(-1)) break;
  }
  if (e.evidence > 0)
    for (auto& s : sums) {
      for (long double& v : s) v /= e.evidence;
      e.posteriors.push_back(s);
    }
  for (const auto& l : m.likelihoods) {
    if (l.empty()) continue;
    long double sum = 0;
    for (double v : l) sum += v;
    e.evidence /= sum;
  }
  return e;
}

// The engine's double of an exact posterior: within 1e-12 of it where it
// is a normal double; positive and at most a few steps of the smallest
// double where it lies below the normal range (a positive value reads at
// least the smallest double); 0 exactly where it is 0. NaN fails all three.
void ExpectDouble(double got, long double want, const std::string& where) {
  if (want == 0) {
    EXPECT_EQ(got, 0.0) << where;
  } else if (want >= DBL_MIN) {
    EXPECT_NEAR(got / static_cast<double>(want), 1.0, 1e-12) << where << ": want " << static_cast<double>(want);
  } else {
    EXPECT_GT(got, 0.0) << where;
    EXPECT_LE(got, static_cast<double>(want) + 4 * DBL_TRUE_MIN) << where;
    EXPECT_GE(got, static_cast<double>(want) - 4 * DBL_TRUE_MIN) << where;
  }
}

// Checks every unobserved node (the target alone where there is one) and,
// without an intervention, P(e) against the joint's answer.
void CheckAnswers(Built& b, const Model& m, const Exact& exact, const std::string& where) {
  for (size_t i = 0; i < m.outcomes.size(); i++) {
    if (m.evidence[i] >= 0 || static_cast<int>(i) == m.controlled || (m.target >= 0 && static_cast<int>(i) != m.target))
      continue;
    const std::vector<double> got = tarsk_test::ValueOf(b.net, b.handles[i]);
    ASSERT_EQ(got.size(), exact.posteriors[i].size()) << where << " node " << i;
    for (size_t j = 0; j < got.size(); j++)
      ExpectDouble(got[j], exact.posteriors[i][j], where + " node " + std::to_string(i) + " outcome " + std::to_string(j));
  }
  if (m.controlled >= 0) return;  // P(e) is the findings' alone, checked elsewhere
  double pe = -1;
  ASSERT_EQ(b.net.ProbEvidence(&pe, false), 0) << where;
  ExpectDouble(pe, exact.evidence, where + " P(e)");
}

// Updates under `code` and checks the answers against the joint's.
void ExpectExact(const Model& m, const Exact& exact, unsigned code, bool relevance, const std::string& where) {
  ASSERT_GT(exact.evidence, 0) << where;
  Built b;
  Build(m, b);
  ASSERT_EQ(b.handles.size(), m.outcomes.size()) << where;
  b.net.SetRelevanceOn(relevance);
  ASSERT_EQ(tarsk_test::UpdateWithAlgorithm(b.net, code), 0) << where << ": " << b.net.GetLogger()->GetLastErrorMessage();
  CheckAnswers(b, m, exact, where);
}

// Layers of `width` binary nodes, node w of a layer a child of nodes w and
// w + 1 (mod width) of the layer above, (1 - eps, eps) where their parity
// is even and (eps, 1 - eps) where it is odd; the last layer observed 1.
// P(e) is near eps, and products of many eps fall far below the doubles
// where no answer needs them.
Model Parity(int layers, int width, double eps) {
  Model m;
  for (int l = 0; l < layers; l++)
    for (int w = 0; w < width; w++) {
      m.outcomes.push_back(2);
      if (l == 0) {
        m.parents.push_back({});
        m.tables.push_back({0.5, 0.5});
      } else {
        m.parents.push_back({(l - 1) * width + w, (l - 1) * width + (w + 1) % width});
        m.tables.push_back({1 - eps, eps, eps, 1 - eps, eps, 1 - eps, 1 - eps, eps});
      }
      m.evidence.push_back(l == layers - 1 ? 1 : -1);
    }
  return m;
}

// A sum of exact subnormal products scales its table without a raised
// flag: A (0.25, 0.75) -> X with P(X = 1 | A) = (t, 2t), t = 2^-1060, and X
// = 1 observed. Every product is exact, so nothing underflows; the doubles
// answer A = (1/7, 6/7) (0.25 t : 1.5 t) and must not report that they left
// the range of doubles (an overflow), which would make the update pay the
// extended range or, where its tables do not fit, refuse it.
TEST(UnderflowLedger, ASubnormalSumOfExactProductsLeavesNoFlag) {
  const double t = 0x1p-1060;
  const struct {
    const char* what;
    int (VRK_network::*update)();
    bool rebuilt;
  } runs[] = {{"polytree", &VRK_network::UpdateBeliefsPolyTree, false},
              {"clique engine", &VRK_network::UpdateBeliefsCliqueEngine, false},
              {"junction tree", &VRK_network::UpdateBeliefsClustering, false},
              {"junction tree, cliques rebuilt", &VRK_network::UpdateBeliefsClustering, true}};
  for (const auto& run : runs) {
    SCOPED_TRACE(run.what);
    VRK_network net;
    const int a = tarsk_test::AddCpt(net, "A", 2, {}, {0.25, 0.75});
    const int x = tarsk_test::AddCpt(net, "X", 2, {a}, {1 - t, t, 1 - 2 * t, 2 * t});
    ASSERT_EQ(net.GetNode(x)->GetValue()->SetEvidence(1), 0);
    if (run.rebuilt) VRK_jointree::SetDefaultRebuildFrom(0);
    int status;
    bool left;
    {
      VRK_underflowWatch watch;
      status = (net.*run.update)();
      left = watch.Underflowed();
    }
    VRK_jointree::SetDefaultRebuildFrom(VRK_jointree::kRebuildEntries);
    ASSERT_EQ(status, 0) << net.GetLogger()->GetLastErrorMessage();
    EXPECT_FALSE(left) << "the doubles reported leaving their range";
    const std::vector<double> got = tarsk_test::ValueOf(net, a);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_NEAR(got[0], 1.0 / 7, 1e-15);
    EXPECT_NEAR(got[1], 6.0 / 7, 1e-15);
  }
}

// The floor an answer must reach: 2^60 times the most the losses could
// have moved it. A loss of k operations in units of 2^e is at most
// k 2^(e - 1074) in true value, which is k 2^(e - a - 1074) in the units
// 2^a of the answer, times the growth. The floors below are worked out by
// hand from that, for losses charged one by one and merged (the first two
// share their unit), for answers in several units: 3 operations at 2^0
// read by an answer in 2^-1014 give 3 x 2^(0 + 1014 - 1074 + 60) = 3.
TEST(UnderflowLedger, KeepFloorIsTheSumOfTheLossesForEveryAnswerUnit) {
  struct Charge {
    long double operations;
    int64_t exponent;
  };
  const std::vector<Charge> charges = {{3, 0}, {5, 0}, {7, -40}, {2, 12}, {1, -20000}, {4, 12}, {6, -3}};
  // The floor after the first `count` charges, for an answer in 2^answer.
  struct Floor {
    size_t count;
    int64_t answer;
    long double growth;
    long double want;
  };
  const long double tail = 0x7p-40L;  // 7 operations at 2^-40
  const std::vector<Floor> floors = {
      {1, -1014, 1, 3},
      {1, 0, 1, 0x3p-1014L},
      {1, -1100, 1, 0x3p86L},
      {1, -1014, 3.5L, 10.5L},
      {2, -1014, 1, 8},
      {2, -900, 1, 0x8p-114L},
      {3, -1014, 1, 8 + tail},
      {4, -1014, 1, 8 + tail + 2 * 4096},
      // 1 operation at 2^-20000 adds 2^-20000, nothing beside the others.
      {5, -1014, 1, 8 + tail + 2 * 4096},
      {6, -1014, 1, 8 + tail + 6 * 4096},
      {7, -1014, 1, 8 + tail + 6 * 4096 + 0.75L},
      {7, -1014, 3.5L, 3.5L * (8 + tail + 6 * 4096 + 0.75L)},
      {7, 0, 1, 0x1p-1014L * (8 + tail + 6 * 4096 + 0.75L)},
      {7, -1100, 1, 0x1p86L * (8 + tail + 6 * 4096 + 0.75L)},
  };
  // An underflow in the SSE unit, where the doubles' products run.
  auto underflow = [] {
    volatile double tiny = 1e-300;
    volatile double product = tiny * tiny;
    (void)product;
  };
  VRK_underflowLedger ledger;
  ledger.Start();
  EXPECT_EQ(ledger.KeepFloor(0, 1), 0) << "no loss, no floor";
  for (size_t i = 0; i < charges.size(); i++) {
    underflow();
    ASSERT_TRUE(ledger.Account(charges[i].operations, charges[i].exponent));
    for (const Floor& f : floors) {
      if (f.count != i + 1) continue;
      EXPECT_NEAR(static_cast<double>(ledger.KeepFloor(f.answer, f.growth) / f.want), 1.0, 1e-15)
          << f.count << " losses, answer unit 2^" << f.answer << ", growth " << static_cast<double>(f.growth);
    }
  }
  // A loss far above the answer's unit keeps nothing; infinite growth
  // neither.
  EXPECT_TRUE(std::isinf(ledger.KeepFloor(-20000, 1)));
  EXPECT_TRUE(std::isinf(ledger.KeepFloor(0, std::numeric_limits<long double>::infinity())));
  // A loss far below is nothing beside the others.
  EXPECT_EQ(ledger.KeepFloor(100000, 1), 0);
  ledger.Finish(false);
  std::feclearexcept(FE_UNDERFLOW);
}

#ifdef TARSK_LEDGER_CHECKS
// Debug and sanitizer builds end the process where a stretch of a run
// begins with an underflow no Account charged: work between two stretches
// would otherwise be charged at the next one's unit (the inference suites
// run under these builds hold to it).
TEST(UnderflowLedgerDeathTest, AStretchThatBeginsWithAnUnchargedUnderflowEndsTheProcess) {
  auto stray = [] {
    VRK_underflowLedger ledger;
    ledger.Start();
    ledger.StretchStarts();  // clear: nothing happens
    volatile double tiny = 1e-300;
    volatile double product = tiny * tiny;
    (void)product;
    ledger.StretchStarts();
  };
  EXPECT_DEATH(stray(), "an underflow was left uncharged");
  std::feclearexcept(FE_UNDERFLOW);
}
#endif

// Since `before`, some run with a loss kept its doubles and some paid the
// extended range (a suite's cases fell on both sides of the rule); the
// counts are printed after `what`.
void ExpectBothSides(const VRK_underflowVerdicts& before, const std::string& what) {
  const VRK_underflowVerdicts after = VRK_underflowLedgerVerdicts();
  EXPECT_GT(after.kept, before.kept) << "no case kept its doubles";
  EXPECT_GT(after.paid, before.paid) << "no case paid the extended range";
  std::printf("[ counts   ] %s; underflow kept %llu, paid %llu (stopped at the first harm %llu)\n", what.c_str(),
              static_cast<unsigned long long>(after.kept - before.kept),
              static_cast<unsigned long long>(after.paid - before.paid),
              static_cast<unsigned long long>(after.stopped - before.stopped));
}

// Since `before`, some junction tree that paid stopped at its first
// harmful answer and some paid without stopping (harm found only at the
// end, or another algorithm): both kinds were checked against the joint.
void ExpectStopsBothWays(const VRK_underflowVerdicts& before) {
  const VRK_underflowVerdicts after = VRK_underflowLedgerVerdicts();
  EXPECT_GT(after.stopped, before.stopped) << "no run stopped at its first harmful answer";
  EXPECT_GT(after.paid - before.paid, after.stopped - before.stopped) << "every run that paid stopped early";
}

TEST(UnderflowLedger, LayeredParityMatchesTheJointOnBothSidesOfTheRule) {
  const VRK_underflowVerdicts before = VRK_underflowLedgerVerdicts();
  for (double eps : {1e-12, 1e-60, 1e-100, 1e-160, 1e-250, 1e-300, 1e-310}) {
    const Model m = Parity(5, 4, eps);
    const Exact exact = Enumerate(m);
    for (unsigned code : {0u, 10u, 11u, 12u})
      for (bool relevance : {true, false})
        ExpectExact(m, exact, code, relevance,
                    "eps " + std::to_string(std::log10(eps)) + " code " + std::to_string(code) +
                        (relevance ? " relevance" : ""));
  }
  ExpectBothSides(before, "layered parity");
}

// The extended range computes its tables four or eight entries at a time
// where the processor can: every width it can run answers to the bit as
// one entry at a time does, on a network small enough for the joint and on
// one whose cliques are wide enough for the vector loops.
TEST(UnderflowLedger, TheExtendedRangeAnswersAlikeAtEveryVectorWidth) {
  tarsk_test::WideWidthGuard restore;
  std::vector<int> widths = {1};
  if (tarsk_test::WidestWideWidth() >= 4) widths.push_back(4);
  if (tarsk_test::WidestWideWidth() >= 8) widths.push_back(8);
  struct Case {
    Model model;
    bool enumerate;
  };
  const std::vector<Case> cases = {{Parity(5, 4, 1e-310), true}, {Parity(30, 8, 1e-200), false}};
  for (const Case& c : cases) {
    const Exact exact = c.enumerate ? Enumerate(c.model) : Exact();
    std::vector<std::vector<double>> first;
    for (int width : widths) {
      vrk_wide::UseVectorWidth(width);
      const std::string where = std::to_string(c.model.outcomes.size()) + " nodes at width " + std::to_string(width);
      const VRK_underflowVerdicts before = VRK_underflowLedgerVerdicts();
      Built b;
      Build(c.model, b);
      ASSERT_EQ(tarsk_test::UpdateWithAlgorithm(b.net, 0), 0) << where << ": " << b.net.GetLogger()->GetLastErrorMessage();
      ASSERT_GT(VRK_underflowLedgerVerdicts().paid, before.paid) << where << ": the update must pay the extended range";
      if (c.enumerate) CheckAnswers(b, c.model, exact, where);
      std::vector<std::vector<double>> beliefs;
      for (size_t i = 0; i < c.model.outcomes.size(); i++)
        if (c.model.evidence[i] < 0) beliefs.push_back(tarsk_test::ValueOf(b.net, b.handles[i]));
      if (first.empty()) {
        first = beliefs;
        continue;
      }
      ASSERT_EQ(beliefs.size(), first.size()) << where;
      for (size_t i = 0; i < beliefs.size(); i++)
        for (size_t k = 0; k < beliefs[i].size(); k++)
          ASSERT_EQ(beliefs[i][k], first[i][k]) << where << ": belief " << i << " outcome " << k;
    }
  }
}

// A junction tree stops at its first answer that its loss harms and leaves
// the update to the extended range: on the 30 x 8 parity network at eps
// 1e-200 it stops, and the answer is, to the bit, the extended range's
// alone. At eps 1e-40 nothing is harmed and the doubles' answer stands; it
// agrees with the extended range's within a double's rounding. No answer
// is NaN on either side.
TEST(UnderflowLedger, AnUpdateStoppedAtTheFirstHarmAnswersAsTheExtendedRangeAlone) {
  for (double eps : {1e-40, 1e-200}) {
    const bool pays = eps < 1e-100;
    const std::string where = "eps " + std::to_string(std::log10(eps));
    const Model m = Parity(30, 8, eps);
    Built b;
    Build(m, b);
    const VRK_underflowVerdicts before = VRK_underflowLedgerVerdicts();
    ASSERT_EQ(tarsk_test::UpdateWithAlgorithm(b.net, 0), 0) << where << ": " << b.net.GetLogger()->GetLastErrorMessage();
    const VRK_underflowVerdicts after = VRK_underflowLedgerVerdicts();
    EXPECT_EQ(after.paid - before.paid, pays ? 1u : 0u) << where;
    EXPECT_EQ(after.stopped - before.stopped, pays ? 1u : 0u) << where;
    std::vector<std::vector<double>> update;
    for (size_t i = 0; i < m.outcomes.size(); i++)
      if (m.evidence[i] < 0) update.push_back(tarsk_test::ValueOf(b.net, b.handles[i]));
    b.net.InvalidateValues();
    ASSERT_EQ(VRK_updateBeliefsWide(&b.net), 0) << where;
    size_t k = 0;
    for (size_t i = 0; i < m.outcomes.size(); i++) {
      if (m.evidence[i] >= 0) continue;
      const std::vector<double> wide = tarsk_test::ValueOf(b.net, b.handles[i]);
      ASSERT_EQ(wide.size(), update[k].size());
      for (size_t j = 0; j < wide.size(); j++) {
        ASSERT_TRUE(std::isfinite(update[k][j]) && std::isfinite(wide[j])) << where << ": node " << i;
        if (pays)
          ASSERT_EQ(update[k][j], wide[j]) << where << ": node " << i << " outcome " << j;
        else
          ASSERT_NEAR(update[k][j], wide[j], 1e-12 * wide[j] + 1e-300) << where << ": node " << i << " outcome " << j;
      }
      k++;
    }
  }
}

// A run that stopped at its first harmful answer, where the extended range
// then finds the evidence impossible, is not run again in full: the
// impossible evidence is a verdict, which the rest of the run could not
// change. The 30 x 8 parity network at eps 1e-200 stops (see above); beside
// it A -> B, B = 1 observed where P(B = 1 | A) = 0, with relevance off so
// that the finding is taken as set. One run pays and stops; the update is
// refused -43, naming B.
TEST(UnderflowLedger, AStoppedRunIsNotRunAgainWhereTheExtendedRangeFindsTheEvidenceImpossible) {
  Model m = Parity(30, 8, 1e-200);
  const int a = static_cast<int>(m.outcomes.size());
  m.outcomes.insert(m.outcomes.end(), {2, 2});
  m.parents.push_back({});
  m.parents.push_back({a});
  m.tables.push_back({0.5, 0.5});
  m.tables.push_back({1, 0, 1, 0});
  m.evidence.insert(m.evidence.end(), {-1, -1});
  Built b;
  Build(m, b);
  b.net.SetRelevanceOn(false);
  ASSERT_EQ(b.net.GetNode(b.handles.back())->GetValue()->SetEvidence(1), 0);
  const VRK_underflowVerdicts before = VRK_underflowLedgerVerdicts();
  EXPECT_EQ(tarsk_test::UpdateWithAlgorithm(b.net, 0), -43);
  const VRK_underflowVerdicts after = VRK_underflowLedgerVerdicts();
  EXPECT_EQ(after.stopped - before.stopped, 1u);
  EXPECT_EQ(after.paid - before.paid, 1u) << "the stopped run was made again";
  // The message is the extended range's, naming the observed node, with the
  // finding that makes the evidence impossible.
  const std::string node = "n" + std::to_string(a + 1);
  EXPECT_EQ(std::string(b.net.GetLogger()->GetLastErrorMessage()),
            "All potential entries are zeros for node " + node + ", so the evidence is impossible: the finding '" +
                node + "' = 'State1' has probability 0");
}

// The extended range keeps the trees it made: the next update over the
// same structure takes its tree with the tables the network now holds, and
// a change of structure drops the kept trees.
TEST(UnderflowLedger, KeptTreesServeTheNextUpdateUntilTheStructureChanges) {
  const double eps = 1e-310;
  Model m = Parity(5, 4, eps);
  Built b;
  Build(m, b);
  const VRK_underflowVerdicts before = VRK_underflowLedgerVerdicts();
  ASSERT_EQ(tarsk_test::UpdateWithAlgorithm(b.net, 0), 0) << b.net.GetLogger()->GetLastErrorMessage();
  CheckAnswers(b, m, Enumerate(m), "first update");
  ASSERT_GT(VRK_underflowLedgerVerdicts().paid, before.paid) << "the first update must pay the extended range";
  VRK_wideTreeShelf* shelf = b.net.GetUpdateMemory()->GetWideTrees();
  ASSERT_NE(shelf, nullptr);
  const int kept = shelf->GetCount();
  ASSERT_GE(kept, 1);
  const long long found = shelf->GetFound();
  // Node 9 (layer 2) with the parity of its rows turned over.
  m.tables[9] = {eps, 1 - eps, 1 - eps, eps, 1 - eps, eps, eps, 1 - eps};
  ASSERT_EQ(b.net.GetNode(b.handles[9])->GetDefinition()->SetDefinition(m.tables[9]), 0);
  const unsigned long long paid = VRK_underflowLedgerVerdicts().paid;
  ASSERT_EQ(tarsk_test::UpdateWithAlgorithm(b.net, 0), 0) << b.net.GetLogger()->GetLastErrorMessage();
  ASSERT_GT(VRK_underflowLedgerVerdicts().paid, paid) << "the second update must pay too";
  CheckAnswers(b, m, Enumerate(m), "after a table changed");
  ASSERT_EQ(b.net.GetUpdateMemory()->GetWideTrees(), shelf);
  EXPECT_GT(shelf->GetFound(), found) << "the kept tree was not taken";
  EXPECT_EQ(shelf->GetCount(), kept);
  // A node more: the structure changed, the kept trees go.
  tarsk_test::AddCpt(b.net, "extra", 2);
  ASSERT_NE(b.net.GetUpdateMemory()->GetWideTrees(), nullptr);
  EXPECT_EQ(b.net.GetUpdateMemory()->GetWideTrees()->GetCount(), 0);
  ASSERT_EQ(tarsk_test::UpdateWithAlgorithm(b.net, 0), 0) << b.net.GetLogger()->GetLastErrorMessage();
  CheckAnswers(b, m, Enumerate(m), "after a node was added");
}

// Rows whose entries span the whole range of doubles and beyond their
// products: each entry of a row is 0, a power of ten down to 1e-320, or of
// moderate size, the row then scaled to sum 1.
std::vector<double> RandomTable(std::mt19937& rng, int outcomes, size_t rows) {
  std::uniform_int_distribution<int> kind(0, 9), exponent(20, 320);
  std::uniform_real_distribution<double> moderate(0.05, 1.0);
  std::vector<double> table;
  for (size_t r = 0; r < rows; r++) {
    std::vector<double> row;
    double sum = 0;
    for (int k = 0; k < outcomes; k++) {
      const int c = kind(rng);
      double v = c == 0 ? 0.0 : c <= 4 ? std::pow(10.0, -exponent(rng)) : moderate(rng);
      row.push_back(v);
      sum += v;
    }
    if (!(sum > 0)) row[0] = sum = 1;
    for (double& v : row) table.push_back(v / sum);
  }
  return table;
}

void AddRandomNode(std::mt19937& rng, Model& m, int outcomes, const std::vector<int>& parents) {
  m.outcomes.push_back(outcomes);
  m.parents.push_back(parents);
  size_t rows = 1;
  for (int p : parents) rows *= static_cast<size_t>(m.outcomes[static_cast<size_t>(p)]);
  m.tables.push_back(RandomTable(rng, outcomes, rows));
  m.evidence.push_back(-1);
}

// Random networks of such tables: up to three parents among the four nodes
// before.
Model RandomModel(std::mt19937& rng) {
  std::uniform_int_distribution<int> count(5, 9), arity(2, 3);
  Model m;
  const int n = count(rng);
  for (int i = 0; i < n; i++) {
    std::vector<int> ps;
    for (int j = std::max(0, i - 4); j < i; j++)
      if (std::uniform_int_distribution<int>(0, 2)(rng) == 0 && ps.size() < 3) ps.push_back(j);
    AddRandomNode(rng, m, arity(rng), ps);
  }
  return m;
}

// Random polytrees of such tables: each node takes up to two parents, each
// from a different piece of the nodes before it, so that no undirected
// cycle forms (several pieces may stay apart).
Model RandomPolytree(std::mt19937& rng) {
  std::uniform_int_distribution<int> count(5, 9), arity(2, 3), parents(0, 2);
  Model m;
  std::vector<int> piece;
  const int n = count(rng);
  for (int i = 0; i < n; i++) {
    std::vector<int> ps;
    const int want = parents(rng);
    for (int tries = 0; tries < 8 && static_cast<int>(ps.size()) < want && i > 0; tries++) {
      const int j = std::uniform_int_distribution<int>(0, i - 1)(rng);
      bool apart = true;
      for (int p : ps) apart = apart && piece[static_cast<size_t>(p)] != piece[static_cast<size_t>(j)];
      if (apart) ps.push_back(j);
    }
    AddRandomNode(rng, m, arity(rng), ps);
    // The new node joins its parents' pieces into one.
    piece.push_back(i);
    for (int p : ps) {
      const int joined = piece[static_cast<size_t>(p)];
      for (int& q : piece)
        if (q == joined) q = i;
    }
  }
  return m;
}

// One to three nodes observed at an outcome the joint gives positive
// probability, one at a time; every other trial a likelihood on an
// unobserved node, its entries as tiny as the tables' (kept only where the
// evidence stays possible); every third one target, the only node then
// answered.
void AddRandomEvidence(std::mt19937& rng, Model& m, int trial) {
  const int observed = std::uniform_int_distribution<int>(1, 3)(rng);
  for (int k = 0; k < observed; k++) {
    const size_t node = static_cast<size_t>(std::uniform_int_distribution<int>(0, static_cast<int>(m.outcomes.size()) - 1)(rng));
    if (m.evidence[node] >= 0) continue;
    const Exact e = Enumerate(m);
    std::vector<int> possible;
    for (size_t j = 0; j < e.posteriors[node].size(); j++)
      if (e.posteriors[node][j] > 0) possible.push_back(static_cast<int>(j));
    if (possible.empty()) continue;
    m.evidence[node] = possible[static_cast<size_t>(std::uniform_int_distribution<int>(0, static_cast<int>(possible.size()) - 1)(rng))];
  }
  if (trial % 2 == 1) {
    const size_t node = static_cast<size_t>(std::uniform_int_distribution<int>(0, static_cast<int>(m.outcomes.size()) - 1)(rng));
    if (m.evidence[node] < 0) {
      std::vector<double> l;
      for (int k = 0; k < m.outcomes[node]; k++) {
        const int c = std::uniform_int_distribution<int>(0, 5)(rng);
        l.push_back(c == 0 ? 0.0 : c <= 2 ? std::pow(10.0, -std::uniform_int_distribution<int>(20, 320)(rng)) : 1.0 / (1 + c));
      }
      m.likelihoods.assign(m.outcomes.size(), {});
      m.likelihoods[node] = l;
      if (!(Enumerate(m).evidence > 0)) m.likelihoods.clear();
    }
  }
  if (trial % 3 == 0) {
    const int node = std::uniform_int_distribution<int>(0, static_cast<int>(m.outcomes.size()) - 1)(rng);
    if (m.evidence[static_cast<size_t>(node)] < 0) m.target = node;
  }
}

// One node without findings or likelihoods at or below it set by an
// intervention, at any outcome that leaves the evidence possible (every
// fourth network of the random tests).
void AddRandomIntervention(std::mt19937& rng, Model& m) {
  const size_t n = m.outcomes.size();
  std::vector<char> below(n, 0);  // a finding or likelihood at or below
  for (size_t i = n; i-- > 0;) {
    below[i] = below[i] || m.evidence[i] >= 0 || (i < m.likelihoods.size() && !m.likelihoods[i].empty());
    for (int p : m.parents[i])
      if (below[i]) below[static_cast<size_t>(p)] = 1;
  }
  std::vector<int> free;
  for (size_t i = 0; i < n; i++)
    if (!below[i] && static_cast<int>(i) != m.target) free.push_back(static_cast<int>(i));
  if (free.empty()) return;
  m.controlled = free[static_cast<size_t>(std::uniform_int_distribution<int>(0, static_cast<int>(free.size()) - 1)(rng))];
  m.controlledAt = std::uniform_int_distribution<int>(0, m.outcomes[static_cast<size_t>(m.controlled)] - 1)(rng);
  if (!(Enumerate(m).evidence > 0)) m.controlled = -1;
}

TEST(UnderflowLedger, RandomTinyEntriesMatchTheJointOnBothSidesOfTheRule) {
  std::mt19937 rng(static_cast<unsigned>(tarsk_test::SeedBase(1)) + 20261217u);
  const VRK_underflowVerdicts before = VRK_underflowLedgerVerdicts();
  int compared = 0;
  const int trials = tarsk_test::SeedCount(400);
  for (int trial = 0; trial < trials; trial++) {
    Model m = RandomModel(rng);
    AddRandomEvidence(rng, m, trial);
    if (trial % 4 == 2) AddRandomIntervention(rng, m);
    const Exact exact = Enumerate(m);
    for (unsigned code : {0u, 10u, 11u, 12u}) {
      ExpectExact(m, exact, code, trial % 2 == 0, "trial " + std::to_string(trial) + " code " + std::to_string(code));
      compared++;
    }
    // Every clique built again where it is used, none stored: the rebuilt
    // products must take the units the stored ones had.
    VRK_jointree::SetDefaultRebuildFrom(0);
    ExpectExact(m, exact, 0, trial % 2 == 0, "trial " + std::to_string(trial) + " rebuilt");
    VRK_jointree::SetDefaultRebuildFrom(VRK_jointree::kRebuildEntries);
    compared++;
    if (HasFailure()) break;
  }
  RecordProperty("compared", compared);
  ExpectBothSides(before, std::to_string(compared) + " updates compared");
  ExpectStopsBothWays(before);
}

// One change of evidence or of a table: a finding moved to another
// outcome, added or removed, a likelihood (as tiny as the tables) set or
// cleared, never a finding and a likelihood on one node; or a node's table
// drawn again, the structure kept (the extended range then reuses the tree
// it kept for that structure). Kept only where the evidence stays possible;
// false where none was made.
bool ChangeEvidence(std::mt19937& rng, Model& m) {
  const Model before = m;
  const int n = static_cast<int>(m.outcomes.size());
  const size_t node = static_cast<size_t>(std::uniform_int_distribution<int>(0, n - 1)(rng));
  m.likelihoods.resize(m.outcomes.size());
  const bool liked = !m.likelihoods[node].empty();
  switch (std::uniform_int_distribution<int>(0, 4)(rng)) {
    case 0:  // a finding moved or added
      if (liked || static_cast<int>(node) == m.controlled) return false;
      m.evidence[node] = std::uniform_int_distribution<int>(0, m.outcomes[node] - 1)(rng);
      break;
    case 1:  // a finding removed
      if (m.evidence[node] < 0) return false;
      m.evidence[node] = -1;
      break;
    case 2: {  // a likelihood set
      if (m.evidence[node] >= 0 || static_cast<int>(node) == m.controlled) return false;
      std::vector<double> l;
      for (int k = 0; k < m.outcomes[node]; k++) {
        const int c = std::uniform_int_distribution<int>(0, 5)(rng);
        l.push_back(c == 0 ? 0.0 : c <= 2 ? std::pow(10.0, -std::uniform_int_distribution<int>(20, 320)(rng)) : 1.0 / (1 + c));
      }
      m.likelihoods[node] = l;
      break;
    }
    case 3:  // a likelihood cleared
      if (!liked) return false;
      m.likelihoods[node].clear();
      break;
    default:  // a table drawn again
      m.tables[node] = RandomTable(rng, m.outcomes[node], m.tables[node].size() / static_cast<size_t>(m.outcomes[node]));
      break;
  }
  if (m.target >= 0 && m.evidence[static_cast<size_t>(m.target)] >= 0) m.target = -1;
  if (!(Enumerate(m).evidence > 0)) {
    m = before;
    return false;
  }
  return true;
}

// Brings the network's tables and evidence from one model's to the next
// one's.
void ApplyChanges(Built& b, const Model& from, const Model& to) {
  for (size_t i = 0; i < to.outcomes.size(); i++) {
    if (from.tables[i] != to.tables[i]) {
      ASSERT_EQ(b.net.GetNode(b.handles[i])->GetDefinition()->SetDefinition(to.tables[i]), 0) << "node " << i;
    }
    VRK_nodeVal* value = b.net.GetNode(b.handles[i])->GetValue();
    const std::vector<double> none;
    const std::vector<double>& was = i < from.likelihoods.size() ? from.likelihoods[i] : none;
    const std::vector<double>& now = i < to.likelihoods.size() ? to.likelihoods[i] : none;
    if (was != now && now.empty()) {
      ASSERT_EQ(value->ClearVirtualEvidence(), 0) << "node " << i;
    }
    if (from.evidence[i] != to.evidence[i]) {
      if (to.evidence[i] < 0) {
        ASSERT_EQ(value->ClearEvidence(), 0) << "node " << i;
      } else {
        ASSERT_EQ(value->SetEvidence(to.evidence[i]), 0) << "node " << i;
      }
    }
    if (was != now && !now.empty()) {
      ASSERT_EQ(value->SetVirtualEvidence(now), 0) << "node " << i;
    }
  }
  if (from.target != to.target) {
    if (from.target >= 0) {
      ASSERT_EQ(b.net.SetTarget(b.handles[static_cast<size_t>(from.target)], false), 0);
    }
    if (to.target >= 0) {
      ASSERT_EQ(b.net.SetTarget(b.handles[static_cast<size_t>(to.target)], true), 0);
    }
  }
}

// The same network updated again after its evidence or a table changed,
// three times: each state against the joint, under every exact code that
// keeps its doubles by the rule, whose stored cliques and units are reused
// or built again between updates.
TEST(UnderflowLedger, EvidenceOrTablesChangedBetweenUpdatesMatchTheJoint) {
  std::mt19937 rng(static_cast<unsigned>(tarsk_test::SeedBase(1)) + 20261219u);
  const VRK_underflowVerdicts before = VRK_underflowLedgerVerdicts();
  const int trials = tarsk_test::SeedCount(150);
  int changes = 0;
  for (int trial = 0; trial < trials && !HasFailure(); trial++) {
    const bool polytree = trial % 3 == 0;
    Model m = polytree ? RandomPolytree(rng) : RandomModel(rng);
    AddRandomEvidence(rng, m, trial);
    std::vector<Model> states{m};
    for (int step = 0; step < 3; step++) {
      Model next = states.back();
      for (int tries = 0; tries < 20 && !ChangeEvidence(rng, next); tries++) {
      }
      states.push_back(next);
    }
    std::vector<Exact> exact;
    for (const Model& state : states) exact.push_back(Enumerate(state));
    std::vector<unsigned> codes = {0u, 10u, 11u, 12u};
    if (polytree) codes.push_back(2u);
    for (unsigned code : codes) {
      Built b;
      Build(states[0], b);
      b.net.SetRelevanceOn(trial % 2 == 0);
      for (size_t k = 0; k < states.size() && !HasFailure(); k++) {
        const std::string where = "trial " + std::to_string(trial) + " code " + std::to_string(code) + " state " + std::to_string(k);
        if (k > 0) ApplyChanges(b, states[k - 1], states[k]);
        ASSERT_EQ(tarsk_test::UpdateWithAlgorithm(b.net, code), 0) << where << ": " << b.net.GetLogger()->GetLastErrorMessage();
        CheckAnswers(b, states[k], exact[k], where);
        changes++;
      }
    }
  }
  ExpectBothSides(before, std::to_string(changes) + " updates after changes");
  ExpectStopsBothWays(before);
}

// Evidence of probability 0 among tables this tiny is refused -43 by every
// exact code, whatever the doubles lost on the way: a finding at an outcome
// the joint gives 0, without targets.
TEST(UnderflowLedger, ImpossibleEvidenceIsRefusedWhateverUnderflowed) {
  std::mt19937 rng(static_cast<unsigned>(tarsk_test::SeedBase(1)) + 20261220u);
  const int trials = tarsk_test::SeedCount(300);
  int refused = 0;
  for (int trial = 0; trial < trials && !HasFailure(); trial++) {
    const bool polytree = trial % 2 == 0;
    Model m = polytree ? RandomPolytree(rng) : RandomModel(rng);
    AddRandomEvidence(rng, m, trial);
    m.target = -1;
    const Exact e = Enumerate(m);
    // The first unobserved node without a likelihood that has an impossible
    // outcome.
    int node = -1, outcome = -1;
    for (size_t i = 0; i < m.outcomes.size() && node < 0; i++) {
      if (m.evidence[i] >= 0 || (i < m.likelihoods.size() && !m.likelihoods[i].empty())) continue;
      for (size_t j = 0; j < e.posteriors[i].size() && node < 0; j++)
        if (e.posteriors[i][j] == 0) {
          node = static_cast<int>(i);
          outcome = static_cast<int>(j);
        }
    }
    if (node < 0) continue;
    std::vector<unsigned> codes = {0u, 10u, 11u, 12u};
    if (polytree) codes.push_back(2u);
    for (unsigned code : codes) {
      // Set last: a finding that other findings already rule out is refused
      // when set (-26), any other at the update (-43).
      Built b;
      Build(m, b);
      b.net.SetRelevanceOn(trial % 4 < 2);
      const int set = b.net.GetNode(b.handles[static_cast<size_t>(node)])->GetValue()->SetEvidence(outcome);
      if (set == -26) continue;
      ASSERT_EQ(set, 0) << "trial " << trial;
      EXPECT_EQ(tarsk_test::UpdateWithAlgorithm(b.net, code), -43) << "trial " << trial << " code " << code;
      refused++;
    }
  }
  EXPECT_GT(refused, trials / 10);
  std::printf("[ counts   ] %d updates of impossible evidence refused\n", refused);
}

// The polytree algorithm keeps its doubles by the same rule: random
// polytrees of such tables against the joint, with relevance on and off.
TEST(UnderflowLedger, RandomPolytreesMatchTheJointOnBothSidesOfTheRule) {
  std::mt19937 rng(static_cast<unsigned>(tarsk_test::SeedBase(1)) + 20261218u);
  const VRK_underflowVerdicts before = VRK_underflowLedgerVerdicts();
  const int trials = tarsk_test::SeedCount(400);
  int interventions = 0;
  for (int trial = 0; trial < trials; trial++) {
    Model m = RandomPolytree(rng);
    AddRandomEvidence(rng, m, trial);
    if (trial % 4 == 2) AddRandomIntervention(rng, m);
    interventions += m.controlled >= 0;
    const Exact exact = Enumerate(m);
    ExpectExact(m, exact, 2, trial % 2 == 0, "trial " + std::to_string(trial) + " polytree");
    if (HasFailure()) break;
  }
  EXPECT_GT(interventions, 0);
  ExpectBothSides(before, std::to_string(trials) + " polytrees, " + std::to_string(interventions) + " with an intervention");
}

}  // namespace

}  // namespace underflow_ledger_test
