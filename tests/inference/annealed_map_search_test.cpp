// The annealed MAP search against the MAP found by enumerating every
// assignment of the MAP nodes (the other nodes summed out), its
// reproducibility from a seed, its stopping rule, cancellation and failures.
#include "inference/annealed_map_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/int_array.h"
#include "foundation/matrix.h"
#include "foundation/progress.h"
#include "network/algorithm_settings.h"
#include "network/network.h"
#include "network/node.h"
#include "support/assignment_space.h"
#include "support/enumeration_oracle.h"
#include "support/network_builder.h"
#include "support/random_network.h"
#include "support/seed_count.h"

namespace annealed_map_search_test {

namespace {

using tarsk_test::AddCpt;

// P(map assignment, evidence) for every assignment of the MAP nodes (first
// node fastest), by summing the joint distribution over all configurations.
struct BruteForce {
  std::vector<double> joint;  // per MAP assignment
  double evidence = 0;        // P(evidence)
};

BruteForce Enumerate(VRK_network& net, const std::vector<int>& mapNodes,
                     const std::vector<std::pair<int, int>>& evidence) {
  std::vector<int> handles;
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) handles.push_back(h);
  std::vector<int> x(static_cast<size_t>(net.GetSlotCount()), 0);
  std::vector<int> fixed(static_cast<size_t>(net.GetSlotCount()), -1);
  for (const auto& e : evidence) fixed[static_cast<size_t>(e.first)] = e.second;
  BruteForce out;
  size_t assignments = 1;
  for (int m : mapNodes)
    assignments *= static_cast<size_t>(net.GetNode(m)->GetDefinition()->GetNumberOfOutcomes());
  out.joint.assign(assignments, 0.0);
  for (;;) {
    bool consistent = true;
    for (int h : handles)
      if (fixed[static_cast<size_t>(h)] >= 0 &&
          x[static_cast<size_t>(h)] != fixed[static_cast<size_t>(h)])
        consistent = false;
    if (consistent) {
      double p = 1;
      for (int h : handles) {
        const VRK_node* node = net.GetNode(h);
        const VRK_matrix* table = node->GetDefinition()->GetExpandedDefinition();
        int index = x[static_cast<size_t>(h)];
        for (int k = 0; k < node->Parents().GetSize(); k++)
          index += x[static_cast<size_t>(node->Parents()[k])] * table->GetStrides()[k];
        p *= table->GetItem(index);
      }
      out.evidence += p;
      size_t a = 0, stride = 1;
      for (int m : mapNodes) {
        a += static_cast<size_t>(x[static_cast<size_t>(m)]) * stride;
        stride *= static_cast<size_t>(net.GetNode(m)->GetDefinition()->GetNumberOfOutcomes());
      }
      out.joint[a] += p;
    }
    size_t d = 0;
    while (d < handles.size()) {
      int h = handles[d];
      if (++x[static_cast<size_t>(h)] < net.GetNode(h)->GetDefinition()->GetNumberOfOutcomes())
        break;
      x[static_cast<size_t>(h)] = 0;
      d++;
    }
    if (d == handles.size()) break;
  }
  return out;
}

// The configurations of the MAP nodes, first node fastest as Enumerate
// lays them out.
tarsk_test::AssignmentSpace SpaceOf(VRK_network& net, const std::vector<int>& mapNodes) {
  std::vector<int> sizes;
  for (int m : mapNodes) sizes.push_back(net.GetNode(m)->GetDefinition()->GetNumberOfOutcomes());
  return tarsk_test::AssignmentSpace(sizes, false);
}

size_t AssignmentIndex(VRK_network& net, const std::vector<int>& mapNodes,
                       const VRK_intArray& states) {
  return SpaceOf(net, mapNodes).Index(std::vector<int>(states.Items(), states.Items() + states.GetSize()));
}

class Ticks : public VRK_progress {
 public:
  explicit Ticks(int cancelAt = -1) : cancelAt_(cancelAt) {}
  bool Tick(const char* message, double percentage) override {
    EXPECT_EQ(message, nullptr);
    EXPECT_EQ(percentage, -1.0);
    return ++count != cancelAt_;
  }
  int count = 0;

