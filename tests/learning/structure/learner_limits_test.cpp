// The limits a structure learner is given hold in what it learns: no node
// gets more parents than the limit, forced arcs counting first; a setting
// outside its range is refused, not learned from; a time limit is read to
// the fraction of a second on the steady clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "learning/data/dataset.h"
#include "learning/data/em.h"
#include "learning/structure/bayesian_search.h"
#include "learning/structure/pattern.h"
#include "learning/structure/pc.h"
#include "learning/structure/tan.h"
#include "learning/structure/time_limit.h"
#include "network/network.h"
#include "network/node.h"
#include "sampled_data.h"
#include "support/seed_count.h"

namespace learner_limits_test {

namespace {

// Column indices of each node's parents (node k is column k).
std::vector<std::set<int>> ParentColumns(VRK_network& net) {
  std::vector<int> handles;
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) handles.push_back(h);
  std::vector<std::set<int>> parents(handles.size());
  for (size_t k = 0; k < handles.size(); k++) {
    const VRK_intArray& ps = net.GetNode(handles[k])->Parents();
    for (int m = 0; m < ps.GetSize(); m++)
      parents[k].insert(static_cast<int>(std::find(handles.begin(), handles.end(), ps[m]) - handles.begin()));
  }
  return parents;
}

// A and B fair coins; C copies A but for a fifth of the records, D copies A
// but for 15 of every 100: D's best parent is A, and B tells nothing.
VRK_dataset CopiesOfA() {
  std::mt19937 rng(5);
  std::vector<std::vector<int>> columns(4);
  for (int r = 0; r < 100; r++) {
    int a = static_cast<int>(rng() % 2), b = static_cast<int>(rng() % 2);
    columns[0].push_back(a);
    columns[1].push_back(b);
    columns[2].push_back(rng() % 100 < 80 ? a : 1 - a);
    columns[3].push_back(rng() % 100 < 85 ? a : 1 - a);
  }
  return tarsk_test::MakeDiscreteData({"A", "B", "C", "D"}, columns);
}

VRK_bayesianSearch Search(bool greedy, int maxParents) {
  VRK_bayesianSearch search;
  search.greedyThickThinning = greedy;
  search.maxParents = maxParents;
  search.randSeed = 1;
  search.layout = false;
  return search;
}

}  // namespace

// The forced arc B -> D takes D's only parent place: the search may not add
// A beside it, though A explains D far better (D -> A is forbidden, so
// that nothing else joins them). Many restarts from dense random starts: a
// start that drew A -> D beside the forced arc (placed after D in its
// random order) kept it, and won.
TEST(LearnerLimits, ForcedArcFillsTheParentLimit) {
  VRK_dataset data = CopiesOfA();
  for (bool greedy : {true, false}) {
    VRK_bayesianSearch search = Search(greedy, 1);
    search.iterationCount = 40;
    search.linkProbability = 0.5;
    search.bkKnowledge.forbiddenArcs.push_back({3, 0});
    // Without the forced arc, A is D's parent.
    VRK_network free;
    ASSERT_EQ(search.Learn(data, free, nullptr, nullptr, nullptr, nullptr, nullptr), 0) << greedy;
    EXPECT_EQ(ParentColumns(free)[3], std::set<int>({0})) << greedy;
    search.bkKnowledge.forcedArcs.push_back({1, 3});
    VRK_network net;
    ASSERT_EQ(search.Learn(data, net, nullptr, nullptr, nullptr, nullptr, nullptr), 0) << greedy;
    EXPECT_EQ(ParentColumns(net)[3], std::set<int>({1})) << greedy;
  }
}

