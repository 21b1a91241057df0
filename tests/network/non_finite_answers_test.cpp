// An answer that is no finite number fails the update that would give it,
// whatever computed it. An algorithm put in place of the engine's own
// (VRK_network::SetAlgorithmOverride; copies of the network and its
// unrolled form carry it) propagates as code 0 does and then writes NaN or
// an infinity into one node's value: the update fails -5 naming the node and
// the entry, the listener hears -5, and every value is as it was before;
// through an influence-diagram solver, a dynamic network's unrolled form, a
// diagnosis session and the probability of evidence alike.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "decision/diag_session.h"
#include "definitions/node_val.h"
#include "foundation/logger.h"
#include "network/network.h"
#include "network/node.h"
#include "support/counting_listener.h"
#include "support/diag_networks.h"
#include "support/influence_diagrams.h"
#include "support/network_builder.h"

namespace non_finite_answers_test {

namespace {

using tarsk_test::AddCpt;
using tarsk_test::ValueOf;

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Code 0's propagation, then `poison` in entry `entry` of the value of the
// node `id`, when that value is valid; a status other than 0 in `answer`
// is answered instead of propagating. The probability of evidence it gives
// is `poison`.
struct Poisoner : VRK_beliefAlgorithm {
  Poisoner(const char* node, int at, double with) : id(node), entry(at), poison(with) {}
  int UpdateBeliefs(VRK_network& net) override {
    if (answer != 0) return answer;
    const int status = net.UpdateBeliefsClustering();
    const int h = net.FindNode(id.c_str());
    if (status != 0 || h < 0 || !net.GetNode(h)->GetValue()->IsValid()) return status;
    (*net.GetNode(h)->GetValue()->GetMatrix())[entry] = poison;
    return 0;
  }
  int ProbabilityOfEvidence(VRK_network&, double& prob) override {
    prob = poison;
    return 0;
  }
  std::string id;
  int entry;
  double poison;
  int answer = 0;
};

// Every node's validity and entries, as one text to compare states by.
std::string Values(VRK_network& net) {
  std::string out;
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
    out += std::to_string(h) + (net.GetNode(h)->GetValue()->IsValid() ? " valid:" : " invalid:");
    for (double x : ValueOf(net, h)) out += " " + std::to_string(x);
    out += "\n";
  }
  return out;
}

std::string Refusal(const char* id, int entry, const char* outcome, const char* kind) {
  return std::string("The update computed no finite number for node '") + id + "': entry " + std::to_string(entry) +
         " of its value (outcome '" + outcome + "') is " + kind + ", which no answer may be";
}

}  // namespace