 private:
  int cancelAt_;
};

struct Problem {
  VRK_network net;
  std::vector<int> mapNodes;
  std::vector<std::pair<int, int>> evidence;
  VRK_intArray map, evidenceNodes, evidenceStates;
};

// A random network with loops, evidence drawn from a forward sample, and two
// to four of the free nodes as MAP nodes.
void MakeProblem(Problem& p, int seed) {
  std::mt19937 rng(static_cast<unsigned>(seed * 48271));
  tarsk_test::RandomNetworkShape shape;
  shape.nodes = 5 + seed % 4;
  shape.maxParents = 3;
  shape.maxOutcomes = 3;
  shape.zeroShare = 0.1;
  std::vector<int> handles = tarsk_test::MakeRandomNetwork(p.net, rng, shape);
  std::vector<int> sample = tarsk_test::ForwardSample(p.net, handles, rng);
  std::vector<int> free;
  for (int h : handles) {
    if (std::uniform_real_distribution<double>(0, 1)(rng) < 0.3)
      p.evidence.push_back({h, sample[static_cast<size_t>(h)]});
    else
      free.push_back(h);
  }
  std::shuffle(free.begin(), free.end(), rng);
  free.resize(std::min<size_t>(free.size(), 2 + static_cast<size_t>(seed % 3)));
  p.mapNodes = free;
  for (int m : p.mapNodes) p.map.Add(m);
  for (const auto& e : p.evidence) {
    p.evidenceNodes.Add(e.first);
    p.evidenceStates.Add(e.second);
  }
}

// One search of the problem's MAP nodes under its evidence, on a copy of
// its network; the search's status, and the copy's last message in `log`.
int SearchProblem(const Problem& p, int seed, VRK_intArray& states, double& score, double& pe,
                  VRK_progress* progress, std::string& log) {
  VRK_network copy(p.net);
  states.SetSize(p.map.GetSize());
  states.Fill(0);
  VRK_annealedMapSearch search;
  int status = search.Run(copy, p.map, states, p.evidenceNodes, p.evidenceStates, score, pe, seed, progress);
  const char* message = copy.GetLogger()->GetLastErrorMessage();
  log = message != nullptr ? message : "";
  return status;
}

// One search of the MAP nodes, on a copy of the network, without evidence;
// the search's status.
int SearchWithoutEvidence(const VRK_network& net, const VRK_intArray& map, int seed, VRK_intArray& states,
                          double& score, double& pe) {
  VRK_network copy(net);
  VRK_intArray noNodes, noStates;
  states.SetSize(map.GetSize());
  states.Fill(0);
  VRK_annealedMapSearch search;
  return search.Run(copy, map, states, noNodes, noStates, score, pe, seed, nullptr);
}

// Against the joint by enumeration, on random networks under the default
// schedule and a slow one. Whatever the schedule and seed, the answer is
// possible, no single MAP node's change improves it (the search ends with a
// climb), and the score is its own probability given the evidence.
// Beyond that the search is a stochastic one. The slow schedule, several
// sweeps per temperature, finds the most probable of the assignments that
// single-node moves reach from the answer through possible ones: the MAP
// itself, unless impossible assignments wall it off (as in
// KeepsToTheAssignmentsItsMovesReach; about once in 3,000 of these seeds).
// It does so for every committed seed; wide runs have found it miss about 3
// times in 100,000 seeds (a deep valley between two groups of assignments),
// so the check allows a miss in a thousand seeds. The default schedule,
// over in a few dozen node steps, often stops at a lesser local optimum.
TEST(AnnealedMapSearch, FindsTheBestAssignmentItsMovesReach) {
  VRK_annealedMapTuning slow;
  slow.speed = 0.95;
  slow.numCycle = 3;
  slow.iReheatSteps = 10;
  slow.iStopSteps = 40;
  struct Schedule {
    const char* name;
    VRK_annealedMapTuning tuning;
    bool findsBestReachable;
  };
  const Schedule schedules[] = {{"default", VRK_annealedMapTuning(), false},
                                {"slow", slow, true}};
  int seeds = 0;
  std::vector<int> missed;
  for (int seed : tarsk_test::Seeds(40)) {
    seeds++;
    for (const Schedule& schedule : schedules) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << ", " << schedule.name);
      Problem p;
      MakeProblem(p, seed);
      ASSERT_EQ(p.net.SetAnnealedMapTuning(schedule.tuning), 0);
      BruteForce truth = Enumerate(p.net, p.mapNodes, p.evidence);

      VRK_intArray states;
      double score = -1, pe = -1;
      std::string log;
      ASSERT_EQ(SearchProblem(p, seed, states, score, pe, nullptr, log), 0) << log;
      ASSERT_EQ(states.GetSize(), p.map.GetSize());
      EXPECT_NEAR(pe, truth.evidence, 1e-12 * truth.evidence);
      size_t answer = AssignmentIndex(p.net, p.mapNodes, states);
      double found = truth.joint[answer];
      ASSERT_GT(found, 0);
      for (size_t next : SpaceOf(p.net, p.mapNodes).Neighbours(answer))
        EXPECT_LE(truth.joint[next], found * (1 + 1e-9)) << "assignment " << next;
      if (schedule.findsBestReachable &&
          found < SpaceOf(p.net, p.mapNodes).BestReachable(truth.joint, answer) * (1 - 1e-12))
        missed.push_back(seed);
      EXPECT_NEAR(score, found / truth.evidence, 1e-12);
    }
  }
  std::string seedList;
  for (int seed : missed) seedList += " " + std::to_string(seed);
  EXPECT_LE(1000 * missed.size(), static_cast<size_t>(seeds))
      << "the slow schedule missed the best reachable assignment at seeds" << seedList;
}

