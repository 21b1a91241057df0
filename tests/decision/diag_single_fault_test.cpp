// Single-fault test ranking: the three measures, the value of a test against
// its cost, the rows of tests that are not rated, the positions of the result
// values and the costs of test groups. Expected numbers come from Bayes' rule
// worked by hand on the fixtures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "decision/diag_rank_order.h"
#include "decision/diag_session.h"
#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "foundation/number_text.h"
#include "foundation/user_properties.h"
#include "network/node.h"
#include "support/diag_networks.h"
#include "support/enumeration_oracle.h"
#include "support/equation_helpers.h"
#include "support/network_builder.h"

namespace diag_single_fault_test {

namespace {

using tarsk_test::AddCpt;
using tarsk_test::MakeTest;
using tarsk_test::OneFaultOneTest;
using tarsk_test::SetCosts;

double Plogp(double p) { return p > 0 ? -p * std::log2(p) : 0.0; }
double H2(double p) { return Plogp(p) + Plogp(1 - p); }

// P(T = pos) = 0.1 * 0.9 + 0.9 * 0.2; P(F | pos) = 0.09 / 0.27; P(F | neg) = 0.01 / 0.73.
constexpr double kPos = 0.27;
constexpr double kFaultIfPos = 0.09 / 0.27;
constexpr double kFaultIfNeg = 0.01 / 0.73;

std::vector<double> Values(const VRK_diagNetwork& s, int at, int n) {
  return std::vector<double>(s.GetResultValues().begin() + at, s.GetResultValues().begin() + at + n);
}

void ExpectNear(const std::vector<double>& actual, const std::vector<double>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); i++) EXPECT_NEAR(actual[i], expected[i], 1e-12) << "item " << i;
}

TEST(SingleFaultRanking, EachMeasureMatchesBayesRuleByHand) {
  const double h0 = H2(0.1), e0 = H2(kFaultIfPos), e1 = H2(kFaultIfNeg);
  const double expectedEntropy = kPos * e0 + (1 - kPos) * e1;
  struct Case {
    unsigned code;
    double strengthField, value;
    std::vector<double> measures;
  } cases[] = {
      // The largest signed change: +0.2333 after a positive result.
      {0x800, -1.0, kFaultIfPos - 0.1, {kFaultIfPos - 0.1, kFaultIfNeg - 0.1}},
      {0x400, std::fabs(expectedEntropy - h0), std::fabs(expectedEntropy - h0), {std::fabs(e0 - h0), std::fabs(e1 - h0)}},
      {0x200, std::fabs(h0 - expectedEntropy) / h0, std::fabs(h0 - expectedEntropy) / h0,
       {std::fabs(e0 - h0), std::fabs(e1 - h0)}},
  };
  EXPECT_NEAR(kFaultIfPos - 0.1, 0.2333, 1e-4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    OneFaultOneTest fx;
    VRK_diagNetwork session(&fx.net);
    ASSERT_EQ(session.SetPursuedFault(0), 0);
    ASSERT_EQ(session.SetSingleFaultAlgorithm(c.code), 0);
    ASSERT_EQ(session.UpdateTestStrengths(), 0);
    ASSERT_EQ(session.GetTestResults().size(), 1u);
    const VRK_diagTestResult& row = session.GetTestResults()[0];
    EXPECT_EQ(row.node, fx.test);
    EXPECT_NEAR(row.strength, c.strengthField, 1e-12);
    EXPECT_EQ(row.cost, 0.0);
    EXPECT_NEAR(row.value, c.value, 1e-12);
    EXPECT_EQ(row.probabilitiesAt, 0);
    EXPECT_EQ(row.posteriorsAt, 2);
    EXPECT_EQ(row.outcomeMeasuresAt, 4);
    ExpectNear(session.GetResultValues(), {kPos, 1 - kPos, kFaultIfPos, kFaultIfNeg, c.measures[0], c.measures[1]});
  }
}

TEST(SingleFaultRanking, ValueIsStrengthLessAlphaTimesCost) {
  const double strength = kFaultIfPos - 0.1;
  struct Case {
    double cost;
    const char* alpha;  // nullptr: the property is absent and reads as 1
    bool negativeFirst;
    double costField, value;
  } cases[] = {
      {0.0, nullptr, false, 0.0, strength},
      {0.05, nullptr, false, 0.05, strength - 0.05},
      {0.05, "2", false, 0.05, strength - 0.1},
      {0.05, "cheap", false, 0.05, strength},  // a text that is no number reads as 0
      {-1.0, nullptr, false, 0.0, strength},
      {-1.0, nullptr, true, -1.0, DBL_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cost);
    OneFaultOneTest fx;
    SetCosts(fx.net, fx.test, {c.cost});
    if (c.alpha != nullptr) fx.net.GetUserProperties().AddProperty("DIAG_alphaValue", c.alpha);
    VRK_diagNetwork session(&fx.net);
    session.negativeCostRanksFirst = c.negativeFirst;
    ASSERT_EQ(session.SetPursuedFault(0), 0);
    ASSERT_EQ(session.UpdateTestStrengths(), 0);
    const VRK_diagTestResult& row = session.GetTestResults()[0];
    EXPECT_EQ(row.cost, c.costField);
    EXPECT_NEAR(row.value, c.value, 1e-12);
    // What the row was rated by stays the strength, whatever the cost.
    EXPECT_NEAR(row.measure, strength, 1e-12);
  }
}

