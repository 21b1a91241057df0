// EM: recovery of known tables from seeded samples with values missing at
// random, agreement with counting on complete data, the options, fixed
// columns, and what a failed request leaves in the caller's network.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "foundation/progress.h"
#include "learning/data/data_match.h"
#include "learning/data/dataset.h"
#include "learning/data/em.h"
#include "learning/data/em_count_step.h"
#include "learning/data/em_tree.h"
#include "network/network.h"
#include "network/node.h"
#include "support/child_process.h"
#include "support/learning_fixtures.h"
#include "support/network_builder.h"
#include "support/random_network.h"
#include "support/seed_count.h"

namespace em_test {

namespace {

using tarsk_test::AddCpt;
using tarsk_test::TableOf;

// A -> B, A -> C, B -> D, with moderate tables so that every parent
// configuration is seen thousands of times in 10,000 records.
struct Known {
  Known() {
    a = AddCpt(net, "A", 2, {}, {0.45, 0.55});
    b = AddCpt(net, "B", 3, {a}, {0.2, 0.5, 0.3, 0.6, 0.3, 0.1});
    c = AddCpt(net, "C", 2, {a}, {0.7, 0.3, 0.25, 0.75});
    d = AddCpt(net, "D", 2, {b}, {0.35, 0.65, 0.8, 0.2, 0.5, 0.5});
    handles = {a, b, c, d};
  }
  // Seeded forward samples, each value missing with the given chance.
  VRK_dataset Sample(int records, double missing, unsigned seed) {
    VRK_dataset data;
    for (int h : handles) data.AddIntVariable(net.GetNode(h)->GetId());
    data.SetNumberOfRecords(records);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0, 1);
    for (int r = 0; r < records; r++) {
      std::vector<int> x = tarsk_test::ForwardSample(net, handles, rng);
      for (size_t v = 0; v < handles.size(); v++)
        if (u(rng) >= missing) data.SetInt(static_cast<int>(v), r, x[static_cast<size_t>(handles[v])]);
    }
    return data;
  }
  std::vector<VRK_dataMatch> Matches(VRK_dataset& data) {
    std::vector<VRK_dataMatch> matches;
    std::string error;
    EXPECT_EQ(data.MatchNetwork(net, matches, error), 0) << error;
    return matches;
  }
  VRK_network net;
  int a, b, c, d;
  std::vector<int> handles;
};

TEST(Em, RecoversKnownTablesWithMissingValues) {
  Known truth, learner;
  VRK_dataset data = truth.Sample(10000, 0.2, 7);
  std::vector<VRK_dataMatch> matches = learner.Matches(data);
  VRK_em em;
  em.seed = 11;
  double score = 0;
  ASSERT_EQ(em.Learn(data, learner.net, matches, {}, &score, nullptr), 0);
  EXPECT_LT(score, 0);
  for (int h : truth.handles) {
    std::vector<double> expected = TableOf(truth.net, h), got = TableOf(learner.net, h);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); i++)
      EXPECT_NEAR(got[i], expected[i], 0.02) << truth.net.GetNode(h)->GetId() << " entry " << i;
  }
}

// Hand counts of complete data, (A, B) pairs: A = 0 six times (B: 2 x 0,
// 4 x 1), A = 1 three times (B: 1 x 0, 2 x 1).
struct Counted : tarsk_test::TwoNodeRecords {
  Counted() : TwoNodeRecords({{0, 0}, {0, 0}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {1, 0}, {1, 1}, {1, 1}}) {}
};

void ExpectTables(VRK_network& net, int h, const std::vector<double>& expected, double tolerance) {
  std::vector<double> got = TableOf(net, h);
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); i++) EXPECT_NEAR(got[i], expected[i], tolerance) << "entry " << i;
}

TEST(Em, CompleteDataGivesTheCounts) {
  // Straight counting, and the same through the passes (a variable with a
  // missing value that no match uses sends the request there).
  for (bool passes : {false, true}) {
    Counted f;
    if (passes) {
      f.data.AddIntVariable("unused");
    }
    VRK_em em;
    em.seed = 3;
    double score = 0;
    ASSERT_EQ(em.Learn(f.data, f.net, f.matches, {}, &score, nullptr), 0);
    ExpectTables(f.net, f.a, {6.0 / 9, 3.0 / 9}, 1e-12);
    ExpectTables(f.net, f.b, {2.0 / 6, 4.0 / 6, 1.0 / 3, 2.0 / 3}, 1e-12);
    double expected = 6 * std::log(6.0 / 9) + 3 * std::log(3.0 / 9) + 2 * std::log(2.0 / 6) +
                      4 * std::log(4.0 / 6) + std::log(1.0 / 3) + 2 * std::log(2.0 / 3);
    EXPECT_NEAR(score, expected, 1e-9) << passes;
  }
}