// Under a sampler a belief is an estimate: a state the samples missed gets
// 0 while it is not impossible, and ratios of beliefs are off by the
// sampling error. Each move of the search multiplies such a ratio in; a
// climb from a state of belief 0 multiplied an infinity in, which was then
// clamped to 1. The score is the answer's probability given the evidence
// all the same, by enumeration here, whatever the sampler did on the way.
// With likelihood weighting at 10 samples, beliefs of 0 for possible states
// are the rule (every seed below meets some), so most runs pass through
// such states.
TEST(AnnealedMapSearch, ScoreUnderASamplerIsTheAnswersOwnProbability) {
  int answers = 0, belowOne = 0;
  for (int seed : tarsk_test::Seeds(60)) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    Problem p;
    MakeProblem(p, seed);
    p.net.SetDefaultBNAlgorithm(3);
    ASSERT_EQ(p.net.SetNumberOfSamples(10), 0);
    p.net.SetRandSeed(seed);
    BruteForce truth = Enumerate(p.net, p.mapNodes, p.evidence);
    VRK_intArray states;
    double score = -1, pe = -1;
    std::string log;
    // A sampler can fail to find any sample with weight for a piece of the
    // evidence; the search then fails with the update's status.
    int status = SearchProblem(p, seed, states, score, pe, nullptr, log);
    if (status != 0) {
      EXPECT_EQ(status, -5) << log;
      EXPECT_EQ(score, -1);
      continue;
    }
    answers++;
    EXPECT_NEAR(pe, truth.evidence, 1e-12 * truth.evidence);
    const double exact = truth.joint[AssignmentIndex(p.net, p.mapNodes, states)] / truth.evidence;
    // A sample of weight above 0 is possible: so is every state a sampler
    // gives a belief above 0, and so is the answer.
    EXPECT_GT(exact, 0);
    EXPECT_NEAR(score, exact, 1e-12);
    if (exact < 0.99) belowOne++;
  }
  // Not vacuous: most runs answer, with answers that are far from certain.
  EXPECT_GT(answers, 40);
  EXPECT_GT(belowOne, 20);
}

// b has 40 outcomes and a 22: a0, a1 and twenty others. The joint is
// 0.02 at (a0, b0), 0.015 at (a0, bj) for j >= 1, 0.0202 at (a1, b0), 0.015
// at (ai, b0) for each of the twenty and 0 elsewhere (sum 0.9252). a has the
// lower entropy and a0 is its most probable outcome, so the greedy start is
// (a0, b0); (a1, b0), one change of a away, is the MAP. Given b0, a's draw
// picks a1 only 0.0202 / 0.3202 of the time and at this cold temperature
// nearly never leaves for a worse outcome; in the two temperature steps of
// this short schedule the annealing alone most often ends at (a0, b0), and
// the climb takes the step it missed.
TEST(AnnealedMapSearch, ClimbsToTheBetterNeighbourTheDrawsMissed) {
  const int kA = 22, kB = 40;
  std::vector<double> joint(kA * kB, 0.0);  // a slowest
  joint[0] = 0.02;
  for (int j = 1; j < kB; j++) joint[static_cast<size_t>(j)] = 0.015;
  joint[kB] = 0.0202;
  for (int i = 2; i < kA; i++) joint[static_cast<size_t>(i * kB)] = 0.015;
  std::vector<double> pa(kA, 0.0), pba(kA * kB, 0.0);
  for (int i = 0; i < kA; i++) {
    const double* row = &joint[static_cast<size_t>(i * kB)];
    double& rowSum = pa[static_cast<size_t>(i)];
    for (int j = 0; j < kB; j++) rowSum += row[j];
    for (int j = 0; j < kB; j++) pba[static_cast<size_t>(i * kB + j)] = row[j] / rowSum;
  }
  const double total = 0.9252;
  for (double& x : pa) x /= total;
  VRK_network net;
  int a = AddCpt(net, "a", kA, {}, pa);
  int b = AddCpt(net, "b", kB, {a}, pba);
  VRK_annealedMapTuning tuning;
  tuning.Tinit = 0.01;
  tuning.kReheat = 0.001;
  tuning.iReheatSteps = 1;
  tuning.iStopSteps = 1;
  ASSERT_EQ(net.SetAnnealedMapTuning(tuning), 0);
  VRK_intArray map;
  map.Add(b);
  map.Add(a);
  for (int seed : tarsk_test::Seeds(8)) {
    VRK_intArray states;
    double score = 0, pe = 0;
    ASSERT_EQ(SearchWithoutEvidence(net, map, seed, states, score, pe), 0);
    EXPECT_EQ(states[0], 0) << seed;
    EXPECT_EQ(states[1], 1) << seed;
    EXPECT_NEAR(score, 0.0202 / total, 1e-12) << seed;
    EXPECT_NEAR(pe, 1.0, 1e-12) << seed;
  }
}

