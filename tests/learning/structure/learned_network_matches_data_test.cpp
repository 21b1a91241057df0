// A network learned from a data file whose states are no identifiers
// ("Asy/Patch", "5-12", ">=7.5") matches that file again, so that parameter
// learning and validation run on the learned network: the path from data to
// a network and back to its data.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "foundation/matrix.h"
#include "learning/data/data_match.h"
#include "learning/data/dataset.h"
#include "learning/data/em.h"
#include "learning/data/validator.h"
#include "learning/structure/bayesian_search.h"
#include "learning/structure/naive_bayes.h"
#include "learning/structure/pattern.h"
#include "learning/structure/pc.h"
#include "learning/structure/tan.h"
#include "network/network.h"
#include "network/node.h"

namespace learned_network_matches_data_test {

namespace {

// 60 records of seven columns of the child data.
VRK_dataset ReadChild() {
  VRK_dataset data;
  std::string error;
  std::string path = std::string(TARSK_TEST_DATA) + "/learning/child_60.csv";
  EXPECT_EQ(data.ReadFile(path.c_str(), nullptr, &error), 0) << error;
  return data;
}

std::string OutcomeId(const VRK_network& net, int node, int outcome) {
  return (*net.GetNode(node)->GetDefinition()->GetOutcomeIds())[outcome];
}

struct Learner {
  const char* name;
  std::function<int(const VRK_dataset&, VRK_network&)> learn;
};

const std::vector<Learner>& Learners() {
  static const std::vector<Learner> learners = {
      {"Bayesian search",
       [](const VRK_dataset& data, VRK_network& net) {
         VRK_bayesianSearch search;
         search.randSeed = 7;
         search.iterationCount = 3;
         return search.Learn(data, net, nullptr, nullptr, nullptr, nullptr, nullptr);
       }},
      {"greedy thick thinning",
       [](const VRK_dataset& data, VRK_network& net) {
         VRK_bayesianSearch search;
         search.greedyThickThinning = true;
         return search.Learn(data, net, nullptr, nullptr, nullptr, nullptr, nullptr);
       }},
      {"TAN",
       [](const VRK_dataset& data, VRK_network& net) {
         VRK_tan tan;
         tan.classVariableId = "LowerBodyO2";
         tan.randSeed = 7;
         return tan.Learn(data, net, nullptr, nullptr);
       }},
      {"naive Bayes",
       [](const VRK_dataset& data, VRK_network& net) {
         VRK_naiveBayes bayes;
         bayes.classVariableId = "LowerBodyO2";
         VRK_dataset copy(data);
         return bayes.Learn(copy, net, nullptr, nullptr);
       }},
      {"PC",
       [](const VRK_dataset& data, VRK_network& net) {
         VRK_pattern pattern;
         std::string error;
         int status = VRK_pc::Learn(VRK_pc(), data, pattern, nullptr, &error);
         if (status != 0) return status;
         return pattern.MakeNetwork(data, net) ? 0 : -1;
       }},
  };
  return learners;
}

TEST(LearnedNetworkMatchesData, EveryLearnerThenMatchEmAndValidator) {
  for (const Learner& learner : Learners()) {
    SCOPED_TRACE(learner.name);
    VRK_network net;
    ASSERT_EQ(learner.learn(ReadChild(), net), 0) << net.GetLogger()->GetLastErrorMessage();
    VRK_dataset data = ReadChild();
    std::vector<VRK_dataMatch> matches;
    std::string error;
    ASSERT_EQ(data.MatchNetwork(net, matches, error), 0) << error;
    ASSERT_EQ(matches.size(), 7u);
    // The first record: Fallot, Asy/Patch, Asy/Patchy, 12+, >=7.5,
    // 11-30_days, no; each cell now the outcome named after its text.
    const std::vector<std::string> first = {"Fallot", "Asy_Patch", "Asy_Patchy", "x12_",
                                            "x__7_5", "x11_30_days", "no"};
    for (const VRK_dataMatch& m : matches)
      EXPECT_EQ(OutcomeId(net, m.node, data.Int(m.column, 0)), first[static_cast<size_t>(m.column)])
          << data.GetVariableId(m.column);
    VRK_em em;
    em.seed = 5;
    double score = 0;
    ASSERT_EQ(em.Learn(data, net, matches, {}, &score, nullptr), 0) << net.GetLogger()->GetLastErrorMessage();
    EXPECT_LT(score, 0);
    int lower = net.FindNode("LowerBodyO2");
    VRK_validator validator(net, data, matches);
    ASSERT_EQ(validator.AddClassNode(lower), 0);
    ASSERT_EQ(validator.Test(nullptr), 0) << net.GetLogger()->GetLastErrorMessage();
    EXPECT_EQ(validator.GetSkippedRecordCount(), 0);
    std::vector<std::vector<int>> confusion;
    ASSERT_EQ(validator.GetConfusionMatrix(lower, confusion), 0);
    // Recorded 12+, 5-12 and <5 8, 27 and 25 times (counted in the file).
    std::vector<int> recorded;
    for (const std::vector<int>& row : confusion) {
      int sum = 0;
      for (int x : row) sum += x;
      recorded.push_back(sum);
    }
    EXPECT_EQ(recorded, (std::vector<int>{8, 27, 25}));
  }
}

TEST(LearnedNetworkMatchesData, EmLearnsTheCountsOfTheRepairedStates) {
  // Naive Bayes with LowerBodyO2 as class, then EM on the same data. The
  // file's counts: LowerBodyO2 12+ 8, 5-12 27, <5 25; given 12+, CO2Report
  // <7.5 7 and >=7.5 1, ChestXray Asy/Patch 2, Grd_Glass 0, Normal 1,
  // Oligaemic 4, Plethoric 1. Complete data: the tables are the
  // frequencies, a row with an unseen state first getting 1/n on each of
  // its n entries.
  VRK_network net;
  ASSERT_EQ(Learners()[3].learn(ReadChild(), net), 0);
  VRK_dataset data = ReadChild();
  std::vector<VRK_dataMatch> matches;
  std::string error;
  ASSERT_EQ(data.MatchNetwork(net, matches, error), 0) << error;
  VRK_em em;
  em.seed = 5;
  ASSERT_EQ(em.Learn(data, net, matches, {}, nullptr, nullptr), 0) << net.GetLogger()->GetLastErrorMessage();
  auto table = [&](const char* id) {
    const VRK_matrix* m = net.GetNode(net.FindNode(id))->GetDefinition()->GetDefinitionMatrix();
    std::vector<double> out;
    for (int i = 0; i < m->GetSize(); i++) out.push_back((*m)[i]);
    return out;
  };
  std::vector<double> lower = table("LowerBodyO2");
  ASSERT_EQ(lower.size(), 3u);
  const double expectedLower[] = {8.0 / 60, 27.0 / 60, 25.0 / 60};
  for (int i = 0; i < 3; i++) EXPECT_NEAR(lower[i], expectedLower[i], 1e-12);
  std::vector<double> co2 = table("CO2Report");
  ASSERT_EQ(co2.size(), 6u);
  EXPECT_NEAR(co2[0], 7.0 / 8, 1e-12);
  EXPECT_NEAR(co2[1], 1.0 / 8, 1e-12);
  std::vector<double> xray = table("ChestXray");
  ASSERT_EQ(xray.size(), 15u);
  const double expectedXray[] = {2.2 / 9, 0.2 / 9, 1.2 / 9, 4.2 / 9, 1.2 / 9};
  for (int i = 0; i < 5; i++) EXPECT_NEAR(xray[i], expectedXray[i], 1e-12);
  EXPECT_EQ(OutcomeId(net, net.FindNode("ChestXray"), 0), "Asy_Patch");
}

}  // namespace

}  // namespace learned_network_matches_data_test