TEST(Em, EquivalentSampleSizeAndFixedColumns) {
  Counted f;
  f.data.AddIntVariable("unused");
  VRK_em em;
  em.SetRandomizeParameters(false);
  ASSERT_EQ(em.SetEqSampleSize(3), 0);
  f.net.GetNode(f.b)->GetDefinition()->SetDefinition(std::vector<double>{0.5, 0.5, 0.9, 0.1});
  // Column 1 of B (A = 1) is kept; the prior is 3 x the starting tables.
  f.net.GetNode(f.b)->Header().GetUserProperties().AddProperty("VRK_NOLEARN", "1");
  ASSERT_EQ(em.Learn(f.data, f.net, f.matches, {f.a}, nullptr, nullptr), 0);
  ExpectTables(f.net, f.a, {0.5, 0.5}, 0);
  ExpectTables(f.net, f.b, {3.5 / 9, 5.5 / 9, 0.9, 0.1}, 1e-12);
}

// Switching the random start on sets the equivalent sample size to 1. On
// complete data with nothing fixed the tables are counted in one pass and the
// start counts for nothing: the counts of Counted, whatever the seed. Where
// EM iterates (here an unmatched column with a missing value) the start
// counts as one record in every row: a row of n records with counts c comes
// out (c + s) / (n + 1), s the start row. The same seed draws the same start
// for the records of Counted and for each of them twice, so the start found
// from the first learning foretells the second, (2c + s) / (2n + 1). A
// uniform start makes s (0.5, 0.5): A = (6 + 0.5, 3 + 0.5) / 10,
// B | A = 0: (2.5, 4.5) / 7, B | A = 1: (1.5, 2.5) / 4.
TEST(Em, RandomStartCountsForNothingOnCompleteDataAndAsOneRecordWhereEmIterates) {
  const std::vector<std::pair<int, int>> records = {{0, 0}, {0, 0}, {0, 1}, {0, 1}, {0, 1},
                                                    {0, 1}, {1, 0}, {1, 1}, {1, 1}};
  std::vector<std::pair<int, int>> twice = records;
  twice.insert(twice.end(), records.begin(), records.end());
  for (int seed : {1, 2, 3}) {
    SCOPED_TRACE(seed);
    VRK_em em;
    em.SetRandomizeParameters(true);
    EXPECT_EQ(em.eqSampleSize, 1.0f);
    em.seed = seed;
    tarsk_test::TwoNodeRecords complete(records);
    ASSERT_EQ(em.Learn(complete.data, complete.net, complete.matches, {}, nullptr, nullptr), 0);
    ExpectTables(complete.net, complete.a, {6.0 / 9, 3.0 / 9}, 1e-12);
    ExpectTables(complete.net, complete.b, {2.0 / 6, 4.0 / 6, 1.0 / 3, 2.0 / 3}, 1e-12);

    tarsk_test::TwoNodeRecords once(records), doubled(twice);
    once.data.AddIntVariable("unused");
    doubled.data.AddIntVariable("unused");
    ASSERT_EQ(em.Learn(once.data, once.net, once.matches, {}, nullptr, nullptr), 0);
    ASSERT_EQ(em.Learn(doubled.data, doubled.net, doubled.matches, {}, nullptr, nullptr), 0);
    struct Row {
      int node, first;
      double records;
      std::vector<double> counts;
    };
    const Row rows[] = {{once.a, 0, 9, {6, 3}}, {once.b, 0, 6, {2, 4}}, {once.b, 2, 3, {1, 2}}};
    bool moved = false;
    for (const Row& row : rows) {
      std::vector<double> first = TableOf(once.net, row.node), second = TableOf(doubled.net, row.node);
      for (size_t k = 0; k < row.counts.size(); k++) {
        size_t i = static_cast<size_t>(row.first) + k;
        double start = first[i] * (row.records + 1) - row.counts[k];
        EXPECT_NEAR(second[i], (2 * row.counts[k] + start) / (2 * row.records + 1), 1e-12) << "entry " << i;
        if (std::fabs(first[i] - row.counts[k] / row.records) > 1e-6) moved = true;
      }
    }
    EXPECT_TRUE(moved) << "the random start left every row at its counts";
  }
  tarsk_test::TwoNodeRecords u(records);
  u.data.AddIntVariable("unused");
  VRK_em em;
  em.SetUniformizeParameters(true);
  ASSERT_EQ(em.Learn(u.data, u.net, u.matches, {}, nullptr, nullptr), 0);
  ExpectTables(u.net, u.a, {6.5 / 10, 3.5 / 10}, 1e-12);
  ExpectTables(u.net, u.b, {2.5 / 7, 4.5 / 7, 1.5 / 4, 2.5 / 4}, 1e-12);
}

