// A subnormal table entry, a likelihood and a deterministic child in one
// chain: X0 (0, 1) -> X1 (rows (1, 0, 0) and (1e-310, 0, 1)) -> X2 (every
// row (1, 0)) -> X3 (every row (0, 1)), the likelihood (1, 1e-10, 0) on X1
// and X3 = x1 observed. Only X0 = x1, X1 = x0 survives the evidence, with
// weight 1e-310 (the likelihood's entry 1); the likelihoods' sum 1 + 1e-10
// divides it out: P(e) = 1e-310 / (1 + 1e-10), the posteriors X0 = (0, 1),
// X1 = (1, 0, 0), X2 = (1, 0). Worked out by hand here, and on random chains
// of this shape against enumeration over the joint in long double.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "definitions/node_val.h"
#include "network/network.h"
#include "network/node.h"
#include "support/network_builder.h"
#include "support/oracle_checks.h"
#include "support/seed_count.h"
#include "support/subnormal_chain.h"

namespace subnormal_chain_test {

namespace {

using tarsk_test::AddCpt;
using tarsk_test::ValueOf;

const unsigned kExactCodes[] = {0, 2, 10, 11, 12};

using Chain = tarsk_test::SubnormalChain;

// No value an update leaves valid holds a NaN.
void ExpectNoNaN(VRK_network& net, const std::string& where) {
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
    if (!net.GetNode(h)->GetValue()->IsValid()) continue;
    for (double v : ValueOf(net, h)) EXPECT_FALSE(std::isnan(v)) << where << ", node " << net.GetNode(h)->GetId();
  }
}

TEST(SubnormalChain, EveryExactCodeAnswersIt) {
  // 1e-310 is subnormal: its double holds it to about 5e-324 absolute, and
  // the likelihoods' sum 1 + 1e-10 moves it by 1e-320, some 2,000 steps of
  // the smallest double: an answer that left the likelihood unscaled is
  // off by far more than the few steps rounding allows.
  const double pe = Chain::EvidenceProbability();
  for (bool relevance : {true, false}) {
    for (int targets = 0; targets <= 2; targets++) {
      Chain chain;
      chain.net.SetRelevanceOn(relevance);
      if (targets >= 1) chain.net.SetTarget(chain.x0, true);
      if (targets >= 2) chain.net.SetTarget(chain.x2, true);
      const std::string label = std::string(relevance ? "relevance on" : "relevance off") + ", " +
                                std::to_string(targets) + " targets";
      double probability = -1;
      ASSERT_EQ(chain.net.ProbEvidence(&probability, false), 0) << label;
      EXPECT_NEAR(probability, pe, 5e-323) << label;
      for (unsigned code : kExactCodes) {
        const std::string where = label + ", code " + std::to_string(code);
        ASSERT_EQ(tarsk_test::UpdateWithAlgorithm(chain.net, code), 0)
            << where << ": " << chain.net.GetLogger()->GetLastErrorMessage();
        ExpectNoNaN(chain.net, where);
        tarsk_test::AssertPosterior(chain.net, chain.x0, {0, 1}, 1e-12, where);
        if (targets == 1) continue;
        tarsk_test::AssertPosterior(chain.net, chain.x2, {1, 0}, 1e-12, where);
        if (targets == 2) continue;
        tarsk_test::AssertPosterior(chain.net, chain.x1, {1, 0, 0}, 1e-12, where);
      }
    }
  }
}

// ---- Random chains of that shape, against enumeration ----------------------

// X0 -> X1 -> X2 -> X3: X1's rows hold subnormal entries (1e-308 .. 1e-318),
// zeros and moderate ones; X1 carries likelihoods with zeros and small
// entries; X2 and X3 are deterministic functions of their parents, some
// rows leaving no outcome of X1 possible; X2 or X3 is observed.
struct RandomChain {
  int outcomes[4];
  std::vector<double> tables[4];  // parent's outcome slowest, own fastest
  std::vector<double> likelihoods;
  int observedNode, observedOutcome;
};

RandomChain MakeChain(std::mt19937& rng) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  RandomChain r;
  for (int& n : r.outcomes) n = 2 + static_cast<int>(rng() % 2);
  // X0: a random prior, sometimes with a zero.
  for (int k = 0; k < r.outcomes[0]; k++) r.tables[0].push_back(unit(rng) < 0.3 ? 0.0 : 0.1 + unit(rng));
  if (r.tables[0][0] == 0 && r.tables[0][1] == 0) r.tables[0][1] = 1;
  double prior = 0;
  for (double e : r.tables[0]) prior += e;
  for (double& e : r.tables[0]) e /= prior;
  for (int node = 1; node < 4; node++) {
    for (int row = 0; row < r.outcomes[node - 1]; row++) {
      std::vector<double> entries(static_cast<size_t>(r.outcomes[node]), 0.0);
      if (node == 1) {
        for (double& e : entries) {
          const double u = unit(rng);
          e = u < 0.3 ? 0.0 : u < 0.7 ? std::pow(10.0, -308.0 - 10.0 * unit(rng)) : 0.1 + unit(rng);
        }
        if (*std::max_element(entries.begin(), entries.end()) < 0.1) entries[rng() % entries.size()] = 1;
      } else {
        entries[rng() % entries.size()] = 1;
      }
      double sum = 0;
      for (double e : entries) sum += e >= 0.1 ? e : 0;
      // The moderate entries take what the others leave.
      double rest = 1;
      for (double e : entries) rest -= e < 0.1 ? e : 0;
      for (double& e : entries)
        if (e >= 0.1) e = e / sum * rest;
      r.tables[node].insert(r.tables[node].end(), entries.begin(), entries.end());
    }
  }
  for (int k = 0; k < r.outcomes[1]; k++) {
    const double u = unit(rng);
    r.likelihoods.push_back(u < 0.25 ? 0.0 : u < 0.5 ? 1e-10 : u < 0.75 ? 1.0 : unit(rng));
  }
  if (*std::max_element(r.likelihoods.begin(), r.likelihoods.end()) == 0) r.likelihoods[0] = 1;
  r.observedNode = 2 + static_cast<int>(rng() % 2);
  r.observedOutcome = static_cast<int>(rng() % static_cast<unsigned>(r.outcomes[r.observedNode]));
  return r;
}