// F (0.3, 0.7), fault F = 1, with three tests of F: T1 (0.9, 0.1 | 0.1, 0.9)
// free, T2 (0.7, 0.3 | 0.3, 0.7) at cost 0.4 and T3 (0.6, 0.4 | 0.4, 0.6)
// free. By Bayes' rule: T1 = 0 (0.34) takes P(F = 1) to 0.07 / 0.34, T1 = 1
// (0.66) to 0.63 / 0.66; T2 = 0 (0.42) to 0.5, T2 = 1 (0.58) to 0.49 / 0.58;
// T3 = 0 (0.46) to 0.28 / 0.46, T3 = 1 (0.54) to 0.42 / 0.54. Each test's
// largest change lowers the fault, so its strength under 0x800 is negative;
// its size less the cost orders the tests, and T2's cost puts it last.
TEST(SingleFaultRanking, ACostNeverRaisesATestsRank) {
  struct Test {
    double pos, post0, post1, cost;
  };
  const Test tests[] = {{0.34, 0.07 / 0.34, 0.63 / 0.66, 0.0},
                        {0.42, 0.5, 0.49 / 0.58, 0.4},
                        {0.46, 0.28 / 0.46, 0.42 / 0.54, 0.0}};
  auto strength = [](unsigned code, const Test& t) {
    if (code == 0x800) return std::fabs(t.post0 - 0.7) >= std::fabs(t.post1 - 0.7) ? t.post0 - 0.7 : t.post1 - 0.7;
    double e = t.pos * H2(t.post0) + (1 - t.pos) * H2(t.post1);
    return code == 0x400 ? std::fabs(e - H2(0.7)) : std::fabs(e - H2(0.7)) / H2(0.7);
  };
  EXPECT_NEAR(strength(0x800, tests[0]), -0.494118, 1e-6);
  EXPECT_NEAR(strength(0x800, tests[1]), -0.2, 1e-12);
  for (unsigned code : {0x800u, 0x400u, 0x200u}) {
    SCOPED_TRACE(code);
    VRK_network net;
    int f = AddCpt(net, "F", 2, {}, {0.3, 0.7});
    std::vector<int> handles{AddCpt(net, "T1", 2, {f}, {0.9, 0.1, 0.1, 0.9}),
                             AddCpt(net, "T2", 2, {f}, {0.7, 0.3, 0.3, 0.7}),
                             AddCpt(net, "T3", 2, {f}, {0.6, 0.4, 0.4, 0.6})};
    tarsk_test::MakeFaultNode(net, f, {1});
    for (int h : handles) MakeTest(net, h);
    SetCosts(net, handles[1], {0.4});
    VRK_diagNetwork session(&net);
    ASSERT_EQ(session.SetPursuedFault(0), 0);
    ASSERT_EQ(session.SetSingleFaultAlgorithm(code), 0);
    ASSERT_EQ(session.UpdateTestStrengths(), 0);
    const std::vector<VRK_diagTestResult>& rows = session.GetTestResults();
    ASSERT_EQ(rows.size(), 3u);
    std::vector<double> values;
    for (size_t i = 0; i < 3; i++) {
      EXPECT_EQ(rows[i].node, handles[i]);
      EXPECT_NEAR(rows[i].measure, strength(code, tests[i]), 1e-12) << i;
      EXPECT_NEAR(rows[i].value, std::fabs(strength(code, tests[i])) - tests[i].cost, 1e-12) << i;
      values.push_back(rows[i].value);
    }
    EXPECT_EQ(VRK_diagRankOrder::Order(values), (std::vector<int>{0, 2, 1}));
  }
}

// F (0.5, 0.5) with two tests that move it from 0.5 to 0.1 or 0.9: the
// largest change of each is +-0.4 and which sign wins is rounding's choice.
// The mirror test T2 (0.1, 0.9 | 0.9, 0.1) tells exactly as much: both are
// ties whatever their signs, kept in list order ahead of the weaker T3.
TEST(SingleFaultRanking, TheSignRoundingGivesAStrengthDoesNotReorderTests) {
  VRK_network net;
  int f = AddCpt(net, "F", 2, {}, {0.5, 0.5});
  int t3 = AddCpt(net, "T3", 2, {f}, {0.6, 0.4, 0.4, 0.6});
  int t1 = AddCpt(net, "T1", 2, {f}, {0.9, 0.1, 0.1, 0.9});
  int t2 = AddCpt(net, "T2", 2, {f}, {0.1, 0.9, 0.9, 0.1});
  tarsk_test::MakeFaultNode(net, f, {0});
  for (int h : {t3, t1, t2}) MakeTest(net, h);
  VRK_diagNetwork session(&net);
  ASSERT_EQ(session.SetPursuedFault(0), 0);
  ASSERT_EQ(session.UpdateTestStrengths(), 0);
  const std::vector<VRK_diagTestResult>& rows = session.GetTestResults();
  ASSERT_EQ(rows.size(), 3u);
  std::vector<double> values;
  for (const VRK_diagTestResult& row : rows) values.push_back(row.value);
  EXPECT_NEAR(std::fabs(rows[0].measure), 0.1, 1e-12);
  EXPECT_NEAR(std::fabs(rows[1].measure), 0.4, 1e-12);
  EXPECT_NEAR(std::fabs(rows[2].measure), 0.4, 1e-12);
  EXPECT_NEAR(values[1], 0.4, 1e-12);
  EXPECT_NEAR(values[2], 0.4, 1e-12);
  EXPECT_EQ(VRK_diagRankOrder::Order(values), (std::vector<int>{1, 2, 0}));
}

