// The score-based learners, naive Bayes and TAN on data drawn from known
// networks: recovered structures, honoured background knowledge, refusals.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "definitions/node_def.h"
#include "foundation/logger.h"
#include "learning/data/data_match.h"
#include "learning/data/em.h"
#include "learning/data/validator.h"
#include "learning/structure/bayesian_search.h"
#include "learning/structure/count_tree.h"
#include "learning/structure/family_score.h"
#include "learning/structure/naive_bayes.h"
#include "learning/structure/tan.h"
#include "learning/structure/time_limit.h"
#include "network/network.h"
#include "network/node.h"
#include "sampled_data.h"
#include "support/progress_recorder.h"

namespace learners_test {

namespace {

using Edge = std::pair<int, int>;

std::set<Edge> ArcsOf(const VRK_network& net) {
  std::set<Edge> arcs;
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
    const VRK_intArray& parents = net.GetNode(h)->Parents();
    for (int k = 0; k < parents.GetSize(); k++) arcs.insert({parents[k], h});
  }
  return arcs;
}

std::set<Edge> Skeleton(const std::set<Edge>& arcs) {
  std::set<Edge> out;
  for (Edge e : arcs) out.insert({std::min(e.first, e.second), std::max(e.first, e.second)});
  return out;
}

// Colliders x -> c <- y with x, y not adjacent, as (x, c, y) with x < y.
std::set<std::vector<int>> VStructures(const std::set<Edge>& arcs) {
  std::set<Edge> skeleton = Skeleton(arcs);
  std::set<std::vector<int>> out;
  for (Edge a : arcs)
    for (Edge b : arcs)
      if (a.second == b.second && a.first < b.first && skeleton.count({a.first, b.first}) == 0)
        out.insert({a.first, a.second, b.first});
  return out;
}

const VRK_dataset& SixNodeData() {
  static VRK_dataset data = [] {
    VRK_network truth;
    tarsk_test::BuildSixNodes(truth);
    return tarsk_test::SampleNetwork(truth, 5000, 42);
  }();
  return data;
}

// a=0 b=1 c=2 d=3 e=4 f=5
const std::set<Edge> kSkeleton = {{0, 2}, {1, 2}, {2, 3}, {0, 4}, {4, 5}};

TEST(BayesianSearch, RecoversSkeletonAndVStructures) {
  VRK_bayesianSearch bs;
  bs.iterationCount = 3;
  bs.randSeed = 17;
  VRK_network net;
  double score = 0, ll = 0;
  int best = -2;
  ASSERT_EQ(bs.Learn(SixNodeData(), net, nullptr, nullptr, &score, &best, &ll), 0);
  std::set<Edge> arcs = ArcsOf(net);
  EXPECT_EQ(Skeleton(arcs), kSkeleton);
  EXPECT_EQ(VStructures(arcs), (std::set<std::vector<int>>{{0, 2, 1}}));
  EXPECT_GE(best, 0);
  EXPECT_LT(score, 0);
  EXPECT_LT(ll, 0);
  EXPECT_STREQ(net.GetNode(2)->Header().GetId(), "c");
}

// Families scored once are remembered across moves and restarts: the best
// score must still be the sum of the learned structure's family scores
// computed afresh.
TEST(BayesianSearch, BestScoreIsTheSumOfFreshFamilyScores) {
  VRK_bayesianSearch bs;
  bs.iterationCount = 4;
  bs.randSeed = 3;
  VRK_network net;
  double score = 0;
  ASSERT_EQ(bs.Learn(SixNodeData(), net, nullptr, nullptr, &score, nullptr, nullptr), 0);
  int n = SixNodeData().GetNumberOfVariables();
  std::vector<int> states;
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h))
    states.push_back(static_cast<short>(net.GetNode(h)->GetDefinition()->GetNumberOfOutcomes()));
  VRK_countTree tree(&SixNodeData());
  double sum = 0;
  for (int j = 0; j < n; j++) {
    std::set<int> parents;
    for (Edge e : ArcsOf(net))
      if (e.second == j) parents.insert(e.first);
    sum += VRK_bsFamilyScore(j, n, parents, &states, &tree, bs.priorLinkProbability, bs.priorSampleSize).Score();
  }
  EXPECT_NEAR(score, sum, 1e-9 * std::fabs(sum));
}