// a has three outcomes and b two; the joint is 0.34 at (a0, b1), 0.30 at
// (a1, b1), 0.36 at (a2, b0) and 0 elsewhere. The greedy start takes b
// first (lower entropy) at b1, then a0. Every single change from (a2, b0)
// leads to an impossible assignment, so moves that never enter one cannot
// reach it: the search answers the best it can reach, (a0, b1), with that
// assignment's own probability, whatever the seed and however slow the
// schedule.
TEST(AnnealedMapSearch, KeepsToTheAssignmentsItsMovesReach) {
  VRK_network net;
  int b = AddCpt(net, "b", 2, {}, {0.36, 0.64});
  int a = AddCpt(net, "a", 3, {b}, {0, 0, 1, 0.34 / 0.64, 0.30 / 0.64, 0});
  VRK_annealedMapTuning tuning;
  tuning.speed = 0.95;
  tuning.numCycle = 3;
  tuning.iStopSteps = 40;
  ASSERT_EQ(net.SetAnnealedMapTuning(tuning), 0);
  VRK_intArray map;
  map.Add(a);
  map.Add(b);
  for (int seed : tarsk_test::Seeds(5)) {
    VRK_intArray states;
    double score = 0, pe = 0;
    ASSERT_EQ(SearchWithoutEvidence(net, map, seed, states, score, pe), 0);
    EXPECT_EQ(states[0], 0) << seed;
    EXPECT_EQ(states[1], 1) << seed;
    EXPECT_NEAR(score, 0.34, 1e-12) << seed;
  }
}

TEST(AnnealedMapSearch, SameSeedRepeatsTheRunExactly) {
  for (int seed : {3, 17, 29}) {
    Problem p;
    MakeProblem(p, seed);
    // A cool start so that worse states are still taken now and then.
    VRK_annealedMapTuning tuning;
    tuning.Tinit = 0.9;
    tuning.iReheatSteps = 4;
    tuning.iStopSteps = 12;
    ASSERT_EQ(p.net.SetAnnealedMapTuning(tuning), 0);
    std::vector<double> scores;
    std::vector<std::vector<int>> configs;
    std::vector<int> ticks;
    for (int run = 0; run < 2; run++) {
      VRK_intArray states;
      double score = 0, pe = 0;
      Ticks progress;
      std::string log;
      ASSERT_EQ(SearchProblem(p, 987654, states, score, pe, &progress, log), 0) << log;
      scores.push_back(score);
      configs.push_back(std::vector<int>(states.Items(), states.Items() + states.GetSize()));
      ticks.push_back(progress.count);
    }
    EXPECT_EQ(scores[0], scores[1]) << seed;
    EXPECT_EQ(configs[0], configs[1]) << seed;
    EXPECT_EQ(ticks[0], ticks[1]) << seed;
  }
}

