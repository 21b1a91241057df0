// The exact algorithms (codes 0, 11 and 12) and the junction-tree probability
// of evidence against brute-force enumeration of the joint distribution, on
// seeded random networks with loops, under every kind of evidence
// (interventions among them) and target set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "network/network.h"
#include "network/node.h"
#include "support/enumeration_oracle.h"
#include "support/network_builder.h"
#include "support/oracle_checks.h"
#include "support/random_network.h"
#include "support/seed_count.h"

namespace exact_inference_test {

namespace {

using tarsk_test::MakeShape;
using tarsk_test::RandomNetworkShape;

// Handed as it stands to the posterior check, but multiplied by the expected value for the
// probability of evidence, where it becomes a relative bound.
const double kTolerance = 1e-12;

// Rows of the table below fill this by position, so a new field belongs at the end with a default,
// as interventions has; rows that leave it out then keep their meaning.
struct Case {
  const char* name;
  RandomNetworkShape shape;
  double evidence;        // share of nodes observed
  double virtualShare;    // share of the others with virtual evidence
  bool networkPropagation;  // the network's own deterministic propagation
  int targets;            // 0 none, 1 one, else several
  bool impossible;        // add an observation of probability 0
  bool splitGroups;       // tiny decomposition groups and limits
  double interventions = 0;  // share of the nodes left set from outside
};

class ExactInference : public ::testing::TestWithParam<Case> {};

// Each seed builds one network, sets its evidence and targets, takes the truth from enumeration
// once, and then runs the three algorithms in turn on that same network object.
TEST_P(ExactInference, PosteriorsAndEvidenceProbabilityMatchEnumeration) {
  const Case& c = GetParam();
  // Summed over all seeds and checked after the loop, since a network of two nodes may well get no
  // intervention.
  int controlled = 0;
  for (int seed : tarsk_test::Seeds(40)) {
    // One generator feeds every random step below, so adding, dropping or reordering a step that
    // draws from it changes the networks and evidence of every seed. Cases that differ in the
    // target setting start from different states: seed 3 gives 314187 with 0 and 314189 with 2.
    std::mt19937 rng(static_cast<unsigned>(seed * 104729 + c.targets));
    VRK_network net;
    RandomNetworkShape shape = c.shape;
    // Sizes run from 2 up to the shape's own count and then start over: with 12, seed 0 gives 2
    // nodes, seed 10 gives 12 and seed 11 gives 2 again. The shape must allow at least 2 nodes, or
    // the modulus is zero.
    shape.nodes = 2 + seed % (c.shape.nodes - 1);
    std::vector<int> handles = tarsk_test::MakeRandomNetwork(net, rng, shape);
    if (!c.networkPropagation) net.SetPropagationOn(false);
    std::vector<int> sample = tarsk_test::ForwardSample(net, handles, rng);
    tarsk_test::ObserveSample(net, handles, sample, c.evidence, rng);
    tarsk_test::AddVirtualEvidence(net, handles, c.virtualShare, rng);
    tarsk_test::AddInterventions(net, handles, c.interventions, rng);
    for (int h : handles) controlled += net.GetNode(h)->GetValue()->IsControlled() ? 1 : 0;
    // Stays -1 when no impossible observation is added; otherwise it is passed on to the choice of
    // targets.
    int seen = -1;
    if (c.impossible)
      seen = tarsk_test::AddImpossibleObservation(net, handles[static_cast<size_t>(seed) % handles.size()]);
    if (c.splitGroups) {
      // Set before the first update, so all three codes run under these limits. The network is
      // local to the seed, so they do not reach other cases.
      net.GetUserProperties().AddProperty("VRK_REL_DECOMP_THRESHOLD", "2");
      net.GetUserProperties().AddProperty("VRK_REL_DECOMP_THRESHOLD2", "4");
      net.GetUserProperties().AddProperty("VRK_REL_DECOMP_THRESHOLD3", "6");
    }
    std::vector<int> targets = tarsk_test::ChooseTargets(net, handles, c.targets, seen, rng);
    std::string label = std::string(c.name) + " seed " + std::to_string(seed);

    std::vector<std::vector<double>> truth;
    double pe = -1;
    int oracle = tarsk_test::EnumeratePosteriors(net, truth, &pe);
    ASSERT_TRUE(oracle == 0 || oracle == -43) << label;
    // Checked in both directions: a possible case whose evidence turns out impossible fails here
    // as well, rather than being compared with meaningless posteriors.
    ASSERT_EQ(oracle == -43, c.impossible) << label;

    for (unsigned code : {0u, 11u, 12u}) {
      std::string where = label + " code " + std::to_string(code);
      int status = tarsk_test::UpdateWithAlgorithm(net, code);
      // The decomposition algorithms put the targets back as they were.
      ASSERT_EQ(net.GetNumberOfTargets(), static_cast<int>(targets.size())) << where;
      // Checked before the status, so it also holds for updates that fail on impossible evidence.
      // The next code reuses this network and would otherwise start from other targets.
      for (int t : targets) ASSERT_EQ(net.IsTarget(t), 1) << where;
      if (c.impossible) {
        tarsk_test::ExpectImpossibleEvidenceFailure(net, status, where);
        continue;
      }
      ASSERT_EQ(status, 0) << where;
      // Asked again, the memo answers; checked here against a propagation.
      tarsk_test::ExpectMemoAnswerConfirmed(net, status, where);
      for (int h : handles) {
        // An empty target list means that every node is compared; with targets set, nothing is
        // asserted about the other nodes.
        bool wanted = targets.empty() || std::find(targets.begin(), targets.end(), h) != targets.end();
        if (!wanted) continue;
        const VRK_nodeVal* value = net.GetNode(h)->GetValue();
        ASSERT_TRUE(value->IsValid()) << where << " node " << h;
        // A fatal assertion inside the helper only leaves the helper; this wrapper ends the test
        // too. The truth is indexed by node handle, not by position in handles.
        ASSERT_NO_FATAL_FAILURE(
            tarsk_test::AssertPosterior(net, h, truth[static_cast<size_t>(h)], kTolerance, where));
      }
    }

    // The probability of the hard evidence (virtual evidence is a likelihood
    // on the posteriors, not an observation whose probability is asked).
    if (c.virtualShare == 0) {
      // Starts at -2 and pe at -1, both outside the range of a probability and unequal, so outputs
      // left unwritten cannot pass as a match.
      double p = -2;
      ASSERT_TRUE(net.CalcProbEvidence(p)) << label;
      // The floor keeps the margin above zero when pe is 0; it is then about 1e-312, so p has to
      // be practically zero.
      EXPECT_NEAR(p, pe, kTolerance * std::max(pe, 1e-300)) << label;
    }
  }
  // The networks meet the interventions asked for.
  if (c.interventions > 0) {
    EXPECT_GE(controlled, 20);
  }
}

// The two "implied" rows without targets differ only in the propagation switch, which draws no
// random numbers, so they run on the same networks and evidence with it on and off.
INSTANTIATE_TEST_SUITE_P(
    RandomNetworks, ExactInference,
    ::testing::Values(
        Case{"no evidence", MakeShape(12, 3, 3, 0, 0), 0, 0, true, 0, false, false},
        Case{"no evidence one target", MakeShape(12, 3, 3, 0, 0), 0, 0, true, 1, false, false},
        Case{"no evidence several targets", MakeShape(12, 3, 3, 0, 0), 0, 0, true, 2, false, false},
        Case{"hard evidence", MakeShape(12, 3, 3, 0, 0.1), 0.3, 0, true, 0, false, false},
        Case{"hard evidence one target", MakeShape(12, 3, 3, 0, 0.1), 0.3, 0, true, 1, false, false},
        Case{"hard evidence several targets", MakeShape(12, 4, 3, 0, 0.1), 0.3, 0, true, 2, false, false},
        Case{"dense loops", MakeShape(11, 5, 2, 0, 0), 0.2, 0, true, 0, false, false},
        Case{"virtual evidence", MakeShape(12, 3, 3, 0, 0), 0.2, 0.3, true, 0, false, false},
        Case{"virtual evidence several targets", MakeShape(12, 3, 3, 0, 0), 0.2, 0.3, true, 2, false, false},
        Case{"implied by the network", MakeShape(12, 3, 3, 0.4, 0.2), 0.3, 0, true, 0, false, false},
        Case{"implied in the sub networks", MakeShape(12, 3, 3, 0.4, 0.2), 0.3, 0, false, 0, false, false},
        Case{"implied several targets", MakeShape(12, 3, 3, 0.4, 0.2), 0.3, 0, false, 2, false, false},
        Case{"impossible evidence", MakeShape(12, 3, 3, 0, 0), 0.2, 0, true, 0, true, false},
        Case{"impossible evidence one target", MakeShape(12, 3, 3, 0, 0), 0.2, 0, true, 1, true, false},
        Case{"impossible evidence several targets", MakeShape(12, 3, 3, 0, 0), 0.2, 0, true, 2, true, false},
        Case{"decomposition splits", MakeShape(12, 4, 3, 0.2, 0.1), 0.2, 0.1, false, 0, false, true},
        Case{"decomposition splits several targets", MakeShape(12, 4, 3, 0, 0), 0.2, 0, true, 2, false, true},
        Case{"interventions", MakeShape(12, 3, 3, 0.3, 0.1), 0.2, 0.2, true, 0, false, false, 0.25},
        Case{"interventions several targets", MakeShape(12, 3, 3, 0.3, 0.1), 0.2, 0, false, 2, false, false, 0.25},
        Case{"interventions split", MakeShape(12, 4, 3, 0, 0), 0.2, 0, true, 2, false, true, 0.25}),
    [](const ::testing::TestParamInfo<Case>& info) {
      std::string name = info.param.name;
      // GoogleTest accepts only letters, digits and underscores in these names and needs them
      // unique, so a case name may hold spaces but no other punctuation: "dense loops" becomes
      // "dense_loops".
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

}  // namespace

}  // namespace exact_inference_test
