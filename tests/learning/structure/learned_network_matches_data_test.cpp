// A network learned from a data file whose states are no identifiers
// ("Asy/Patch", "5-12", ">=7.5") matches that file again, so that parameter
// learning and validation run on the learned network: the path from data to
// a network and back to its data.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "foundation/matrix.h"
#include "learning/data/data_match.h"
#include "learning/data/dataset.h"
#include "learning/data/em.h"
#include "learning/data/learned_ids.h"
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

// Six columns of the given identifiers, 400 seeded records, each column
// leaning on the one before.
VRK_dataset AwkwardColumns(const std::vector<std::string>& ids) {
  const std::vector<int> states = {3, 2, 2, 3, 2, 2};
  VRK_dataset data;
  for (const std::string& id : ids) data.AddIntVariable(id);
  // The first column names its states, the others hold integer codes.
  data.SetStateNames(0, {"<5", "5-12", "12+"});
  data.SetNumberOfRecords(400);
  std::mt19937 rng(17);
  std::uniform_real_distribution<double> u(0, 1);
  for (int r = 0; r < 400; r++) {
    int previous = 0;
    for (size_t v = 0; v < ids.size(); v++) {
      int n = states[v];
      int x = u(rng) < 0.6 ? previous % n : static_cast<int>(u(rng) * n) % n;
      data.SetInt(static_cast<int>(v), r, x);
      previous = x;
    }
  }
  return data;
}

// The table every node should get from EM on complete data without a
// sample size, counted here from the matched cells: a row's counts over
// their sum, with 1/n first added to each of the n entries of a row where
// some outcome was never counted, and a row no record reached uniform.
std::vector<double> CountedTable(const VRK_network& net, int node, const VRK_dataset& data,
                                 const std::map<int, int>& columnOf) {
  const VRK_node* x = net.GetNode(node);
  std::vector<int> family;
  for (int k = 0; k < x->Parents().GetSize(); k++) family.push_back(x->Parents()[k]);
  family.push_back(node);
  std::vector<int> sizes;
  size_t entries = 1;
  for (int h : family) {
    sizes.push_back(net.GetNode(h)->GetDefinition()->GetNumberOfOutcomes());
    entries *= static_cast<size_t>(sizes.back());
  }
  std::vector<double> counts(entries, 0.0);
  for (int r = 0; r < data.GetNumberOfRecords(); r++) {
    size_t at = 0;
    for (size_t f = 0; f < family.size(); f++)
      at = at * static_cast<size_t>(sizes[f]) + static_cast<size_t>(data.Int(columnOf.at(family[f]), r));
    counts[at] += 1;
  }
  size_t n = static_cast<size_t>(sizes.back());
  for (size_t row = 0; row < entries; row += n) {
    double sum = 0;
    bool unseen = false;
    for (size_t k = 0; k < n; k++) {
      sum += counts[row + k];
      unseen = unseen || counts[row + k] == 0;
    }
    for (size_t k = 0; k < n; k++)
      counts[row + k] = sum == 0 ? 1.0 / n : unseen ? (counts[row + k] + 1.0 / n) / (sum + 1) : counts[row + k] / sum;
  }
  return counts;
}

