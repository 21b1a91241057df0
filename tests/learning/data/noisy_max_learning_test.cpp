// Noisy-MAX nodes taken apart into CPT nodes for learning and put back: the
// structure of both schemes, the distribution the decomposed network gives,
// the round trip of the parameters, and parameters learned back from the
// node's own samples.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "definitions/noisy_max.h"
#include "foundation/int_array.h"
#include "learning/data/data_match.h"
#include "learning/data/dataset.h"
#include "learning/data/em.h"
#include "network/network.h"
#include "network/node.h"
#include "support/network_builder.h"
#include "support/noisy_max_oracle.h"
#include "support/seed_count.h"
#include "support/random_network.h"

namespace noisy_max_learning_test {

namespace {

using tarsk_test::AddCpt;
using tarsk_test::ExpandedOf;
using tarsk_test::TableOf;

// P (3 outcomes) and Q (2 outcomes) cause X (3 outcomes); rows in parameter
// order: P's three (the last fixed), Q's two (the last fixed), the leak.
struct Causes {
  explicit Causes(const std::string& pId = "P") {
    p = AddCpt(net, pId.c_str(), 3, {}, {0.3, 0.3, 0.4});
    q = AddCpt(net, "Q", 2, {}, {0.6, 0.4});
    x = tarsk_test::AddNode(net, 146, "X", 3, {p, q});
    net.GetNode(x)->GetDefinition()->SetDefinition(std::vector<double>{0.6, 0.3, 0.1, 0.1, 0.5, 0.4, 0, 0, 1,  //
                                                            0.2, 0.2, 0.6, 0, 0, 1,  //
                                                            0.05, 0.1, 0.85});
  }
  VRK_noisyMAX& Def() { return *static_cast<VRK_noisyMAX*>(net.GetNode(x)->GetDefinition()); }
  VRK_network net;
  int p, q, x;
};

std::vector<double> Items(const VRK_matrix& m) {
  return std::vector<double>(m.GetItems().Items(), m.GetItems().Items() + m.GetSize());
}

bool HasProperty(VRK_network& net, int h, const char* id, const char* value) {
  const VRK_userProperties& props = net.GetNode(h)->Header().GetUserProperties();
  int at = props.FindProperty(id);
  return at >= 0 && std::string(props.GetValue(at)) == value;
}

// X's posterior in the decomposed network for every parent configuration
// equals the noisy-MAX table.
void ExpectSameDistribution(VRK_network& net, int p, int q, int x, const std::vector<double>& table) {
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 2; j++) {
      net.ClearAllEvidence();
      ASSERT_EQ(net.GetNode(p)->GetValue()->SetEvidence(i), 0);
      ASSERT_EQ(net.GetNode(q)->GetValue()->SetEvidence(j), 0);
      ASSERT_EQ(net.UpdateBeliefs(), 0);
      std::vector<double> belief = Items(*net.GetNode(x)->GetValue()->GetMatrix());
      for (int o = 0; o < 3; o++) EXPECT_NEAR(belief[o], table[(i * 2 + j) * 3 + o], 1e-12);
    }
  net.ClearAllEvidence();
}

TEST(NoisyMaxLearning, DirectSchemeRoundTrip) {
  Causes f;
  // P's distinguished outcome is 1 (its order ends in 1).
  VRK_intArray order;
  for (int k : {2, 0, 1}) order.Add(k);
  ASSERT_EQ(f.Def().SetParentOutcomeStrengths(0, order), 0);
  std::vector<double> cpt = ExpandedOf(f.net, f.x);
  f.net.GetNode(f.x)->Header().GetUserProperties().AddProperty("OWN", "kept");
  ASSERT_EQ(f.net.DecomposeNoisyMax(f.x), 1);
  EXPECT_EQ(f.net.GetNode(f.x)->GetType(), 18);
  int inhibitor = f.net.FindNode("INHIBITOR_X_P");
  int leakChild = f.net.FindNode("LEAK_CHILD_X");
  ASSERT_GE(inhibitor, 0);
  ASSERT_GE(f.net.FindNode("INHIBITOR_X_Q"), 0);
  ASSERT_GE(leakChild, 0);
  EXPECT_TRUE(HasProperty(f.net, inhibitor, "VRK_NOLEARN", "1"));
  EXPECT_TRUE(HasProperty(f.net, leakChild, "VRK_FAKE_LEAK", "TRUE"));
  EXPECT_TRUE(HasProperty(f.net, f.x, "VRK_NOLEARN", "ALL"));
  EXPECT_TRUE(HasProperty(f.net, f.x, "VRK_ORIGINAL_NOISYMAX", "TRUE"));
  EXPECT_EQ(f.net.GetNode(f.x)->Parents().GetSize(), 3);
  ExpectSameDistribution(f.net, f.p, f.q, f.x, cpt);

  ASSERT_EQ(f.net.RecomposeNoisyMax(f.x), 1);
  EXPECT_EQ(f.net.GetNumberOfNodes(), 3);
  ASSERT_EQ(f.net.GetNode(f.x)->GetType(), 146);
  EXPECT_EQ(f.net.GetNode(f.x)->Parents()[0], f.p);
  EXPECT_EQ(f.net.GetNode(f.x)->Parents()[1], f.q);
  // The distinguished outcome survives, moved last; the table is the same.
  const VRK_intArray& back = f.Def().GetParentOutcomeStrengths()[0];
  EXPECT_EQ(back[2], 1);
  EXPECT_EQ(back[1], 2);
  std::vector<double> after = ExpandedOf(f.net, f.x);
  ASSERT_EQ(after.size(), cpt.size());
  for (size_t i = 0; i < cpt.size(); i++) EXPECT_NEAR(after[i], cpt[i], 1e-12);
  EXPECT_FALSE(HasProperty(f.net, f.x, "VRK_NOLEARN", "ALL"));
  EXPECT_LT(f.net.GetNode(f.x)->Header().GetUserProperties().FindProperty("VRK_ORIGINAL_NOISYMAX"), 0);
  EXPECT_TRUE(HasProperty(f.net, f.x, "OWN", "kept"));
}

TEST(NoisyMaxLearning, LadderSchemeRoundTrip) {
  Causes f;
  int r = AddCpt(f.net, "R", 2);
  ASSERT_EQ(f.net.AddArc(r, f.x), 0);
  std::vector<double> parameters = Items(f.Def().GetParameters());
  std::vector<double> cpt = ExpandedOf(f.net, f.x);
  f.net.GetNode(f.x)->Header().GetUserProperties().AddProperty("VRK_MAXDECOMP", "LADDER");
  ASSERT_EQ(f.net.DecomposeNoisyMax(f.x), 1);
  // Ladder nodes after the first and the second parent only.
  EXPECT_GE(f.net.FindNode("LADDER_X_P"), 0);
  EXPECT_GE(f.net.FindNode("LADDER_X_Q"), 0);
  EXPECT_LT(f.net.FindNode("LADDER_X_R"), 0);
  EXPECT_TRUE(HasProperty(f.net, f.x, "VRK_DECOMPTYPE", "ORIGMAX"));
  EXPECT_EQ(f.net.GetNode(f.x)->Parents().GetSize(), 2);
  ASSERT_EQ(f.net.RecomposeNoisyMax(f.x), 1);
  EXPECT_EQ(f.net.GetNumberOfNodes(), 4);
  EXPECT_EQ(Items(f.Def().GetParameters()), parameters);
  EXPECT_EQ(ExpandedOf(f.net, f.x), cpt);
  EXPECT_LT(f.net.GetNode(f.x)->Header().GetUserProperties().FindProperty("VRK_DECOMPTYPE"), 0);
}

TEST(NoisyMaxLearning, NotNoisyMaxAndLongIdentifiers) {
  Causes f(std::string(3000, 'p'));
  EXPECT_EQ(f.net.DecomposeNoisyMaxDirect(f.p), 0);
  EXPECT_EQ(f.net.DecomposeNoisyMaxLadder(f.q), 0);
  std::vector<double> parameters = Items(f.Def().GetParameters());
  ASSERT_EQ(f.net.DecomposeNoisyMax(f.x), 1);
  EXPECT_GE(f.net.FindNode(("INHIBITOR_X_" + std::string(3000, 'p')).c_str()), 0);
  ASSERT_EQ(f.net.RecomposeNoisyMax(f.x), 1);
  EXPECT_EQ(Items(f.Def().GetParameters()), parameters);
  // Without parents: the leak child alone, and back.
  VRK_network net;
  int y = tarsk_test::AddNode(net, 146, "Y", 2);
  ASSERT_EQ(net.DecomposeNoisyMax(y), 1);
  EXPECT_EQ(net.GetNode(y)->Parents().GetSize(), 1);
  EXPECT_EQ(TableOf(net, y), (std::vector<double>{1, 0, 0, 1}));
  ASSERT_EQ(net.RecomposeNoisyMax(y), 1);
  EXPECT_EQ(net.GetNumberOfNodes(), 1);
}

TEST(NoisyMaxLearning, ParametersLearnedFromOwnSamples) {
  Causes truth, learner;
  std::vector<int> handles = {truth.p, truth.q, truth.x};
  VRK_dataset data;
  for (const char* id : {"P", "Q", "X"}) data.AddIntVariable(id);
  data.SetNumberOfRecords(20000);
  std::mt19937 rng(5);
  for (int r = 0; r < 20000; r++) {
    std::vector<int> x = tarsk_test::ForwardSample(truth.net, handles, rng);
    for (int v = 0; v < 3; v++) data.SetInt(v, r, x[static_cast<size_t>(handles[static_cast<size_t>(v)])]);
  }
  std::vector<VRK_dataMatch> matches;
  std::string error;
  ASSERT_EQ(data.MatchNetwork(learner.net, matches, error), 0);
  VRK_em em;
  em.seed = 9;
  ASSERT_EQ(em.Learn(data, learner.net, matches, {}, nullptr, nullptr), 0);
  ASSERT_EQ(learner.net.GetNode(learner.x)->GetType(), 146);
  EXPECT_EQ(learner.net.GetNumberOfNodes(), 3);
  std::vector<double> expected = Items(truth.Def().GetParameters()), got = Items(learner.Def().GetParameters());
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); i++) EXPECT_NEAR(got[i], expected[i], 0.03) << "item " << i;
  // The table they expand to, which the counts pin down more tightly.
  expected = ExpandedOf(truth.net, truth.x);
  got = ExpandedOf(learner.net, learner.x);
  for (size_t i = 0; i < got.size(); i++) EXPECT_NEAR(got[i], expected[i], 0.03) << "entry " << i;

  // A fixed noisy-MAX node still takes part (decomposed) and keeps its
  // parameters.
  Causes fixed;
  std::vector<double> before = Items(fixed.Def().GetParameters());
  std::vector<VRK_dataMatch> again;
  ASSERT_EQ(data.MatchNetwork(fixed.net, again, error), 0);
  ASSERT_EQ(em.Learn(data, fixed.net, again, {fixed.x}, nullptr, nullptr), 0);
  EXPECT_EQ(Items(fixed.Def().GetParameters()), before);
  EXPECT_EQ(fixed.net.GetNumberOfNodes(), 3);
}

