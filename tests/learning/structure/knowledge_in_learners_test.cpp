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

}  // namespace

}  // namespace knowledge_in_learners_test
