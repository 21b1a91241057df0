// Noisy-MAX nodes taken apart into CPT nodes for learning and put back: the
// structure of both schemes, the distribution the decomposed network gives,
// the round trip of the parameters, and parameters learned back from the
// node's own samples.
#include <gtest/gtest.h>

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

}  // namespace

}  // namespace noisy_max_learning_test