// VRK_NOLEARN "ALL" keeps a node's table by every road EM takes, but a
// noisy-MAX node is learned through the tables it is taken apart into,
// which its property never reached: it was learned all the same. It keeps
// its parameters and strength orders now, from its own tables as under a
// random start, while the other nodes are learned as ever: with complete
// data, no random start and no prior weight, P and Q take the frequencies
// counted by hand (P: 3, 5 and 2 of 10 records; Q: 6 and 4).
TEST(NoisyMaxLearning, NoLearnAllKeepsANoisyMaxNodesParameters) {
  const int records[][3] = {{0, 0, 0}, {0, 1, 2}, {0, 0, 1}, {1, 0, 1}, {1, 1, 2},
                            {1, 0, 0}, {1, 1, 2}, {1, 0, 1}, {2, 0, 2}, {2, 1, 0}};
  VRK_dataset data;
  for (const char* id : {"P", "Q", "X"}) data.AddIntVariable(id);
  data.SetNumberOfRecords(10);
  for (int r = 0; r < 10; r++)
    for (int v = 0; v < 3; v++) data.SetInt(v, r, records[r][v]);
  for (bool randomStart : {false, true}) {
    SCOPED_TRACE(randomStart ? "random start" : "own tables");
    Causes f;
    VRK_intArray order;
    for (int o : {2, 0, 1}) order.Add(o);
    ASSERT_EQ(f.Def().SetParentOutcomeStrengths(0, order), 0);
    f.net.GetNode(f.x)->Header().GetUserProperties().AddProperty("VRK_NOLEARN", "ALL");
    const std::vector<double> parameters = Items(f.Def().GetParameters());
    std::vector<VRK_dataMatch> matches;
    std::string error;
    ASSERT_EQ(data.MatchNetwork(f.net, matches, error), 0) << error;
    VRK_em em;
    em.randomizeParameters = randomStart;
    em.eqSampleSize = 0;
    em.seed = 4;
    ASSERT_EQ(em.Learn(data, f.net, matches, {}, nullptr, nullptr), 0);
    ASSERT_EQ(f.net.GetNode(f.x)->GetType(), 146);
    EXPECT_EQ(Items(f.Def().GetParameters()), parameters);
    const VRK_intArray& kept = f.Def().GetParentOutcomeStrengths()[0];
    ASSERT_EQ(kept.GetSize(), 3);
    for (int j = 0; j < 3; j++) EXPECT_EQ(kept[j], order[j]) << j;
    EXPECT_EQ(f.net.GetNumberOfNodes(), 3);
    if (!randomStart) {
      const std::vector<double> p = TableOf(f.net, f.p), q = TableOf(f.net, f.q);
      const std::vector<double> pCounted = {0.3, 0.5, 0.2}, qCounted = {0.6, 0.4};
      for (size_t i = 0; i < 3; i++) EXPECT_NEAR(p[i], pCounted[i], 1e-9) << i;
      for (size_t i = 0; i < 2; i++) EXPECT_NEAR(q[i], qCounted[i], 1e-9) << i;
    }
  }
}

