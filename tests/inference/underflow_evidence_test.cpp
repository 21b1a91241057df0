// Evidence that is possible although a single product of table entries lies
// below the smallest double: two entries of t = 1e-170 multiply to 1e-340.
// The exact algorithms answer it; only evidence of probability 0 is refused
// (-43). The values are worked out by hand, and on random networks by
// enumeration over the joint in long double (whose range reaches about
// 1e-4951, far below every product here).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "network/network.h"
#include "network/node.h"
#include "support/network_builder.h"
#include "support/oracle_checks.h"
#include "support/seed_count.h"

namespace underflow_evidence_test {

namespace {

using tarsk_test::AddCpt;
using tarsk_test::ValueOf;

const double t = 1e-170;
const double kSmallest = std::numeric_limits<double>::denorm_min();
const unsigned kExactCodes[] = {0, 2, 10, 11, 12};

std::string Where(unsigned code, bool relevance) {
  return "code " + std::to_string(code) + (relevance ? ", relevance on" : ", relevance off");
}

// A (1 - t, t) -> B (1, 0 | 1 - t, t) -> C (0.3, 0.7 | 0.6, 0.4), B = b1:
// P(e) = t * t = 1e-340; b1 rules out a0, so P(A | e) = (0, 1) and P(C | e)
// = (0.6, 0.4). With `likelihood`, A is uniform and its likelihoods (1 - t,
// t) stand for its prior: the same posteriors.
struct Chain {
  explicit Chain(bool likelihood) {
    a = AddCpt(net, "A", 2, {}, likelihood ? std::vector<double>{0.5, 0.5} : std::vector<double>{1 - t, t});
    b = AddCpt(net, "B", 2, {a}, {1, 0, 1 - t, t});
    c = AddCpt(net, "C", 2, {b}, {0.3, 0.7, 0.6, 0.4});
    if (likelihood) {
      EXPECT_EQ(net.GetNode(a)->GetValue()->SetVirtualEvidence(std::vector<double>{1 - t, t}), 0);
    }
    EXPECT_EQ(net.GetNode(b)->GetValue()->SetEvidence(1), 0);
  }
  VRK_network net;
  int a, b, c;
};

TEST(UnderflowEvidence, ChainIsAnsweredByEveryExactCode) {
  for (bool likelihood : {false, true}) {
    for (bool relevance : {true, false}) {
      Chain chain(likelihood);
      chain.net.SetRelevanceOn(relevance);
      double pe = -1;
      ASSERT_EQ(chain.net.ProbEvidence(&pe, false), 0);
      EXPECT_EQ(pe, kSmallest) << likelihood << relevance;
      for (unsigned code : kExactCodes) {
        const std::string where = Where(code, relevance) + (likelihood ? ", likelihood" : "");
        ASSERT_EQ(tarsk_test::UpdateWithAlgorithm(chain.net, code), 0)
            << where << ": " << chain.net.GetLogger()->GetLastErrorMessage();
        tarsk_test::AssertPosterior(chain.net, chain.a, {0, 1}, 1e-12, where);
        tarsk_test::AssertPosterior(chain.net, chain.c, {0.6, 0.4}, 1e-12, where);
        // No -43 of the first run is left behind in the log.
        EXPECT_EQ(chain.net.GetLogger()->GetNumberOfErrors(), 0) << where;
        VRK_intArray map, states;
        map.Add(chain.c);
        double score = -1, probability = -1;
        ASSERT_EQ(chain.net.AnnealedMAP({}, map, states, &score, &probability, 1, nullptr), 0)
            << where << ": " << chain.net.GetLogger()->GetLastErrorMessage();
        EXPECT_EQ(states[0], 0) << where;
        EXPECT_NEAR(score, 0.6, 1e-9) << where;
        std::vector<std::pair<int, int>> explanation;
        ASSERT_EQ(chain.net.AnnealedMPE(explanation, &score, &probability, 1, nullptr), 0)
            << where << ": " << chain.net.GetLogger()->GetLastErrorMessage();
        // A = a1 is implied by B = b1, so the explanation leaves it out.
        std::vector<std::pair<int, int>> expected{{chain.c, 0}};
        EXPECT_EQ(explanation, expected) << where;
        EXPECT_NEAR(score, 0.6, 1e-9) << where;
      }
    }
  }
}

// The same chain with B's b1 impossible under both outcomes of A is still
// refused as impossible, in the same words, relevance on or off.
TEST(UnderflowEvidence, ZeroEvidenceIsStillRefused) {
  VRK_network net;
  int a = AddCpt(net, "A", 2, {}, {1 - t, t});
  int b = AddCpt(net, "B", 2, {a}, {1, 0, 1, 0});
  AddCpt(net, "C", 2, {b}, {0.3, 0.7, 0.6, 0.4});
  // Relevance reasoning would refuse the finding as it is set.
  net.SetRelevanceOn(false);
  ASSERT_EQ(net.GetNode(b)->GetValue()->SetEvidence(1), 0);
  for (bool relevance : {false, true}) {
    net.SetRelevanceOn(relevance);
    double pe = -1;
    ASSERT_EQ(net.ProbEvidence(&pe, false), 0);
    EXPECT_EQ(pe, 0);
    for (unsigned code : kExactCodes) {
      const int status = tarsk_test::UpdateWithAlgorithm(net, code);
      tarsk_test::ExpectImpossibleEvidenceFailure(net, status, Where(code, relevance));
    }
  }
}

// A (t, 1 - t) -> B (a copy of A); A, B -> C (1 - t, t | 0.5, 0.5 | 0.5, 0.5
// | 1, 0), C = c1: only a0 b0 leaves c1 possible, P(e) = t * t; P(A = a0 |
// e) = P(B = b0 | e) = 1. Every creation order of the three nodes that
// keeps parents first, under every exact code for loops.
TEST(UnderflowEvidence, LoopIsAnsweredInEveryCreationOrder) {
  const std::vector<std::vector<int>> orders{{0, 1, 2}, {1, 0, 2}, {2, 0, 1}, {0, 2, 1}, {1, 2, 0}, {2, 1, 0}};
  for (const std::vector<int>& order : orders) {
    for (bool relevance : {true, false}) {
      // Nodes are created in `order` (their handles), arcs added once all
      // exist.
      VRK_network net;
      int handle[3];
      const char* ids[] = {"A", "B", "C"};
      for (int k : order) handle[k] = AddCpt(net, ids[k], 2);
      ASSERT_EQ(net.AddArc(handle[0], handle[1]), 0);
      ASSERT_EQ(net.AddArc(handle[0], handle[2]), 0);
      ASSERT_EQ(net.AddArc(handle[1], handle[2]), 0);
      const std::vector<double> tables[] = {{t, 1 - t}, {1, 0, 0, 1}, {1 - t, t, 0.5, 0.5, 0.5, 0.5, 1, 0}};
      for (int k = 0; k < 3; k++) {
        VRK_doubleArray items;
        for (double v : tables[k]) items.Add(v);
        ASSERT_EQ(net.GetNode(handle[k])->GetDefinition()->SetDefinition(items), 0);
      }
      ASSERT_EQ(net.GetNode(handle[2])->GetValue()->SetEvidence(1), 0);
      net.SetRelevanceOn(relevance);
      double pe = -1;
      ASSERT_EQ(net.ProbEvidence(&pe, false), 0);
      EXPECT_EQ(pe, kSmallest);
      for (unsigned code : {0u, 10u, 11u, 12u}) {
        std::string where = Where(code, relevance) + ", order " + std::to_string(order[0]) +
                            std::to_string(order[1]) + std::to_string(order[2]);
        ASSERT_EQ(tarsk_test::UpdateWithAlgorithm(net, code), 0)
            << where << ": " << net.GetLogger()->GetLastErrorMessage();
        tarsk_test::AssertPosterior(net, handle[0], {1, 0}, 1e-12, where);
        tarsk_test::AssertPosterior(net, handle[1], {1, 0}, 1e-12, where);
      }
    }
  }
}

// A node with arcs from the parents, in order, and its table.
int AddWithParents(VRK_network& net, const char* id, const std::vector<int>& parents, const std::vector<double>& table) {
  const int h = AddCpt(net, id, 2);
  for (int p : parents) EXPECT_EQ(net.AddArc(p, h), 0);
  EXPECT_EQ(net.GetNode(h)->GetDefinition()->SetDefinition(table), 0);
  return h;
}

// Roots X0 .. X(k-1), each (1 - u, u), and their child `id`, whose second
// outcome comes exactly when every root takes its second. The roots; the
// child's handle in `child`.
std::vector<int> AddTinyRootsAndChild(VRK_network& net, int k, double u, const char* id, int& child) {
  std::vector<int> roots;
  for (int i = 0; i < k; i++) roots.push_back(AddCpt(net, ("X" + std::to_string(i)).c_str(), 2, {}, {1 - u, u}));
  std::vector<double> table;
  for (int row = 0; row < (1 << k); row++) {
    const bool allSecond = row == (1 << k) - 1;
    table.push_back(allSecond ? 0 : 1);
    table.push_back(allSecond ? 1 : 0);
  }
  child = AddWithParents(net, id, roots, table);
  return roots;
}

// Roots X1 .. Xk, each (1 - u, u) with u = 1e-310 (a subnormal double); Y
// is y1 only when every root is x1 (deterministic), and Y = y1 is observed;
// a child C of X1 (0.3, 0.7 | 0.6, 0.4) is not. P(e) = u^k: 1e-4960 for 16
// roots, below the range of long double too, 1e-4650 for 15. The evidence
// leaves one configuration, so each root's posterior is (0, 1) and C's
// (0.6, 0.4). The probability of the evidence, below the smallest double,
// reads the smallest positive double: never 0, which says impossible.
TEST(UnderflowEvidence, EvidenceBelowEveryFloatingRangeIsAnsweredFromOneConfiguration) {
  const double u = 1e-310;
  for (int k : {15, 16}) {
    for (bool relevance : {true, false}) {
      VRK_network net;
      int yh = -1;
      const std::vector<int> roots = AddTinyRootsAndChild(net, k, u, "Y", yh);
      const int c = AddCpt(net, "C", 2, {roots[0]}, {0.3, 0.7, 0.6, 0.4});
      ASSERT_EQ(net.GetNode(yh)->GetValue()->SetEvidence(1), 0);
      net.SetRelevanceOn(relevance);
      const std::string label = std::to_string(k) + " roots" + (relevance ? ", relevance on" : ", relevance off");
      for (bool chainRule : {false, true}) {
        double pe = -1;
        ASSERT_EQ(net.ProbEvidence(&pe, chainRule), 0) << label;
        EXPECT_EQ(pe, kSmallest) << label << (chainRule ? ", chain rule" : ", trees");
      }
      for (unsigned code : kExactCodes) {
        const std::string where = label + ", code " + std::to_string(code);
        const int status = tarsk_test::UpdateWithAlgorithm(net, code);
        ASSERT_EQ(status, 0) << where << ": " << net.GetLogger()->GetLastErrorMessage();
        EXPECT_EQ(net.GetLogger()->GetNumberOfErrors(), 0) << where;
        for (int r : roots) tarsk_test::AssertPosterior(net, r, {0, 1}, 1e-12, where);
        tarsk_test::AssertPosterior(net, c, {0.6, 0.4}, 1e-12, where);
      }
    }
  }
}

// The same roots with the evidence on their own: each root observed x1 and
// a child D of all of them (y1 only when all are x1) unobserved: P(e) = u^k
// again, D's posterior (0, 1), by a table loaded beside zeros it does not
// hold.
TEST(UnderflowEvidence, ObservedTinyRootsAnswerTheirChild) {
  const double u = 1e-310;
  const int k = 16;
  for (bool relevance : {true, false}) {
    VRK_network net;
    int dh = -1;
    const std::vector<int> roots = AddTinyRootsAndChild(net, k, u, "D", dh);
    for (int r : roots) ASSERT_EQ(net.GetNode(r)->GetValue()->SetEvidence(1), 0);
    net.SetRelevanceOn(relevance);
    double pe = -1;
    ASSERT_EQ(net.ProbEvidence(&pe, false), 0);
    EXPECT_EQ(pe, kSmallest);
    for (unsigned code : kExactCodes) {
      const std::string where = Where(code, relevance);
      ASSERT_EQ(tarsk_test::UpdateWithAlgorithm(net, code), 0) << where << ": " << net.GetLogger()->GetLastErrorMessage();
      tarsk_test::AssertPosterior(net, dh, {0, 1}, 1e-12, where);
    }
  }
}

// A (1 - t, t) -> B with P(b0 | a0) = 1, P(b0 | a1) = t, B = b0: P(A = a1 |
// e) = t * t / (1 - t + t * t), about 1e-340, below the smallest double. It
// reads as the smallest double, never 0 (which would say a1 is impossible),
// by every exact code.
TEST(UnderflowEvidence, APosteriorBelowTheSmallestDoubleReadsThatDouble) {
  for (bool relevance : {true, false}) {
    VRK_network net;
    const int a = AddCpt(net, "A", 2, {}, {1 - t, t});
    const int b = AddCpt(net, "B", 2, {a}, {1, 0, t, 1 - t});
    ASSERT_EQ(net.GetNode(b)->GetValue()->SetEvidence(0), 0);
    net.SetRelevanceOn(relevance);
    for (unsigned code : kExactCodes) {
      const std::string where = Where(code, relevance);
      ASSERT_EQ(tarsk_test::UpdateWithAlgorithm(net, code), 0) << where << ": " << net.GetLogger()->GetLastErrorMessage();
      const std::vector<double> p = ValueOf(net, a);
      ASSERT_EQ(p.size(), 2u) << where;
      EXPECT_EQ(p[0], 1.0) << where;
      EXPECT_EQ(p[1], kSmallest) << where;
    }
  }
}

// ---- Random networks with tiny entries, against enumeration ------------------

struct RandomNet {
  int n = 0;
  std::vector<int> outcomes;
  std::vector<std::vector<int>> parents;
  std::vector<std::vector<double>> tables;  // parents' outcomes slowest, own fastest
  std::vector<int> evidence;                // -1: none
};

// Entries are 0, a tiny number (1e-120 .. 1e-200) or a moderate one; each
// row is scaled to sum 1 without touching its tiny entries' order of size.
RandomNet MakeRandom(std::mt19937& rng) {
  RandomNet r;
  r.n = 4 + static_cast<int>(rng() % 4);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int i = 0; i < r.n; i++) {
    r.outcomes.push_back(2 + static_cast<int>(rng() % 2));
    std::vector<int> ps;
    for (int p = 0; p < i; p++)
      if (unit(rng) < 0.45 && ps.size() < 3) ps.push_back(p);
    r.parents.push_back(ps);
    int rows = 1;
    for (int p : ps) rows *= r.outcomes[static_cast<size_t>(p)];
    std::vector<double> table;
    const int k = r.outcomes.back();
    for (int row = 0; row < rows; row++) {
      std::vector<double> entries(static_cast<size_t>(k));
      double moderate = 0;
      for (double& e : entries) {
        double u = unit(rng);
        e = u < 0.2 ? 0.0 : u < 0.6 ? std::pow(10.0, -120.0 - 80.0 * unit(rng)) : 0.1 + unit(rng);
        if (e >= 0.1) moderate += e;
      }
      if (moderate == 0) {
        entries[0] = 1;
        moderate = 1;
      }
      // The moderate entries take what the tiny ones leave.
      double tiny = 0;
      for (double e : entries)
        if (e < 0.1) tiny += e;
      for (double& e : entries)
        if (e >= 0.1) e = e / moderate * (1 - tiny);
      table.insert(table.end(), entries.begin(), entries.end());
    }
    r.tables.push_back(table);
  }
  r.evidence.assign(static_cast<size_t>(r.n), -1);
  const int observed = 1 + static_cast<int>(rng() % 3);
  for (int e = 0; e < observed; e++) {
    int node = static_cast<int>(rng() % static_cast<unsigned>(r.n));
    r.evidence[static_cast<size_t>(node)] = static_cast<int>(rng() % static_cast<unsigned>(r.outcomes[static_cast<size_t>(node)]));
  }
  return r;
}

// P(e) and every unobserved node's posterior, summed over the joint in long
// double; an empty result when P(e) is 0.
std::vector<std::vector<double>> Enumerate(const RandomNet& r, long double* pe) {
  std::vector<int> x(static_cast<size_t>(r.n), 0);
  std::vector<std::vector<long double>> sums(static_cast<size_t>(r.n));
  for (int i = 0; i < r.n; i++) sums[static_cast<size_t>(i)].assign(static_cast<size_t>(r.outcomes[static_cast<size_t>(i)]), 0.0L);
  long double total = 0;
  for (;;) {
    bool consistent = true;
    for (int i = 0; i < r.n && consistent; i++)
      consistent = r.evidence[static_cast<size_t>(i)] < 0 || r.evidence[static_cast<size_t>(i)] == x[static_cast<size_t>(i)];
    if (consistent) {
      long double p = 1;
      for (int i = 0; i < r.n; i++) {
        int index = 0;
        for (int q : r.parents[static_cast<size_t>(i)]) index = index * r.outcomes[static_cast<size_t>(q)] + x[static_cast<size_t>(q)];
        p *= r.tables[static_cast<size_t>(i)][static_cast<size_t>(index * r.outcomes[static_cast<size_t>(i)] + x[static_cast<size_t>(i)])];
      }
      total += p;
      for (int i = 0; i < r.n; i++) sums[static_cast<size_t>(i)][static_cast<size_t>(x[static_cast<size_t>(i)])] += p;
    }
    int d = r.n - 1;
    for (; d >= 0; d--) {
      if (++x[static_cast<size_t>(d)] < r.outcomes[static_cast<size_t>(d)]) break;
      x[static_cast<size_t>(d)] = 0;
    }
    if (d < 0) break;
  }
  *pe = total;
  std::vector<std::vector<double>> posteriors;
  if (!(total > 0)) return posteriors;
  for (int i = 0; i < r.n; i++) {
    std::vector<double> p;
    for (long double s : sums[static_cast<size_t>(i)]) p.push_back(static_cast<double>(s / total));
    posteriors.push_back(p);
  }
  return posteriors;
}

// Builds the network creating its nodes in `order` (arcs afterwards).
std::vector<int> BuildGraph(VRK_network& net, const RandomNet& r, const std::vector<int>& order) {
  std::vector<int> handle(static_cast<size_t>(r.n), -1);
  for (int i : order) handle[static_cast<size_t>(i)] = AddCpt(net, ("n" + std::to_string(i)).c_str(), r.outcomes[static_cast<size_t>(i)]);
  for (int i = 0; i < r.n; i++)
    for (int p : r.parents[static_cast<size_t>(i)]) EXPECT_EQ(net.AddArc(handle[static_cast<size_t>(p)], handle[static_cast<size_t>(i)]), 0);
  return handle;
}

// Sets the tables; false when one is refused (a table that would make the
// findings set impossible can be).
bool SetTables(VRK_network& net, const RandomNet& r, const std::vector<int>& handle) {
  for (int i = 0; i < r.n; i++) {
    VRK_doubleArray items;
    for (double v : r.tables[static_cast<size_t>(i)]) items.Add(v);
    if (net.GetNode(handle[static_cast<size_t>(i)])->GetDefinition()->SetDefinition(items) != 0) return false;
  }
  return true;
}

// The findings; false when one is refused (relevance reasoning refuses some
// impossible findings as they are set).
bool SetFindings(VRK_network& net, const RandomNet& r, const std::vector<int>& handle) {
  for (int i = 0; i < r.n; i++)
    if (r.evidence[static_cast<size_t>(i)] >= 0 &&
        net.GetNode(handle[static_cast<size_t>(i)])->GetValue()->SetEvidence(r.evidence[static_cast<size_t>(i)]) != 0)
      return false;
  return true;
}

TEST(UnderflowEvidence, RandomTinyNetworksMatchEnumeration) {
  std::mt19937 rng(76);
  int underflowing = 0, impossible = 0;
  const int rounds = tarsk_test::SeedCount(150);
  for (int round = 0; round < rounds; round++) {
    RandomNet r = MakeRandom(rng);
    long double pe = 0;
    std::vector<std::vector<double>> truth = Enumerate(r, &pe);
    if (pe > 0 && pe < 1e-308L) underflowing++;
    if (!(pe > 0)) impossible++;
    std::vector<int> order(static_cast<size_t>(r.n));
    for (int i = 0; i < r.n; i++) order[static_cast<size_t>(i)] = i;
    // Variant 0: created in topological order; 1: in another order; 2: that
    // order, the tables edited after the findings.
    for (int variant = 0; variant < 3; variant++) {
      if (variant == 1) std::shuffle(order.begin(), order.end(), rng);
      VRK_network net;
      std::vector<int> handle = BuildGraph(net, r, order);
      const bool refused = variant < 2 ? !SetTables(net, r, handle) || !SetFindings(net, r, handle)
                                       : !SetFindings(net, r, handle) || !SetTables(net, r, handle);
      if (refused) {
        EXPECT_FALSE(pe > 0) << "round " << round;
        continue;
      }
      for (bool relevance : {true, false}) {
        net.SetRelevanceOn(relevance);
        double probability = -1;
        ASSERT_EQ(net.ProbEvidence(&probability, false), 0);
        if (pe > 0) {
          // Subnormal answers carry fewer digits.
          const double expected = std::max(static_cast<double>(pe), kSmallest);
          EXPECT_NEAR(probability, expected, expected * 1e-9 + 4 * kSmallest) << "round " << round;
          EXPECT_GT(probability, 0) << "round " << round;
        }
        else
          EXPECT_EQ(probability, 0) << "round " << round;
        for (unsigned code : {0u, 10u, 11u, 12u}) {
          std::string where = "round " + std::to_string(round) + ", " + Where(code, relevance) + ", order " +
                              std::to_string(variant);
          int status = tarsk_test::UpdateWithAlgorithm(net, code);
          if (!(pe > 0)) {
            EXPECT_EQ(status, -43) << where;
            continue;
          }
          ASSERT_EQ(status, 0) << where << ": " << net.GetLogger()->GetLastErrorMessage();
          for (int i = 0; i < r.n; i++) {
            if (r.evidence[static_cast<size_t>(i)] >= 0) continue;
            tarsk_test::AssertPosterior(net, handle[static_cast<size_t>(i)], truth[static_cast<size_t>(i)], 1e-9, where);
          }
          tarsk_test::ExpectMemoAnswerConfirmed(net, status, where);
        }
      }
    }
  }
  // The draw holds both kinds of the cases that matter.
  EXPECT_GE(underflowing, 10);
  EXPECT_GE(impossible, 5);
}

// ---- The clique-weight limit and targets ---------------------------------------

// A -> B -> C, C observed: the tree needs 4 + 2 = 6 entries. The limit of 5
// holds without targets and with two; with exactly one target no weight limit
// applies and the tree runs.
TEST(CliqueWeightLimit, HoldsWithoutTargetsAndWithTwoButNotWithOne) {
  const double a0 = 0.2 * (0.3 * 0.1 + 0.7 * 0.5), a1 = 0.8 * (0.6 * 0.1 + 0.4 * 0.5);
  for (unsigned code : {0u, 11u, 12u}) {
    for (int targets = 0; targets <= 2; targets++) {
      VRK_network net;
      int a = AddCpt(net, "A", 2, {}, {0.2, 0.8});
      int b = AddCpt(net, "B", 2, {a}, {0.3, 0.7, 0.6, 0.4});
      int c = AddCpt(net, "C", 2, {b}, {0.1, 0.9, 0.5, 0.5});
      ASSERT_EQ(net.GetNode(c)->GetValue()->SetEvidence(0), 0);
      net.GetUserProperties().AddProperty("VRK_CLUSTERING_INITIAL_THRESHOLD", "5");
      net.GetUserProperties().AddProperty("VRK_REL_DECOMP_DISABLE_FALLBACK", "1");
      if (targets >= 1) net.SetTarget(a, true);
      if (targets >= 2) net.SetTarget(b, true);
      std::string where = "code " + std::to_string(code) + ", targets " + std::to_string(targets);
      int status = tarsk_test::UpdateWithAlgorithm(net, code);
      if (code != 0 || targets == 1) {
        // The decomposition's own thresholds split the work into one-node
        // groups, and one target runs without limit.
        ASSERT_EQ(status, 0) << where << ": " << net.GetLogger()->GetLastErrorMessage();
        // P(a0 | c0) = 0.2 (0.3 0.1 + 0.7 0.5) / P(c0).
        tarsk_test::AssertPosterior(net, a, {a0 / (a0 + a1), a1 / (a0 + a1)}, 1e-12, where);
        continue;
      }
      EXPECT_EQ(status, -42) << where;
      EXPECT_NE(std::string(net.GetLogger()->GetLastErrorMessage()).find("needs 6 clique table entries"),
                std::string::npos)
          << where << ": " << net.GetLogger()->GetLastErrorMessage();
      EXPECT_NE(std::string(net.GetLogger()->GetLastErrorMessage()).find("more than the clique-weight limit of 5"),
                std::string::npos)
          << where;
      // At the tree's size it answers.
      int at = net.GetUserProperties().FindProperty("VRK_CLUSTERING_INITIAL_THRESHOLD");
      net.GetUserProperties().DeleteProperty(at);
      net.GetUserProperties().AddProperty("VRK_CLUSTERING_INITIAL_THRESHOLD", "6");
      ASSERT_EQ(tarsk_test::UpdateWithAlgorithm(net, code), 0) << where;
      tarsk_test::AssertPosterior(net, a, {a0 / (a0 + a1), a1 / (a0 + a1)}, 1e-12, where);
    }
  }
}

}  // namespace

}  // namespace underflow_evidence_test