TEST(LearnedNetworkMatchesData, AwkwardColumnIdentifiersAreTheSameForEveryLearner) {
  struct Case {
    const char* what;
    std::vector<std::string> ids;
    const char* classVariable;  // for TAN and naive Bayes
    // By the rule, worked out by hand: identifiers kept; any other text
    // repaired with an x before a leading digit (or for an empty text) and
    // _ for every other byte, then suffixed past the identifiers of other
    // columns and earlier repairs.
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"a digit first, and repairs onto another column's identifier",
       {"5-12", "a/b", "a_b", "7", "x7", "a-b"},
       "5-12",
       {"x5_12", "a_b_1", "a_b", "x7_1", "x7", "a_b_2"}},
      {"columns without identifiers, as a file without a header gives them",
       {"", "", "a b", "1", "x", "x_1"},
       "a b",
       {"x_2", "x_3", "a_b", "x1", "x", "x_1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(VRK_learnedNodeIds(AwkwardColumns(c.ids)), c.expected);
    std::string classVariable = c.classVariable;
    std::vector<Learner> learners = Learners();
    for (Learner& learner : learners) {
      if (std::string(learner.name) == "TAN")
        learner.learn = [classVariable](const VRK_dataset& data, VRK_network& net) {
          VRK_tan tan;
          tan.classVariableId = classVariable;
          tan.randSeed = 7;
          return tan.Learn(data, net, nullptr, nullptr);
        };
      if (std::string(learner.name) == "naive Bayes")
        learner.learn = [classVariable](const VRK_dataset& data, VRK_network& net) {
          VRK_naiveBayes bayes;
          bayes.classVariableId = classVariable;
          VRK_dataset copy(data);
          return bayes.Learn(copy, net, nullptr, nullptr);
        };
    }
    for (const Learner& learner : learners) {
      SCOPED_TRACE(learner.name);
      VRK_network net;
      ASSERT_EQ(learner.learn(AwkwardColumns(c.ids), net), 0) << net.GetLogger()->GetLastErrorMessage();
      ASSERT_EQ(net.GetNumberOfNodes(), 6);
      VRK_dataset data = AwkwardColumns(c.ids);
      std::vector<VRK_dataMatch> matches;
      std::string error;
      ASSERT_EQ(data.MatchNetwork(net, matches, error), 0) << error;
      ASSERT_EQ(matches.size(), 6u);
      std::map<int, int> columnOf;
      for (const VRK_dataMatch& m : matches) {
        // Each column to the node of its repaired identifier, which keeps
        // the column's text as its name.
        EXPECT_EQ(net.GetNode(m.node)->GetId(), c.expected[static_cast<size_t>(m.column)]);
        EXPECT_EQ(std::string(net.GetNode(m.node)->Header().GetName()), data.GetVariableId(m.column));
        columnOf[m.node] = m.column;
      }
      EXPECT_EQ(columnOf.size(), 6u);
      // Each column leans on the one before: every learner finds arcs, so
      // the tables below have parents.
      int arcs = 0;
      for (const auto& entry : columnOf) arcs += net.GetNode(entry.first)->Parents().GetSize();
      EXPECT_GT(arcs, 0);
      // The state 5-12 of the first column is the outcome x5_12.
      EXPECT_EQ(OutcomeId(net, net.FindNode(c.expected[0].c_str()), 1), "x5_12");
      VRK_em em;
      em.seed = 5;
      ASSERT_EQ(em.Learn(data, net, matches, {}, nullptr, nullptr), 0) << net.GetLogger()->GetLastErrorMessage();
      for (const auto& entry : columnOf) {
        SCOPED_TRACE(net.GetNode(entry.first)->GetId());
        const VRK_matrix* m = net.GetNode(entry.first)->GetDefinition()->GetDefinitionMatrix();
        std::vector<double> counted = CountedTable(net, entry.first, data, columnOf);
        ASSERT_EQ(static_cast<size_t>(m->GetSize()), counted.size());
        for (size_t i = 0; i < counted.size(); i++)
          EXPECT_NEAR((*m)[static_cast<int>(i)], counted[i], 1e-12) << i;
      }
    }
  }
}


// A network learned before every learner named columns alike holds the
// identifiers repaired in place ("5-12" as x_12, "a/b" as a_b): it still
// matches its data, each column to its own node, and a column that bears an
// identifier itself keeps its node. The learners kept each column's text as
// its node's name, which places every column; where the names are gone (a
// format that holds none gives each node its identifier as name), the
// repaired identifiers place those that cannot be another column's.
TEST(LearnedNetworkMatchesData, NetworksNamedByTheEarlierRepairStillMatch) {
  const std::vector<std::string> ids = {"5-12", "a/b", "c", "7", "x7", "d"};
  for (bool namesKept : {true, false}) {
    SCOPED_TRACE(namesKept ? "names kept" : "names lost");
    VRK_network net;
    ASSERT_EQ(Learners()[0].learn(AwkwardColumns(ids), net), 0) << net.GetLogger()->GetLastErrorMessage();
    // The identifiers the earlier repair gave: "5-12" became x_12; "7"
    // became x7 as column "x7" is, which the earlier learners could not keep
    // apart: its node is named otherwise here.
    const std::vector<std::pair<const char*, const char*>> renames = {{"x5_12", "x_12"}, {"x7_1", "seven"}};
    for (const auto& r : renames) {
      int h = net.FindNode(r.first);
      ASSERT_GE(h, 0) << r.first;
      ASSERT_EQ(net.GetNode(h)->Header().SetId(r.second), 0);
    }
    if (!namesKept)
      for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h))
        net.GetNode(h)->Header().SetName(net.GetNode(h)->GetId());
    VRK_dataset data = AwkwardColumns(ids);
    std::vector<VRK_dataMatch> matches;
    std::string error;
    ASSERT_EQ(data.MatchNetwork(net, matches, error), 0) << error;
    std::map<int, std::string> nodeOfColumn;
    for (const VRK_dataMatch& m : matches) nodeOfColumn[m.column] = net.GetNode(m.node)->GetId();
    // Column "7" is the name of node "seven". Without names it repairs in
    // place to x7, which column "x7" bears: it stays unmatched rather than
    // share x7's node.
    std::map<int, std::string> expected = {{0, "x_12"}, {1, "a_b"}, {2, "c"}, {4, "x7"}, {5, "d"}};
    if (namesKept) expected[3] = "seven";
    EXPECT_EQ(nodeOfColumn, expected);
  }
}