// A node EM keeps whole must hold a table the update takes: a parameter row
// of X summing to 0.6 is refused (-4), and the refusal says why X is kept,
// by the caller or by its VRK_NOLEARN property.
TEST(NoisyMaxLearning, AKeptNodesBadRowIsRefusedForTheReasonItIsKept) {
  VRK_dataset data;
  for (const char* id : {"P", "Q", "X"}) data.AddIntVariable(id);
  data.SetNumberOfRecords(2);
  for (int r = 0; r < 2; r++)
    for (int v = 0; v < 3; v++) data.SetInt(v, r, r);
  for (bool byProperty : {true, false}) {
    SCOPED_TRACE(byProperty ? "VRK_NOLEARN" : "fixed");
    Causes f;
    ASSERT_EQ(f.net.GetNode(f.x)->GetDefinition()->SetDefinition(std::vector<double>{0.3, 0.2, 0.1, 0.1, 0.5, 0.4, 0, 0, 1,
                                                                                      0.2, 0.2, 0.6, 0, 0, 1,
                                                                                      0.05, 0.1, 0.85}),
              0);
    if (byProperty) f.net.GetNode(f.x)->Header().GetUserProperties().AddProperty("VRK_NOLEARN", "ALL");
    std::vector<VRK_dataMatch> matches;
    std::string error;
    ASSERT_EQ(data.MatchNetwork(f.net, matches, error), 0) << error;
    VRK_em em;
    em.seed = 4;
    std::vector<int> fixed;
    if (!byProperty) fixed.push_back(f.x);
    EXPECT_EQ(em.Learn(data, f.net, matches, fixed, nullptr, nullptr), -4);
    const std::string message = f.net.GetLogger()->GetLastErrorMessage();
    EXPECT_NE(message.find("sums to 0.6 instead of 1"), std::string::npos) << message;
    EXPECT_NE(message.find(byProperty ? "its VRK_NOLEARN property is ALL, so EM keeps its table" : "a fixed node keeps"),
              std::string::npos)
        << message;
  }
}