// VRK_NOLEARN lists the columns (parent configurations) that keep their
// starting distribution.
TEST(Em, NoLearnColumnLists) {
  struct Case {
    const char* value;
    std::vector<bool> kept;
  } cases[] = {{"ALL", {true, true, true}}, {"0, 2", {true, false, true}}, {"1;x", {true, true, false}},
               {"", {false, false, false}}};
  for (const Case& c : cases) {
    VRK_network net;
    int a = AddCpt(net, "A", 3);
    int b = AddCpt(net, "B", 2, {a}, {0.9, 0.1, 0.8, 0.2, 0.7, 0.3});
    net.GetNode(b)->Header().GetUserProperties().AddProperty("VRK_NOLEARN", c.value);
    VRK_dataset data;
    data.AddIntVariable("A");
    data.AddIntVariable("B");
    data.AddIntVariable("unused");  // all missing: learning takes the passes
    int rows[][2] = {{0, 1}, {1, 1}, {2, 1}, {2, 0}};
    for (auto& row : rows) {
      data.AddEmptyRecord();
      data.SetInt(0, data.GetNumberOfRecords() - 1, row[0]);
      data.SetInt(1, data.GetNumberOfRecords() - 1, row[1]);
    }
    VRK_em em;
    em.SetRandomizeParameters(false);
    std::vector<VRK_dataMatch> matches = {VRK_dataMatch{a, 0, 0}, VRK_dataMatch{b, 0, 1}};
    ASSERT_EQ(em.Learn(data, net, matches, {a}, nullptr, nullptr), 0) << c.value;
    std::vector<double> start = {0.9, 0.1, 0.8, 0.2, 0.7, 0.3}, learned = {0, 1, 0, 1, 0.5, 0.5};
    std::vector<double> got = TableOf(net, b);
    for (int column = 0; column < 3; column++)
      for (int k = 0; k < 2; k++) {
        double expected = c.kept[static_cast<size_t>(column)] ? start[static_cast<size_t>(column * 2 + k)]
                                                              : learned[static_cast<size_t>(column * 2 + k)];
        EXPECT_NEAR(got[static_cast<size_t>(column * 2 + k)], expected, 1e-12) << c.value << " column " << column;
      }
  }
}

// A record that the starting tables make impossible has no expected counts,
// even observed in full: EM refuses it, naming it, and the network keeps its
// tables. Records (a, b): the third, (0, 1), meets B | A = 0 = (1, 0).
TEST(Em, RecordImpossibleUnderTheStartingTablesIsRefused) {
  Counted f;
  f.data.AddIntVariable("unused");
  f.net.GetNode(f.b)->GetDefinition()->SetDefinition(std::vector<double>{1, 0, 0.5, 0.5});
  VRK_em em;
  em.SetRandomizeParameters(false);
  double score = 7;
  EXPECT_EQ(em.Learn(f.data, f.net, f.matches, {}, &score, nullptr), -43);
  std::string message = f.net.GetLogger()->GetLastErrorMessage();
  EXPECT_EQ(message.rfind("EM: record 2 is impossible under the tables EM starts from", 0), 0u) << message;
  ExpectTables(f.net, f.b, {1, 0, 0.5, 0.5}, 0);
  ExpectTables(f.net, f.a, {0.5, 0.5}, 0);
  EXPECT_EQ(score, 7);
}

