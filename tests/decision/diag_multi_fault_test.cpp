// Multi-fault rankings of a session, checked against posteriors enumerated
// from the joint distribution: A (fault at outcome 0) and B (fault at 0) with
// a test below each and a test below both.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "decision/diag_measures.h"
#include "decision/diag_session.h"
#include "definitions/node_val.h"
#include "foundation/user_properties.h"
#include "network/node.h"
#include "support/diag_networks.h"
#include "support/equation_helpers.h"
#include "support/network_builder.h"

namespace diag_multi_fault_test {

namespace {

using tarsk_test::AddCpt;
using tarsk_test::MakeFaultNode;
using tarsk_test::MakeTest;

double Plogp(double p) { return p > 0 && p < 1 ? -p * std::log2(p) : 0.0; }

struct TwoFaults {
  // With an equation node that nothing links, the session ranks through its
  // discretized copy; the discrete part and so every ranking stay the same.
  explicit TwoFaults(bool unrelatedEquation = false) {
    a = AddCpt(net, "A", 2, {}, {0.3, 0.7});
    b = AddCpt(net, "B", 3, {}, {0.2, 0.5, 0.3});
    ta = AddCpt(net, "TA", 2, {a}, {0.9, 0.1, 0.2, 0.8});
    tb = AddCpt(net, "TB", 3, {b}, {0.7, 0.2, 0.1, 0.1, 0.6, 0.3, 0.2, 0.2, 0.6});
    tab = AddCpt(net, "TAB", 2, {a, b}, {0.99, 0.01, 0.6, 0.4, 0.5, 0.5, 0.7, 0.3, 0.1, 0.9, 0.05, 0.95});
    MakeFaultNode(net, a, {0});
    MakeFaultNode(net, b, {0, 1});
    MakeTest(net, ta);
    MakeTest(net, tb);
    MakeTest(net, tab);
    if (!unrelatedEquation) return;
    int q = tarsk_test::AddEquation(net, "Q", "Q=Normal(0,1)", -4, 4);
    EXPECT_EQ(tarsk_test::EquationOf(net, q)->SetDiscIntervals(tarsk_test::Intervals({-1, 0, 1, 4}), -4, 4), 0);
  }
  VRK_network net;
  int a, b, ta, tb, tab;
};

typedef std::vector<std::pair<int, int>> Evidence;

// Posteriors of every node under the evidence, by enumeration over a copy.
std::vector<std::vector<double>> Posteriors(const VRK_network& net, const Evidence& evidence) {
  VRK_network scratch(net);
  for (const auto& e : evidence) EXPECT_EQ(scratch.GetNode(e.first)->GetValue()->SetEvidence(e.second), 0);
  return tarsk_test::Enumerate(scratch);
}

// P(A, B | evidence), A-major, by the chain rule over enumerations.
std::vector<double> Joint(const TwoFaults& n, const Evidence& evidence) {
  std::vector<double> pa = Posteriors(n.net, evidence)[static_cast<size_t>(n.a)], joint;
  for (int i = 0; i < 2; i++) {
    Evidence more = evidence;
    more.push_back({n.a, i});
    std::vector<double> pb = pa[static_cast<size_t>(i)] > 0 ? Posteriors(n.net, more)[static_cast<size_t>(n.b)]
                                                            : std::vector<double>(3, 0.0);
    for (double p : pb) joint.push_back(pa[static_cast<size_t>(i)] * p);
  }
  return joint;
}

// Entropy of the (A, B) configurations that the selection keeps, the rest as
// one more configuration; pursued: A = 0, B = 0.
double ModeEntropy(const std::vector<double>& joint, int mode) {
  double h = 0, kept = 0;
  for (int a = 0; a < 2; a++)
    for (int b = 0; b < 3; b++) {
      int at = (a == 0) + (b == 0);
      bool keep = mode == 0 ? at >= 1 : mode == 1 ? at == 1 : at == 2;
      if (!keep) continue;
      h += Plogp(joint[static_cast<size_t>(a * 3 + b)]);
      kept += joint[static_cast<size_t>(a * 3 + b)];
    }
  return h + Plogp(1 - kept);
}

std::vector<double> IndependentJoint(const TwoFaults& n, const Evidence& evidence) {
  std::vector<std::vector<double>> post = Posteriors(n.net, evidence);
  std::vector<double> joint;
  for (double pa : post[static_cast<size_t>(n.a)])
    for (double pb : post[static_cast<size_t>(n.b)]) joint.push_back(pa * pb);
  return joint;
}

// The expectation over the test's outcomes of a measure of the posterior.
double Expected(const TwoFaults& n, int test, const std::function<double(const Evidence&)>& measure) {
  std::vector<double> q = Posteriors(n.net, {})[static_cast<size_t>(test)];
  double x = 0;
  for (size_t i = 0; i < q.size(); i++) x += q[i] * measure({{test, static_cast<int>(i)}});
  return x;
}

std::vector<double> Pursued(const TwoFaults& n, const Evidence& evidence) {
  std::vector<std::vector<double>> post = Posteriors(n.net, evidence);
  return {post[static_cast<size_t>(n.a)][0], post[static_cast<size_t>(n.b)][0]};
}

// A session pursuing A = 0 and B = 0, ranked with the code.
struct Ranked {
  Ranked(TwoFaults& n, unsigned code) : session(&n.net) {
    VRK_intArray pursued;
    pursued.Add(session.FindFault(n.a, 0));
    pursued.Add(session.FindFault(n.b, 0));
    EXPECT_EQ(session.SetPursuedFaults(pursued), 0);
    EXPECT_EQ(session.SetMultiFaultAlgorithm(code), 0);
    EXPECT_EQ(session.UpdateTestStrengths(), 0);
    EXPECT_EQ(session.GetTestResults().size(), 3u);
  }
  VRK_diagNetwork session;
};

// A (0.2, 0.8) and B (0.4, 0.6), faults A = 0 and B = 0, and a test T that
// can come out 0 only when neither fault holds: P(T = 0 | A = 1, B = 1) =
// 0.5, 0 otherwise. T = 0 (0.24) rules out both faults, v = (0, 0), and
// leaves no direction to compare: 0x102 and 0x103 count 0 for it and 0x105
// half the mean absolute change, (0.2 + 0.4) / 4. T = 1 (0.76) scales both
// by 1 / 0.76, the same direction: the mean absolute change is
// (0.2 + 0.4) (1 / 0.76 - 1) / 2 and the direction measures 0.
TEST(MultiFaultRanking, AnOutcomeThatRulesOutEveryPursuedFaultLeavesNoDirection) {
  const double mean1 = 0.3 * (1 / 0.76 - 1);
  struct Case {
    unsigned code;
    double measure0, measure1;
  } cases[] = {
      {0x102, 0.0, 0.0}, {0x103, 0.0, 0.0}, {0x104, 0.3, mean1}, {0x105, 0.15, 0.5 * mean1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    VRK_network net;
    int a = AddCpt(net, "A", 2, {}, {0.2, 0.8});
    int b = AddCpt(net, "B", 2, {}, {0.4, 0.6});
    int t = AddCpt(net, "T", 2, {a, b}, {0, 1, 0, 1, 0, 1, 0.5, 0.5});
    MakeFaultNode(net, a, {0});
    MakeFaultNode(net, b, {0});
    MakeTest(net, t);
    VRK_diagNetwork session(&net);
    VRK_intArray pursued;
    pursued.Add(session.FindFault(a, 0));
    pursued.Add(session.FindFault(b, 0));
    ASSERT_EQ(session.SetPursuedFaults(pursued), 0);
    ASSERT_EQ(session.SetMultiFaultAlgorithm(c.code), 0);
    ASSERT_EQ(session.UpdateTestStrengths(), 0);
    ASSERT_EQ(session.GetTestResults().size(), 1u);
    const VRK_diagTestResult& row = session.GetTestResults()[0];
    const std::vector<double>& values = session.GetResultValues();
    ASSERT_EQ(values.size(), 8u);
    const std::vector<double> expected{0.24, 0.76, 0, 0, 0.2 / 0.76, 0.4 / 0.76, c.measure0, c.measure1};
    for (size_t i = 0; i < 8; i++) EXPECT_NEAR(values[i], expected[i], 1e-12) << i;
    EXPECT_NEAR(row.value, std::max(c.measure0, c.measure1), 1e-12);
  }
}

TEST(MultiFaultRanking, DistanceFamilyRowsAndValues) {
  for (unsigned code : {0x101u, 0x102u, 0x103u, 0x104u, 0x105u}) {
    SCOPED_TRACE(code);
    TwoFaults n;
    Ranked r(n, code);
    const std::vector<double> u = Pursued(n, {});
    int at = 0;
    for (const VRK_diagTestResult& row : r.session.GetTestResults()) {
      std::vector<double> q = Posteriors(n.net, {})[static_cast<size_t>(row.node)];
      int outcomes = static_cast<int>(q.size());
      EXPECT_EQ(row.probabilitiesAt, at);
      EXPECT_EQ(row.posteriorsAt, at + outcomes);
      EXPECT_EQ(row.outcomeMeasuresAt, at + 3 * outcomes);
      double best = 0;
      for (int i = 0; i < outcomes; i++) {
        std::vector<double> v = Pursued(n, {{row.node, i}});
        double d = VRK_diagMeasures::Distance(code, u, v);
        if (std::fabs(d) > std::fabs(best)) best = d;
        const std::vector<double>& values = r.session.GetResultValues();
        EXPECT_NEAR(values[static_cast<size_t>(at + i)], q[static_cast<size_t>(i)], 1e-12);
        EXPECT_NEAR(values[static_cast<size_t>(at + outcomes + 2 * i)], v[0], 1e-12);
        EXPECT_NEAR(values[static_cast<size_t>(at + outcomes + 2 * i + 1)], v[1], 1e-12);
        EXPECT_NEAR(values[static_cast<size_t>(at + 3 * outcomes + i)], d, 1e-12);
      }
      EXPECT_EQ(row.strength, -1.0);
      EXPECT_NEAR(row.measure, best, 1e-12);
      EXPECT_NEAR(row.value, std::fabs(best), 1e-12);
      at += 4 * outcomes;
    }
    EXPECT_EQ(static_cast<int>(r.session.GetResultValues().size()), at);
  }
}

TEST(MultiFaultRanking, CertaintyMeasuresAreExpectedChanges) {
  for (unsigned code : {0x41u, 0x81u}) {
    SCOPED_TRACE(code);
    TwoFaults n;
    Ranked r(n, code);
    double m0 = VRK_diagMeasures::Certainty(code, Pursued(n, {}));
    for (const VRK_diagTestResult& row : r.session.GetTestResults()) {
      double x = Expected(n, row.node, [&](const Evidence& e) { return VRK_diagMeasures::Certainty(code, Pursued(n, e)); });
      EXPECT_EQ(row.strength, -1.0);
      EXPECT_EQ(row.probabilitiesAt, -1);
      EXPECT_NEAR(row.value, std::fabs(m0 - x), 1e-12);
    }
    EXPECT_TRUE(r.session.GetResultValues().empty());
  }
}

TEST(MultiFaultRanking, EntropyFamiliesByModeAgainstEnumeratedJoints) {
  struct Case {
    unsigned code;
    int mode;
    bool joint;
  } cases[] = {
      {0x0a, 0, false}, {0x12, 1, false}, {0x22, 2, false},
      {0x0c, 0, true},  {0x14, 1, true},  {0x24, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    TwoFaults n;
    Ranked r(n, c.code);
    auto table = [&](const Evidence& e) { return c.joint ? Joint(n, e) : IndependentJoint(n, e); };
    double h0 = ModeEntropy(table({}), c.mode);
    for (const VRK_diagTestResult& row : r.session.GetTestResults()) {
      double x = Expected(n, row.node, [&](const Evidence& e) { return ModeEntropy(table(e), c.mode); });
      EXPECT_EQ(row.strength, -1.0);
      EXPECT_NEAR(row.value, std::fabs(h0 - x), 1e-12) << "test " << row.node;
    }
  }
}

TEST(MultiFaultRanking, JointEntropyEqualsIndependentEntropyWhileTheFaultsStayIndependent) {
  TwoFaults n;
  Ranked joint(n, 0x0c), independent(n, 0x0a);
  const auto& j = joint.session.GetTestResults();
  const auto& i = independent.session.GetTestResults();
  // TA and TB each see one fault node, so A and B stay independent given
  // either; TAB couples them.
  EXPECT_NEAR(j[0].value, i[0].value, 1e-12);
  EXPECT_NEAR(j[1].value, i[1].value, 1e-12);
  EXPECT_GT(std::fabs(j[2].value - i[2].value), 1e-4);
}

// With a cost, the value is the measure less alpha (2 here) times the cost,
// and the row still carries the measure itself: the value the same test has
// without a cost, which the tests above check against enumeration.
TEST(MultiFaultRanking, TheMeasureOfARowIsTheValueBeforeTheCost) {
  for (unsigned code : {0x101u, 0x102u, 0x103u, 0x104u, 0x105u, 0x41u, 0x81u, 0x0cu, 0x14u, 0x24u, 0x0au, 0x12u, 0x22u}) {
    SCOPED_TRACE(code);
    TwoFaults plain, costly;
    tarsk_test::SetCosts(costly.net, costly.ta, {0.1});
    tarsk_test::SetCosts(costly.net, costly.tb, {0.25});
    costly.net.GetUserProperties().AddProperty("DIAG_alphaValue", "2");
    Ranked a(plain, code), b(costly, code);
    const auto& withoutCost = a.session.GetTestResults();
    const auto& withCost = b.session.GetTestResults();
    ASSERT_EQ(withoutCost.size(), withCost.size());
    const double costs[] = {0.1, 0.25, 0.0};
    for (size_t i = 0; i < withCost.size(); i++) {
      EXPECT_NEAR(withoutCost[i].measure, withoutCost[i].value, 1e-15);
      EXPECT_NEAR(withCost[i].measure, withoutCost[i].value, 1e-12) << "test " << withCost[i].node;
      EXPECT_NEAR(withCost[i].value, withoutCost[i].value - 2 * costs[i], 1e-12) << "test " << withCost[i].node;
      EXPECT_EQ(withCost[i].strength, -1.0);
    }
  }
}

// The hypothetical outcomes of a test replace its likelihoods in the working
// copy for a moment; they must weigh the faults again for the tests rated
// after it. Z tells nothing of any fault: rated after TA, which carries
// likelihoods, its measure is 0 under every measure.
TEST(MultiFaultRanking, ATestsLikelihoodsStillWeighTheTestsRatedAfterIt) {
  for (unsigned code : {0x800u, 0x101u, 0x102u, 0x103u, 0x104u, 0x105u, 0x41u, 0x81u, 0x0au, 0x0cu}) {
    SCOPED_TRACE(code);
    TwoFaults n;
    int z = AddCpt(n.net, "Z", 2, {}, {0.5, 0.5});
    MakeTest(n.net, z);
    ASSERT_EQ(n.net.GetNode(n.ta)->GetValue()->SetVirtualEvidence(std::vector<double>{0.2, 0.9}), 0);
    VRK_diagNetwork session(&n.net);
    if (code == 0x800) {
      ASSERT_EQ(session.SetPursuedFault(session.FindFault(n.a, 0)), 0);
      ASSERT_EQ(session.SetSingleFaultAlgorithm(code), 0);
      ASSERT_EQ(session.UpdateTestStrengths(), 0);
    } else {
      VRK_intArray pursued;
      pursued.Add(session.FindFault(n.a, 0));
      pursued.Add(session.FindFault(n.b, 0));
      ASSERT_EQ(session.SetPursuedFaults(pursued), 0);
      ASSERT_EQ(session.SetMultiFaultAlgorithm(code), 0);
      ASSERT_EQ(session.UpdateTestStrengths(), 0);
    }
    const std::vector<VRK_diagTestResult>& rows = session.GetTestResults();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[3].node, z);
    EXPECT_NEAR(rows[3].measure, 0.0, 1e-12);
  }
}

// Code 0x0a is also the value that asks for the stored code. A session over a
// network with an equation node hands the ranking to its session over the
// discretized copy, which must rank with the codes of the session the user
// set, not with its own defaults.
TEST(MultiFaultRanking, AnUnrelatedEquationNodeChangesNoRanking) {
  for (unsigned code : {0x101u, 0x102u, 0x103u, 0x104u, 0x105u, 0x41u, 0x81u, 0x0cu, 0x14u, 0x24u, 0x0au, 0x12u, 0x22u}) {
    SCOPED_TRACE(code);
    TwoFaults plain, equation(true);
    Ranked alone(plain, code), nested(equation, code);
    ASSERT_NE(nested.session.GetNestedSession(), nullptr);
    EXPECT_EQ(nested.session.GetMultiFaultAlgorithm(), code);
    const auto& a = alone.session.GetTestResults();
    const auto& b = nested.session.GetTestResults();
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); i++) {
      EXPECT_EQ(a[i].node, b[i].node);
      EXPECT_NEAR(a[i].value, b[i].value, 1e-12) << "test " << a[i].node;
      EXPECT_EQ(a[i].strength, b[i].strength);
    }
    EXPECT_EQ(alone.session.GetResultValues(), nested.session.GetResultValues());
  }
  // 0x0a itself against the enumerated joints: the independent-node entropy
  // over every configuration with a pursued fault.
  TwoFaults n(true);
  Ranked r(n, 0x0a);
  TwoFaults plain;
  double h0 = ModeEntropy(IndependentJoint(plain, {}), 0);
  for (const VRK_diagTestResult& row : r.session.GetTestResults()) {
    double x = Expected(plain, row.node, [&](const Evidence& e) { return ModeEntropy(IndependentJoint(plain, e), 0); });
    EXPECT_NEAR(row.value, std::fabs(h0 - x), 1e-12) << "test " << row.node;
  }
}

// The single-fault code the user chose reaches the discretized copy's session
// as well.
TEST(MultiFaultRanking, TheSingleFaultCodeReachesTheDiscretizedCopy) {
  for (unsigned code : {0x200u, 0x400u, 0x800u}) {
    SCOPED_TRACE(code);
    TwoFaults plain, equation(true);
    std::vector<std::vector<VRK_diagTestResult>> rows;
    for (TwoFaults* n : {&plain, &equation}) {
      VRK_diagNetwork session(&n->net);
      ASSERT_EQ(session.SetPursuedFault(session.FindFault(n->a, 0)), 0);
      ASSERT_EQ(session.SetSingleFaultAlgorithm(code), 0);
      ASSERT_EQ(session.UpdateTestStrengths(), 0);
      rows.push_back(session.GetTestResults());
    }
    ASSERT_EQ(rows[0].size(), rows[1].size());
    for (size_t i = 0; i < rows[0].size(); i++) {
      EXPECT_EQ(rows[0][i].node, rows[1][i].node);
      EXPECT_NEAR(rows[0][i].strength, rows[1][i].strength, 1e-12);
      EXPECT_NEAR(rows[0][i].value, rows[1][i].value, 1e-12);
    }
  }
}

}  // namespace

}  // namespace diag_multi_fault_test