// A (0.5, 0.5) -> Y, and 100 records of Y alone: State0 in 40, State1 in
// 60. Y is fixed: a noisy-MAX node (row 0.9, 0.1 for A = State0, the leak
// 0.05, 0.95) whose table is (0.905, 0.095 | 0.05, 0.95), or that table as
// a CPT. Only P(A) is learned, so EM runs the same passes whatever Y is.
struct FixedChild {
  explicit FixedChild(int type, const char* scheme = nullptr) {
    a = AddCpt(net, "A", 2, {}, {0.5, 0.5});
    y = tarsk_test::AddNode(net, type, "Y", 2, {a});
    net.GetNode(y)->GetDefinition()->SetDefinition(type == 146 ? std::vector<double>{0.9, 0.1, 0, 1, 0.05, 0.95}
                                                               : std::vector<double>{0.905, 0.095, 0.05, 0.95});
    if (scheme != nullptr) net.GetNode(y)->Header().GetUserProperties().AddProperty("VRK_MAXDECOMP", scheme);
    data.AddIntVariable("Y");
    data.SetNumberOfRecords(100);
    for (int r = 0; r < 100; r++) data.SetInt(0, r, r < 40 ? 0 : 1);
    std::string error;
    EXPECT_EQ(data.MatchNetwork(net, matches, error), 0) << error;
  }
  VRK_network net;
  int a, y;
  VRK_dataset data;
  std::vector<VRK_dataMatch> matches;
};