// Columns "a/b" and "a-b" both repair to a_b: naive Bayes makes a_b (name
// "a/b") and a_b_1 (name "a-b"). The same data with the two columns
// swapped, or with one of them alone, feed each column to the node named
// after it, whatever identifier the learners would give it in that data:
// EM then learns each node's table from its own column's counts.
TEST(LearnedNetworkMatchesData, ColumnsThatRepairAlikeFeedTheNodesNamedAfterThem) {
  // 48 records: C = (r / 4) % 2; "a/b" is 1 in every fourth record, "a-b" in all
  // but every fourth: the two columns' counts tell them apart.
  auto records = [](const std::vector<std::string>& ids) {
    VRK_dataset data;
    for (const std::string& id : ids) data.AddIntVariable(id);
    data.SetNumberOfRecords(48);
    for (int r = 0; r < 48; r++)
      for (size_t v = 0; v < ids.size(); v++) {
        int x = ids[v] == "C" ? (r / 4) % 2 : ids[v] == "a/b" ? (r % 4 == 0 ? 1 : 0) : (r % 4 != 0 ? 1 : 0);
        data.SetInt(static_cast<int>(v), r, x);
      }
    return data;
  };
  VRK_network net;
  {
    VRK_naiveBayes bayes;
    bayes.classVariableId = "C";
    VRK_dataset learnedFrom = records({"a/b", "a-b", "C"});
    ASSERT_EQ(bayes.Learn(learnedFrom, net, nullptr, nullptr), 0) << net.GetLogger()->GetLastErrorMessage();
  }
  ASSERT_STREQ(net.GetNode(net.FindNode("a_b"))->Header().GetName(), "a/b");
  ASSERT_STREQ(net.GetNode(net.FindNode("a_b_1"))->Header().GetName(), "a-b");
  const std::vector<std::vector<std::string>> orders = {
      {"a/b", "a-b", "C"}, {"a-b", "a/b", "C"}, {"C", "a-b"}, {"a/b", "C"}};
  for (const std::vector<std::string>& order : orders) {
    SCOPED_TRACE(order[0] + " " + order[1]);
    VRK_network learner(net, 0);
    VRK_dataset data = records(order);
    std::vector<VRK_dataMatch> matches;
    std::string error;
    ASSERT_EQ(data.MatchNetwork(learner, matches, error), 0) << error;
    ASSERT_EQ(matches.size(), order.size());
    std::map<int, int> columnOf;
    for (const VRK_dataMatch& m : matches) {
      EXPECT_EQ(std::string(learner.GetNode(m.node)->Header().GetName()), data.GetVariableId(m.column));
      columnOf[m.node] = m.column;
    }
    VRK_em em;
    em.seed = 3;
    ASSERT_EQ(em.Learn(data, learner, matches, {}, nullptr, nullptr), 0) << learner.GetLogger()->GetLastErrorMessage();
    // By hand: given either C, "a/b" is 1 in 6 of 24 records, "a-b" in 18.
    for (const auto& entry : columnOf) {
      if (data.GetVariableId(entry.second) == "C") continue;
      double one = data.GetVariableId(entry.second) == "a/b" ? 0.25 : 0.75;
      const VRK_matrix* m = learner.GetNode(entry.first)->GetDefinition()->GetDefinitionMatrix();
      const std::vector<double> expected = {1 - one, one, 1 - one, one};
      std::vector<double> counted = CountedTable(learner, entry.first, data, columnOf);
      ASSERT_EQ(m->GetSize(), 4);
      for (int i = 0; i < 4; i++) {
        EXPECT_NEAR((*m)[i], expected[static_cast<size_t>(i)], 1e-12) << learner.GetNode(entry.first)->GetId();
        EXPECT_NEAR(counted[static_cast<size_t>(i)], expected[static_cast<size_t>(i)], 1e-12);
      }
    }
  }
}

}  // namespace

}  // namespace learned_network_matches_data_test