// F (0.3, 0.7) with an observed child O, P(O = 0 | F = 0) = l and
// P(O = 0 | F = 1) = 0.5, O = 0, and the test T (0.9, 0.1 | 0.1, 0.9). For
// a tiny l F is certain: P(F = 0 | O = 0) = 0.3 l / (0.3 l + 0.35) and F = 1
// is 1 or 0.9999999999999999. An entropy of that size is rounding noise,
// taken as 0: whichever outcome is pursued, 0x200 and 0x400 rate T 0. With
// l = 1e-6 F = 0 is unlikely, not certain, and T's strengths are those of
// Bayes' rule.
TEST(SingleFaultRanking, ACertainFaultGivesNoEntropyStrength) {
  auto bits = [](double p) { return H2(p); };
  for (double l : {1e-20, 1e-16, 1e-15, 1e-6}) {
    for (int pursued : {0, 1}) {
      for (unsigned code : {0x200u, 0x400u}) {
        SCOPED_TRACE(testing::Message() << "l " << l << ", pursued " << pursued << ", code " << code);
        VRK_network net;
        int f = AddCpt(net, "F", 2, {}, {0.3, 0.7});
        int o = AddCpt(net, "O", 2, {f}, {l, 1 - l, 0.5, 0.5});
        int t = AddCpt(net, "T", 2, {f}, {0.9, 0.1, 0.1, 0.9});
        tarsk_test::MakeFaultNode(net, f, {pursued});
        MakeTest(net, t);
        ASSERT_EQ(net.GetNode(o)->GetValue()->SetEvidence(0), 0);
        VRK_diagNetwork session(&net);
        ASSERT_EQ(session.SetPursuedFault(0), 0);
        ASSERT_EQ(session.SetSingleFaultAlgorithm(code), 0);
        ASSERT_EQ(session.UpdateTestStrengths(), 0);
        const VRK_diagTestResult& row = session.GetTestResults()[0];
        double expected = 0;
        if (l > 1e-12) {
          double p0 = 0.3 * l / (0.3 * l + 0.35);
          double pos = 0.9 * p0 + 0.1 * (1 - p0);
          double e = pos * bits(0.9 * p0 / pos) + (1 - pos) * bits(0.1 * p0 / (1 - pos));
          expected = code == 0x400 ? std::fabs(e - bits(p0)) : std::fabs(e - bits(p0)) / bits(p0);
          ASSERT_GT(expected, 1e-6);
        }
        EXPECT_NEAR(row.strength, expected, 1e-9 * std::max(1.0, expected));
        EXPECT_NEAR(row.value, expected, 1e-9 * std::max(1.0, expected));
      }
    }
  }
}

TEST(SingleFaultRanking, ReadingAlphaAddsTheDefaultProperty) {
  OneFaultOneTest fx;
  SetCosts(fx.net, fx.test, {0.5});
  VRK_diagNetwork session(&fx.net);
  ASSERT_EQ(session.SetPursuedFault(0), 0);
  ASSERT_EQ(fx.net.GetUserProperties().FindProperty("DIAG_alphaValue"), -2);
  ASSERT_EQ(session.UpdateTestStrengths(), 0);
  int at = fx.net.GetUserProperties().FindProperty("DIAG_alphaValue");
  ASSERT_GE(at, 0);
  EXPECT_STREQ(fx.net.GetUserProperties().GetValue(at), "1");
}