// The posteriors of X0, X1, X2 and X3 summed over the joint in long double
// (whose range reaches about 1e-4951); empty when the evidence is
// impossible. `evidence` receives P(e), the likelihoods scaled to sum 1.
std::vector<std::vector<double>> Enumerate(const RandomChain& r, long double* evidence) {
  std::vector<std::vector<long double>> sums(4);
  for (int i = 0; i < 4; i++) sums[static_cast<size_t>(i)].assign(static_cast<size_t>(r.outcomes[i]), 0.0L);
  long double total = 0;
  int x[4];
  for (x[0] = 0; x[0] < r.outcomes[0]; x[0]++)
    for (x[1] = 0; x[1] < r.outcomes[1]; x[1]++)
      for (x[2] = 0; x[2] < r.outcomes[2]; x[2]++)
        for (x[3] = 0; x[3] < r.outcomes[3]; x[3]++) {
          if (x[r.observedNode] != r.observedOutcome) continue;
          long double p = r.tables[0][static_cast<size_t>(x[0])];
          for (int i = 1; i < 4; i++) p *= r.tables[i][static_cast<size_t>(x[i - 1] * r.outcomes[i] + x[i])];
          p *= r.likelihoods[static_cast<size_t>(x[1])];
          total += p;
          for (int i = 0; i < 4; i++) sums[static_cast<size_t>(i)][static_cast<size_t>(x[i])] += p;
        }
  long double scale = 0;
  for (double l : r.likelihoods) scale += l;
  *evidence = total / scale;
  std::vector<std::vector<double>> posteriors;
  if (!(total > 0)) return posteriors;
  for (const auto& s : sums) {
    std::vector<double> p;
    for (long double v : s) p.push_back(static_cast<double>(v / total));
    posteriors.push_back(p);
  }
  return posteriors;
}

TEST(SubnormalChain, RandomChainsMatchEnumeration) {
  std::mt19937 rng(310);
  const int rounds = tarsk_test::SeedCount(60);
  int possible = 0, impossible = 0;
  for (int round = 0; round < rounds; round++) {
    const RandomChain r = MakeChain(rng);
    long double evidence = 0;
    const std::vector<std::vector<double>> truth = Enumerate(r, &evidence);
    (truth.empty() ? impossible : possible)++;
    for (bool relevance : {true, false}) {
      VRK_network net;
      // Findings are set with relevance off: relevance reasoning refuses
      // some impossible ones as they are set.
      net.SetRelevanceOn(false);
      int handle[4];
      handle[0] = AddCpt(net, "X0", r.outcomes[0], {}, r.tables[0]);
      for (int i = 1; i < 4; i++)
        handle[i] = AddCpt(net, ("X" + std::to_string(i)).c_str(), r.outcomes[i], {handle[i - 1]}, r.tables[i]);
      ASSERT_EQ(net.GetNode(handle[1])->GetValue()->SetVirtualEvidence(r.likelihoods), 0);
      ASSERT_EQ(net.GetNode(handle[r.observedNode])->GetValue()->SetEvidence(r.observedOutcome), 0);
      net.SetRelevanceOn(relevance);
      double probability = -1;
      ASSERT_EQ(net.ProbEvidence(&probability, false), 0);
      EXPECT_EQ(probability > 0, !truth.empty()) << "round " << round << ": " << probability;
      // To a double's digits where P(e) is normal, to a few steps of the
      // smallest double below that (a positive P(e) below the smallest
      // double reads as that double).
      const double expected = static_cast<double>(evidence);
      EXPECT_NEAR(probability, expected, std::max(1e-12 * expected, 5e-323)) << "round " << round;
      for (unsigned code : kExactCodes) {
        const std::string where =
            "round " + std::to_string(round) + ", code " + std::to_string(code) + (relevance ? ", relevance on" : "");
        const int status = tarsk_test::UpdateWithAlgorithm(net, code);
        ExpectNoNaN(net, where);
        if (truth.empty()) {
          EXPECT_EQ(status, -43) << where;
          continue;
        }
        ASSERT_EQ(status, 0) << where << ": " << net.GetLogger()->GetLastErrorMessage();
        for (int i = 0; i < 4; i++)
          if (i != r.observedNode)
            tarsk_test::AssertPosterior(net, handle[i], truth[static_cast<size_t>(i)], 1e-9, where);
      }
    }
  }
  // The draw holds both kinds.
  EXPECT_GE(possible, rounds / 4);
  EXPECT_GE(impossible, 1);
}

}  // namespace

}  // namespace subnormal_chain_test
