// Instance counts: hand tallies of complete data, the inferred configuration
// of a missing or unmatched parent, the refusals, and the confidence
// intervals of the network computed from the counts.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "foundation/int_array.h"
#include "foundation/rand_gen.h"
#include "learning/data/dataset.h"
#include "learning/data/instance_counts.h"
#include "network/network.h"
#include "support/data_rows.h"
#include "support/network_builder.h"

namespace {

using tarsk_test::AddCpt;
using tarsk_test::DataOfRows;
using tarsk_test::MatchInOrder;
typedef std::vector<std::vector<int>> Counts;

// A -> C <- B: C's table has one row per (a, b), a slowest. C = c0 is
// likely under (a0, b0) (0.9) and unlikely under (a1, b0) (0.1).
struct TwoParents {
  TwoParents() {
    a = AddCpt(net, "A", 2, {}, {0.3, 0.7});
    b = AddCpt(net, "B", 2, {}, {0.6, 0.4});
    c = AddCpt(net, "C", 2, {a, b}, {0.9, 0.1, 0.5, 0.5, 0.1, 0.9, 0.2, 0.8});
  }
  VRK_network net;
  int a, b, c;
};

int Sum(const std::vector<int>& list) {
  int sum = 0;
  for (int x : list) sum += x;
  return sum;
}

TEST(InstanceCounts, CompleteDataIsTalliedPerParentConfiguration) {
  TwoParents fx;
  VRK_dataset data = DataOfRows({"A", "B", "C"}, {{0, 0, 1}, {0, 1, 0}, {1, 1, 1}, {1, 1, 0}, {0, 0, 0}, {1, 0, 1}});
  VRK_instanceCounts counts;
  ASSERT_EQ(counts.Calculate(fx.net, data, MatchInOrder({fx.a, fx.b, fx.c})), 0);
  // (a0 b0) twice, (a0 b1) once, (a1 b0) once, (a1 b1) twice.
  EXPECT_EQ(counts.GetCounts(), (Counts{{6}, {6}, {2, 1, 1, 2}}));
  EXPECT_EQ(counts.GetCount(fx.c, 3), 2);
  EXPECT_EQ(counts.GetCount(fx.c, 4), 0);
  EXPECT_EQ(counts.GetCount(7, 0), 0);
}

// B has no column and A is missing in records 1 and 2. Record 1 (C = c0):
// P(a, c0) = P(a) sum_b P(b) P(c0 | a, b) gives a0 0.3 * 0.74 = 0.222
// against a1 0.7 * 0.14 = 0.098, so it counts under a0 although a1 is the
// more probable a priori; P(b, c0) gives b0 0.204 against b1 0.116. Record
// 2 (nothing but C's own value missing, which still counts): the priors'
// maxima a1 and b0. Records 0 and 3: P(b | a0, c0) ~ (0.54, 0.2) and
// P(b | a1, c1) ~ (0.54, 0.32), b0 both.
TEST(InstanceCounts, MissingAndUnmatchedParentsTakeTheirMostProbableOutcome) {
  TwoParents fx;
  VRK_dataset data = DataOfRows({"A", "C"}, {{0, 0}, {-1, 0}, {-1, -1}, {1, 1}});
  VRK_instanceCounts counts;
  ASSERT_EQ(counts.Calculate(fx.net, data, {VRK_dataMatch{fx.a, 0, 0}, VRK_dataMatch{fx.c, 0, 1}}), 0);
  EXPECT_EQ(counts.GetCounts(), (Counts{{4}, {4}, {2, 0, 2, 0}}));
  for (const std::vector<int>& list : counts.GetCounts()) EXPECT_EQ(Sum(list), 4);
}

// A matching that names C twice and leaves B unmatched has as many entries
// as the network has nodes, but B still has to be inferred.
TEST(InstanceCounts, NodeMatchedTwiceDoesNotCoverAnUnmatchedParent) {
  TwoParents fx;
  VRK_dataset data = DataOfRows({"A", "C", "C2"}, {{1, 1, 1}, {1, 1, 1}});
  VRK_instanceCounts counts;
  ASSERT_EQ(counts.Calculate(fx.net, data,
                             {VRK_dataMatch{fx.a, 0, 0}, VRK_dataMatch{fx.c, 0, 1}, VRK_dataMatch{fx.c, 0, 2}}),
            0);
  // P(b | a1, c1) ~ (0.6 * 0.9, 0.4 * 0.8) = (0.54, 0.32): b0.
  EXPECT_EQ(counts.GetCounts()[static_cast<size_t>(fx.c)], (std::vector<int>{0, 0, 2, 0}));
}

TEST(InstanceCounts, UniformAndRefusals) {
  TwoParents fx;
  VRK_instanceCounts counts;
  ASSERT_EQ(counts.SetUniform(fx.net, 5), 0);
  EXPECT_EQ(counts.GetCounts(), (Counts{{5}, {5}, {5, 5, 5, 5}}));
  EXPECT_EQ(counts.SetUniformForNode(fx.c, 2), 0);
  EXPECT_EQ(counts.GetCounts()[static_cast<size_t>(fx.c)], (std::vector<int>{2, 2, 2, 2}));
  for (int h : {-1, 3, 50}) EXPECT_EQ(counts.SetUniformForNode(h, 1), -2) << h;
  // An empty slot has an empty list.
  fx.net.DeleteNode(fx.b);
  ASSERT_EQ(counts.SetUniform(fx.net, 1), 0);
  EXPECT_EQ(counts.SetUniformForNode(fx.b, 1), -2);

  // Values outside their node's outcomes and matchings of nothing.
  TwoParents other;
  VRK_dataset data = DataOfRows({"A", "B", "C"}, {{0, 0, 0}, {0, 2, 1}});
  EXPECT_EQ(counts.Calculate(other.net, data, MatchInOrder({other.a, other.b, other.c})), -2);
  EXPECT_EQ(counts.Calculate(other.net, data, {VRK_dataMatch{other.a, 0, 9}}), -2);
  EXPECT_EQ(counts.Calculate(other.net, data, {VRK_dataMatch{42, 0, 0}}), -2);

  // A node that is neither a CPT nor a truth table leaves no lists.
  tarsk_test::AddNode(other.net, 146, "N", 2);
  EXPECT_EQ(counts.SetUniform(other.net, 5), -51);
  EXPECT_TRUE(counts.GetCounts().empty());
  EXPECT_EQ(counts.Calculate(other.net, data, MatchInOrder({other.a})), -51);

  VRK_network empty;
  EXPECT_EQ(counts.SetUniform(empty, 3), 0);
  EXPECT_TRUE(counts.GetCounts().empty());
}

// With counts from data the intervals have width, shrink as the records
// grow, and repeat for the same seed of the network's generator.
TEST(InstanceCounts, ConfidenceIntervalsFromCounts) {
  TwoParents fx;
  std::vector<std::vector<int>> rows;
  for (int r = 0; r < 40; r++) rows.push_back({r % 3 == 0 ? 0 : 1, r % 2, (r / 2) % 2});
  VRK_dataset data = DataOfRows({"A", "B", "C"}, rows);
  VRK_instanceCounts few, many;
  ASSERT_EQ(few.Calculate(fx.net, data, MatchInOrder({fx.a, fx.b, fx.c})), 0);
  ASSERT_EQ(many.SetUniform(fx.net, 4000), 0);
  VRK_intArray nodes;
  nodes.Add(fx.c);
  std::vector<std::vector<std::pair<double, double>>> first, second, narrow;
  fx.net.GetRandGen()->Seed(8);
  ASSERT_EQ(fx.net.CalcConfidenceIntervals(nodes, few, 200, first, 0.9), 0);
  fx.net.GetRandGen()->Seed(8);
  ASSERT_EQ(fx.net.CalcConfidenceIntervals(nodes, few, 200, second, 0.9), 0);
  EXPECT_EQ(first, second);
  fx.net.GetRandGen()->Seed(8);
  ASSERT_EQ(fx.net.CalcConfidenceIntervals(nodes, many, 200, narrow, 0.9), 0);
  // P(c0) = 0.3 (0.6 0.9 + 0.4 0.5) + 0.7 (0.6 0.1 + 0.4 0.2) = 0.32.
  for (const auto& run : {first, narrow}) {
    EXPECT_LT(run[0][0].first, 0.32);
    EXPECT_GT(run[0][0].second, 0.32);
  }
  EXPECT_GT(first[0][0].second - first[0][0].first, 2 * (narrow[0][0].second - narrow[0][0].first));
}

}  // namespace