TEST(Em, StartTablesTheUpdateWouldRefuseAreRefused) {
  // A -> B -> C with B never observed. EM reads the start tables as they
  // are when random and uniform starts are off, and a fixed node's always:
  // a row that is no distribution is refused as the belief update refuses
  // it (-4, node and row), and the network keeps its tables.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    std::vector<double> row0;  // B's first row
    bool fixedB;               // B fixed, the start random
    const char* fault;         // empty: learned
  } cases[] = {
      {"NaN", {nan, 0.5}, false, "holds a NaN entry"},
      {"negative", {1.2, -0.2}, false, "holds the negative entry -0.2"},
      {"sum 0.6", {0.3, 0.3}, false, "sums to 0.6 instead of 1"},
      {"sum 1.1", {0.6, 0.5}, false, "sums to 1.1 instead of 1"},
      {"sum 0", {0, 0}, false, "sums to 0 instead of 1"},
      {"fixed, sum 0.6", {0.3, 0.3}, true, "sums to 0.6 instead of 1"},
      {"sum 1 - 4e-6, within rounding", {0.499996, 0.5}, false, ""},
      {"fixed, within rounding", {0.499996, 0.5}, true, ""},
  };
  for (const Case& c : cases) {
    for (bool online : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (online ? ", online" : ", batch"));
      VRK_network net;
      int a = AddCpt(net, "A", 2, {}, {0.4, 0.6});
      int b = AddCpt(net, "B", 2, {a}, {c.row0[0], c.row0[1], 0.2, 0.8});
      int cc = AddCpt(net, "C", 2, {b}, {0.7, 0.3, 0.1, 0.9});
      VRK_dataset data;
      data.AddIntVariable("A");
      data.AddIntVariable("C");
      data.SetNumberOfRecords(4);
      for (int r = 0; r < 4; r++) {
        data.SetInt(0, r, r % 2);
        data.SetInt(1, r, r / 2);
      }
      std::vector<VRK_dataMatch> matches = {VRK_dataMatch{a, 0, 0}, VRK_dataMatch{cc, 0, 1}};
      VRK_em em;
      em.seed = 4;
      std::vector<int> fixed;
      if (c.fixedB)
        fixed.push_back(b);
      else
        em.SetRandomizeParameters(false);
      std::vector<double> before = TableOf(net, b), beforeA = TableOf(net, a);
      int status = online ? em.LearnTemporal(data, net, matches, fixed, nullptr, nullptr)
                          : em.Learn(data, net, matches, fixed, nullptr, nullptr);
      if (*c.fault == '\0') {
        EXPECT_EQ(status, 0) << net.GetLogger()->GetLastErrorMessage();
        continue;
      }
      EXPECT_EQ(status, -4);
      std::string message = net.GetLogger()->GetLastErrorMessage();
      EXPECT_EQ(message.rfind(std::string("EM: Node 'B': row 0 of its probability table ") + c.fault, 0), 0u)
          << message;
      EXPECT_NE(message.find(c.fixedB ? "fixed node" : "as they are"), std::string::npos) << message;
      std::vector<double> after = TableOf(net, b);
      ASSERT_EQ(after.size(), before.size());
      for (size_t i = 0; i < after.size(); i++)
        EXPECT_TRUE(after[i] == before[i] || (std::isnan(after[i]) && std::isnan(before[i]))) << i;
      EXPECT_EQ(TableOf(net, a), beforeA);
    }
  }
}

TEST(Em, MemoryRefusalSaysWhatWasNeededAndWhatWasLeft) {
  // 24 binary roots, a child for every pair of them: the moral graph is
  // complete, so a record that leaves the roots missing needs a junction
  // tree with a clique of 2^24 entries (134 MB at 8 bytes), which 64 MB
  // more address space than the process holds cannot give.
  tarsk_test::ChildOutcome child = tarsk_test::RunInChild([&] {
    VRK_network net;
    net.SetRelevanceOn(false);
    std::vector<int> roots;
    for (int i = 0; i < 24; i++) roots.push_back(AddCpt(net, ("R" + std::to_string(i)).c_str(), 2, {}, {0.5, 0.5}));
    VRK_dataset data;
    std::vector<VRK_dataMatch> matches;
    int pair = 0;
    for (int i = 0; i < 24; i++)
      for (int j = i + 1; j < 24; j++, pair++) {
        std::string id = "C" + std::to_string(pair);
        int c = AddCpt(net, id.c_str(), 2, {roots[i], roots[j]}, {0.9, 0.1, 0.5, 0.5, 0.5, 0.5, 0.1, 0.9});
        data.AddIntVariable(id);
        matches.push_back(VRK_dataMatch{c, 0, pair});
      }
    data.SetNumberOfRecords(1);
    for (int v = 0; v < pair; v++) data.SetInt(v, 0, v % 2);
    std::vector<double> before = TableOf(net, roots[0]);
    if (!tarsk_test::LimitAddressSpace(64LL << 20)) return 100;
    VRK_em em;
    em.seed = 2;
    int status = em.Learn(data, net, matches, {}, nullptr, nullptr);
    std::string message = net.GetLogger()->GetLastErrorMessage();
    if (status != -42) return 1;
    if (message.rfind("EM: ", 0) != 0 || message.find(" needs ") == std::string::npos ||
        message.find(tarsk_test::kLeftUnderLimit) == std::string::npos)
      return 2;
    // The random start is undone.
    return TableOf(net, roots[0]) == before ? 0 : 3;
  });
  if (child.exited && child.status == 100) GTEST_SKIP() << "no address-space limit under the sanitizer";
  ASSERT_TRUE(child.exited) << "signal " << child.signal;
  EXPECT_EQ(child.status, 0);
}