// Two tests of fault F = 0, P(F = 0) = 0.2: Cheap (0.99, 0.01 | 0.01, 0.99)
// free and Dear (0.9, 0.1 | 0.2, 0.8) at cost 0.5. By Bayes' rule Cheap = 0
// (0.2 * 0.99 + 0.8 * 0.01 = 0.206) takes F = 0 to 0.198 / 0.206, Cheap = 1
// to 0.002 / 0.794; Dear = 0 (0.18 + 0.16 = 0.34) to 0.18 / 0.34, Dear = 1 to
// 0.02 / 0.66. Under 0x800 Cheap is worth +0.7612 and Dear +0.3294 less the
// weighted cost. A weight of -1 would make Dear's cost raise it to 0.8294,
// above Cheap, and an infinite one would make every costly test's value
// -infinity: a weight below 0, infinite or NaN is refused, naming the
// property and its text, and the refusal leaves the last ranking in place.
// So is the largest weight the network keeps beside it. A text that is not
// wholly a number reads as 0, also when it starts with one, and the log
// says so (code 0), naming the text.
TEST(SingleFaultRanking, AWeightOfCostsThatIsNoFiniteNumberOfZeroOrMoreIsRefused) {
  const double cheap = std::max(0.198 / 0.206 - 0.2, 0.2 - 0.002 / 0.794);
  const double dear = std::max(0.18 / 0.34 - 0.2, 0.2 - 0.02 / 0.66);
  EXPECT_NEAR(cheap, 0.7612, 1e-4);
  EXPECT_NEAR(dear, 0.3294, 1e-4);
  const char* const alphaId = "DIAG_alphaValue";
  const char* const maxId = "DIAG_maxAlphaValue";
  struct Case {
    const char* property;
    const char* alpha;
    int status;
    double cheapValue, dearValue;
  } cases[] = {
      {alphaId, "0", 0, cheap, dear},
      {alphaId, "-0", 0, cheap, dear},
      {alphaId, "1", 0, cheap, dear - 0.5},
      {alphaId, " 0.5 ", 0, cheap, dear - 0.25},
      {alphaId, "0.5x", 0, cheap, dear},
      {alphaId, "0,5", 0, cheap, dear},
      {alphaId, "half", 0, cheap, dear},
      {alphaId, "", 0, cheap, dear},
      {alphaId, "-1", -4, 0, 0},
      {alphaId, "-1e-300", -4, 0, 0},
      {alphaId, "nan", -4, 0, 0},
      {alphaId, "inf", -4, 0, 0},
      {alphaId, "-inf", -4, 0, 0},
      {alphaId, "1e999", -4, 0, 0},
      {maxId, "20", 0, cheap, dear - 0.5},
      {maxId, "ten", 0, cheap, dear - 0.5},
      {maxId, "-1", -4, 0, 0},
      {maxId, "inf", -4, 0, 0},
      {maxId, "nan", -4, 0, 0},
  };
  for (bool nested : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.property << " '" << c.alpha << "'"
                                      << (nested ? " through the discretized copy" : ""));
      VRK_network net;
      int f = AddCpt(net, "F", 2, {}, {0.2, 0.8});
      int cheapTest = AddCpt(net, "Cheap", 2, {f}, {0.99, 0.01, 0.01, 0.99});
      int dearTest = AddCpt(net, "Dear", 2, {f}, {0.9, 0.1, 0.2, 0.8});
      tarsk_test::MakeFaultNode(net, f, {0});
      MakeTest(net, cheapTest);
      MakeTest(net, dearTest);
      SetCosts(net, dearTest, {0.5});
      if (nested) {
        int q = tarsk_test::AddEquation(net, "Q", "Q=Normal(0,1)", -4, 4);
        ASSERT_EQ(tarsk_test::EquationOf(net, q)->SetDiscIntervals(tarsk_test::Intervals({0, 4}), -4, 4), 0);
      }
      VRK_diagNetwork session(&net);
      ASSERT_EQ(session.SetPursuedFault(0), 0);
      ASSERT_EQ(session.UpdateTestStrengths(), 0);  // weight 1, the default
      net.GetUserProperties().AddProperty(c.property, c.alpha);
      net.GetLogger()->Flush();
      ASSERT_EQ(session.UpdateTestStrengths(), c.status);
      const std::vector<VRK_diagTestResult>& rows = session.GetTestResults();
      ASSERT_EQ(rows.size(), 2u);
      if (c.status != 0) {
        EXPECT_EQ(std::string(net.GetLogger()->GetLastErrorMessage()),
                  std::string(c.property == alphaId ? "The weight of costs" : "The largest weight of costs") +
                      ", the network's property " + c.property + ", is '" + c.alpha +
                      "': it must be a finite number of 0 or more (0 ranks the tests by strength alone), since a "
                      "negative weight would make a cost raise a test and an infinite one would give every costly "
                      "test the same value");
        EXPECT_NEAR(rows[1].value, dear - 0.5, 1e-12);  // the ranking before
        continue;
      }
      EXPECT_NEAR(rows[0].value, c.cheapValue, 1e-12);
      EXPECT_NEAR(rows[1].value, c.dearValue, 1e-12);
      EXPECT_EQ(VRK_diagRankOrder::Order({rows[0].value, rows[1].value}), (std::vector<int>{0, 1}));
      // The texts that are no number: warned of, naming the text.
      std::string text = c.alpha;
      bool number = text.find_first_of("0123456789") != std::string::npos && text.find_first_of(",x") == std::string::npos;
      std::string warning;
      for (int i = 0; i < net.GetLogger()->GetNumberOfErrors(); i++)
        if (net.GetLogger()->GetError(i) == 0) warning = net.GetLogger()->GetErrorMessage(i);
      if (number) {
        EXPECT_EQ(warning, "");
        continue;
      }
      EXPECT_EQ(warning, std::string(c.property == alphaId ? "The weight of costs" : "The largest weight of costs") +
                             ", the network's property " + c.property + ", is '" + c.alpha +
                             "', which is no number: it is read as 0" +
                             (text == "0,5" ? " (numbers take a decimal point: 0.5, not 0,5)" : ""));
    }
  }
}

