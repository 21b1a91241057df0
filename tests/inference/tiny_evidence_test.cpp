// Evidence whose probability lies far below the smallest double although it
// is possible: every algorithm answers it right or refuses it as a failed
// update, never with a confident wrong answer.
//
// The star: a root r (0.5, 0.5) with 1,500 children, each P(c = s0 | r) =
// 0.6 for r = s0 and 0.4 for r = s1; 751 children observed at s0 and 749 at
// s1. P(e) is about 1e-460, and each sample's weight (0.6^751 x 0.4^749 or
// the other way round, about 2^-1540) is below every double, subnormals
// included. P(r = s0 | e) = 1 / (1 + (0.4 / 0.6)^2) = 9/13.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "definitions/node_val.h"
#include "network/network.h"
#include "network/node.h"
#include "support/network_builder.h"

namespace tiny_evidence_test {

namespace {

using tarsk_test::AddCpt;
using tarsk_test::ValueOf;

const int kObservedS0 = 751, kObservedS1 = 749;

// The posterior of r from the log-likelihoods, independent of any engine.
double StarPosterior() {
  double s0 = kObservedS0 * std::log(0.6) + kObservedS1 * std::log(0.4);
  double s1 = kObservedS0 * std::log(0.4) + kObservedS1 * std::log(0.6);
  return 1 / (1 + std::exp(s1 - s0));
}

// `s0First`: the children observed at s0 come first in handle order, else
// last.
struct Star {
  explicit Star(bool s0First) {
    r = AddCpt(net, "r", 2, {}, {0.5, 0.5});
    int count = kObservedS0 + kObservedS1;
    for (int i = 0; i < count; i++) {
      std::string id = "c" + std::to_string(i);
      int c = AddCpt(net, id.c_str(), 2, {r}, {0.6, 0.4, 0.4, 0.6});
      bool atS0 = s0First ? i < kObservedS0 : i >= kObservedS1;
      EXPECT_EQ(net.GetNode(c)->GetValue()->SetEvidence(atS0 ? 0 : 1), 0);
    }
    net.SetNumberOfSamples(10000);
    net.SetRandSeed(1);
  }
  VRK_network net;
  int r;
};

TEST(TinyEvidence, StarIsAnsweredRightOrRefusedByEveryAlgorithm) {
  const double expected = StarPosterior();
  ASSERT_NEAR(expected, 9.0 / 13.0, 1e-12);
  // A sampler's answer from 10,000 samples: r is drawn from its prior (or
  // from learned tables), so the share of s0 draws varies by about 0.005,
  // and the answer, 2.25 n0 / (2.25 n0 + n1), by about 0.0043.
  const double samplerTolerance = 0.025;
  struct Case {
    unsigned code;
    bool exact;    // answers to rounding
    bool refuses;  // refuses -5: no sample survives
  };
  const Case cases[] = {
      {0, true, false},  {1, false, true},  {2, true, false},  {3, false, false}, {4, false, false},
      {5, false, false}, {6, false, false}, {7, false, false}, {8, false, false}, {9, true, false},
      {10, true, false}, {11, true, false}, {12, true, false},
  };
  for (bool s0First : {true, false}) {
    Star star(s0First);
    for (const Case& c : cases) {
      std::string label = "code " + std::to_string(c.code) + (s0First ? ", s0 first" : ", s1 first");
      star.net.SetDefaultBNAlgorithm(c.code);
      star.net.InvalidateValues();
      star.net.GetLogger()->Flush();
      int status = star.net.UpdateBeliefs();
      if (c.refuses) {
        EXPECT_EQ(status, -5) << label;
        EXPECT_FALSE(star.net.GetNode(star.r)->GetValue()->IsValid()) << label;
        continue;
      }
      ASSERT_EQ(status, 0) << label << ": " << star.net.GetLogger()->GetLastErrorMessage();
      ASSERT_TRUE(star.net.GetNode(star.r)->GetValue()->IsValid()) << label;
      std::vector<double> p = ValueOf(star.net, star.r);
      ASSERT_EQ(p.size(), 2u) << label;
      EXPECT_NEAR(p[0], expected, c.exact ? 1e-9 : samplerTolerance) << label;
      EXPECT_NEAR(p[0] + p[1], 1.0, 1e-12) << label;
    }
  }
}

// The probability of the evidence is below the smallest double and reads
// as the smallest positive double, by either method: 0 says that the
// evidence is impossible and nothing else, so that the annealed
// explanations, which refuse evidence of probability 0, answer this. The
// update answers too.
TEST(TinyEvidence, ProbabilityOfEvidenceBelowADoubleReadsTheSmallestDouble) {
  Star star(true);
  double probability = -1;
  EXPECT_EQ(star.net.ProbEvidence(&probability, false), 0);
  EXPECT_EQ(probability, std::numeric_limits<double>::denorm_min());
  ASSERT_EQ(star.net.UpdateBeliefs(), 0);
  EXPECT_NEAR(ValueOf(star.net, star.r)[0], 9.0 / 13.0, 1e-9);
  VRK_intArray map, states;
  map.Add(star.r);
  double score = -1, pe = -1;
  ASSERT_EQ(star.net.AnnealedMAP({}, map, states, &score, &pe, 1, nullptr), 0)
      << star.net.GetLogger()->GetLastErrorMessage();
  EXPECT_EQ(states[0], 0);
  EXPECT_NEAR(score, 9.0 / 13.0, 1e-9);
  EXPECT_EQ(pe, std::numeric_limits<double>::denorm_min());
}

// The same by the chain rule and by the trees over several pieces, on a
// smaller network: three findings of probability 1e-120 each, on children
// of a root r, and a fourth on a node apart; P(e) = 1e-360 x 1e-120.
TEST(TinyEvidence, AProductOfTinyFactorsStaysPositive) {
  VRK_network net;
  int r = AddCpt(net, "r", 2, {}, {0.5, 0.5});
  std::vector<int> observed;
  for (int i = 0; i < 3; i++)
    observed.push_back(AddCpt(net, ("c" + std::to_string(i)).c_str(), 2, {r}, {1e-120, 1 - 1e-120, 1e-120, 1 - 1e-120}));
  observed.push_back(AddCpt(net, "apart", 2, {}, {1e-120, 1 - 1e-120}));
  for (int h : observed) ASSERT_EQ(net.GetNode(h)->GetValue()->SetEvidence(0), 0);
  for (bool chainRule : {false, true}) {
    double probability = -1;
    EXPECT_EQ(net.ProbEvidence(&probability, chainRule), 0);
    EXPECT_EQ(probability, std::numeric_limits<double>::denorm_min()) << chainRule;
  }
}

// A table entry below the smallest normal double: x (0.5, 0.5) -> y with
// P(y = s1 | x) = a = 1.2962236360354878e-309 for x = s0 and b =
// 2.753675420568398e-316 for x = s1 (entries EM learns from a few records).
// With y = s1, P(e) = (a + b) / 2, about 6.5e-310, whose reciprocal is
// beyond the largest double; P(x | e) = (a, b) / (a + b), about (1 - 2.1e-7,
// 2.1e-7). Every algorithm answers it, or a sampler finds no sample (-5);
// none answers infinities or NaN as valid beliefs.
TEST(TinyEvidence, ASumBelowTheSmallestNormalDoubleStillScalesToOne) {
  const long double a = 1.2962236360354878e-309L, b = 2.753675420568398e-316L;
  const double expected = static_cast<double>(b / (a + b));
  ASSERT_NEAR(expected, 2.12438e-7, 1e-12);
  for (unsigned code = 0; code <= 12; code++) {
    SCOPED_TRACE(testing::Message() << "code " << code);
    VRK_network net;
    int x = AddCpt(net, "x", 2, {}, {0.5, 0.5});
    int y = AddCpt(net, "y", 2, {x}, {1, static_cast<double>(a), 1, static_cast<double>(b)});
    ASSERT_EQ(net.GetNode(y)->GetValue()->SetEvidence(1), 0);
    net.SetDefaultBNAlgorithm(code);
    net.SetNumberOfSamples(2000);
    net.SetRandSeed(3);
    double pe = -1;
    ASSERT_EQ(net.ProbEvidence(&pe, false), 0);
    EXPECT_NEAR(pe, static_cast<double>((a + b) / 2), 1e-323);
    const int status = net.UpdateBeliefs();
    const bool sampler = code == 1 || (code >= 3 && code <= 8);
    if (sampler && status == -5) continue;
    ASSERT_EQ(status, 0) << net.GetLogger()->GetLastErrorMessage();
    ASSERT_TRUE(net.GetNode(x)->GetValue()->IsValid());
    const std::vector<double> p = ValueOf(net, x);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_TRUE(std::isfinite(p[0]) && std::isfinite(p[1])) << p[0] << " " << p[1];
    EXPECT_NEAR(p[0] + p[1], 1.0, 1e-12);
    EXPECT_NEAR(p[1], expected, sampler ? 1e-3 : 1e-12);
  }
}

// Likelihoods with an entry below the smallest normal double: A (a, 0, 1)
// with a = 1.985012e-318, likelihoods (1, 0.03, l) with l = 2.526415e-318.
// Scaled to sum 1 (by 1.03) in doubles, l would keep about 19 bits; the
// posterior is P(A | e) = (a, 0, l) / (a + l) from the numbers as given,
// worked out here in long double (whose 64 bits hold each subnormal
// exactly): 0.43999658315473383 for a0. P(e) = (a + l) / 1.03. Every exact
// code, and loopy propagation, relevance on and off, before and after the
// probability of the evidence (which sets the evidence aside and back) is
// asked; the likelihoods read back are still those scaled to sum 1.
TEST(TinyEvidence, SubnormalLikelihoodsKeepTheirDigits) {
  const double a = 1.985012e-318, l = 2.526415e-318;
  const long double sum = static_cast<long double>(a) + static_cast<long double>(l);
  const std::vector<double> expected{static_cast<double>(a / sum), 0, static_cast<double>(l / sum)};
  ASSERT_EQ(expected[0], 0.43999658315473383);
  const double pe = static_cast<double>(sum / (1.0L + 0.03L + static_cast<long double>(l)));
  for (bool relevance : {true, false}) {
    VRK_network net;
    net.SetRelevanceOn(relevance);
    int x = AddCpt(net, "A", 3, {}, {a, 0, 1});
    ASSERT_EQ(net.GetNode(x)->GetValue()->SetVirtualEvidence(std::vector<double>{1, 0.03, l}), 0);
    std::vector<double> scaled;
    ASSERT_EQ(net.GetNode(x)->GetValue()->GetVirtualEvidence(scaled), 0);
    EXPECT_EQ(scaled[0], 1 / 1.03);
    EXPECT_NEAR(scaled[2], l / 1.03, 1e-323);
    for (int round = 0; round < 2; round++) {
      double probability = -1;
      ASSERT_EQ(net.ProbEvidence(&probability, false), 0);
      EXPECT_NEAR(probability, pe, 1e-323) << relevance;
      for (unsigned code : {0u, 2u, 9u, 10u, 11u, 12u}) {
        SCOPED_TRACE(testing::Message() << "code " << code << ", relevance " << relevance << ", round " << round);
        net.SetDefaultBNAlgorithm(code);
        net.InvalidateValues();
        ASSERT_EQ(net.UpdateBeliefs(), 0) << net.GetLogger()->GetLastErrorMessage();
        const std::vector<double> p = ValueOf(net, x);
        ASSERT_EQ(p.size(), 3u);
        EXPECT_NEAR(p[0], expected[0], 1e-15);
        EXPECT_EQ(p[1], 0);
        EXPECT_NEAR(p[2], expected[2], 1e-15);
      }
    }
    // The annealed search sets the likelihoods aside and back: its answer,
    // a2, has the same digits, and the network keeps them.
    VRK_intArray map, states;
    map.Add(x);
    double score = -1, probability = -1;
    ASSERT_EQ(net.AnnealedMAP({}, map, states, &score, &probability, 1, nullptr), 0)
        << net.GetLogger()->GetLastErrorMessage();
    EXPECT_EQ(states[0], 2);
    EXPECT_NEAR(score, expected[2], 1e-15);
    net.SetDefaultBNAlgorithm(0);
    ASSERT_EQ(net.UpdateBeliefs(), 0);
    EXPECT_NEAR(ValueOf(net, x)[0], expected[0], 1e-15);
  }
}

}  // namespace

}  // namespace tiny_evidence_test