class Refuse : public VRK_progress {
 public:
  bool Tick(const char*, double) override { return false; }
};

TEST(Em, FailureLeavesTheCallerAsItWas) {
  Counted f;
  f.data.AddIntVariable("unused");
  std::vector<double> a = TableOf(f.net, f.a), b = TableOf(f.net, f.b);
  VRK_em em;  // randomizing the start
  Refuse refuse;
  EXPECT_EQ(em.Learn(f.data, f.net, f.matches, {}, nullptr, &refuse), -99);
  EXPECT_EQ(TableOf(f.net, f.a), a);
  EXPECT_EQ(TableOf(f.net, f.b), b);
}

TEST(Em, RefusedRequests) {
  VRK_network net;
  int a = AddCpt(net, "A", 2);
  int t = tarsk_test::AddNode(net, 20, "T", 2, {a});
  VRK_dataset data;
  data.AddIntVariable("A");
  data.AddFloatVariable("F");
  data.SetNumberOfRecords(2);
  std::vector<VRK_dataMatch> matches = {VRK_dataMatch{a, 0, 0}};
  VRK_em em;
  struct Case {
    std::vector<VRK_dataMatch> matches;
    std::vector<int> fixed;
    int status;
    const char* message;
  } cases[] = {
      {{}, {}, -3,
       "EM: no matching between node and data were specified: match the data set to the network first "
       "(matchNetwork of the data set)"},
      {matches, {t, 77}, -2, "EM: Invalid fixed node handle at index 1"},
      {matches, {}, -51,
       "EM: node 'T' is a deterministic node, which EM cannot learn: EM learns the tables of chance nodes "
       "(probability tables and noisy-MAX nodes), with deterministic and noisy-adder nodes only among the fixed "
       "nodes; decision, utility and other nodes are not taken: give it among the fixed nodes, which keep their "
       "definitions"},
      {{VRK_dataMatch{a, 0, 1}}, {t}, -4, "EM: unsupported mix of discrete and continuous items in network and/or dataset"},
  };
  for (const Case& c : cases) {
    net.GetLogger()->Flush();
    EXPECT_EQ(em.Learn(data, net, c.matches, c.fixed, nullptr, nullptr), c.status) << c.message;
    ASSERT_GT(net.GetLogger()->GetNumberOfErrors(), 0);
    EXPECT_STREQ(net.GetLogger()->GetLastErrorMessage(), c.message);
  }
  // A fixed truth table is accepted; a noisy-adder node must be fixed too.
  EXPECT_EQ(em.Learn(data, net, matches, {t}, nullptr, nullptr), 0);
  int adder = tarsk_test::AddNode(net, 274, "N", 2, {a});
  EXPECT_EQ(em.Learn(data, net, matches, {t}, nullptr, nullptr), -51);
  EXPECT_STREQ(net.GetLogger()->GetLastErrorMessage(),
               "EM: node 'N' is a noisy-adder node, which EM cannot learn: EM learns the tables of chance nodes "
               "(probability tables and noisy-MAX nodes), with deterministic and noisy-adder nodes only among the "
               "fixed nodes; decision, utility and other nodes are not taken: give it among the fixed nodes, which "
               "keep their definitions");
  EXPECT_EQ(em.Learn(data, net, matches, {t, adder}, nullptr, nullptr), 0);
  int u = net.AddNode(8, "U");
  ASSERT_EQ(net.AddArc(a, u), 0);
  EXPECT_EQ(em.Learn(data, net, matches, {t, adder}, nullptr, nullptr), -51);
  EXPECT_STREQ(net.GetLogger()->GetLastErrorMessage(),
               "EM: node 'U' is a utility node, which EM cannot learn: EM learns the tables of chance nodes "
               "(probability tables and noisy-MAX nodes), with deterministic and noisy-adder nodes only among the "
               "fixed nodes; decision, utility and other nodes are not taken");
  (void)u;
}