// F (0.7, 0.3), fault F = 1, with the test T (0.8, 0.2 | 0.3, 0.7). After
// the session's first ranking F becomes (0.4, 0.6), T (0.9, 0.1 | 0.1, 0.9)
// and T gets the cost 0.1. The ranking reads the tables the fault beliefs
// read: those the network has at the call, whether the session goes on, is
// restarted or is made anew, directly or through the discretized copy (there
// from the start, or after an equation node joined the network).
TEST(SingleFaultRanking, ARankingReadsTheTablesTheNetworkHasNow) {
  // P(F = 1) = f1, P(T = 0 | F = 0) = a, P(T = 0 | F = 1) = b, by Bayes' rule.
  struct Expected {
    double prior, q0, post0, post1;
  };
  auto bayes = [](double f1, double a, double b) {
    double q0 = (1 - f1) * a + f1 * b;
    return Expected{f1, q0, f1 * b / q0, f1 * (1 - b) / (1 - q0)};
  };
  const Expected before = bayes(0.3, 0.8, 0.3), after = bayes(0.6, 0.9, 0.1);
  EXPECT_NEAR(before.q0, 0.65, 1e-12);
  EXPECT_NEAR(before.post1 - before.prior, 0.3, 1e-12);
  EXPECT_NEAR(after.q0, 0.42, 1e-12);
  EXPECT_NEAR(after.post0 - after.prior, -0.457142857142857, 1e-12);
  auto check = [](const VRK_diagNetwork& session, const Expected& e, double cost) {
    ASSERT_EQ(session.GetTestResults().size(), 1u);
    const VRK_diagTestResult& row = session.GetTestResults()[0];
    double m0 = e.post0 - e.prior, m1 = e.post1 - e.prior;
    double strength = std::fabs(m0) >= std::fabs(m1) ? m0 : m1;
    EXPECT_NEAR(row.measure, strength, 1e-12);
    EXPECT_EQ(row.cost, cost);
    EXPECT_NEAR(row.value, std::fabs(strength) - cost, 1e-12);
    ExpectNear(session.GetResultValues(), {e.q0, 1 - e.q0, e.post0, e.post1, m0, m1});
  };
  enum Route { kGoOn, kRestart, kNewSession };
  for (int nested : {0, 1, 2}) {
    for (Route route : {kGoOn, kRestart, kNewSession}) {
      SCOPED_TRACE(testing::Message() << "equation node " << nested << ", route " << route);
      VRK_network net;
      int f = AddCpt(net, "F", 2, {}, {0.7, 0.3});
      int t = AddCpt(net, "T", 2, {f}, {0.8, 0.2, 0.3, 0.7});
      tarsk_test::MakeFaultNode(net, f, {1});
      MakeTest(net, t);
      auto addEquationNode = [&net] {
        int q = tarsk_test::AddEquation(net, "Q", "Q=Normal(0,1)", -4, 4);
        ASSERT_EQ(tarsk_test::EquationOf(net, q)->SetDiscIntervals(tarsk_test::Intervals({0, 4}), -4, 4), 0);
      };
      if (nested == 1) addEquationNode();
      std::unique_ptr<VRK_diagNetwork> session(new VRK_diagNetwork(&net));
      ASSERT_EQ(session->SetPursuedFault(0), 0);
      ASSERT_EQ(session->UpdateTestStrengths(), 0);
      check(*session, before, 0.0);

      ASSERT_EQ(net.GetNode(f)->GetDefinition()->SetDefinition(std::vector<double>{0.4, 0.6}), 0);
      ASSERT_EQ(net.GetNode(t)->GetDefinition()->SetDefinition(std::vector<double>{0.9, 0.1, 0.1, 0.9}), 0);
      SetCosts(net, t, {0.1});
      if (nested == 2) addEquationNode();
      if (route == kRestart) {
        ASSERT_EQ(session->Restart(), 0);
      }
      if (route == kNewSession) {
        session.reset(new VRK_diagNetwork(&net));
        ASSERT_EQ(session->SetPursuedFault(0), 0);
      }
      ASSERT_EQ(session->UpdateFaultBeliefs(), 0);
      double p = -1;
      ASSERT_EQ(session->GetFaultProbability(0, p), 0);
      EXPECT_NEAR(p, after.prior, 1e-12);
      ASSERT_EQ(session->UpdateTestStrengths(), 0);
      EXPECT_EQ(session->GetNestedSession() != nullptr, nested != 0);
      check(*session, after, 0.1);
    }
  }
}

// The ranking as text: every row and every result value, each number with
// all its digits.
std::string RankingText(const VRK_diagNetwork& session) {
  std::string out;
  auto number = [&out](double x) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g ", x);
    out += text;
  };
  for (const VRK_diagTestResult& r : session.GetTestResults()) {
    out += std::to_string(r.node) + ": ";
    for (double x : {r.measure, r.cost, r.value}) number(x);
  }
  out += "values ";
  for (double x : session.GetResultValues()) number(x);
  return out;
}

