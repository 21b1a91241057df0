// Likelihoods on a network: scaled to sum 1 however near 1 they sum, the
// probability of the evidence worked out by hand from them, and the
// likelihoods as set and as scaled surviving copies of the network, the
// removal of an outcome and a case stored and applied again.
#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "network/case.h"
#include "network/network.h"
#include "network/node.h"
#include "support/network_builder.h"

namespace likelihood_scaling_test {

namespace {

using tarsk_test::AddCpt;

std::vector<double> Scaled(VRK_network& net, int h) {
  std::vector<double> out;
  EXPECT_EQ(net.GetNode(h)->GetValue()->GetVirtualEvidence(out), 0);
  return out;
}

std::vector<double> Given(VRK_network& net, int h) {
  std::vector<double> out;
  EXPECT_EQ(net.GetNode(h)->GetValue()->GetGivenLikelihoods(out), 0);
  return out;
}

// A root (0.5, 0.5) with likelihoods (a, b): P(e) = 0.5 (a + b) / (a + b) =
// 0.5 whatever they are, once they are scaled to sum 1; unscaled (1, 1e-6)
// gave 0.5000005.
TEST(LikelihoodScaling, NearOneSumsAreScaledAndTheEvidenceWeighsAsScaled) {
  const std::vector<std::vector<double>> sets{{1, 1e-6}, {1, 1e-9}, {0.5, 0.5 + 4e-6}, {0.999999, 0}, {1, 0}};
  for (const auto& likelihoods : sets) {
    SCOPED_TRACE(likelihoods[1]);
    for (unsigned code : {0u, 2u, 10u}) {
      VRK_network net;
      int r = AddCpt(net, "R", 2, {}, {0.5, 0.5});
      net.SetDefaultBNAlgorithm(code);
      ASSERT_EQ(net.GetNode(r)->GetValue()->SetVirtualEvidence(likelihoods), 0);
      const double sum = likelihoods[0] + likelihoods[1];
      const std::vector<double> scaled = Scaled(net, r);
      ASSERT_EQ(scaled.size(), 2u);
      EXPECT_DOUBLE_EQ(scaled[0], likelihoods[0] / sum);
      EXPECT_DOUBLE_EQ(scaled[1], likelihoods[1] / sum);
      EXPECT_EQ(Given(net, r), likelihoods);
      double pe = -1;
      ASSERT_EQ(net.ProbEvidence(&pe, false), 0);
      EXPECT_NEAR(pe, 0.5, 1e-15) << code;
      // The posterior: 0.5 a / (0.5 (a + b)).
      ASSERT_EQ(net.UpdateBeliefs(), 0);
      EXPECT_NEAR(net.GetNode(r)->GetValue()->GetMatrix()->GetItem(1), likelihoods[1] / sum, 1e-15) << code;
    }
  }
}

// Likelihoods as set and as scaled come through a copy of the network, the
// removal of an outcome and a case stored, cleared and applied again, both
// to the last bit. (1e-310, 1, 1) scales to a subnormal first entry whose
// digits only the ones as set keep.
TEST(LikelihoodScaling, BothSurviveCopiesOutcomeRemovalAndCases) {
  VRK_network net;
  int x = AddCpt(net, "X", 3, {}, {0.2, 0.3, 0.5});
  int y = AddCpt(net, "Y", 3, {}, {0.1, 0.6, 0.3});
  const std::vector<double> tiny{1e-310, 1, 1}, plain{0.4, 0.2, 0.6};
  ASSERT_EQ(net.GetNode(x)->GetValue()->SetVirtualEvidence(tiny), 0);
  ASSERT_EQ(net.GetNode(y)->GetValue()->SetVirtualEvidence(plain), 0);
  const std::vector<double> tinyScaled = Scaled(net, x), plainScaled = Scaled(net, y);
  ASSERT_LT(tinyScaled[0], DBL_MIN);
  EXPECT_EQ(Given(net, x), tiny);

  VRK_network copy(net);
  EXPECT_EQ(Scaled(copy, x), tinyScaled);
  EXPECT_EQ(Given(copy, x), tiny);
  EXPECT_EQ(Scaled(copy, y), plainScaled);
  EXPECT_EQ(Given(copy, y), plain);

  VRK_case* stored = net.AddCase("kept");
  ASSERT_NE(stored, nullptr);
  ASSERT_EQ(stored->StoreFromNetwork(), 0);
  net.ClearAllEvidence();
  EXPECT_FALSE(net.GetNode(x)->GetValue()->HasVirtualEvidence());
  ASSERT_EQ(stored->ApplyToNetwork(), 0);
  EXPECT_EQ(Scaled(net, x), tinyScaled);
  EXPECT_EQ(Given(net, x), tiny);
  EXPECT_EQ(Scaled(net, y), plainScaled);
  // The probability of the evidence by hand: sum of prior times likelihood
  // over the likelihoods' sum, for each node.
  double pe = -1;
  ASSERT_EQ(net.ProbEvidence(&pe, false), 0);
  const double expected = (0.2 * 1e-310 + 0.3 + 0.5) / 2 * (0.1 * 0.4 + 0.6 * 0.2 + 0.3 * 0.6) / 1.2;
  EXPECT_NEAR(pe, expected, 1e-15);

  // Y's outcome 0 removed: the rest as set, (0.2, 0.6), scaled again to
  // 0.25 and 0.75.
  ASSERT_EQ(copy.GetNode(y)->GetDefinition()->RemoveOutcome(0), 0);
  const std::vector<double> rest = Scaled(copy, y);
  ASSERT_EQ(rest.size(), 2u);
  EXPECT_DOUBLE_EQ(rest[0], 0.25);
  EXPECT_DOUBLE_EQ(rest[1], 0.75);
  EXPECT_EQ(Given(copy, y), (std::vector<double>{0.2, 0.6}));
  // X's subnormal outcome removed: (0.5, 0.5) from the scaled rest.
  ASSERT_EQ(copy.GetNode(x)->GetDefinition()->RemoveOutcome(0), 0);
  EXPECT_EQ(Scaled(copy, x), (std::vector<double>{0.5, 0.5}));
  EXPECT_EQ(Given(copy, x).size(), 2u);
}

// A likelihood the scaling took to 0 still allows its outcome once another
// outcome goes. Y (0.5, 0, 0.5) with likelihoods (1, 1, 5e-324): scaled
// (0.5, 0.5, 0). Without outcome 0, Y's table (0, 1) and the likelihoods as
// set (1, 5e-324): P(e) = 5e-324 / (1 + 5e-324), the smallest double, and
// Y = (0, 1); a fresh network set up so answers the same.
TEST(LikelihoodScaling, RemovingAnOutcomeLeavesATinyLikelihoodPossible) {
  for (bool fresh : {false, true}) {
    VRK_network net;
    int y = fresh ? AddCpt(net, "Y", 2, {}, {0, 1}) : AddCpt(net, "Y", 3, {}, {0.5, 0, 0.5});
    const std::vector<double> likelihoods = fresh ? std::vector<double>{1, 5e-324} : std::vector<double>{1, 1, 5e-324};
    ASSERT_EQ(net.GetNode(y)->GetValue()->SetVirtualEvidence(likelihoods), 0);
    if (!fresh) {
      ASSERT_EQ(net.GetNode(y)->GetDefinition()->RemoveOutcome(0), 0);
      ASSERT_EQ(net.GetNode(y)->GetDefinition()->SetDefinition(std::vector<double>{0, 1}), 0);
    }
    ASSERT_EQ(net.UpdateBeliefs(), 0) << (fresh ? "fresh" : "after the removal");
    const VRK_matrix* belief = net.GetNode(y)->GetValue()->GetMatrix();
    EXPECT_EQ((*belief)[0], 0.0);
    EXPECT_EQ((*belief)[1], 1.0);
    double pe = -1;
    ASSERT_EQ(net.ProbEvidence(&pe, false), 0);
    EXPECT_EQ(pe, DBL_TRUE_MIN);
  }
}

}  // namespace

}  // namespace likelihood_scaling_test