// Knowledge that forces more parents on one node than the limit allows is
// refused before anything is learned, naming the node and its parents.
TEST(LearnerLimits, MoreForcedParentsThanTheLimitAreRefused) {
  VRK_dataset data = CopiesOfA();
  for (bool greedy : {true, false}) {
    VRK_bayesianSearch search = Search(greedy, 1);
    search.bkKnowledge.forcedArcs = {{0, 3}, {1, 3}, {1, 3}};
    VRK_network net;
    EXPECT_EQ(search.Learn(data, net, nullptr, nullptr, nullptr, nullptr, nullptr), -2);
    EXPECT_EQ(net.GetNumberOfNodes(), 0);
    EXPECT_EQ(std::string(net.GetLogger()->GetLastErrorMessage()),
              std::string(greedy ? "Greedy thick thinning: " : "BS: ") +
                  "background knowledge: the forced arcs give 'D' 2 parents ('A', 'B'), more than the largest "
                  "number of parents, 1 (setMaxParents): forced arcs count first towards the limit, so raise it "
                  "or force fewer arcs");
    // The same arcs within a limit of 2 are learned, both of them.
    search.maxParents = 2;
    VRK_network learned;
    ASSERT_EQ(search.Learn(data, learned, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(ParentColumns(learned)[3], std::set<int>({0, 1}));
  }
}

// Records of random networks, random forced arcs within a random limit
// (0 to 3), both searches with a few restarts: every forced arc is learned
// and no node has more parents than the limit.
TEST(LearnerLimits, RandomDataNeverPassTheParentLimit) {
  int runs = 0;
  for (int seed : tarsk_test::Seeds(30)) {
    std::mt19937 rng(static_cast<unsigned>(seed));
    VRK_network truth;
    int nodes = 5 + static_cast<int>(rng() % 5);
    tarsk_test::MakeRandomNetwork(truth, rng, tarsk_test::MakeShape(nodes, 4, 3, 0.0, 0.0));
    VRK_dataset data = tarsk_test::SampleNetwork(truth, 150 + static_cast<int>(rng() % 300), rng());
    int n = data.GetNumberOfVariables();
    // A node whose column came out constant cannot be learned from.
    bool constant = false;
    for (int v = 0; v < n; v++) constant = constant || data.IsConstant(v);
    if (constant) continue;
    int limit = static_cast<int>(rng() % 4);
    // Forced arcs from earlier to later columns of a random order, at most
    // `limit` into any node.
    std::vector<int> order(static_cast<size_t>(n));
    for (int v = 0; v < n; v++) order[static_cast<size_t>(v)] = v;
    std::shuffle(order.begin(), order.end(), rng);
    std::vector<int> forcedInto(static_cast<size_t>(n), 0);
    VRK_bkKnowledge::PairList forced;
    for (int a = 0; a < n; a++)
      for (int b = a + 1; b < n; b++) {
        int x = order[static_cast<size_t>(a)], y = order[static_cast<size_t>(b)];
        if (rng() % 6 != 0 || forcedInto[static_cast<size_t>(y)] >= limit) continue;
        forcedInto[static_cast<size_t>(y)]++;
        forced.push_back({x, y});
      }
    for (bool greedy : {true, false}) {
      VRK_bayesianSearch search = Search(greedy, limit);
      search.iterationCount = 3;
      search.randSeed = seed;
      // Links drawn often in the start structures, so that forced arcs
      // against the random order meet many random ones.
      search.linkProbability = 0.6;
      if (rng() % 3 != 0) search.bkKnowledge.forcedArcs = forced;
      VRK_network net;
      ASSERT_EQ(search.Learn(data, net, nullptr, nullptr, nullptr, nullptr, nullptr), 0) << seed << greedy;
      std::vector<std::set<int>> parents = ParentColumns(net);
      for (int v = 0; v < n; v++)
        EXPECT_LE(static_cast<int>(parents[static_cast<size_t>(v)].size()), limit) << seed << greedy << " node " << v;
      for (const auto& arc : search.bkKnowledge.forcedArcs)
        EXPECT_EQ(parents[static_cast<size_t>(arc.second)].count(arc.first), 1u) << seed << greedy;
      runs++;
    }
  }
  RecordProperty("runs", runs);
  EXPECT_GT(runs, 0);
}

namespace {

// One setting of one learner stored outside its range: the learner refuses
// to learn (-4), naming the setting, and changes nothing it was given.
struct SettingCase {
  const char* what;
  std::function<int(const VRK_dataset&, std::string&)> learn;  // the code; the message
  const char* message;
};

VRK_dataset ThreeColumns() {
  return tarsk_test::MakeDiscreteData({"a", "b", "c"}, {{0, 1, 0, 1, 1, 0}, {0, 1, 1, 1, 0, 0}, {1, 1, 0, 0, 1, 0}});
}

std::function<int(const VRK_dataset&, std::string&)> Bs(std::function<void(VRK_bayesianSearch&)> set) {
  return [set](const VRK_dataset& data, std::string& message) {
    VRK_bayesianSearch bs;
    bs.layout = false;
    bs.randSeed = 1;
    set(bs);
    VRK_network net;
    int status = bs.Learn(data, net, nullptr, nullptr, nullptr, nullptr, nullptr);
    message = net.GetLogger()->GetNumberOfErrors() > 0 ? net.GetLogger()->GetLastErrorMessage() : "";
    EXPECT_EQ(net.GetNumberOfNodes(), status == 0 ? data.GetNumberOfVariables() : 0);
    return status;
  };
}

std::function<int(const VRK_dataset&, std::string&)> Pc(std::function<void(VRK_pc&)> set) {
  return [set](const VRK_dataset& data, std::string& message) {
    VRK_pc pc;
    set(pc);
    VRK_pattern pattern;
    pattern.SetSize(2);
    pattern.SetEdge(0, 1, 2);
    int status = VRK_pc::Learn(pc, data, pattern, nullptr, &message);
    if (status != 0) {
      EXPECT_EQ(pattern.GetSize(), 2);
      EXPECT_EQ(pattern.GetEdge(0, 1), 2);
    }
    return status;
  };
}

std::function<int(const VRK_dataset&, std::string&)> Tan(int seconds) {
  return [seconds](const VRK_dataset& data, std::string& message) {
    VRK_tan tan;
    tan.classVariableId = "a";
    tan.randSeed = 1;
    tan.maxSearchTime = seconds;
    VRK_network net;
    int status = tan.Learn(data, net, nullptr, nullptr);
    message = net.GetLogger()->GetNumberOfErrors() > 0 ? net.GetLogger()->GetLastErrorMessage() : "";
    return status;
  };
}

// EM on a network of the data's columns, every table (0.5, 0.5).
std::function<int(const VRK_dataset&, std::string&)> Em(float size) {
  return [size](const VRK_dataset& data, std::string& message) {
    VRK_network net;
    VRK_dataset copy(data);
    copy.CreateNetworkNodes(net);
    std::vector<VRK_dataMatch> matches;
    std::string error;
    EXPECT_EQ(copy.MatchNetwork(net, matches, error), 0);
    VRK_em em;
    em.randomizeParameters = false;
    em.eqSampleSize = size;
    int status = em.Learn(copy, net, matches, {}, nullptr, nullptr);
    message = net.GetLogger()->GetNumberOfErrors() > 0 ? net.GetLogger()->GetLastErrorMessage() : "";
    return status;
  };
}

}  // namespace

TEST(LearnerLimits, SettingsOutsideTheirRangesAreRefused) {
  const double nan = std::nan("");
  const SettingCase refused[] = {
      {"restarts 0", Bs([](VRK_bayesianSearch& s) { s.iterationCount = 0; }),
       "BS: the number of restarts (setIterationCount) is 0: it must be 1 or more"},
      {"restarts -5", Bs([](VRK_bayesianSearch& s) { s.iterationCount = -5; }),
       "BS: the number of restarts (setIterationCount) is -5: it must be 1 or more"},
      {"prior sample size -10", Bs([](VRK_bayesianSearch& s) { s.priorSampleSize = -10; }),
       "BS: the equivalent sample size of the prior (setPriorSampleSize) is -10: it must be 1 or more"},
      {"prior sample size 0", Bs([](VRK_bayesianSearch& s) { s.priorSampleSize = 0; }),
       "BS: the equivalent sample size of the prior (setPriorSampleSize) is 0: it must be 1 or more"},
      {"link probability 3", Bs([](VRK_bayesianSearch& s) { s.linkProbability = 3; }),
       "BS: the link probability of the start structures (setLinkProbability) is 3: it must lie between 0 and 1, "
       "both included"},
      {"link probability NaN", Bs([nan](VRK_bayesianSearch& s) { s.linkProbability = nan; }),
       "BS: the link probability of the start structures (setLinkProbability) is NaN: it must lie between 0 and "
       "1, both included"},
      {"prior link probability 0", Bs([](VRK_bayesianSearch& s) { s.priorLinkProbability = 0; }),
       "BS: the prior link probability (setPriorLinkProbability) is 0: it must lie between 0 and 1, neither "
       "included"},
      {"prior link probability 1", Bs([](VRK_bayesianSearch& s) { s.priorLinkProbability = 1; }),
       "BS: the prior link probability (setPriorLinkProbability) is 1: it must lie between 0 and 1, neither "
       "included"},
      {"max parents -3", Bs([](VRK_bayesianSearch& s) { s.maxParents = -3; }),
       "BS: the largest number of parents (setMaxParents) is -3: it must be 0 or more"},
      {"greedy max parents -1",
       Bs([](VRK_bayesianSearch& s) {
         s.greedyThickThinning = true;
         s.maxParents = -1;
       }),
       "Greedy thick thinning: the largest number of parents (setMaxParents) is -1: it must be 0 or more"},
      {"time -1", Bs([](VRK_bayesianSearch& s) { s.maxSearchTime = -1; }),
       "BS: the time limit in seconds (setMaxSearchTime) is -1: it must be 0 or more (0 for none)"},
      {"significance 5", Pc([](VRK_pc& p) { p.significance = 5; }),
       "PC: the significance level (setSignificance) is 5: it must lie between 0 and 1, neither included"},
      {"significance -1", Pc([](VRK_pc& p) { p.significance = -1; }),
       "PC: the significance level (setSignificance) is -1: it must lie between 0 and 1, neither included"},
      {"significance 1", Pc([](VRK_pc& p) { p.significance = 1; }),
       "PC: the significance level (setSignificance) is 1: it must lie between 0 and 1, neither included"},
      {"adjacency -1", Pc([](VRK_pc& p) { p.maxAdjacency = -1; }),
       "PC: the largest conditioning set (setMaxAdjacency) is -1: it must be 0 or more"},
      {"pc time -2", Pc([](VRK_pc& p) { p.maxSearchTime = -2; }),
       "PC: the time limit in seconds (setMaxSearchTime) is -2: it must be 0 or more (0 for none)"},
      {"tan time -1", Tan(-1), "TAN: the time limit in seconds (setMaxSearchTime) is -1: it must be 0 or more (0 for none)"},
      {"em size -1", Em(-1),
       "EM: the equivalent sample size (setEqSampleSize) is -1: it must lie between 0 and 16777216, both included"},
      {"em size 2^24 + 2", Em(16777218.0f),
       "EM: the equivalent sample size (setEqSampleSize) is 16777218: it must lie between 0 and 16777216, both "
       "included"},
  };
  VRK_dataset data = ThreeColumns();
  for (const SettingCase& c : refused) {
    std::string message;
    EXPECT_EQ(c.learn(data, message), -4) << c.what;
    EXPECT_EQ(message, c.message) << c.what;
  }
  // The ends of each range are learned from.
  const SettingCase accepted[] = {
      {"restarts 1", Bs([](VRK_bayesianSearch& s) { s.iterationCount = 1; }), ""},
      {"prior sample size 1", Bs([](VRK_bayesianSearch& s) { s.priorSampleSize = 1; }), ""},
      {"link probabilities 0", Bs([](VRK_bayesianSearch& s) { s.linkProbability = 0; }), ""},
      {"link probabilities 1",
       Bs([](VRK_bayesianSearch& s) {
         s.linkProbability = 1;
         s.priorLinkProbability = 0.999;
       }),
       ""},
      {"max parents 0, no time limit",
       Bs([](VRK_bayesianSearch& s) {
         s.maxParents = 0;
         s.maxSearchTime = 0;
       }),
       ""},
      {"greedy max parents 0",
       Bs([](VRK_bayesianSearch& s) {
         s.greedyThickThinning = true;
         s.maxParents = 0;
       }),
       ""},
      {"significance 0.999, adjacency 0, no time limit",
       Pc([](VRK_pc& p) {
         p.significance = 0.999;
         p.maxAdjacency = 0;
         p.maxSearchTime = 0;
       }),
       ""},
      {"tan time 0", Tan(0), ""},
      {"em size 0", Em(0), ""},
  };
  for (const SettingCase& c : accepted) {
    std::string message;
    EXPECT_EQ(c.learn(data, message), 0) << c.what << ": " << message;
  }
}

// A limit of no parents learns no arc; the limit of the search itself is
// also that of greedy thick thinning.
TEST(LearnerLimits, NoParentsLearnsNoArc) {
  VRK_dataset data = CopiesOfA();
  for (bool greedy : {true, false}) {
    VRK_bayesianSearch search = Search(greedy, 0);
    VRK_network net;
    ASSERT_EQ(search.Learn(data, net, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    for (const std::set<int>& parents : ParentColumns(net)) EXPECT_TRUE(parents.empty()) << greedy;
  }
}

// The limit is read to the fraction of a second: 1.01 s is past a limit of
// 1 s, which a clock of whole seconds could not tell from 1 s. A limit below
// 1 never passes; the seconds reported are those of the same clock.
TEST(LearnerLimits, TimeLimitReadsFractionsOfASecond) {
  EXPECT_TRUE(VRK_timeLimit(1, 1.01).Passed());
  EXPECT_FALSE(VRK_timeLimit(3600, 0.5).Passed());
  EXPECT_FALSE(VRK_timeLimit(0, 1e6).Passed());
  EXPECT_FALSE(VRK_timeLimit(-5, 1e6).Passed());
  VRK_timeLimit limit(2, 2.25);
  EXPECT_TRUE(limit.Passed());
  EXPECT_GE(limit.Elapsed(), 2.25);
  EXPECT_EQ(limit.RanOutText().rfind("the time limit of 2 s ran out after 2.", 0), 0u) << limit.RanOutText();
}

}  // namespace learner_limits_test