// Independent MAP nodes: the greedy start is the MAP, so no step improves
// and the search stops after iStopSteps + 1 temperature steps of numCycle
// sweeps; the climb then sweeps once and finds nothing to change. One tick
// per node step, and a cancellation in the climb is a cancellation. The
// network's own finding c = c0 counts: P(c0) = 0.8 * 0.5 + 0.2 * 0.1 = 0.42
// and P(a0 | c0) = 0.4 / 0.42. Each search runs on a copy, as the search
// leaves its answer set in the network it is given.
TEST(AnnealedMapSearch, StopsAfterTheStepsWithoutImprovement) {
  VRK_network net;
  int a = AddCpt(net, "a", 2, {}, {0.8, 0.2});
  int b = AddCpt(net, "b", 3, {}, {0.1, 0.3, 0.6});
  int c = AddCpt(net, "c", 2, {a}, {0.5, 0.5, 0.1, 0.9});
  VRK_annealedMapTuning tuning;
  tuning.numCycle = 2;
  tuning.iReheatSteps = 3;
  tuning.iStopSteps = 5;
  ASSERT_EQ(net.SetAnnealedMapTuning(tuning), 0);
  VRK_intArray map, states, noNodes, noStates;
  map.Add(a);
  map.Add(b);
  states.SetSize(2);
  states.Fill(0);
  ASSERT_EQ(net.GetNode(c)->GetValue()->SetEvidence(0), 0);
  double score = 0, pe = 0;
  Ticks progress;
  VRK_annealedMapSearch search;
  VRK_network first(net);
  ASSERT_EQ(search.Run(first, map, states, noNodes, noStates, score, pe, 5, &progress), 0);
  const int annealingSteps = (5 + 1) * 2 * 2;
  EXPECT_EQ(progress.count, annealingSteps + 2);
  EXPECT_EQ(states[0], 0);
  EXPECT_EQ(states[1], 2);
  EXPECT_NEAR(score, 0.4 / 0.42 * 0.6, 1e-15);
  EXPECT_NEAR(pe, 0.42, 1e-15);

  VRK_intArray untouched;
  untouched.SetSize(2);
  untouched.Fill(0);
  double keptScore = -5, keptPe = -5;
  Ticks cancelling(annealingSteps + 2);
  VRK_network second(net);
  EXPECT_EQ(search.Run(second, map, untouched, noNodes, noStates, keptScore, keptPe, 5, &cancelling),
            -99);
  EXPECT_EQ(untouched[0], 0);
  EXPECT_EQ(untouched[1], 0);
  EXPECT_EQ(keptScore, -5);
  EXPECT_EQ(keptPe, -5);
}

TEST(AnnealedMapSearch, NoMapNodes) {
  VRK_network net;
  int a = AddCpt(net, "a", 2, {}, {0.25, 0.75});
  VRK_intArray map, states, nodes, outcomes;
  nodes.Add(a);
  outcomes.Add(1);
  double score = 0, pe = 0;
  Ticks progress;
  VRK_annealedMapSearch search;
  ASSERT_EQ(search.Run(net, map, states, nodes, outcomes, score, pe, 1, &progress), 0);
  EXPECT_EQ(progress.count, 0);
  EXPECT_EQ(score, 1.0);
  EXPECT_EQ(states.GetSize(), 0);
  EXPECT_NEAR(pe, 0.75, 1e-15);
}

TEST(AnnealedMapSearch, CancellationAnswersMinus99AndWritesNothing) {
  Problem p;
  MakeProblem(p, 7);
  VRK_intArray states;
  states.SetSize(p.map.GetSize());
  states.Fill(0);
  double score = -5, pe = -5;
  Ticks progress(4);
  VRK_annealedMapSearch search;
  EXPECT_EQ(
      search.Run(p.net, p.map, states, p.evidenceNodes, p.evidenceStates, score, pe, 11, &progress),
      -99);
  EXPECT_EQ(progress.count, 4);
  EXPECT_EQ(score, -5);
  EXPECT_EQ(pe, -5);
  for (int i = 0; i < states.GetSize(); i++) EXPECT_EQ(states[i], 0);
}

// The belief update in use fails after a number of runs; the search fails
// with its status instead of reading stale values.
class FailingAfter : public tarsk_test::EnumerationAlgorithm {
 public:
  explicit FailingAfter(int runs) : left_(runs) {}
  int UpdateBeliefs(VRK_network& network) override {
    calls++;
    if (left_-- > 0) return tarsk_test::EnumerationUpdate(network);
    return network.GetLogger()->Error(-7, "Update refused by the test");
  }
  int calls = 0;

 private:
  int left_;
};

