// Background knowledge holds in every learner that takes it (PC with the
// network made from its pattern, Bayesian search, greedy thick thinning),
// whether the knowledge was made by calls or read from its file, checked
// arc by arc on 3,000 records of the ALARM data: every forced arc is
// there, no forbidden arc is, and no arc leads from a later tier into an
// earlier one. The file keeps no pair for a variable of tier 0, which is
// where its tier lies all the same.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "learning/data/dataset.h"
#include "learning/structure/bayesian_search.h"
#include "learning/structure/bk_knowledge.h"
#include "learning/structure/pattern.h"
#include "learning/structure/pc.h"
#include "network/network.h"
#include "network/node.h"
#include "sampled_data.h"
#include "support/temp_files.h"

namespace knowledge_in_learners_test {

namespace {

using Arc = std::pair<std::string, std::string>;

const VRK_dataset& Alarm() {
  static VRK_dataset data = [] {
    VRK_dataset d;
    std::string error;
    EXPECT_EQ(d.ReadFile((std::string(TARSK_TEST_DATA) + "/learning/alarm_3000.csv").c_str(), nullptr, &error), 0)
        << error;
    return d;
  }();
  return data;
}

const std::vector<Arc> kForced = {{"ANAPHYLAXIS", "HISTORY"}, {"PVSAT", "INTUBATION"}};
const std::vector<Arc> kForbidden = {{"HR", "CO"}, {"CO", "BP"}, {"VENTLUNG", "VENTALV"}};
const std::set<std::string> kLaterTier = {"HR", "CO", "BP", "HRBP", "HREKG", "HRSAT", "CATECHOL", "SAO2"};

// The knowledge by calls, over the data's columns in order, with a tier for
// every variable (0 or 1).
VRK_bkKnowledge ByCalls(const VRK_dataset& data) {
  VRK_bkKnowledge bk;
  std::string error;
  EXPECT_EQ(bk.MatchData(data, &error), 0) << error;
  auto column = [&](const std::string& id) { return data.FindVariable(id); };
  for (const Arc& a : kForced) bk.forcedArcs.push_back({column(a.first), column(a.second)});
  for (const Arc& a : kForbidden) bk.forbiddenArcs.push_back({column(a.first), column(a.second)});
  for (int v = 0; v < data.GetNumberOfVariables(); v++)
    bk.tierAssignments.push_back({v, kLaterTier.count(data.GetVariableId(v)) != 0 ? 1 : 0});
  return bk;
}

// The same knowledge written to its file and read back.
VRK_bkKnowledge ByFile(const VRK_dataset& data) {
  VRK_bkKnowledge written = ByCalls(data);
  std::string path = TempFilePath("alarm_knowledge.xml"), error;
  EXPECT_EQ(written.WriteFile(path, &error), 0) << error;
  VRK_bkKnowledge read;
  EXPECT_EQ(read.ReadFile(path, &error), 0) << error;
  EXPECT_LT(read.tierAssignments.size(), written.tierAssignments.size());
  return read;
}

// Every arc of the network against the knowledge, and every forced arc
// present.
void ExpectKnowledgeHolds(const VRK_network& net, const std::string& what) {
  std::set<Arc> arcs;
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
    const VRK_node* child = net.GetNode(h);
    for (int k = 0; k < child->Parents().GetSize(); k++) {
      Arc arc{net.GetNode(child->Parents()[k])->Header().GetName(), child->Header().GetName()};
      arcs.insert(arc);
      for (const Arc& f : kForbidden) EXPECT_NE(arc, f) << what << ": forbidden arc learned";
      bool fromLater = kLaterTier.count(arc.first) != 0, intoEarlier = kLaterTier.count(arc.second) == 0;
      EXPECT_FALSE(fromLater && intoEarlier) << what << ": " << arc.first << " -> " << arc.second;
    }
  }
  for (const Arc& f : kForced) EXPECT_EQ(arcs.count(f), 1u) << what << ": " << f.first << " -> " << f.second;
  EXPECT_GT(arcs.size(), 20u) << what;
}

TEST(KnowledgeInLearners, PcPatternAndItsNetwork) {
  const VRK_dataset& data = Alarm();
  for (bool file : {false, true}) {
    VRK_pc pc;
    pc.bkKnowledge = file ? ByFile(data) : ByCalls(data);
    VRK_pattern pattern;
    std::string error;
    ASSERT_EQ(VRK_pc::Learn(pc, data, pattern, nullptr, &error), 0) << error;
    auto at = [&](const std::string& id) { return data.FindVariable(id); };
    for (const Arc& f : kForced) {
      EXPECT_EQ(pattern.GetEdge(at(f.first), at(f.second)), 2) << file << " " << f.first;
      EXPECT_EQ(pattern.GetEdge(at(f.second), at(f.first)), 0) << file << " " << f.first;
    }
    for (const Arc& f : kForbidden) EXPECT_EQ(pattern.GetEdge(at(f.first), at(f.second)), 0) << file << " " << f.first;
    VRK_network net;
    ASSERT_TRUE(pattern.MakeNetwork(data, net)) << file;
    ExpectKnowledgeHolds(net, file ? "PC, knowledge from its file" : "PC, knowledge by calls");
  }
}

TEST(KnowledgeInLearners, BayesianSearchAndGreedyThickThinning) {
  const VRK_dataset& data = Alarm();
  for (bool thinning : {false, true})
    for (bool file : {false, true}) {
      VRK_bayesianSearch bs;
      bs.iterationCount = 2;
      bs.randSeed = 11;
      bs.layout = false;
      bs.greedyThickThinning = thinning;
      bs.bkKnowledge = file ? ByFile(data) : ByCalls(data);
      VRK_network net;
      ASSERT_EQ(bs.Learn(data, net, nullptr, nullptr, nullptr, nullptr, nullptr), 0)
          << net.GetLogger()->GetLastErrorMessage();
      ExpectKnowledgeHolds(net, std::string(thinning ? "GTT" : "BS") + (file ? ", from its file" : ", by calls"));
    }
}

TEST(KnowledgeInLearners, ContradictionsAreRefusedByEveryLearner) {
  // A forced arc that the tiers, the forbidden arcs or the other forced arcs
  // rule out is refused (-2, naming the arc) by every learner that takes
  // knowledge, before it learns anything; an arc into a later tier is kept.
  const VRK_dataset& data = Alarm();
  auto at = [&](const std::string& id) { return data.FindVariable(id); };
  struct Case {
    const char* what;
    std::vector<Arc> forced, forbidden;
    std::vector<std::pair<std::string, int>> tiers;
    const char* said;  // empty: accepted
  };
  const std::vector<Case> cases = {
      {"against the tiers", {{"HR", "ANAPHYLAXIS"}}, {}, {{"HR", 1}},
       "background knowledge: the forced arc 'HR' -> 'ANAPHYLAXIS' leads from tier 1 into tier 0, but arcs between "
       "tiers lead only into later ones: drop the arc or change the tiers"},
      {"against two given tiers", {{"HR", "CO"}}, {}, {{"HR", 3}, {"CO", 2}},
       "background knowledge: the forced arc 'HR' -> 'CO' leads from tier 3 into tier 2"},
      {"also forbidden", {{"HR", "CO"}}, {{"HR", "CO"}}, {},
       "background knowledge: the forced arc 'HR' -> 'CO' is also forbidden: drop one of the two"},
      {"to itself", {{"HR", "HR"}}, {}, {},
       "background knowledge: the forced arc 'HR' -> 'HR' leads from a variable to itself"},
      {"a cycle", {{"HR", "CO"}, {"CO", "BP"}, {"BP", "HR"}}, {}, {},
       "background knowledge: the forced arcs 'HR' -> 'CO' -> 'BP' -> 'HR' close a cycle, which no network may hold"},
      {"into a later tier", {{"HR", "CO"}}, {}, {{"CO", 1}}, ""},
  };
  for (const Case& c : cases) {
    VRK_bkKnowledge bk;
    std::string error;
    ASSERT_EQ(bk.MatchData(data, &error), 0) << error;
    for (const Arc& a : c.forced) bk.forcedArcs.push_back({at(a.first), at(a.second)});
    for (const Arc& a : c.forbidden) bk.forbiddenArcs.push_back({at(a.first), at(a.second)});
    for (const auto& t : c.tiers) bk.tierAssignments.push_back({at(t.first), t.second});
    EXPECT_EQ(bk.FindContradiction(data).empty(), *c.said == '\0') << c.what;
    if (*c.said == '\0') continue;
    {
      SCOPED_TRACE(std::string(c.what) + ", PC");
      VRK_pc pc;
      pc.bkKnowledge = bk;
      VRK_pattern pattern;
      EXPECT_EQ(VRK_pc::Learn(pc, data, pattern, nullptr, &error), -2);
      EXPECT_EQ(error.rfind(std::string("PC: ") + c.said, 0), 0u) << error;
    }
    for (bool thinning : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (thinning ? ", greedy thick thinning" : ", Bayesian search"));
      VRK_bayesianSearch bs;
      bs.greedyThickThinning = thinning;
      bs.bkKnowledge = bk;
      VRK_network net;
      EXPECT_EQ(bs.Learn(data, net, nullptr, nullptr, nullptr, nullptr, nullptr), -2);
      std::string message = net.GetLogger()->GetLastErrorMessage();
      EXPECT_EQ(message.rfind(std::string(thinning ? "Greedy thick thinning: " : "BS: ") + c.said, 0), 0u)
          << message;
      EXPECT_EQ(net.GetNumberOfNodes(), 0);
    }
  }
  // The arc into a later tier, learned.
  VRK_bkKnowledge bk;
  std::string error;
  ASSERT_EQ(bk.MatchData(data, &error), 0);
  bk.forcedArcs.push_back({at("HR"), at("CO")});
  bk.tierAssignments.push_back({at("CO"), 1});
  VRK_pc pc;
  pc.bkKnowledge = bk;
  VRK_pattern pattern;
  ASSERT_EQ(VRK_pc::Learn(pc, data, pattern, nullptr, &error), 0) << error;
  EXPECT_EQ(pattern.GetEdge(at("HR"), at("CO")), 2);
  EXPECT_EQ(pattern.GetEdge(at("CO"), at("HR")), 0);
}