// EM on that problem by hand: the posterior of A in each kind of record,
// the new P(A = State0) their average, until the log-likelihood improves by
// a ratio below 1.0001 (the score is that pass's log-likelihood, the table
// the one maximized after it).
void EmByHand(double* pA, double* score) {
  double p = 0.5, previous = 0;
  for (;;) {
    double y0 = 0.905 * p + 0.05 * (1 - p), y1 = 0.095 * p + 0.95 * (1 - p);
    double likelihood = 40 * std::log(y0) + 60 * std::log(y1);
    double next = (40 * 0.905 * p / y0 + 60 * 0.095 * p / y1) / 100;
    bool converged = previous != 0 && (previous / likelihood < 1.0001 || previous >= likelihood);
    p = next;
    if (converged) {
      *pA = p;
      *score = likelihood;
      return;
    }
    previous = likelihood;
  }
}

TEST(NoisyMaxLearning, FixedNodeKeepsItsDefinitionInsideTheDecomposition) {
  double pA, expectedScore;
  EmByHand(&pA, &expectedScore);
  // The figures as rounded: 0.4098 and -67.30160.
  EXPECT_NEAR(pA, 0.4098, 5e-5);
  EXPECT_NEAR(expectedScore, -67.30160, 5e-6);
  struct Case {
    const char* what;
    int type;
    const char* scheme;
  };
  const Case cases[] = {{"noisy-MAX, direct scheme", 146, nullptr},
                        {"noisy-MAX, ladder scheme", 146, "LADDER"},
                        {"the same table as a CPT", 18, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FixedChild f(c.type, c.scheme);
    std::vector<double> definition = TableOf(f.net, f.y);
    VRK_em em;
    em.randomizeParameters = false;
    double score = 0;
    ASSERT_EQ(em.Learn(f.data, f.net, f.matches, {f.y}, &score, nullptr), 0)
        << f.net.GetLogger()->GetLastErrorMessage();
    std::vector<double> learned = TableOf(f.net, f.a);
    EXPECT_NEAR(learned[0], pA, 1e-12);
    EXPECT_NEAR(learned[1], 1 - pA, 1e-12);
    EXPECT_NEAR(score, expectedScore, 1e-9);
    EXPECT_EQ(TableOf(f.net, f.y), definition);
    EXPECT_EQ(f.net.GetNumberOfNodes(), 2);
  }
}

// EM gives a learned noisy-MAX node's parents back their strength orders:
// the rows it learned are laid out in them. P's order [1, 2, 0] (outcome 0
// distinguished) learns the same model as the order [2, 1, 0] that the
// decomposition works in, each row then under its own outcome.
TEST(NoisyMaxLearning, LearnedNodeKeepsItsParentsStrengthOrders) {
  std::vector<VRK_intArray> orders(2);
  for (int k : {1, 2, 0}) orders[0].Add(k);
  for (int k : {2, 1, 0}) orders[1].Add(k);
  Causes truth;
  std::vector<int> handles = {truth.p, truth.q, truth.x};
  VRK_dataset data;
  for (const char* id : {"P", "Q", "X"}) data.AddIntVariable(id);
  data.SetNumberOfRecords(400);
  std::mt19937 rng(11);
  for (int r = 0; r < 400; r++) {
    std::vector<int> x = tarsk_test::ForwardSample(truth.net, handles, rng);
    // Every third record without P: EM has work to do.
    for (int v = 0; v < 3; v++)
      data.SetInt(v, r, v == 0 && r % 3 == 0 ? -1 : x[static_cast<size_t>(handles[static_cast<size_t>(v)])]);
  }
  std::vector<tarsk_test::CauseRows> rows;
  std::vector<std::vector<double>> tables;
  for (const VRK_intArray& order : orders) {
    Causes learner;
    // The same start under either order: each outcome keeps its row.
    tarsk_test::CauseRows before = tarsk_test::RowsByOutcome(learner.Def());
    ASSERT_EQ(learner.Def().ReorderParentOutcomeRows(0, order), 0);
    ASSERT_EQ(learner.Def().GetParentOutcomeStrengths()[0][2], 0);
    VRK_matrix start = learner.Def().GetParameters();
    for (int j = 0; j < 2; j++)
      for (int o = 0; o < 3; o++) start[j * 3 + o] = before[0][static_cast<size_t>(order[j])][static_cast<size_t>(o)];
    for (int o = 0; o < 3; o++) start[2 * 3 + o] = o == 2 ? 1.0 : 0.0;
    ASSERT_EQ(learner.Def().SetParameters(start), 0);
    std::vector<VRK_dataMatch> matches;
    std::string error;
    VRK_dataset copy(data);
    ASSERT_EQ(copy.MatchNetwork(learner.net, matches, error), 0);
    VRK_em em;
    em.randomizeParameters = false;
    ASSERT_EQ(em.Learn(copy, learner.net, matches, {}, nullptr, nullptr), 0);
    const VRK_intArray& kept = learner.Def().GetParentOutcomeStrengths()[0];
    ASSERT_EQ(kept.GetSize(), 3);
    for (int j = 0; j < 3; j++) EXPECT_EQ(kept[j], order[j]);
    // The engine's table is what the rows give by enumeration.
    std::vector<double> table = ExpandedOf(learner.net, learner.x);
    std::vector<double> enumerated = tarsk_test::NoisyMaxByEnumeration(learner.Def());
    ASSERT_EQ(table.size(), enumerated.size());
    for (size_t i = 0; i < table.size(); i++) EXPECT_NEAR(table[i], enumerated[i], 1e-12);
    rows.push_back(tarsk_test::RowsByOutcome(learner.Def()));
    tables.push_back(table);
  }
  // Both orders learned one model: each outcome's row, and the table.
  for (size_t p = 0; p < rows[0].size(); p++)
    for (size_t x = 0; x < rows[0][p].size(); x++)
      for (size_t o = 0; o < rows[0][p][x].size(); o++)
        EXPECT_NEAR(rows[0][p][x][o], rows[1][p][x][o], 1e-12) << p << " " << x << " " << o;
  for (size_t i = 0; i < tables[0].size(); i++) EXPECT_NEAR(tables[0][i], tables[1][i], 1e-12);
}

// A node deleted before the noisy-MAX node leaves a free handle, which the
// decomposition's helpers take in EM's working copy: they are learned all
// the same, as without the gap.
TEST(NoisyMaxLearning, HelpersInTheHandlesOfDeletedNodesAreLearned) {
  std::vector<std::vector<double>> learned;
  for (bool gap : {false, true}) {
    SCOPED_TRACE(gap ? "with a gap" : "without");
    VRK_network net;
    int gone = gap ? AddCpt(net, "Gone", 2) : -1;
    int gone2 = gap ? AddCpt(net, "Gone2", 2) : -1;
    int a = AddCpt(net, "A", 2, {}, {0.5, 0.5});
    int y = tarsk_test::AddNode(net, 146, "Y", 2, {a});
    net.GetNode(y)->GetDefinition()->SetDefinition(std::vector<double>{0.9, 0.1, 0, 1, 0.5, 0.5});
    if (gap) {
      ASSERT_EQ(net.DeleteNode(gone), 0);
      ASSERT_EQ(net.DeleteNode(gone2), 0);
    }
    VRK_dataset data;
    data.AddIntVariable("A");
    data.AddIntVariable("Y");
    data.SetNumberOfRecords(100);
    // By hand: Y = State0 in 30 of 50 records with A = State0 and 10 of 50
    // with A = State1; complete data.
    for (int r = 0; r < 100; r++) {
      data.SetInt(0, r, r < 50 ? 0 : 1);
      data.SetInt(1, r, (r < 50 ? r < 30 : r < 60) ? 0 : 1);
    }
    std::vector<VRK_dataMatch> matches;
    std::string error;
    ASSERT_EQ(data.MatchNetwork(net, matches, error), 0);
    VRK_em em;
    em.randomizeParameters = false;
    ASSERT_EQ(em.Learn(data, net, matches, {}, nullptr, nullptr), 0);
    // The most likely table is the frequencies: P(Y = State1 | A = State1)
    // = 0.8 is the leak's alone (0.2, 0.8); P(Y = State1 | A = State0) =
    // 0.4 = 0.8 x the row's 0.5. EM stops near it: the inhibitor's state is
    // hidden.
    std::vector<double> table = ExpandedOf(net, y);
    const double expected[] = {0.6, 0.4, 0.2, 0.8};
    for (int i = 0; i < 4; i++) EXPECT_NEAR(table[static_cast<size_t>(i)], expected[i], 0.01) << i;
    learned.push_back(Items(static_cast<VRK_noisyMAX*>(net.GetNode(y)->GetDefinition())->GetParameters()));
  }
  for (size_t i = 0; i < learned[0].size(); i++) EXPECT_NEAR(learned[0][i], learned[1][i], 1e-12) << i;
}

// Random networks whose fixed noisy-MAX nodes (random strength orders,
// either scheme) EM learns around, against the same networks with each of
// those nodes written as the table it expands to, which EM leaves alone
// without decomposing anything: the same passes, so the same tables and
// score, and the noisy-MAX nodes keep their parameters and orders.
TEST(NoisyMaxLearning, FixedNodesLearnLikeTheirTables) {
  int findings = 0;
  for (int seed = 0; seed < tarsk_test::SeedCount(20); seed++) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(static_cast<unsigned>(seed));
    VRK_network net;
    tarsk_test::RandomNetworkShape shape;
    shape.nodes = 6;
    shape.maxParents = 2;
    shape.maxOutcomes = 3;
    std::vector<int> handles = tarsk_test::MakeRandomNetwork(net, rng, shape);
    std::vector<int> fixed;
    for (int h : handles) {
      if (net.GetNode(h)->Parents().GetSize() == 0 || rng() % 2 == 0) continue;
      // A noisy-MAX node of random rows (made without parents, so that no
      // parameters are fitted to the old table).
      std::vector<int> parents;
      for (int k = 0; k < net.GetNode(h)->Parents().GetSize(); k++) parents.push_back(net.GetNode(h)->Parents()[k]);
      for (int p : parents) ASSERT_EQ(net.RemoveArc(p, h), 0);
      ASSERT_EQ(net.GetNode(h)->ChangeType(146), 0);
      for (int p : parents) ASSERT_EQ(net.AddArc(p, h), 0);
      auto* def = static_cast<VRK_noisyMAX*>(net.GetNode(h)->GetDefinition());
      VRK_matrix rows = def->GetParameters();
      int c = rows.GetSizeOfDimension(rows.GetNumberOfDimensions() - 1);
      std::vector<int> fixedRows;
      for (int i = 0; i < static_cast<int>(parents.size()); i++)
        fixedRows.push_back(def->GetParentRowOffset(i) + def->GetParentOutcomeCount(i) - 1);
      std::uniform_real_distribution<double> u(0.05, 1.0);
      for (int r = 0; r < rows.GetSize() / c; r++) {
        bool fixedRow = std::find(fixedRows.begin(), fixedRows.end(), r) != fixedRows.end();
        double sum = 0;
        for (int o = 0; o < c; o++) sum += rows[r * c + o] = fixedRow ? (o == c - 1 ? 1.0 : 0.0) : u(rng);
        for (int o = 0; o < c; o++) rows[r * c + o] /= sum;
      }
      ASSERT_EQ(def->SetParameters(rows), 0);
      for (int i = 0; i < static_cast<int>(def->GetParentOutcomeStrengths().size()); i++) {
        VRK_intArray permutation;
        std::vector<int> p(static_cast<size_t>(def->GetParentOutcomeStrengths()[static_cast<size_t>(i)].GetSize()));
        for (size_t k = 0; k < p.size(); k++) p[k] = static_cast<int>(k);
        std::shuffle(p.begin(), p.end(), rng);
        for (int k : p) permutation.Add(k);
        ASSERT_EQ(def->ReorderParentOutcomeRows(i, permutation), 0);
      }
      if (rng() % 2 == 0) net.GetNode(h)->Header().GetUserProperties().AddProperty("VRK_MAXDECOMP", "LADDER");
      fixed.push_back(h);
    }
    if (fixed.empty()) continue;
    VRK_network tables(net, 0);
    for (int h : fixed) {
      std::vector<double> expanded = ExpandedOf(net, h);
      ASSERT_EQ(tables.GetNode(h)->ChangeType(18), 0);
      tables.GetNode(h)->GetDefinition()->SetDefinition(expanded);
    }
    VRK_dataset data;
    for (int h : handles) data.AddIntVariable(net.GetNode(h)->GetId());
    data.SetNumberOfRecords(80);
    for (int r = 0; r < 80; r++) {
      std::vector<int> x = tarsk_test::ForwardSample(net, handles, rng);
      for (size_t v = 0; v < handles.size(); v++)
        data.SetInt(static_cast<int>(v), r, rng() % 10 < 3 ? -1 : x[static_cast<size_t>(handles[v])]);
    }
    std::vector<std::vector<double>> parameters;
    for (int h : fixed) parameters.push_back(Items(static_cast<VRK_noisyMAX*>(net.GetNode(h)->GetDefinition())->GetParameters()));
    double scores[2];
    for (int k = 0; k < 2; k++) {
      VRK_network& learner = k == 0 ? net : tables;
      VRK_dataset copy(data);
      std::vector<VRK_dataMatch> matches;
      std::string error;
      ASSERT_EQ(copy.MatchNetwork(learner, matches, error), 0) << error;
      VRK_em em;
      em.randomizeParameters = false;
      ASSERT_EQ(em.Learn(copy, learner, matches, fixed, &scores[k], nullptr), 0)
          << learner.GetLogger()->GetLastErrorMessage();
    }
    EXPECT_NEAR(scores[0], scores[1], 1e-9 * std::fabs(scores[1]));
    for (int h : handles) {
      std::vector<double> a = ExpandedOf(net, h), b = ExpandedOf(tables, h);
      ASSERT_EQ(a.size(), b.size());
      for (size_t i = 0; i < a.size(); i++)
        if (std::fabs(a[i] - b[i]) > 1e-9) {
          ADD_FAILURE() << net.GetNode(h)->GetId() << " entry " << i << ": " << a[i] << " against " << b[i];
          findings++;
          break;
        }
    }
    for (size_t f = 0; f < fixed.size(); f++) {
      EXPECT_EQ(net.GetNode(fixed[f])->GetType(), 146);
      EXPECT_EQ(Items(static_cast<VRK_noisyMAX*>(net.GetNode(fixed[f])->GetDefinition())->GetParameters()),
                parameters[f]);
    }
  }
  EXPECT_EQ(findings, 0);
}

}  // namespace

}  // namespace noisy_max_learning_test