TEST(AnnealedMapSearch, AFailedUpdateFailsTheSearch) {
  // The number of updates of a whole run, so that the last one, in the
  // final climb, fails too.
  int all = 0;
  {
    Problem p;
    MakeProblem(p, 9);
    FailingAfter never(1 << 30);
    p.net.SetAlgorithmOverride(0, &never);
    VRK_intArray states;
    states.SetSize(p.map.GetSize());
    states.Fill(0);
    double score = 0, pe = 0;
    VRK_annealedMapSearch search;
    ASSERT_EQ(
        search.Run(p.net, p.map, states, p.evidenceNodes, p.evidenceStates, score, pe, 2, nullptr),
        0);
    all = never.calls;
  }
  for (int runs : {0, 1, 3, 10, all - 1}) {
    Problem p;
    MakeProblem(p, 9);
    FailingAfter failing(runs);
    p.net.SetAlgorithmOverride(0, &failing);
    VRK_intArray states;
    states.SetSize(p.map.GetSize());
    states.Fill(0);
    double score = -5, pe = -5;
    VRK_annealedMapSearch search;
    EXPECT_EQ(
        search.Run(p.net, p.map, states, p.evidenceNodes, p.evidenceStates, score, pe, 2, nullptr),
        -7)
        << runs;
    EXPECT_EQ(score, -5) << runs;
  }
}

// Evidence of probability 0 leaves every probability given it undefined:
// the search refuses it, whether a finding the network's relevance
// reasoning would refuse at once (off here) or a likelihood it keeps.
TEST(AnnealedMapSearch, ImpossibleEvidenceFailsTheSearch) {
  VRK_network net;
  net.SetRelevanceOn(false);
  int a = AddCpt(net, "a", 2, {}, {1.0, 0.0});
  int b = AddCpt(net, "b", 2, {a}, {0.5, 0.5, 0.5, 0.5});
  VRK_intArray map, states, nodes, outcomes;
  map.Add(b);
  states.Add(0);
  nodes.Add(a);
  outcomes.Add(1);
  double score = -5, pe = -5;
  VRK_annealedMapSearch search;
  EXPECT_EQ(search.Run(net, map, states, nodes, outcomes, score, pe, 1, nullptr), -43);
  EXPECT_NE(std::string(net.GetLogger()->GetLastErrorMessage()).find("The evidence is impossible"), std::string::npos)
      << net.GetLogger()->GetLastErrorMessage();
  EXPECT_EQ(score, -5);
  EXPECT_EQ(pe, -5);
}

// At temperature 1 or above every move is taken, but never to a state that
// the rest makes impossible: such a state is no explanation and, set as
// evidence, would make every later update fail. Here b = b0 leaves a = a0
// as the only possible state, so every proposal for a is impossible.
TEST(AnnealedMapSearch, NeverMovesToAnImpossibleState) {
  VRK_network net;
  int a = AddCpt(net, "a", 3, {}, {0.2, 0.3, 0.5});
  int b = AddCpt(net, "b", 2, {a}, {0.5, 0.5, 0.0, 1.0, 0.0, 1.0});
  VRK_annealedMapTuning tuning;
  tuning.Tinit = 1.5;
  tuning.iReheatSteps = 2;
  tuning.iStopSteps = 6;
  ASSERT_EQ(net.SetAnnealedMapTuning(tuning), 0);
  VRK_intArray map, states, nodes, outcomes;
  map.Add(a);
  states.Add(0);
  nodes.Add(b);
  outcomes.Add(0);
  for (int seed : tarsk_test::Seeds(5)) {
    double score = 0, pe = 0;
    VRK_annealedMapSearch search;
    VRK_network copy(net);
    ASSERT_EQ(search.Run(copy, map, states, nodes, outcomes, score, pe, seed, nullptr), 0)
        << seed << ": " << copy.GetLogger()->GetLastErrorMessage();
    EXPECT_EQ(states[0], 0) << seed;
    EXPECT_NEAR(score, 1.0, 1e-12) << seed;
    EXPECT_NEAR(pe, 0.1, 1e-12) << seed;
  }
}

TEST(AnnealedMapSearch, RefusesListsThatDoNotFit) {
  VRK_network net;
  int a = AddCpt(net, "a", 2);
  int b = AddCpt(net, "b", 2, {a});
  struct Lists {
    std::vector<int> map, nodes, outcomes;
  };
  for (const Lists& l : {Lists{{a, a}, {}, {}}, Lists{{a}, {a}, {0}}, Lists{{b}, {a}, {2}},
                         Lists{{b}, {a, b}, {0}}, Lists{{99}, {}, {}}, Lists{{a}, {-1}, {0}}}) {
    VRK_intArray map, states, nodes, outcomes;
    for (int m : l.map) map.Add(m);
    for (int n : l.nodes) nodes.Add(n);
    for (int o : l.outcomes) outcomes.Add(o);
    states.SetSize(map.GetSize());
    states.Fill(0);
    double score = 0, pe = 0;
    VRK_annealedMapSearch search;
    EXPECT_EQ(search.Run(net, map, states, nodes, outcomes, score, pe, 1, nullptr), -2);
  }
}