// Without reversals a thickening step taken in the wrong direction cannot
// be undone, so the result may carry extra arcs, but never misses a true
// edge.
TEST(BayesianSearch, GreedyThickThinningKeepsEveryTrueEdge) {
  VRK_bayesianSearch bs;
  bs.greedyThickThinning = true;
  bs.iterationCount = 1;
  VRK_network net;
  ASSERT_EQ(bs.Learn(SixNodeData(), net, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
  std::set<Edge> skeleton = Skeleton(ArcsOf(net));
  for (Edge e : kSkeleton) EXPECT_EQ(skeleton.count(e), 1u) << e.first << " - " << e.second;
}

TEST(BayesianSearch, BackgroundKnowledgeIsHonoured) {
  VRK_bayesianSearch bs;
  bs.iterationCount = 3;
  bs.randSeed = 5;
  bs.bkKnowledge.forcedArcs = {{5, 1}};     // f -> b although unrelated
  bs.bkKnowledge.forbiddenArcs = {{0, 2}};  // never a -> c
  // d in tier 0, everything else in tier 1: no arc may point into d.
  bs.bkKnowledge.tierAssignments = {{0, 1}, {1, 1}, {2, 1}, {3, 0}, {4, 1}, {5, 1}};
  bs.bkKnowledge.forcedArcs.push_back({9, 0});  // past the columns: ignored
  VRK_network net;
  ASSERT_EQ(bs.Learn(SixNodeData(), net, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
  std::set<Edge> arcs = ArcsOf(net);
  EXPECT_EQ(arcs.count({5, 1}), 1u);
  EXPECT_EQ(arcs.count({0, 2}), 0u);
  for (Edge e : arcs) EXPECT_NE(e.second, 3) << e.first << " -> d against the tiers";
  EXPECT_EQ(arcs.count({3, 2}), 1u);  // c - d still joined, now from d
}

TEST(BayesianSearch, MarkMatrixFromKnowledge) {
  VRK_bayesianSearch bs;
  std::vector<std::vector<signed char>> marks;
  VRK_dataset data = tarsk_test::MakeDiscreteData({"x", "y", "z"}, {{0, 1}, {1, 0}, {0, 1}});
  bs.GetArcConstraints(data, marks);
  EXPECT_TRUE(marks.empty());
  bs.bkKnowledge.forcedArcs = {{0, 1}};
  bs.bkKnowledge.tierAssignments = {{0, 2}, {1, 1}};
  bs.GetArcConstraints(data, marks);
  ASSERT_EQ(marks.size(), 3u);
  EXPECT_EQ(marks[0][1], 2);  // forced but against the tiers: forbidden
  EXPECT_EQ(marks[1][0], 0);
  EXPECT_EQ(marks[2][2], 2);
}

TEST(BayesianSearch, NoRestartAndCancellation) {
  VRK_bayesianSearch bs;
  // No restart at all would learn nothing and pass for a result: refused.
  bs.iterationCount = 0;
  VRK_network net;
  double score = 0;
  int best = 0;
  ASSERT_EQ(bs.Learn(SixNodeData(), net, nullptr, nullptr, &score, &best, nullptr), -4);
  EXPECT_EQ(score, 0);
  EXPECT_EQ(best, 0);
  EXPECT_EQ(net.GetNumberOfNodes(), 0);

  bs.iterationCount = 4;
  tarsk_test::ProgressRecorder progress(3);  // initializing, searching, first restart
  VRK_network cancelled;
  EXPECT_EQ(bs.Learn(SixNodeData(), cancelled, &progress, nullptr, nullptr, nullptr, nullptr), -99);
  EXPECT_EQ(cancelled.GetNumberOfNodes(), 6);
  EXPECT_TRUE(ArcsOf(cancelled).empty());
  ASSERT_EQ(progress.ticks.size(), 3u);
  EXPECT_DOUBLE_EQ(progress.ticks[2].second, 20.0);
}

struct Refusal {
  const char* name;
  std::vector<std::string> ids;
  std::vector<std::vector<int>> columns;
  const char* bs;
  const char* tan;
};

#define kAdvice                                                                                                   \
  "Learn the structure from the records without missing values: copy them into a new DataSet (addIntVariable and " \
  "setStateNames for each column, then addEmptyRecord and setInt for each record in which isMissing finds no "      \
  "cell), then the tables from every record with EM, which takes missing values"

TEST(LearnerChecks, RefusedDataAndTheirMessages) {
  std::vector<Refusal> cases = {
      {"no records", {"k", "x"}, {{}, {}}, "BS: too few data points (at least 3 needed)\n",
       "TAN: too few data points (at least 3 needed)\n"},
      {"one variable", {"k"}, {{0, 1, 0}}, "BS: too few variables (at least 2 needed)\n",
       "TAN: too few variables (at least 2 needed)\n"},
      {"constant first, missing second", {"k", "x"}, {{0, 0, 0}, {0, -1, 1}},
       "BS: constant values not allowed; variable: k", "TAN: constant values not allowed; variable: k"},
      {"missing", {"k", "x"}, {{0, 1, 0}, {0, -1, 1}}, "BS: missing values not allowed; variable: x. " kAdvice,
       "TAN: missing values not allowed; variable: x. " kAdvice},
      {"no such state", {"k", "x"}, {{0, 1, 0}, {0, -3, 1}}, "BS: values outside the states not allowed; variable: x",
       "TAN: values outside the states not allowed; variable: x"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    VRK_dataset data = tarsk_test::MakeDiscreteData(c.ids, c.columns);
    VRK_network a, b;
    EXPECT_EQ(VRK_bayesianSearch().Learn(data, a, nullptr, nullptr, nullptr, nullptr, nullptr), -1);
    EXPECT_STREQ(a.GetLogger()->GetLastErrorMessage(), c.bs);
    // Greedy thick thinning says the same under its own name.
    VRK_bayesianSearch thinning;
    thinning.greedyThickThinning = true;
    VRK_network g;
    EXPECT_EQ(thinning.Learn(data, g, nullptr, nullptr, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(g.GetLogger()->GetLastErrorMessage(), "Greedy thick thinning: " + std::string(c.bs).substr(4));
    VRK_tan tan;
    tan.classVariableId = "k";
    EXPECT_EQ(tan.Learn(data, b, nullptr, nullptr), -1);
    EXPECT_STREQ(b.GetLogger()->GetLastErrorMessage(), c.tan);
  }
  VRK_dataset continuous;
  continuous.AddIntVariable("k");
  continuous.AddFloatVariable("x");
  continuous.SetNumberOfRecords(3);
  for (int r = 0; r < 3; r++) {
    continuous.SetInt(0, r, r % 2);
    continuous.SetFloat(1, r, 0.5f * r);
  }
  VRK_network net;
  EXPECT_EQ(VRK_bayesianSearch().Learn(continuous, net, nullptr, nullptr, nullptr, nullptr, nullptr), -1);
  EXPECT_STREQ(net.GetLogger()->GetLastErrorMessage(), "BS: continous variables not allowed; variable: x");
  VRK_naiveBayes nb;
  nb.classVariableId = "k";
  EXPECT_EQ(nb.Learn(continuous, net, nullptr, nullptr), -1);
  EXPECT_STREQ(net.GetLogger()->GetLastErrorMessage(),
               "NaiveBayes: mixture of discrete and continuous variables is not allowed; variable: x");
  // The class check of TAN comes before the record count.
  VRK_tan tan;
  tan.classVariableId = "K";
  VRK_dataset two = tarsk_test::MakeDiscreteData({"k", "x"}, {{0, 1}, {1, 0}});
  EXPECT_EQ(tan.Learn(two, net, nullptr, nullptr), -30);
  EXPECT_STREQ(net.GetLogger()->GetLastErrorMessage(),
               "TAN: class variable not found - K names no variable of the data set");
}

TEST(NaiveBayes, ArcsFromTheClassAndEmForMissingValues) {
  VRK_dataset data = tarsk_test::MakeDiscreteData({"A", "B", "C"}, {{0, 1, 1, 0, 1}, {0, 1, 0, 0, 1}, {1, 1, 0, 0, 0}});
  VRK_naiveBayes nb;
  nb.classVariableId = "B";
  VRK_network net;
  VRK_dataset copy = data;
  ASSERT_EQ(nb.Learn(copy, net, nullptr, nullptr), 0);
  EXPECT_EQ(ArcsOf(net), (std::set<Edge>{{1, 0}, {1, 2}}));
  EXPECT_EQ(net.GetNode(0)->Parents()[0], 1);

  data.SetInt(0, 2, -1);  // a missing value: one EM run instead of counting
  VRK_network withMissing;
  double score = 0;
  ASSERT_EQ(nb.Learn(data, withMissing, nullptr, &score), 0);
  EXPECT_EQ(ArcsOf(withMissing), (std::set<Edge>{{1, 0}, {1, 2}}));

  nb.classVariableId = "b";
  EXPECT_EQ(nb.Learn(data, withMissing, nullptr, nullptr), -2);
  EXPECT_STREQ(withMissing.GetLogger()->GetLastErrorMessage(),
               "NaiveBayes: class variable not found: b names no variable of the data set");
}

// The learners make nodes of integer codes from a copy whose codes they
// take to 0, 1, ...; the caller's data set keeps its codes (here from 1 and
// with gaps). Matched to the learned network, each code goes to the outcome
// named after it, so that EM learns from the data as they are and the
// validator scores them as the learner's own copy scores: before, code 1 was
// taken for the outcome x2 and code 3 refused.
TEST(LearnedNetworks, FitTheCallersIntegerCodes) {
  VRK_dataset data;
  for (const char* id : {"c", "y", "z"}) data.AddIntVariable(id);
  data.SetNumberOfRecords(300);
  std::mt19937 rng(5);
  for (int r = 0; r < 300; r++) {
    int c = 1 + static_cast<int>(rng() % 3);
    data.SetInt(0, r, c);
    data.SetInt(1, r, rng() % 5 == 0 ? 1 + static_cast<int>(rng() % 2) : 1 + c % 2);
    const int z[] = {2, 5, 9};
    data.SetInt(2, r, rng() % 5 == 0 ? z[rng() % 3] : z[c - 1]);
  }
  VRK_bayesianSearch gtt;
  gtt.greedyThickThinning = true;
  VRK_naiveBayes nb;
  nb.classVariableId = "c";
  VRK_tan tan;
  tan.classVariableId = "c";
  tan.randSeed = 3;
  for (const char* learner : {"naive Bayes", "greedy thick thinning", "TAN"}) {
    SCOPED_TRACE(learner);
    VRK_network net;
    VRK_dataset copy = data;
    VRK_network scratch;
    if (learner[0] == 'n') {
      ASSERT_EQ(nb.Learn(copy, net, nullptr, nullptr), 0);
    } else {
      ASSERT_EQ(learner[0] == 'g' ? gtt.Learn(data, net, nullptr, nullptr, nullptr, nullptr, nullptr)
                                  : tan.Learn(data, net, nullptr, nullptr),
                0);
      copy.CreateNetworkNodes(scratch);  // the learner's own copy, as it recodes it
    }
    VRK_dataset caller = data;
    std::vector<VRK_dataMatch> matches, own;
    std::string error;
    ASSERT_EQ(caller.MatchNetwork(net, matches, error), 0) << error;
    ASSERT_EQ(copy.MatchNetwork(net, own, error), 0) << error;
    for (int v = 0; v < 3; v++) {
      const std::vector<std::string>& names = caller.GetStateNames(v);
      ASSERT_EQ(names.size(), v == 1 ? 2u : 3u) << v;
      for (int r = 0; r < 300; r++)
        ASSERT_EQ(names[static_cast<size_t>(caller.Int(v, r))], "x" + std::to_string(data.Int(v, r)));
    }
    std::vector<std::vector<int>> scored[2];
    VRK_dataset* sets[2] = {&caller, &copy};
    for (int k = 0; k < 2; k++) {
      VRK_validator validator(net, *sets[k], k == 0 ? matches : own);
      ASSERT_EQ(validator.AddClassNode(net.FindNode("c")), 0);
      ASSERT_EQ(validator.Test(nullptr), 0);
      ASSERT_EQ(validator.GetConfusionMatrix(net.FindNode("c"), scored[k]), 0);
    }
    EXPECT_EQ(scored[0], scored[1]);
    // Nothing failed; the caller's matching noted its recoding of the codes.
    const VRK_network::Logger& log = *net.GetLogger();
    for (int i = 0; i < log.GetNumberOfErrors(); i++) EXPECT_EQ(log.GetError(i), 0) << log.GetErrorMessage(i);
    VRK_em em;
    em.seed = 1;
    EXPECT_EQ(em.Learn(caller, net, matches, {}, nullptr, nullptr), 0) << net.GetLogger()->GetLastErrorMessage();
  }
}

TEST(Tan, RecoversAPlantedTree) {
  // Class k; x1 is the hub of the tree x0 - x1, x1 - x2, x1 - x3.
  VRK_network truth;
  int k = tarsk_test::AddCpt(truth, "k", 2, {}, {0.5, 0.5});
  int x0 = tarsk_test::AddCpt(truth, "x0", 2, {k}, {0.7, 0.3, 0.3, 0.7});
  std::vector<double> table = {0.9, 0.1, 0.55, 0.45, 0.45, 0.55, 0.1, 0.9};
  int x1 = tarsk_test::AddCpt(truth, "x1", 2, {k, x0}, table);
  tarsk_test::AddCpt(truth, "x2", 2, {k, x1}, table);
  tarsk_test::AddCpt(truth, "x3", 2, {k, x1}, table);
  VRK_dataset data = tarsk_test::SampleNetwork(truth, 3000, 9);
  data.SetVariableId(4, "3rd");  // an identifier nodes cannot take as it is
  VRK_tan tan;
  tan.classVariableId = "k";
  tan.randSeed = 3;
  VRK_network net, again;
  ASSERT_EQ(tan.Learn(data, net, nullptr, nullptr), 0);
  EXPECT_EQ(data.GetVariableId(4), "3rd");  // the caller's data set is untouched
  std::set<Edge> arcs = ArcsOf(net);
  std::set<Edge> tree;
  for (Edge e : arcs)
    if (e.first != 0) tree.insert(e);
  EXPECT_EQ(Skeleton(tree), (std::set<Edge>{{1, 2}, {2, 3}, {2, 4}}));
  for (int v = 1; v < 5; v++) {
    EXPECT_EQ(arcs.count({0, v}), 1u);
    EXPECT_LE(net.GetNode(v)->Parents().GetSize(), 2);
  }
  ASSERT_EQ(tan.Learn(data, again, nullptr, nullptr), 0);
  EXPECT_EQ(ArcsOf(again), arcs);  // same seed, same root, same directions
}

// A time limit passed at TAN's first checkpoint (here one counted from ten
// seconds before the call) refuses with -99 and says so; a limit not passed,
// or none, lets it learn.
TEST(Tan, TimeLimitThatPassedIsRefusedSayingAfterHowLong) {
  const VRK_dataset& data = SixNodeData();
  VRK_tan tan;
  tan.classVariableId = data.GetVariableId(2);
  tan.randSeed = 1;
  VRK_network net;
  EXPECT_EQ(tan.LearnWithin(data, net, nullptr, nullptr, VRK_timeLimit(1, 10.0)), -99);
  std::string message = net.GetLogger()->GetLastErrorMessage();
  EXPECT_EQ(message.rfind("TAN: the time limit of 1 s ran out after 10.", 0), 0u) << message;
  EXPECT_NE(message.find(" s (setMaxSearchTime), when its nodes were made: TAN returns no network when its time "
                         "limit passes"),
            std::string::npos)
      << message;
  for (int seconds : {0, 3600}) {
    VRK_network learned;
    EXPECT_EQ(tan.LearnWithin(data, learned, nullptr, nullptr, VRK_timeLimit(seconds, seconds == 0 ? 10.0 : 0.0)), 0)
        << seconds;
    EXPECT_EQ(learned.GetNumberOfNodes(), 6);
  }
}

TEST(Tan, SpanningTreeTiesAndMinimum) {
  std::vector<VRK_mstEdge> edges = {{1, 0, 1}, {1, 1, 2}, {1, 0, 2}};
  VRK_mst_kruskal kruskal;
  std::vector<VRK_mstEdge> tree = kruskal.SpanningTree(edges, false);
  ASSERT_EQ(tree.size(), 2u);
  EXPECT_EQ(tree[0].first, 1);  // equal weights: the larger first node first
  EXPECT_EQ(tree[1].first, 0);
  EXPECT_EQ(tree[1].second, 2);
  std::vector<VRK_mstEdge> weighted = {{3, 0, 1}, {1, 1, 2}, {2, 0, 2}};
  std::vector<VRK_mstEdge> minimum = kruskal.SpanningTree(weighted, true);
  ASSERT_EQ(minimum.size(), 2u);
  EXPECT_EQ(minimum[0].weight, 1);
  EXPECT_EQ(minimum[1].weight, 2);
  EXPECT_EQ(weighted[0].weight, -3);  // the given list stays negated
}

}  // namespace

}  // namespace learners_test