// A session that ranked keeps its copies of the network while nothing but
// evidence changes, and follows every other change: after each change below
// its ranking is that of a session made after the change. F (0.2, 0.8),
// fault F = 0, tests T1 (0.9, 0.1 | 0.3, 0.7) and T2 (0.6, 0.4 | 0.2, 0.8),
// C (0.5, 0.5) apart.
TEST(SingleFaultRanking, ASessionFollowsEveryKindOfChangeOfItsNetwork) {
  struct Net {
    Net() {
      f = AddCpt(net, "F", 2, {}, {0.2, 0.8});
      t1 = AddCpt(net, "T1", 2, {f}, {0.9, 0.1, 0.3, 0.7});
      t2 = AddCpt(net, "T2", 2, {f}, {0.6, 0.4, 0.2, 0.8});
      c = AddCpt(net, "C", 2, {}, {0.5, 0.5});
      tarsk_test::MakeFaultNode(net, f, {0});
      MakeTest(net, t1);
      MakeTest(net, t2);
    }
    VRK_network net;
    int f, t1, t2, c;
  };
  tarsk_test::EnumerationAlgorithm oracle;
  struct Change {
    const char* name;
    std::function<void(Net&)> apply;
  } changes[] = {
      {"a table", [](Net& n) { n.net.GetNode(n.t1)->GetDefinition()->SetDefinition(std::vector<double>{0.5, 0.5, 0.1, 0.9}); }},
      {"an arc and its table",
       [](Net& n) {
         ASSERT_EQ(n.net.AddArc(n.c, n.t2), 0);
         ASSERT_EQ(n.net.GetNode(n.t2)->GetDefinition()->SetDefinition(
                       std::vector<double>{0.6, 0.4, 0.9, 0.1, 0.2, 0.8, 0.5, 0.5}),
                   0);
       }},
      {"a cost", [](Net& n) { SetCosts(n.net, n.t2, {0.25}); }},
      {"a cost parent and its costs",
       [](Net& n) {
         ASSERT_EQ(n.net.AddCostArc(n.c, n.t1), 0);
         SetCosts(n.net, n.t1, {0.1, 0.3});
       }},
      {"a node type", [](Net& n) { ASSERT_EQ(n.net.GetNode(n.t2)->ChangeType(VRK_nodeDef::kTruthTable), 0); }},
      {"a node's outcomes", [](Net& n) { ASSERT_EQ(n.net.GetNode(n.t1)->GetDefinition()->AddOutcome("maybe"), 0); }},
      {"evidence", [](Net& n) { ASSERT_EQ(n.net.GetNode(n.f)->GetValue()->SetVirtualEvidence(std::vector<double>{0.9, 0.3}), 0); }},
      {"an algorithm in place of the engine's", [&oracle](Net& n) { n.net.SetAlgorithmOverride(0, &oracle); }},
      {"a clique limit the update cannot keep",
       [](Net& n) {
         n.net.GetUserProperties().AddProperty("VRK_CLUSTERING_INITIAL_THRESHOLD", "1");
         n.net.GetUserProperties().AddProperty("VRK_REL_DECOMP_DISABLE_FALLBACK", "");
       }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    Net n;
    VRK_diagNetwork session(&n.net);
    ASSERT_EQ(session.SetPursuedFault(0), 0);
    ASSERT_EQ(session.UpdateTestStrengths(), 0);
    const std::string before = RankingText(session);
    change.apply(n);
    // A change of a test's outcomes is refused until the session restarts.
    std::string why;
    if (session.CheckNetworkUnchanged(why) != 0) {
      ASSERT_EQ(session.Restart(), 0);
    }
    ASSERT_EQ(session.SetPursuedFault(0), 0);
    // The session ranks first: a ranking that weighs a cost adds the weight
    // of costs to the network's properties, which would tell the session too.
    oracle.runs = 0;
    int status = session.UpdateTestStrengths();
    VRK_diagNetwork fresh(&n.net);
    ASSERT_EQ(fresh.SetPursuedFault(0), 0);
    EXPECT_EQ(fresh.UpdateTestStrengths(), status);
    if (status != 0) continue;
    EXPECT_EQ(RankingText(session), RankingText(fresh));
    EXPECT_NE(RankingText(session), before);
    if (std::string(change.name) == "an algorithm in place of the engine's") {
      EXPECT_GT(oracle.runs, 0);
    }
  }
}

// F with tests T1 (rated), T2 (no cost available), T3 (unrelated to F).
struct ThreeTests {
  ThreeTests() {
    f = fx.fault;
    t1 = fx.test;
    t2 = AddCpt(fx.net, "T2", 2, {f}, {0.5, 0.5, 0.5, 0.5});
    t3 = AddCpt(fx.net, "T3", 3, {}, {0.2, 0.3, 0.5});
    MakeTest(fx.net, t2);
    MakeTest(fx.net, t3);
    SetCosts(fx.net, t2, {VRK_NOT_AVAILABLE});
  }
  OneFaultOneTest fx;
  int f, t1, t2, t3;
};

TEST(SingleFaultRanking, TestsNotRatedKeepTheirRowsInListOrder) {
  ThreeTests n;
  VRK_diagNetwork session(&n.fx.net);
  session.dSep = true;
  ASSERT_EQ(session.SetPursuedFault(0), 0);
  ASSERT_EQ(session.UpdateTestStrengths(), 0);
  const std::vector<VRK_diagTestResult>& rows = session.GetTestResults();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].node, n.t1);
  EXPECT_EQ(rows[1].node, -1);
  EXPECT_EQ(rows[1].strength, VRK_NOT_AVAILABLE);
  EXPECT_EQ(rows[1].cost, VRK_NOT_AVAILABLE);
  EXPECT_EQ(rows[1].value, VRK_NOT_AVAILABLE);
  EXPECT_EQ(rows[2].node, -2);
  EXPECT_EQ(rows[2].strength, 0.0);
  EXPECT_EQ(rows[2].value, 0.0);
  for (int i = 1; i < 3; i++) {
    EXPECT_EQ(rows[i].probabilitiesAt, -1);
    EXPECT_EQ(rows[i].posteriorsAt, -1);
    EXPECT_EQ(rows[i].outcomeMeasuresAt, -1);
  }
  EXPECT_EQ(session.GetResultValues().size(), 6u);  // only T1's values
}