TEST(AnnealedMapSearch, HeatCapacity) {
  VRK_annealedMapSearch search;  // best probability 1 before a run
  EXPECT_EQ(search.HeatCapacity({}, 0.5), 0.0);
  // Weights e^-1 and 1 for the gaps 0.5 and 0 at T = 0.5.
  double w = std::exp(-1.0) / (1 + std::exp(-1.0));
  double mean = w * 0.5, square = w * 0.25;
  EXPECT_NEAR(search.HeatCapacity({0.5, 1.0}, 0.5), (square - mean * mean) / 0.25, 1e-15);
  EXPECT_EQ(search.HeatCapacity({1.0, 1.0, 1.0}, 0.3), 0.0);
}

// ---- Scores where the evidence lies below the smallest double ---------------

// A (1e-150, 1); B | A with P(b0 | a0) = 1, P(b0 | a1) = 1e-175, B = b0; C | A
// with P(c0 | a0) = 1e-190, P(c0 | a1) = 1e-164, C = c0; D (1e-160, 1) with
// the likelihoods (1e-155, 1). P(e) is about 1.1e-339, below every double,
// and D's belief in d0 (about 1e-315) is subnormal. P(a, d | e) is worked out
// here from the joint over A and D, in long double: (a1, d1) = 10/11 / (1 +
// 1e-315), which is 10/11 to the last bit of a double.
struct TinyEvidence {
  TinyEvidence() {
    a = AddCpt(net, "A", 2, {}, {1e-150, 1});
    b = AddCpt(net, "B", 2, {a}, {1, 0, 1e-175, 1});
    c = AddCpt(net, "C", 2, {a}, {1e-190, 1, 1e-164, 1});
    d = AddCpt(net, "D", 2, {}, {1e-160, 1});
    EXPECT_EQ(net.GetNode(b)->GetValue()->SetEvidence(0), 0);
    EXPECT_EQ(net.GetNode(c)->GetValue()->SetEvidence(0), 0);
    EXPECT_EQ(net.GetNode(d)->GetValue()->SetVirtualEvidence(std::vector<double>{1e-155, 1}), 0);
  }
  // P(A = x, D = y | e) by enumeration of the joint of A and D with the
  // evidence, in long double.
  static double Posterior(int x, int y) {
    const long double prior[2] = {1e-150L, 1}, b0[2] = {1, 1e-175L}, c0[2] = {1e-190L, 1e-164L};
    const long double dPrior[2] = {1e-160L, 1}, likelihood[2] = {1e-155L, 1};
    long double joint[2][2], total = 0;
    for (int i = 0; i < 2; i++)
      for (int j = 0; j < 2; j++) {
        joint[i][j] = prior[i] * b0[i] * c0[i] * dPrior[j] * likelihood[j];
        total += joint[i][j];
      }
    return static_cast<double>(joint[x][y] / total);
  }
  VRK_network net;
  int a, b, c, d;
};

TEST(AnnealedMapSearch, ScoreBelowTheSmallestDoubleIsExactForEverySeed) {
  const double expected = TinyEvidence::Posterior(1, 1);
  ASSERT_EQ(expected, 10.0 / 11.0);
  for (unsigned code : {0u, 10u, 11u, 12u, 3u}) {
    TinyEvidence net;
    net.net.SetDefaultBNAlgorithm(code);
    net.net.SetNumberOfSamples(2000);
    VRK_intArray map;
    map.Add(net.a);
    map.Add(net.d);
    for (int seed = 1; seed <= 12; seed++) {
      SCOPED_TRACE(testing::Message() << "code " << code << ", seed " << seed);
      VRK_intArray states;
      double score = -1, pe = -1;
      ASSERT_EQ(net.net.AnnealedMAP({}, map, states, &score, &pe, seed, nullptr), 0)
          << net.net.GetLogger()->GetLastErrorMessage();
      EXPECT_EQ(states[0], 1);
      EXPECT_EQ(states[1], 1);
      EXPECT_NEAR(score, expected, 1e-15);
      EXPECT_EQ(pe, std::numeric_limits<double>::denorm_min());
    }
    // The explanation, seeded from the clock: the same on every call.
    for (int call = 0; call < 4; call++) {
      SCOPED_TRACE(testing::Message() << "code " << code << ", call " << call);
      std::vector<std::pair<int, int>> explanation;
      double score = -1, pe = -1;
      ASSERT_EQ(net.net.AnnealedMPE(explanation, &score, &pe, 0, nullptr), 0)
          << net.net.GetLogger()->GetLastErrorMessage();
      std::vector<std::pair<int, int>> answer{{net.a, 1}, {net.d, 1}};
      EXPECT_EQ(explanation, answer);
      EXPECT_NEAR(score, expected, 1e-15);
    }
  }
}

