/*
 * Drives a VRK_network through its public calls and checks which algorithm an update reaches and
 * which status it brings back. An algorithm object put in the slot of a code, an enumerating one
 * or one that throws, shows whether the update got there, and a counting listener records the
 * status reported at the end. Other tests set parameters and read them back, mostly to see that
 * refused values change nothing. The last ones cover state the network keeps between updates: its
 * random generator, clique joints, targets and the values of its nodes. Each test builds its own
 * network, so none depends on another having run.
 */
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "foundation/rand_gen.h"
#include "network/clique_joint.h"
#include "network/network.h"
#include "network/node.h"
#include "support/counting_listener.h"
#include "support/enumeration_oracle.h"
#include "support/network_builder.h"

namespace dispatch_test {

namespace {

using tarsk_test::AddCpt;
using tarsk_test::CountingListener;

// The highest accepted codes are 12 and 1, and a refused code leaves the one set before. The -1
// cast to unsigned becomes the largest value of the type, so an upper bound is enough to refuse
// it.
TEST(Dispatch, AlgorithmCodes) {
  VRK_network net;
  net.SetDefaultBNAlgorithm(12);
  EXPECT_EQ(net.GetDefaultBNAlgorithm(), 12);
  net.SetDefaultBNAlgorithm(13);
  EXPECT_EQ(net.GetDefaultBNAlgorithm(), 12);
  net.SetDefaultBNAlgorithm(static_cast<unsigned>(-1));
  EXPECT_EQ(net.GetDefaultBNAlgorithm(), 12);
  net.SetDefaultIDAlgorithm(1);
  EXPECT_EQ(net.GetDefaultIDAlgorithm(), 1);
  net.SetDefaultIDAlgorithm(2);
  EXPECT_EQ(net.GetDefaultIDAlgorithm(), 1);
}

// Every code reaches an algorithm of the engine, and each answers this
// network.
TEST(Dispatch, EveryCodeReachesItsAlgorithm) {
  // One node without parents or evidence gives no code a reason to refuse: there is no loop for
  // polytree propagation to meet and no evidence for a sampler to lose its samples to.
  VRK_network net;
  AddCpt(net, "a", 2);
  for (unsigned code = 0; code <= 12; code++) {
    net.SetDefaultBNAlgorithm(code);
    net.GetLogger()->Flush();
    EXPECT_EQ(net.UpdateBeliefs(), 0) << code;
  }
}

TEST(Dispatch, OverrideRunsInPlaceOfTheEngineAlgorithm) {
  VRK_network net;
  int a = AddCpt(net, "a", 2, {}, {0.3, 0.7});
  int b = AddCpt(net, "b", 2, {a}, {0.9, 0.1, 0.2, 0.8});
  tarsk_test::EnumerationAlgorithm oracle;
  // The slots are those of the codes 0 to 12, so 13 is refused. The network gets the address of a
  // local object, which stays the caller's to destroy.
  EXPECT_EQ(net.SetAlgorithmOverride(13, &oracle), -2);
  EXPECT_EQ(net.SetAlgorithmOverride(0, &oracle), 0);
  CountingListener listener;
  net.SetUpdateListener(&listener);
  ASSERT_EQ(net.GetNode(b)->GetValue()->SetEvidence(0), 0);
  ASSERT_EQ(net.UpdateBeliefs(), 0);
  // One update makes one call to the listener, with the status the update returned.
  EXPECT_EQ(listener.calls, 1);
  EXPECT_EQ(listener.last, 0);
  // P(a | b = 0) = (0.3 * 0.9, 0.7 * 0.2) / 0.41
  std::vector<double> posterior = tarsk_test::ValueOf(net, a);
  EXPECT_NEAR(posterior[0], 0.27 / 0.41, 1e-15);
  EXPECT_NEAR(posterior[1], 0.14 / 0.41, 1e-15);
  EXPECT_TRUE(net.GetNode(a)->GetValue()->IsValid());
  // Only the targets are written when there are any.
  net.SetTarget(b, true);
  // With the finding gone b has its marginal again, 0.27 + 0.14 = 0.41 for outcome 0. The value of
  // a was valid after the first update and must lose that now that only b is asked for.
  net.GetNode(b)->GetValue()->ClearEvidence();
  ASSERT_EQ(net.UpdateBeliefs(), 0);
  EXPECT_FALSE(net.GetNode(a)->GetValue()->IsValid());
  std::vector<double> marginal = tarsk_test::ValueOf(net, b);
  EXPECT_NEAR(marginal[0], 0.3 * 0.9 + 0.7 * 0.2, 1e-15);
  // Without the override the engine's own clustering answers the same.
  net.SetAlgorithmOverride(0, nullptr);
  // The value of b is still the oracle's. Without this its old answer could pass for the engine's;
  // the run count staying at 2 shows that the oracle was not asked again.
  net.InvalidateValues();
  ASSERT_EQ(net.UpdateBeliefs(), 0);
  EXPECT_EQ(oracle.runs, 2);
  EXPECT_NEAR(tarsk_test::ValueOf(net, b)[0], 0.3 * 0.9 + 0.7 * 0.2, 1e-15);
}

TEST(Dispatch, ImpossibleEvidenceSeenByTheAlgorithm) {
  VRK_network net;
  int a = AddCpt(net, "a", 2, {}, {1.0, 0.0});
  tarsk_test::EnumerationAlgorithm oracle;
  net.SetAlgorithmOverride(0, &oracle);
  // Relevance reasoning goes off before the evidence is set, so that an outcome of probability 0
  // is accepted and the contradiction is left for the update to report.
  net.SetRelevanceOn(false);
  ASSERT_EQ(net.GetNode(a)->GetValue()->SetEvidence(1), 0);
  EXPECT_EQ(net.UpdateBeliefs(), -43);
}

TEST(Dispatch, InfluenceDiagramsGoToTheirSolver) {
  VRK_network net;
  int d = net.AddNode(17, "d");
  int x = AddCpt(net, "x", 2);
  tarsk_test::AddNode(net, 8, "u", 0, {d, x});
  EXPECT_EQ(net.IsInfluenceDiagram(), 1);
  // Code 0 fills the policy of every choice, code 1 recommends one.
  EXPECT_EQ(net.UpdateBeliefs(), 0);
  // d has no parents, so its policy has entries for its own outcomes alone.
  EXPECT_EQ(net.GetNode(d)->GetValue()->GetMatrix()->GetSize(), 2);
  net.SetDefaultIDAlgorithm(1);
  EXPECT_EQ(net.UpdateBeliefs(), 0);
  EXPECT_TRUE(net.GetNode(d)->GetValue()->IsValid());
  VRK_network plain;
  AddCpt(plain, "x", 2);
  EXPECT_EQ(plain.IsInfluenceDiagram(), 0);
}

TEST(Dispatch, PlateNodesGoToTheDynamicPartWhateverElseIsThere) {
  VRK_network net;
  // An equation node alone would send the network to the equation sampler.
  ASSERT_GE(net.AddNode(4, "e"), 0);
  int x = AddCpt(net, "x", 2, {}, {0.25, 0.75});
  ASSERT_EQ(net.SetTemporalType(x, 3), 0);
  ASSERT_EQ(net.SetNumberOfSlices(3), 0);
  EXPECT_EQ(net.UpdateBeliefs(), 0);
  // The dynamic part answers one row per slice.
  const VRK_matrix& table = *net.GetNode(x)->GetValue()->GetMatrix();
  ASSERT_EQ(table.GetNumberOfDimensions(), 2);
  EXPECT_EQ(table.GetSizeOfDimension(0), 3);
  // Three slices of two outcomes make six entries, and entry 5 = 2 * 2 + 1 is outcome 1 in the
  // last slice. For 10000 independent samples the standard error would be about 0.0043, well
  // inside the tolerance.
  EXPECT_NEAR(table[5], 0.75, 0.05);  // sampled
}

TEST(Dispatch, EmptyNetworkGoesToTheBayesianAlgorithm) {
  VRK_network net;
  tarsk_test::EnumerationAlgorithm oracle;
  net.SetAlgorithmOverride(0, &oracle);
  // The run count shows that an update with no nodes still calls the algorithm instead of
  // returning early.
  EXPECT_EQ(net.UpdateBeliefs(), 0);
  EXPECT_EQ(oracle.runs, 1);
}

// An algorithm that fails with an exception.
class ThrowingAlgorithm : public VRK_beliefAlgorithm {
 public:
  int UpdateBeliefs(VRK_network&) override { throw std::bad_alloc(); }
};

TEST(Dispatch, ExceptionsBecomeAStatus) {
  VRK_network net;
  AddCpt(net, "a", 2);
  ThrowingAlgorithm thrower;
  CountingListener listener;
  net.SetAlgorithmOverride(0, &thrower);
  net.SetUpdateListener(&listener);
  // The exception must not leave UpdateBeliefs. The listener still hears of the end, and the
  // running flag is cleared on this path too, or the network would look busy from then on.
  EXPECT_EQ(net.UpdateBeliefs(), -42);
  EXPECT_EQ(listener.last, -42);
  EXPECT_FALSE(net.IsBeliefUpdateRunning());
  // An automatic update from the end of a scope fails the same quiet way.
  EXPECT_EQ(net.SetAutoUpdate(true), -42);
  // Switching automatic updates on ran one at once and returned its status. Here the evidence
  // itself is accepted, so the call returns 0, and the failure of the update it sets off shows
  // only in the listener's third call.
  EXPECT_EQ(net.GetNode(0)->GetValue()->SetEvidence(1), 0);
  EXPECT_EQ(listener.calls, 2 + 1);
}

TEST(Dispatch, SampleCounts) {
  VRK_network net;
  EXPECT_EQ(net.SetNumberOfSamples(0), -2);
  EXPECT_EQ(net.SetNumberOfSamples(-5), -2);
  // Refused counts leave the default in place; 1 is the smallest count accepted.
  EXPECT_EQ(net.GetNumberOfSamples(), 10000);
  EXPECT_EQ(net.SetNumberOfSamples(1), 0);
  EXPECT_EQ(net.GetNumberOfSamples(), 1);
  EXPECT_EQ(net.SetNumberOfDiscretizationSamples(0), -2);
  EXPECT_EQ(net.SetNumberOfDiscretizationSamples(500), 0);
  EXPECT_EQ(net.GetNumberOfDiscretizationSamples(), 500);
}

TEST(Dispatch, EpisParameters) {
  VRK_network net;
  VRK_episParams defaults;
  EXPECT_TRUE(defaults.IsValid());
  EXPECT_TRUE(net.GetEpisParams() == defaults);
  EXPECT_EQ(defaults.proplen, 5);
  EXPECT_EQ(defaults.numstates3, 20);
  EXPECT_EQ(defaults.eps1, 0.006);

  // Neighbouring state counts may not be equal, while eps1, eps2 and eps3 may be equal but must
  // not rise from one to the next. eps4 stands outside that order, as the accepted 7 shows.
  const struct {
    void (*change)(VRK_episParams&);
    int expected;
  } cases[] = {
      {[](VRK_episParams& p) { p.numstates1 = p.numstates2; }, -2},
      {[](VRK_episParams& p) { p.numstates3 = p.numstates2; }, -2},
      {[](VRK_episParams& p) { p.proplen = 0; }, -2},
      {[](VRK_episParams& p) { p.eps3 = p.eps2 * 2; }, -2},
      {[](VRK_episParams& p) { p.eps2 = p.eps1 * 2; }, -2},
      {[](VRK_episParams& p) { p.eps4 = 7; }, 0},
      {[](VRK_episParams& p) { p.eps3 = p.eps2 = p.eps1; }, 0},
  };
  for (const auto& c : cases) {
    VRK_episParams p;
    c.change(p);
    EXPECT_EQ(net.SetEpisParams(p), c.expected);
    EXPECT_TRUE(net.GetEpisParams() == (c.expected == 0 ? p : defaults));
    // Puts the defaults back so that a refused case can be compared with them whatever case ran
    // before it.
    net.SetEpisParams(defaults);
  }
}

TEST(Dispatch, AnnealedMapTuning) {
  VRK_network net;
  VRK_annealedMapTuning defaults;
  EXPECT_TRUE(defaults.IsValid());
  // The rows sit on both sides of the limits: speed may be 0.99 but not 0.995, iStopSteps may
  // equal iReheatSteps but not fall below it, and Tmin must lie above 0 and below Tinit.
  const struct {
    void (*change)(VRK_annealedMapTuning&);
    int expected;
  } cases[] = {
      {[](VRK_annealedMapTuning& t) { t.speed = 0.995; }, -2},
      {[](VRK_annealedMapTuning& t) { t.speed = 0.49; }, -2},
      {[](VRK_annealedMapTuning& t) { t.speed = 0.99; }, 0},
      {[](VRK_annealedMapTuning& t) { t.iStopSteps = t.iReheatSteps - 1; }, -2},
      {[](VRK_annealedMapTuning& t) { t.iStopSteps = t.iReheatSteps; }, 0},
      {[](VRK_annealedMapTuning& t) { t.Tmin = t.Tinit; }, -2},
      {[](VRK_annealedMapTuning& t) { t.Tmin = 0; }, -2},
      {[](VRK_annealedMapTuning& t) { t.kReheat = 0; }, -2},
      {[](VRK_annealedMapTuning& t) { t.numCycle = 0; }, -2},
      {[](VRK_annealedMapTuning& t) { t.kMAP = -9; }, 0},
  };
  for (const auto& c : cases) {
    VRK_annealedMapTuning t;
    c.change(t);
    EXPECT_EQ(net.SetAnnealedMapTuning(t), c.expected);
  }
  VRK_annealedMapTuning t;
  t.speed = 0.9;
  t.kRFC = 3;
  ASSERT_EQ(net.SetAnnealedMapTuning(t), 0);
  EXPECT_EQ(net.GetAnnealedMapTuning().speed, 0.9);
  EXPECT_EQ(net.GetAnnealedMapTuning().kRFC, 3);
}

TEST(Dispatch, RandomGeneratorReseeding) {
  VRK_network seeded;
  seeded.SetRandSeed(7);
  VRK_randGen* gen = seeded.GetRandGen();
  EXPECT_EQ(seeded.GetRandGen(), gen);
  double first = gen->Uniform01(), second = gen->Uniform01();
  // Reseeding restarts the same generator object from the seed, so the pointer taken earlier stays
  // good and the first two numbers come again.
  seeded.ReseedRandGen();
  EXPECT_EQ(gen->Uniform01(), first);
  EXPECT_EQ(gen->Uniform01(), second);
  VRK_randGen reference(7);
  EXPECT_EQ(reference.Uniform01(), first);

  // With seed 0 the sequence goes on where it stopped.
  VRK_network clock;
  VRK_randGen* g = clock.GetRandGen();
  // The copy must be taken before the reseeding, while both stand at the same place. Each then
  // draws one number, and the second ones agree only if the reseeding did not move the generator.
  VRK_randGen copy(*g);
  copy.Uniform01();
  clock.ReseedRandGen();
  g->Uniform01();
  EXPECT_EQ(g->Uniform01(), copy.Uniform01());
}

TEST(Dispatch, CliqueJoints) {
  VRK_network net;
  int a = AddCpt(net, "a", 2), b = AddCpt(net, "b", 2);
  std::vector<VRK_cliqueJoint> out;
  // Asking while joints are not kept gives -3, and an unknown handle gives -2 once they are.
  EXPECT_EQ(net.GetCliqueJointsOfNode(a, out), -3);
  net.KeepCliqueJoints(true);
  EXPECT_EQ(net.GetCliqueJointsOfNode(9, out), -2);
  VRK_cliqueJoint joint;
  joint.nodes.Add(a);
  joint.table = new VRK_matrix();
  // A joint is planted by hand, so no update has to run first. Its copies share one table by
  // pointer, as the comparison with out[0] shows.
  net.GetCliqueJoints()->push_back(joint);
  EXPECT_EQ(net.GetCliqueJointsOfNode(a, out), 0);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].table, joint.table);
  // A node in no joint is no error: the status is 0, and the result replaces what out held instead
  // of adding to it.
  EXPECT_EQ(net.GetCliqueJointsOfNode(b, out), 0);
  EXPECT_EQ(out.size(), 0u);
  // Every update starts from an empty list.
  tarsk_test::EnumerationAlgorithm oracle;
  net.SetAlgorithmOverride(0, &oracle);
  net.UpdateBeliefs();
  EXPECT_EQ(net.GetCliqueJoints()->size(), 0u);
  net.KeepCliqueJoints(false);
  EXPECT_EQ(net.GetCliqueJoints(), nullptr);
}