TEST(NonFiniteAnswers, ABayesianNetworkUpdateFailsAndKeepsEveryValue) {
  const struct {
    double poison;
    const char* kind;
  } cases[] = {{kNaN, "NaN (not a number)"}, {kInf, "infinite"}, {-kInf, "infinite"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    tarsk_test::TwoChildren n;
    tarsk_test::CountingListener listener;
    n.net.SetUpdateListener(&listener);
    ASSERT_EQ(n.net.GetNode(n.c1)->GetValue()->SetEvidence(0), 0);
    ASSERT_EQ(n.net.UpdateBeliefs(), 0);
    const std::string before = Values(n.net);
    Poisoner poisoner("X", 1, c.poison);
    ASSERT_EQ(n.net.SetAlgorithmOverride(0, &poisoner), 0);
    const tarsk_test::SeenUpdate seen = tarsk_test::UpdateAsSeen(n.net);
    EXPECT_EQ(seen.status, -5);
    EXPECT_EQ(seen.messages, std::vector<std::string>{Refusal("X", 1, "State1", c.kind)});
    EXPECT_EQ(listener.last, -5);
    EXPECT_EQ(Values(n.net), before);
    // The engine's own propagation answers again.
    ASSERT_EQ(n.net.SetAlgorithmOverride(0, nullptr), 0);
    ASSERT_EQ(n.net.UpdateBeliefs(), 0);
    EXPECT_TRUE(n.net.GetNode(n.x)->GetValue()->IsValid());
  }
}

// With targets, a value that is neither a target nor evidence goes back to
// what it was after the update, whatever the propagation left in it: only
// the targets' values are answers.
TEST(NonFiniteAnswers, WithTargetsOnlyTheirValuesAreAnswers) {
  tarsk_test::TwoChildren n;
  ASSERT_EQ(n.net.SetTarget(n.a, true), 0);
  Poisoner poisoner("X", 0, kNaN);
  ASSERT_EQ(n.net.SetAlgorithmOverride(0, &poisoner), 0);
  ASSERT_EQ(n.net.UpdateBeliefs(), 0);
  EXPECT_TRUE(n.net.GetNode(n.a)->GetValue()->IsValid());
  EXPECT_FALSE(n.net.GetNode(n.x)->GetValue()->IsValid());
  ASSERT_EQ(n.net.SetTarget(n.x, true), 0);
  const tarsk_test::SeenUpdate seen = tarsk_test::UpdateAsSeen(n.net);
  EXPECT_EQ(seen.status, -5);
  EXPECT_EQ(seen.messages, std::vector<std::string>{Refusal("X", 0, "State0", "NaN (not a number)")});
}

// Cooper's solver copies the beliefs of its runs into the diagram's values:
// C's poisoned belief fails the update. The best-policy solver reads the
// decision's posterior to choose by: a poisoned one fails the solve, since
// no choice follows from it. Runs that find every scenario impossible,
// while the evidence is possible, fail Cooper's solve saying so.
TEST(NonFiniteAnswers, BothInfluenceDiagramSolvers) {
  // The diagram without information, solved by the algorithm with the
  // poisoner in place of code 0.
  auto solve = [](Poisoner& poisoner, unsigned algorithm) {
    tarsk_test::OneDecisionDiagram id(false);
    EXPECT_EQ(id.net.SetAlgorithmOverride(0, &poisoner), 0);
    id.net.SetDefaultIDAlgorithm(algorithm);
    const tarsk_test::SeenUpdate seen = tarsk_test::UpdateAsSeen(id.net);
    EXPECT_FALSE(id.net.GetNode(id.c)->GetValue()->IsValid());
    return seen;
  };
  Poisoner belief("C", 0, kNaN), decision("D", 1, kNaN), impossible("C", 0, 0);
  impossible.answer = -43;
  const tarsk_test::SeenUpdate cooper = solve(belief, 0), bestPolicy = solve(decision, 1),
                               noScenario = solve(impossible, 0);
  EXPECT_EQ(cooper.status, -5);
  EXPECT_EQ(cooper.messages, std::vector<std::string>{Refusal("C", 0, "c1", "NaN (not a number)")});
  EXPECT_EQ(bestPolicy.status, -5);
  EXPECT_EQ(bestPolicy.messages,
            (std::vector<std::string>{
                "The belief update computed no finite number for the posterior of decision 'D', so no choice follows",
                "Error when running Shachter's algorithm"}));
  EXPECT_EQ(noScenario.status, -5);
  EXPECT_EQ(noScenario.messages,
            (std::vector<std::string>{"No configuration of the decisions and the observations made before them could "
                                      "be evaluated: the belief update found each one it tried impossible, although "
                                      "the evidence is possible",
                                      "Error when running Cooper's algorithm"}));
}

// The update of a dynamic network is that of its unrolled form: the slice
// copy of X in slice 2 is named as the dynamic network's node and slice.
TEST(NonFiniteAnswers, ADynamicNetworkNamesTheNodeAndTheSlice) {
  VRK_network net;
  const int x = AddCpt(net, "X", 2, {}, {0.3, 0.7});
  ASSERT_EQ(net.SetTemporalType(x, VRK_node::kPlate), 0);
  ASSERT_EQ(net.AddTemporalArc(x, x, 1), 0);
  ASSERT_EQ(net.SetNumberOfSlices(3), 0);
  ASSERT_EQ(net.UpdateBeliefs(), 0);
  const std::string before = Values(net);
  Poisoner poisoner("X_2", 0, kNaN);
  ASSERT_EQ(net.SetAlgorithmOverride(0, &poisoner), 0);
  const tarsk_test::SeenUpdate seen = tarsk_test::UpdateAsSeen(net);
  EXPECT_EQ(seen.status, -5);
  EXPECT_EQ(seen.messages,
            std::vector<std::string>{"The update computed no finite number for node 'X' in slice 2: entry 0 of its "
                                     "value (outcome 'State0') is NaN (not a number), which no answer may be"});
  EXPECT_EQ(Values(net), before);
}

TEST(NonFiniteAnswers, TheProbabilityOfEvidence) {
  tarsk_test::TwoChildren n;
  ASSERT_EQ(n.net.GetNode(n.c1)->GetValue()->SetEvidence(0), 0);
  Poisoner poisoner("X", 0, kNaN);
  ASSERT_EQ(n.net.SetAlgorithmOverride(0, &poisoner), 0);
  double p = 0;
  n.net.GetLogger()->Flush();
  EXPECT_EQ(n.net.ProbEvidence(&p, false), -5);
  EXPECT_STREQ(n.net.GetLogger()->GetLastErrorMessage(),
               "The probability of the evidence was computed as NaN (not a number), which no answer may be");
}

// A diagnosis session updates the faults' probabilities through the
// network's update.
TEST(NonFiniteAnswers, ADiagnosisSessionsFaultBeliefs) {
  tarsk_test::OneFaultOneTest n;
  VRK_diagNetwork session(&n.net);
  ASSERT_EQ(session.SetPursuedFault(session.FindFault(n.fault, 0)), 0);
  Poisoner poisoner("F", 0, kNaN);
  ASSERT_EQ(n.net.SetAlgorithmOverride(0, &poisoner), 0);
  n.net.GetLogger()->Flush();
  EXPECT_EQ(session.UpdateFaultBeliefsAndTests(), -5);
  EXPECT_EQ(n.net.GetLogger()->GetLastErrorMessage(), Refusal("F", 0, "State0", "NaN (not a number)"));
}

}  // namespace non_finite_answers_test
