// A table that holds no probability distribution is refused by every road
// that reads it as one (each belief-update algorithm, the probability of
// evidence, annealed MAP), with a message naming the node and the row.
// Before, such networks updated to NaN, negative beliefs or P(e) > 1, and a
// 2-entry table {0.3, 0.3} gave different answers under different
// algorithms.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "definitions/lazy_def.h"
#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/int_array.h"
#include "foundation/matrix.h"
#include "network/network.h"
#include "network/node.h"
#include "support/network_builder.h"
#include "support/xvrk_io.h"

namespace bad_probability_table_test {

namespace {

using tarsk_test::AddCpt;

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

struct BadRow {
  const char* what;
  std::vector<double> row1;  // row 1 of b's table; row 0 stays sound
  const char* fault;         // empty: the table is accepted
};

const BadRow kRows[] = {
    {"negative", {1.1, -0.1}, "holds the negative entry -0.1"},
    {"NaN", {kNaN, 0.5}, "holds a NaN entry"},
    {"infinite", {kInf, 0.0}, "holds an infinite entry"},
    {"sum 0.6", {0.3, 0.3}, "sums to 0.6 instead of 1"},
    {"sum 1.2", {0.6, 0.6}, "sums to 1.2 instead of 1"},
    {"sum 1.000004 within rounding", {0.500004, 0.5}, ""},
};

// a -> b, b's second row as given.
struct Net {
  explicit Net(const std::vector<double>& row1) {
    a = AddCpt(net, "a", 2, {}, {0.4, 0.6});
    b = AddCpt(net, "b", 2, {a}, {0.9, 0.1, row1[0], row1[1]});
  }
  VRK_network net;
  int a, b;
};

std::string Refusal(const BadRow& bad) { return std::string("Node 'b': row 1 of its probability table ") + bad.fault; }

}  // namespace

TEST(BadProbabilityTable, EveryAlgorithmRefusesWithNodeAndRow) {
  for (const BadRow& bad : kRows) {
    for (int code = 0; code < VRK_network::kBNAlgorithmCount; code++) {
      SCOPED_TRACE(std::string(bad.what) + ", algorithm " + std::to_string(code));
      Net n(bad.row1);
      n.net.SetDefaultBNAlgorithm(code);
      n.net.SetNumberOfSamples(2000);
      int status = n.net.UpdateBeliefs();
      if (*bad.fault == '\0') {
        EXPECT_EQ(status, 0) << n.net.GetLogger()->GetLastErrorMessage();
        continue;
      }
      EXPECT_EQ(status, -4);
      EXPECT_EQ(n.net.GetLogger()->GetLastErrorMessage(), Refusal(bad));
      EXPECT_FALSE(n.net.GetNode(n.b)->GetValue()->IsValid());
    }
  }
}

TEST(BadProbabilityTable, ProbabilityOfEvidenceAndAnnealedMapRefuse) {
  for (const BadRow& bad : kRows) {
    SCOPED_TRACE(bad.what);
    for (bool chainRuleOnly : {false, true}) {
      Net n(bad.row1);
      ASSERT_EQ(n.net.GetNode(n.b)->GetValue()->SetEvidence(0), 0);
      double p = -5;
      int status = n.net.ProbEvidence(&p, chainRuleOnly);
      if (*bad.fault == '\0') {
        EXPECT_EQ(status, 0);
        // P(b0) = 0.4 * 0.9 + 0.6 * 0.500004 = 0.6600024, by hand; a
        // normalising algorithm may divide the row by its sum first.
        EXPECT_NEAR(p, 0.66, 1e-5);
        continue;
      }
      EXPECT_EQ(status, -4);
      EXPECT_EQ(p, -5);
      EXPECT_EQ(n.net.GetLogger()->GetLastErrorMessage(), Refusal(bad));
    }
    Net n(bad.row1);
    VRK_intArray mapNodes, mapStates;
    mapNodes.Add(n.a);
    double score = -1, pe = -1;
    int status = n.net.AnnealedMAP({{n.b, 0}}, mapNodes, mapStates, &score, &pe, 1, nullptr);
    if (*bad.fault == '\0') {
      EXPECT_EQ(status, 0);
      continue;
    }
    EXPECT_EQ(status, -4);
    EXPECT_EQ(n.net.GetLogger()->GetLastErrorMessage(), Refusal(bad));
  }
}

// The table is stored as given (the setter does not judge it), refused while
// it is bad, and taken again once mended; a sound table that turns bad is
// refused at the next update, so the check remembered no stale verdict.
TEST(BadProbabilityTable, TheVerdictFollowsTheTable) {
  Net n({0.3, 0.3});
  const VRK_matrix* table = nullptr;
  ASSERT_EQ(n.net.GetNode(n.b)->GetDefinition()->GetDefinition(table), 0);
  EXPECT_EQ(table->GetItem(2), 0.3);
  EXPECT_EQ(n.net.UpdateBeliefs(), -4);
  ASSERT_EQ(n.net.GetNode(n.b)->GetDefinition()->SetDefinition(std::vector<double>{0.9, 0.1, 0.2, 0.8}), 0);
  ASSERT_EQ(n.net.UpdateBeliefs(), 0);
  // P(b0) = 0.4 * 0.9 + 0.6 * 0.2 = 0.48, by hand.
  EXPECT_NEAR(n.net.GetNode(n.b)->GetValue()->GetMatrix()->GetItem(0), 0.48, 1e-12);
  ASSERT_EQ(n.net.GetNode(n.a)->GetDefinition()->SetDefinition(std::vector<double>{0.4, 0.4}), 0);
  EXPECT_EQ(n.net.UpdateBeliefs(), -4);
  EXPECT_EQ(n.net.GetLogger()->GetLastErrorMessage(),
            std::string("Node 'a': row 0 of its probability table sums to 0.8 instead of 1"));

  // A root node with a two-entry table that sums to 0.6.
  VRK_network root;
  AddCpt(root, "r", 2, {}, {0.3, 0.3});
  EXPECT_EQ(root.UpdateBeliefs(), -4);
  EXPECT_EQ(root.GetLogger()->GetLastErrorMessage(),
            std::string("Node 'r': row 0 of its probability table sums to 0.6 instead of 1"));
}

// A reader keeps what the document says: NaN and a negative entry are
// stored as written, and the update, not the reader, refuses them.
TEST(BadProbabilityTable, ReadersStoreTheValuesAndTheUpdateRefuses) {
  const std::string document =
      "<tarsk version=\"1.0\" id=\"N\"><nodes>\n"
      "<cpt id=\"a\"><state id=\"x\"/><state id=\"y\"/><probabilities>0.4 0.6</probabilities></cpt>\n"
      "<cpt id=\"b\"><state id=\"x\"/><state id=\"y\"/><parents>a</parents>"
      "<probabilities>0.9 0.1 nan -0.5</probabilities></cpt>\n"
      "</nodes></tarsk>\n";
  VRK_network net;
  ASSERT_EQ(tarsk_test::ReadXvrk(net, document), 0) << net.GetLogger()->GetLastErrorMessage();
  const VRK_matrix* table = nullptr;
  ASSERT_EQ(net.GetNode(net.FindNode("b"))->GetDefinition()->GetDefinition(table), 0);
  EXPECT_TRUE(std::isnan(table->GetItem(2)));
  EXPECT_EQ(table->GetItem(3), -0.5);
  EXPECT_EQ(net.UpdateBeliefs(), -4);
  EXPECT_EQ(std::string(net.GetLogger()->GetLastErrorMessage()),
            "Node 'b': row 1 of its probability table holds a NaN entry");
}

// Canonical definitions are judged by their parameters, without computing
// their full table (which noisy-MAX decomposition exists to avoid).
TEST(BadProbabilityTable, CanonicalParametersAreCheckedWithoutExpanding) {
  // Rows: a's outcomes, b's outcomes (the last of each distinguished), leak.
  tarsk_test::TwoCauses bad(146, {0.8, 0.2, 0, 1, 0.3, 0.3, 0, 1, 0.1, 0.9});
  EXPECT_EQ(bad.net.CheckProbabilityTables(), -4);
  EXPECT_EQ(std::string(bad.net.GetLogger()->GetLastErrorMessage()),
            "Node 'x': row 2 of its parameters sums to 0.6 instead of 1");
  EXPECT_FALSE(static_cast<VRK_lazyDef*>(bad.net.GetNode(bad.x)->GetDefinition())->IsCptValid());

  tarsk_test::TwoCauses good(146, {0.8, 0.2, 0, 1, 0.6, 0.4, 0, 1, 0.1, 0.9});
  EXPECT_EQ(good.net.CheckProbabilityTables(), 0);
  EXPECT_FALSE(static_cast<VRK_lazyDef*>(good.net.GetNode(good.x)->GetDefinition())->IsCptValid());
}

}  // namespace bad_probability_table_test