TEST(SingleFaultRanking, ResultValuesOfSeveralTestsFollowEachOther) {
  ThreeTests n;
  VRK_diagNetwork session(&n.fx.net);
  ASSERT_EQ(session.SetPursuedFault(0), 0);
  ASSERT_EQ(session.UpdateTestStrengths(), 0);
  const VRK_diagTestResult& row = session.GetTestResults()[2];
  ASSERT_EQ(row.node, n.t3);
  // T1 took six values; T3 has three outcomes and leaves the fault at 0.1.
  EXPECT_EQ(row.probabilitiesAt, 6);
  EXPECT_EQ(row.posteriorsAt, 9);
  EXPECT_EQ(row.outcomeMeasuresAt, 12);
  ExpectNear(Values(session, 6, 9), {0.2, 0.3, 0.5, 0.1, 0.1, 0.1, 0.0, 0.0, 0.0});
  EXPECT_EQ(session.GetResultValues().size(), 15u);
}

TEST(SingleFaultRanking, SeveralOutcomesOfOneNodeUseTheRelativeEntropy) {
  VRK_network net;
  int f = AddCpt(net, "F", 3, {}, {0.1, 0.2, 0.7});
  int t = AddCpt(net, "T", 2, {f}, {0.9, 0.1, 0.5, 0.5, 0.2, 0.8});
  tarsk_test::MakeFaultNode(net, f, {0, 1});
  MakeTest(net, t);
  VRK_diagNetwork session(&net);
  VRK_intArray both;
  both.Add(0);
  both.Add(1);
  ASSERT_EQ(session.SetPursuedFaults(both), 0);
  ASSERT_EQ(session.SetSingleFaultAlgorithm(0x800), 0);  // ignored for one node's faults
  ASSERT_EQ(session.UpdateTestStrengths(), 0);
  // H over {0, 1} with the rest (outcome 2) counted as one more outcome.
  auto h = [](double a, double b) { return Plogp(a) + Plogp(b) + Plogp(1 - a - b); };
  double pos = 0.1 * 0.9 + 0.2 * 0.5 + 0.7 * 0.2;  // 0.33
  double a0 = 0.09 / pos, b0 = 0.10 / pos, a1 = 0.01 / (1 - pos), b1 = 0.10 / (1 - pos);
  double h0 = h(0.1, 0.2), e = pos * h(a0, b0) + (1 - pos) * h(a1, b1);
  const VRK_diagTestResult& row = session.GetTestResults()[0];
  EXPECT_NEAR(row.strength, std::fabs(h0 - e) / h0, 1e-12);
  ExpectNear(Values(session, row.posteriorsAt, 4), {a0, b0, a1, b1});
}

TEST(SingleFaultRanking, PerformedObservationsAreRatedWhenAsked) {
  OneFaultOneTest fx;
  VRK_diagNetwork session(&fx.net);
  ASSERT_EQ(session.InstantiateObservation(fx.test, 0), 0);
  session.ratePerformedObservations = true;
  ASSERT_EQ(session.SetPursuedFault(0), 0);
  ASSERT_EQ(session.UpdateTestStrengths(), 0);
  EXPECT_TRUE(session.GetTestResults().empty());
  ASSERT_EQ(session.GetPerformedResults().size(), 1u);
  // Taking the positive result back moves the fault from 1/3 to 0.1.
  EXPECT_NEAR(session.GetPerformedResults()[0].value, 0.1 - kFaultIfPos, 1e-12);
}

// Group node G (cost 3) over the tests T1 and T2: while neither has been
// performed each is charged the group's cost on top of its own.
struct GroupedTests {
  GroupedTests() {
    t2 = AddCpt(fx.net, "T2", 2, {fx.fault}, {0.6, 0.4, 0.3, 0.7});
    g = AddCpt(fx.net, "G", 2, {}, {0.5, 0.5});
    MakeTest(fx.net, t2);
    fx.net.GetNode(g)->Header().GetUserProperties().AddProperty("DIAG_TESTGROUPCOST", "true");
    EXPECT_EQ(fx.net.AddArc(g, fx.test, 1), 0);
    EXPECT_EQ(fx.net.AddArc(g, t2, 1), 0);
    SetCosts(fx.net, g, {3});
    SetCosts(fx.net, fx.test, {10, 1});  // at G = 0 and G = 1
    SetCosts(fx.net, t2, {20, 2});
  }
  OneFaultOneTest fx;
  int t2, g;
};