// A matching holds node handles. One made for another network, whose
// handles name other nodes or whose nodes have other outcomes, is refused
// with a message and leaves the network as it was; a column bound by hand
// to a node of another name is learned from. Rain holds 4 yes and 2 no, so
// Rain = (2/3, 1/3) wherever the column feeds it.
TEST(Em, AMatchingMadeForAnotherNetworkIsRefused) {
  auto rainData = [] {
    VRK_dataset data;
    data.AddIntVariable("Rain");
    EXPECT_EQ(data.SetStateNames(0, {"yes", "no"}), 0);
    data.SetNumberOfRecords(6);
    for (int r = 0; r < 6; r++) data.SetInt(0, r, r < 4 ? 0 : 1);
    return data;
  };
  // The network learned: WetGrass first, so that handle 0 is not Rain.
  auto target = [](VRK_network& net) {
    int wet = tarsk_test::AddWithOutcomes(net, 18, "WetGrass", {"yes", "no"}, {});
    int rain = tarsk_test::AddWithOutcomes(net, 18, "Rain", {"yes", "no"}, {});
    EXPECT_EQ(net.AddArc(rain, wet), 0);
    return rain;
  };
  struct Case {
    const char* name;
    // Builds the network the matching is made for (null: hand-made, column
    // 0 to Rain) and renames the column when asked.
    std::function<void(VRK_network&)> matchedNetwork;
    const char* columnId;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {"another network whose handle 0 is Rain",
       [](VRK_network& other) {
         int rain = tarsk_test::AddWithOutcomes(other, 18, "Rain", {"yes", "no"}, {});
         int wet = tarsk_test::AddWithOutcomes(other, 18, "WetGrass", {"yes", "no"}, {});
         EXPECT_EQ(other.AddArc(rain, wet), 0);
       },
       "Rain", -2,
       "EM: entry 0 of the matching names column 'Rain' for node 'WetGrass', but node 'Rain' of the network "
       "bears the column's identifier: the matching was made for another network; match the data set to this "
       "network"},
      {"another network whose Rain has a handle this one does not",
       [](VRK_network& other) {
         tarsk_test::AddWithOutcomes(other, 18, "Cloudy", {"yes", "no"}, {});
         tarsk_test::AddWithOutcomes(other, 18, "Sprinkler", {"yes", "no"}, {});
         tarsk_test::AddWithOutcomes(other, 18, "Rain", {"yes", "no"}, {});
       },
       "Rain", -2,
       "EM: entry 0 of the matching names node handle 2, which is no node of the network: the matching was made "
       "for another network, or names a node deleted since; match the data set to this network (matchNetwork of "
       "the data set)"},
      {"another network whose Rain has other outcomes",
       [](VRK_network& other) {
         tarsk_test::AddWithOutcomes(other, 18, "WetGrass", {"yes", "no"}, {});
         tarsk_test::AddWithOutcomes(other, 18, "Rain", {"no", "yes"}, {});
       },
       "Rain", -2,
       "EM: Column 'Rain' no longer fits node 'Rain': its 2 states are not the node's 2 outcomes (changed since "
       "the matching, or matched to another network); match the data set to the network again"},
      {"this network", target, "Rain", 0, nullptr},
      {"a column of another name bound by hand", nullptr, "rained_today", 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VRK_network net;
    int rain = target(net);
    VRK_dataset data = rainData();
    ASSERT_EQ(data.SetVariableId(0, c.columnId), 0);
    std::vector<VRK_dataMatch> matches = {VRK_dataMatch{rain, 0, 0}};
    if (c.matchedNetwork) {
      VRK_network other;
      c.matchedNetwork(other);
      std::string error;
      ASSERT_EQ(data.MatchNetwork(other, matches, error), 0) << error;
    }
    std::vector<double> before = TableOf(net, rain);
    VRK_em em;
    EXPECT_EQ(em.Learn(data, net, matches, {}, nullptr, nullptr), c.status);
    if (c.status != 0) {
      ASSERT_GT(net.GetLogger()->GetNumberOfErrors(), 0);
      EXPECT_STREQ(net.GetLogger()->GetLastErrorMessage(), c.message);
      EXPECT_EQ(TableOf(net, rain), before);
      continue;
    }
    std::vector<double> learned = TableOf(net, rain);
    ASSERT_EQ(learned.size(), 2u);
    EXPECT_NEAR(learned[0], 2.0 / 3, 1e-12);
    EXPECT_NEAR(learned[1], 1.0 / 3, 1e-12);
  }
}

// Expected family counts over the network's own evidence: the joint of each
// family, by hand for A -> B.
TEST(Em, AccumulateExpectedCounts) {
  VRK_network net;
  int a = AddCpt(net, "A", 2, {}, {0.3, 0.7});
  int b = AddCpt(net, "B", 2, {a}, {0.9, 0.1, 0.2, 0.8});
  std::vector<VRK_matrix> counts;
  for (int h : {a, b}) counts.emplace_back(net.GetNode(h)->GetDefinition()->GetDefinitionMatrix()->GetDimensions());
  ASSERT_EQ(net.AccumulateExpectedCounts(0, counts), 0);
  std::vector<double> joint = {0.27, 0.03, 0.14, 0.56};
  for (int i = 0; i < 4; i++) EXPECT_NEAR(counts[1][i], joint[static_cast<size_t>(i)], 1e-12);
  EXPECT_NEAR(counts[0][0], 0.3, 1e-12);
  ASSERT_EQ(net.GetNode(b)->GetValue()->SetEvidence(1), 0);
  ASSERT_EQ(net.AccumulateExpectedCounts(0, counts), 0);
  double pe = 0.03 + 0.56;
  EXPECT_NEAR(counts[1][1], 0.03 + 0.03 / pe, 1e-12);
  EXPECT_NEAR(counts[1][3], 0.56 + 0.56 / pe, 1e-12);
  EXPECT_NEAR(counts[0][1], 0.7 + 0.56 / pe, 1e-12);
  // Impossible evidence has no expected counts: refused, the counts kept.
  // A is certainly 0, and then B certainly 0, where B = 1 is observed.
  ASSERT_EQ(net.GetNode(a)->GetDefinition()->SetDefinition(std::vector<double>{1, 0}), 0);
  ASSERT_EQ(net.GetNode(b)->GetDefinition()->SetDefinition(std::vector<double>{1, 0, 0.2, 0.8}), 0);
  std::vector<double> kept;
  for (const VRK_matrix& m : counts)
    for (int i = 0; i < m.GetSize(); i++) kept.push_back(m[i]);
  EXPECT_EQ(net.AccumulateExpectedCounts(0, counts), -43);
  std::vector<double> after;
  for (const VRK_matrix& m : counts)
    for (int i = 0; i < m.GetSize(); i++) after.push_back(m[i]);
  EXPECT_EQ(after, kept);
  EXPECT_EQ(std::string(net.GetLogger()->GetLastErrorMessage()).rfind("The evidence is impossible", 0), 0u);
}

// The probability of each record's evidence comes from the trees that count
// it; it must equal the network's own probability of evidence.
TEST(Em, ProbabilityOfEvidenceFromTheCountingTrees) {
  for (int seed : tarsk_test::Seeds(40)) {
    std::mt19937 rng(static_cast<unsigned>(seed * 13));
    VRK_network net;
    tarsk_test::RandomNetworkShape shape;
    shape.nodes = 3 + seed % 9;
    shape.maxParents = 3;
    std::vector<int> handles = tarsk_test::MakeRandomNetwork(net, rng, shape);
    std::vector<int> sample = tarsk_test::ForwardSample(net, handles, rng);
    tarsk_test::ObserveSample(net, handles, sample, 0.1 + 0.1 * (seed % 8), rng);
    std::vector<VRK_matrix> counts;
    std::vector<VRK_countTableRef> slots(static_cast<size_t>(net.GetSlotCount()));
    std::vector<std::vector<VRK_matrix*>> tables(static_cast<size_t>(net.GetSlotCount()));
    counts.reserve(handles.size());
    for (int h : handles) {
      counts.emplace_back(net.GetNode(h)->GetDefinition()->GetExpandedDefinition()->GetDimensions());
      slots[static_cast<size_t>(h)] = VRK_countTableRef{h, 0};
      tables[static_cast<size_t>(h)].push_back(&counts.back());
    }
    double p = -1, expected = -1;
    ASSERT_EQ(VRK_emCountStep(net, slots, tables, false, net.GetLogger(), &p), 0) << seed;
    ASSERT_EQ(net.ProbEvidence(&expected, false), 0) << seed;
    EXPECT_NEAR(p, expected, 1e-12 * std::max(1.0, expected)) << "seed " << seed;
  }
}

// The whole-network tree of batch EM gives the counts and the probability of
// the evidence of the record-by-record trees, also with impossible and
// deterministic entries.
TEST(Em, CompiledTreeAgreesWithRecordTrees) {
  int checked = 0;
  const tarsk_test::SeedRange seeds = tarsk_test::Seeds(60);
  for (int seed : seeds) {
    std::mt19937 rng(static_cast<unsigned>(seed * 7 + 1));
    VRK_network net;
    tarsk_test::RandomNetworkShape shape;
    shape.nodes = 2 + seed % 11;
    shape.maxParents = 1 + seed % 4;
    shape.deterministicShare = seed % 3 == 0 ? 0.3 : 0.0;
    shape.zeroShare = 0.1;
    std::vector<int> handles = tarsk_test::MakeRandomNetwork(net, rng, shape);
    VRK_emTree tree;
    ASSERT_TRUE(tree.Build(net, 1 << 20)) << seed;
    tree.Load(net);
    for (int record = 0; record < 4; record++) {
      net.ClearAllEvidence();
      std::vector<int> sample = tarsk_test::ForwardSample(net, handles, rng);
      tarsk_test::ObserveSample(net, handles, sample, 0.15 * record + 0.1, rng);
      std::vector<int> evidence(static_cast<size_t>(net.GetSlotCount()), -1);
      for (int h : handles)
        if (net.GetNode(h)->GetValue()->GetFlags() & VRK_nodeVal::kEvidence)
          evidence[static_cast<size_t>(h)] = net.GetNode(h)->GetValue()->GetEvidence();
      std::vector<VRK_matrix> mine, theirs;
      mine.reserve(handles.size());
      theirs.reserve(handles.size());
      std::vector<VRK_countTableRef> slots(static_cast<size_t>(net.GetSlotCount()));
      std::vector<std::vector<VRK_matrix*>> tables(static_cast<size_t>(net.GetSlotCount()));
      std::vector<VRK_matrix*> direct(static_cast<size_t>(net.GetSlotCount()), nullptr);
      for (int h : handles) {
        const VRK_intArray& dims = net.GetNode(h)->GetDefinition()->GetExpandedDefinition()->GetDimensions();
        mine.emplace_back(dims);
        theirs.emplace_back(dims);
        direct[static_cast<size_t>(h)] = &mine.back();
        slots[static_cast<size_t>(h)] = VRK_countTableRef{h, 0};
        tables[static_cast<size_t>(h)].push_back(&theirs.back());
      }
      double logP = 0, p = -1;
      ASSERT_TRUE(tree.Count(evidence, direct, 2.0, logP)) << seed;
      ASSERT_EQ(VRK_emCountStep(net, slots, tables, false, net.GetLogger(), &p), 0) << seed;
      EXPECT_NEAR(logP, std::log(p), 1e-9) << "seed " << seed << " record " << record;
      for (size_t i = 0; i < mine.size(); i++)
        for (int k = 0; k < mine[i].GetSize(); k++)
          EXPECT_NEAR(mine[i][k], 2.0 * theirs[i][k], 1e-9) << "seed " << seed << " node " << i << " entry " << k;
      checked++;
    }
  }
  // Four records a seed, each checked.
  EXPECT_EQ(checked, 4 * seeds.size());
}

TEST(Em, Options) {
  VRK_em em;
  EXPECT_EQ(em.eqSampleSize, 0);
  EXPECT_TRUE(em.randomizeParameters);
  EXPECT_FALSE(em.uniformizeParameters);
  EXPECT_EQ(em.SetEqSampleSize(10), -4);
  EXPECT_EQ(em.eqSampleSize, 0);
  em.SetUniformizeParameters(true);
  EXPECT_FALSE(em.randomizeParameters);
  EXPECT_EQ(em.eqSampleSize, 1.0f);
  em.SetUniformizeParameters(false);
  EXPECT_EQ(em.eqSampleSize, 1.0f);
  EXPECT_EQ(em.SetEqSampleSize(-5), -4);  // no equivalent sample size
  EXPECT_EQ(em.eqSampleSize, 1.0f);
  EXPECT_EQ(em.SetEqSampleSize(0), 0);
  EXPECT_EQ(em.eqSampleSize, 0.0f);
}

}  // namespace

}  // namespace em_test