// Three strongly dependent binary columns a, b, c (every test at the
// default significance keeps their edges), 120 records.
VRK_dataset ThreeLinked() {
  std::vector<std::vector<int>> columns(3);
  for (int r = 0; r < 120; r++) {
    int x = (r * 7 + r / 5) % 2;
    columns[0].push_back(x);
    columns[1].push_back(r % 10 == 0 ? 1 - x : x);
    columns[2].push_back(r % 7 == 0 ? 1 - x : x);
  }
  return tarsk_test::MakeDiscreteData({"a", "b", "c"}, columns);
}

TEST(KnowledgeInLearners, AForbiddenArcWhoseOtherWayClosesACycleWithForcedArcsLeavesNoEdge) {
  // Forced c -> b -> a and forbidden c -> a: the edge a - c can be neither
  // arc, so no structure honouring the knowledge has it. PC used to turn
  // it into a -> c, a cycle that its own pattern could not be made into a
  // network from; the score-based learners' random starts drew a -> c too
  // and their learn failed on the cycle.
  VRK_dataset data = ThreeLinked();
  VRK_bkKnowledge bk;
  bk.forcedArcs = {{2, 1}, {1, 0}};
  bk.forbiddenArcs = {{2, 0}};
  VRK_pc pc;
  pc.maxAdjacency = 0;
  pc.bkKnowledge = bk;
  VRK_pattern pattern;
  std::string error;
  ASSERT_EQ(VRK_pc::Learn(pc, data, pattern, nullptr, &error), 0) << error;
  EXPECT_EQ(pattern.GetEdge(2, 1), 2);
  EXPECT_EQ(pattern.GetEdge(1, 0), 2);
  EXPECT_EQ(pattern.GetEdge(0, 2), 0);
  EXPECT_EQ(pattern.GetEdge(2, 0), 0);
  EXPECT_FALSE(pattern.HasCycle());
  VRK_network net;
  ASSERT_TRUE(pattern.MakeNetwork(data, net));
  EXPECT_EQ(net.GetNode(net.FindNode("a"))->Parents().GetSize(), 1);
  EXPECT_EQ(net.GetNode(net.FindNode("c"))->Parents().GetSize(), 0);
  for (bool thinning : {false, true})
    for (int seed = 1; seed <= 20; seed++) {
      VRK_bayesianSearch bs;
      bs.greedyThickThinning = thinning;
      bs.linkProbability = 1;
      bs.iterationCount = 3;
      bs.randSeed = seed;
      bs.layout = false;
      bs.bkKnowledge = bk;
      VRK_network learned;
      ASSERT_EQ(bs.Learn(data, learned, nullptr, nullptr, nullptr, nullptr, nullptr), 0)
          << thinning << " seed " << seed << ": " << learned.GetLogger()->GetLastErrorMessage();
      EXPECT_EQ(learned.GetNode(learned.FindNode("c"))->Parents().GetSize(), 0) << seed;
    }
}

TEST(KnowledgeInLearners, PcReadsAColumnsTierFromItsFirstPairAsTheContradictionCheckDoes) {
  // a and b both get tier 0 first and later pairs that would put a after
  // b: the knowledge reads tier 0 for both, accepts the forced arc a -> b,
  // and PC keeps it (it used to take the last pairs and drop the arc).
  VRK_dataset data = ThreeLinked();
  VRK_pc pc;
  pc.bkKnowledge.forcedArcs = {{0, 1}};
  pc.bkKnowledge.tierAssignments = {{0, 0}, {1, 0}, {0, 5}, {1, 4}};
  ASSERT_TRUE(pc.bkKnowledge.FindContradiction(data).empty());
  VRK_pattern pattern;
  std::string error;
  ASSERT_EQ(VRK_pc::Learn(pc, data, pattern, nullptr, &error), 0) << error;
  EXPECT_EQ(pattern.GetEdge(0, 1), 2);
  EXPECT_EQ(pattern.GetEdge(1, 0), 0);
}

}  // namespace

}  // namespace knowledge_in_learners_test