TEST(SingleFaultRanking, TestGroupCostIsAddedUntilAMemberIsPerformed) {
  GroupedTests n;
  VRK_diagNetwork session(&n.fx.net);
  ASSERT_EQ(session.SetPursuedFault(0), 0);
  for (int round = 0; round < 2; round++) {  // the second ranking does not add it twice
    ASSERT_EQ(session.UpdateTestStrengths(), 0);
    ASSERT_EQ(session.GetTestResults().size(), 2u);
    EXPECT_EQ(session.GetTestResults()[0].cost, 4.0);
    EXPECT_EQ(session.GetTestResults()[1].cost, 5.0);
    EXPECT_NEAR(session.GetTestResults()[0].value, kFaultIfPos - 0.1 - 4.0, 1e-12);
  }
  ASSERT_EQ(session.InstantiateObservation(n.t2, 0), 0);
  ASSERT_EQ(session.UpdateTestStrengths(), 0);
  ASSERT_EQ(session.GetTestResults().size(), 1u);
  EXPECT_EQ(session.GetTestResults()[0].cost, 1.0);
  // The session's own cost tables are never touched.
  EXPECT_EQ(n.fx.net.GetNode(n.fx.test)->GetCost().GetItem(1), 1.0);
}

TEST(SingleFaultRanking, CostParentWithoutEvidenceGivesTheExpectedCost) {
  struct Case {
    std::vector<double> costs;  // at P = 0 and P = 1
    int evidence;               // on P, -1 for none
    int node;                   // the row's node field: the test, or -1 when skipped
    double cost;
  } cases[] = {
      {{2, 6}, -1, 1, 0.25 * 2 + 0.75 * 6},
      {{2, 6}, 0, 1, 2},
      {{2, 6}, 1, 1, 6},
      {{VRK_NOT_AVAILABLE, 6}, -1, 1, 6},  // the entry that is not available is left out
      {{VRK_NOT_AVAILABLE, 6}, 0, -1, VRK_NOT_AVAILABLE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.evidence);
    OneFaultOneTest fx;
    int p = AddCpt(fx.net, "P", 2, {}, {0.25, 0.75});
    ASSERT_EQ(fx.net.AddArc(p, fx.test, 1), 0);
    SetCosts(fx.net, fx.test, c.costs);
    if (c.evidence >= 0) {
      ASSERT_EQ(fx.net.GetNode(p)->GetValue()->SetEvidence(c.evidence), 0);
    }
    VRK_diagNetwork session(&fx.net);
    ASSERT_EQ(session.SetPursuedFault(0), 0);
    ASSERT_EQ(session.UpdateTestStrengths(), 0);
    const VRK_diagTestResult& row = session.GetTestResults()[0];
    EXPECT_EQ(row.node, c.node == 1 ? fx.test : c.node);
    EXPECT_NEAR(row.cost, c.cost, 1e-12);
  }
}

TEST(SingleFaultRanking, AnImpossibleTestOutcomeLeavesTheFaultAtItsPrior) {
  OneFaultOneTest fx;
  VRK_network& net = fx.net;
  int never = AddCpt(net, "N", 2, {fx.fault}, {1.0, 0.0, 1.0, 0.0});  // N = 1 cannot happen
  MakeTest(net, never);
  VRK_diagNetwork session(&net);
  ASSERT_EQ(session.SetPursuedFault(0), 0);
  ASSERT_EQ(session.UpdateTestStrengths(), 0);
  const VRK_diagTestResult& row = session.GetTestResults()[1];
  ASSERT_EQ(row.node, never);
  ExpectNear(Values(session, row.probabilitiesAt, 6), {1.0, 0.0, 0.1, 0.1, 0.0, 0.0});
  EXPECT_NEAR(row.value, 0.0, 1e-12);
}

// X, a child of the fault, is set from outside (an intervention): it tells
// nothing of the fault, which keeps its prior 0.1, so the ranking of T is the
// one worked out by hand above. The same holds when an equation node sends
// the ranking through the discretized copy.
TEST(SingleFaultRanking, AControlledNodeTellsNothingOfItsCauses) {
  for (bool nested : {false, true}) {
    SCOPED_TRACE(nested ? "through the discretized copy" : "directly");
    OneFaultOneTest fx;
    int x = AddCpt(fx.net, "X", 2, {fx.fault}, {0.95, 0.05, 0.3, 0.7});
    if (nested) {
      int q = tarsk_test::AddEquation(fx.net, "Q", "Q=Normal(0,1)", -4, 4);
      ASSERT_EQ(tarsk_test::EquationOf(fx.net, q)->SetDiscIntervals(tarsk_test::Intervals({0, 4}), -4, 4), 0);
    }
    ASSERT_EQ(fx.net.GetNode(x)->GetValue()->ControlValue(0), 0);
    VRK_diagNetwork session(&fx.net);
    ASSERT_EQ(session.GetNestedSession() != nullptr, nested);
    ASSERT_EQ(session.UpdateFaultBeliefs(), 0);
    double p = -1;
    ASSERT_EQ(session.GetFaultProbability(0, p), 0);
    EXPECT_NEAR(p, 0.1, 1e-12);
    ASSERT_EQ(session.SetPursuedFault(0), 0);
    ASSERT_EQ(session.SetSingleFaultAlgorithm(0x800), 0);
    ASSERT_EQ(session.UpdateTestStrengths(), 0);
    ASSERT_EQ(session.GetTestResults().size(), 1u);
    EXPECT_NEAR(session.GetTestResults()[0].value, kFaultIfPos - 0.1, 1e-12);
    ExpectNear(session.GetResultValues(),
               {kPos, 1 - kPos, kFaultIfPos, kFaultIfNeg, kFaultIfPos - 0.1, kFaultIfNeg - 0.1});
  }
}

}  // namespace

}  // namespace diag_single_fault_test