TEST(Dispatch, ProbabilityOfEvidenceTargetsTheParentsOfEvidence) {
  VRK_network net;
  int a = AddCpt(net, "a", 2), b = AddCpt(net, "b", 2);
  int c = AddCpt(net, "c", 2, {a, b});
  int d = AddCpt(net, "d", 2);
  net.SetTarget(d, true);
  net.GetNode(c)->GetValue()->SetEvidence(1);
  double p = 0;
  // Every table is uniform: P(c = 1) = 1/2.
  EXPECT_TRUE(net.CalcProbEvidence(p));
  EXPECT_DOUBLE_EQ(p, 0.5);
  EXPECT_EQ(net.IsTarget(a), 1);
  EXPECT_EQ(net.IsTarget(b), 1);
  EXPECT_EQ(net.IsTarget(c), 0);
  EXPECT_EQ(net.IsTarget(d), 0);
}

TEST(Dispatch, ResetValuesForSolving) {
  VRK_network net;
  int x = AddCpt(net, "x", 3);
  int d = tarsk_test::AddNode(net, 17, "d", 2, {x});
  int u = tarsk_test::AddNode(net, 8, "u", 0, {d});
  VRK_nodeVal* dv = net.GetNode(d)->GetValue();
  ASSERT_EQ(dv->AddIndexingParent(x), 0);
  ASSERT_EQ(dv->SetEvidence(1), 0);
  // Added again after the evidence, so that d holds both a finding and an indexing parent when the
  // reset comes.
  ASSERT_EQ(dv->AddIndexingParent(x), 0);
  ASSERT_EQ(net.GetNode(u)->GetValue()->AddIndexingParent(d), 0);
  net.ResetValuesForSolving();
  // This includes d: its evidence does not keep its value valid through the reset.
  for (int h : {x, d, u}) EXPECT_FALSE(net.GetNode(h)->GetValue()->IsValid()) << h;
  EXPECT_EQ(dv->GetIndexingParents().GetSize(), 0);
  // Without indexing parents each table is back to the node's own size, three outcomes for x and a
  // single number for u.
  EXPECT_EQ(tarsk_test::ValueOf(net, x).size(), 3u);
  EXPECT_EQ(tarsk_test::ValueOf(net, u).size(), 1u);
  // The decision the user set is still set.
  EXPECT_EQ(dv->GetEvidence(), 1);
  EXPECT_EQ(tarsk_test::ValueOf(net, d), std::vector<double>({0.0, 1.0}));
}

}  // namespace

}  // namespace dispatch_test