// Evidence of a normal probability, an answer whose joint probability with
// it is subnormal: R (1e-305, 1) with R = r0 observed, and 40 coins (0.5,
// 0.5) apart. Every configuration of the coins has probability 2^-40 given
// the evidence, and 2^-40 * 1e-305, about 9e-318, with it: a quotient of
// that by 1e-305 would carry about 19 bits.
TEST(AnnealedMapSearch, ScoreWithASubnormalJointProbabilityIsExact) {
  VRK_network net;
  int r = AddCpt(net, "R", 2, {}, {1e-305, 1});
  ASSERT_EQ(net.GetNode(r)->GetValue()->SetEvidence(0), 0);
  VRK_intArray map;
  for (int i = 0; i < 40; i++) map.Add(AddCpt(net, ("coin" + std::to_string(i)).c_str(), 2, {}, {0.5, 0.5}));
  const double expected = std::ldexp(1.0, -40);
  for (int seed : {1, 2, 3}) {
    VRK_intArray states;
    double score = -1, pe = -1;
    ASSERT_EQ(net.AnnealedMAP({}, map, states, &score, &pe, seed, nullptr), 0)
        << net.GetLogger()->GetLastErrorMessage();
    EXPECT_NEAR(score, expected, expected * 1e-12) << seed;
    EXPECT_EQ(pe, 1e-305) << seed;
  }
}

// Nodes whose entropies are equal take their greedy turn by identifier,
// however their handles (the order of creation) run: X -> Y1, X -> Y2 with
// Y1 and Y2 alike, and an evidence node E under both that makes their
// outcomes depend on which one is fixed first. The same answer, configuration
// and score, in every creation order, for each seed.
TEST(AnnealedMapSearch, EqualEntropiesGiveOneAnswerInEveryCreationOrder) {
  // Y1 and Y2 (0.5, 0.5) apart; E | Y1, Y2 prefers them unequal, each of
  // the two unequal configurations as much: the greedy start fixes the
  // first node taken at its first outcome and the second then opposite.
  const std::vector<std::vector<const char*>> orders{{"Y1", "Y2", "Q"}, {"Y2", "Y1", "Q"}, {"Q", "Y2", "Y1"}};
  std::vector<std::vector<int>> answers;
  std::vector<double> scores;
  for (const auto& order : orders) {
    VRK_network net;
    std::map<std::string, int> handle;
    for (const char* id : order)
      if (std::string(id) != "Q") handle[id] = AddCpt(net, id, 2, {}, {0.5, 0.5});
    handle["Q"] = AddCpt(net, "Q", 2, {handle["Y1"], handle["Y2"]}, {0.1, 0.9, 0.9, 0.1, 0.9, 0.1, 0.1, 0.9});
    ASSERT_EQ(net.GetNode(handle["Q"])->GetValue()->SetEvidence(1), 0);
    VRK_intArray map;
    map.Add(handle["Y2"]);
    map.Add(handle["Y1"]);
    VRK_intArray states;
    double score = -1, pe = -1;
    // A search that stops at once: the greedy start is the answer.
    VRK_annealedMapTuning tuning;
    tuning.iReheatSteps = 1;
    tuning.iStopSteps = 1;
    ASSERT_EQ(net.SetAnnealedMapTuning(tuning), 0);
    ASSERT_EQ(net.AnnealedMAP({}, map, states, &score, &pe, 5, nullptr), 0) << net.GetLogger()->GetLastErrorMessage();
    answers.push_back({states[0], states[1]});
    scores.push_back(score);
    // P(Y1 != Y2 | Q = q1) = 0.9 * 0.5 / 0.5: each unequal pair 0.45.
    EXPECT_NEAR(score, 0.45, 1e-12);
  }
  for (size_t i = 1; i < answers.size(); i++) {
    EXPECT_EQ(answers[i], answers[0]) << i;
    EXPECT_EQ(scores[i], scores[0]) << i;
  }
}

}  // namespace

}  // namespace annealed_map_search_test
