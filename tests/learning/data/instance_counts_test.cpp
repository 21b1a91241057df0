// Instance counts: hand tallies of complete data, the inferred configuration
// of a missing or unmatched parent, the refusals, and the confidence
// intervals of the network computed from the counts.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/int_array.h"
#include "foundation/logger.h"
#include "foundation/rand_gen.h"
#include "learning/data/dataset.h"
#include "learning/data/instance_counts.h"
#include "definitions/node_def.h"
#include "network/network.h"
#include "network/node.h"
#include "support/data_rows.h"
#include "support/network_builder.h"

namespace instance_counts_test {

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

// Counts remember the families they were made for: a network that is not
// that network, or no longer in that state, is refused naming the first node
// (in handle order) that differs, instead of having its missing counts read
// as 0. A copy stands for the same nodes and is accepted.
TEST(InstanceCounts, ConfidenceIntervalsRefuseCountsOfAnotherNetwork) {
  // Each edit gives the network the counts are then applied to: the counted
  // one after the edit, or another one kept alive in other.
  typedef std::function<VRK_network*(TwoParents&, std::unique_ptr<TwoParents>&)> Edit;
  struct Case {
    const char* edit;
    Edit apply;
    const char* names;  // what the refusal says, empty when accepted
  };
  const std::vector<Case> cases = {
      {"nothing", [](TwoParents& fx, std::unique_ptr<TwoParents>&) { return &fx.net; }, ""},
      {"a copy",
       [](TwoParents& fx, std::unique_ptr<TwoParents>& other) {
         other.reset(new TwoParents);
         other->net = fx.net;
         return &other->net;
       },
       ""},
      {"another network alike",
       [](TwoParents&, std::unique_ptr<TwoParents>& other) {
         other.reset(new TwoParents);
         return &other->net;
       },
       "node 'A' is not the node of that name that was counted"},
      {"a node deleted",
       [](TwoParents& fx, std::unique_ptr<TwoParents>&) {
         fx.net.DeleteNode(fx.b);
         return &fx.net;
       },
       "node 'B' is no longer in the network"},
      {"a node put in its place",
       [](TwoParents& fx, std::unique_ptr<TwoParents>&) {
         fx.net.DeleteNode(fx.b);
         AddCpt(fx.net, "Z", 2, {}, {0.5, 0.5});
         return &fx.net;
       },
       "node 'Z' stands where node 'B' was counted"},
      {"a node added",
       [](TwoParents& fx, std::unique_ptr<TwoParents>&) {
         AddCpt(fx.net, "D", 2, {}, {0.5, 0.5});
         return &fx.net;
       },
       "node 'D' was not counted"},
      {"an outcome added",
       [](TwoParents& fx, std::unique_ptr<TwoParents>&) {
         fx.net.GetNode(fx.c)->GetDefinition()->AddOutcome("c2");
         return &fx.net;
       },
       "node 'C' has 3 outcomes, not the 2 counted"},
      {"a parent's outcome added",
       [](TwoParents& fx, std::unique_ptr<TwoParents>&) {
         fx.net.GetNode(fx.b)->GetDefinition()->AddOutcome("b2");
         return &fx.net;
       },
       "node 'B' has 3 outcomes, not the 2 counted"},
      {"an arc removed",
       [](TwoParents& fx, std::unique_ptr<TwoParents>&) {
         fx.net.RemoveArc(fx.b, fx.c);
         return &fx.net;
       },
       "the parents of node 'C' or their outcomes have changed"},
      {"a type changed",
       [](TwoParents& fx, std::unique_ptr<TwoParents>&) {
         fx.net.GetNode(fx.c)->ChangeType(20);
         return &fx.net;
       },
       "node 'C' has changed its type"},
  };
  for (const Case& k : cases) {
    TwoParents fx;
    VRK_instanceCounts counts;
    ASSERT_EQ(counts.SetUniform(fx.net, 10), 0);
    std::unique_ptr<TwoParents> other;
    VRK_network* target = k.apply(fx, other);
    VRK_intArray nodes;
    nodes.Add(fx.a);
    std::vector<std::vector<std::pair<double, double>>> intervals;
    target->GetLogger()->Flush();
    int status = target->CalcConfidenceIntervals(nodes, counts, 20, intervals, 0.9);
    if (*k.names == 0) {
      EXPECT_EQ(status, 0) << k.edit;
      EXPECT_EQ(intervals.size(), 1u) << k.edit;
      continue;
    }
    EXPECT_EQ(status, -2) << k.edit;
    EXPECT_TRUE(intervals.empty()) << k.edit;
    const char* message = target->GetLogger()->GetLastErrorMessage();
    ASSERT_NE(message, nullptr) << k.edit;
    EXPECT_NE(std::string(message).find(k.names), std::string::npos) << k.edit << ": " << message;
  }
}

// A matching refused before any record is read leaves the counts made
// before, and their standing for confidence intervals, as they were.
TEST(InstanceCounts, RefusedMatchingKeepsEarlierCounts) {
  TwoParents fx;
  VRK_dataset data = DataOfRows({"A", "B", "C"}, {{0, 0, 0}, {0, 1, 1}});
  struct Case {
    const char* label;
    std::vector<VRK_dataMatch> matching;
  };
  const Case cases[] = {
      {"column beyond the data", {VRK_dataMatch{fx.a, 0, 9}}},
      {"node that does not exist", {VRK_dataMatch{42, 0, 0}}},
      {"column A for node B, which A's node bears", {VRK_dataMatch{fx.b, 0, 0}, VRK_dataMatch{fx.a, 0, 1}}},
  };
  VRK_intArray nodes;
  nodes.Add(fx.c);
  for (const Case& c : cases) {
    VRK_instanceCounts counts;
    ASSERT_EQ(counts.SetUniform(fx.net, 5), 0) << c.label;
    std::string why;
    EXPECT_EQ(counts.Calculate(fx.net, data, c.matching, &why), -2) << c.label;
    EXPECT_FALSE(why.empty()) << c.label;
    EXPECT_EQ(counts.GetCounts(), (Counts{{5}, {5}, {5, 5, 5, 5}})) << c.label;
    std::vector<std::vector<std::pair<double, double>>> intervals;
    EXPECT_EQ(fx.net.CalcConfidenceIntervals(nodes, counts, 20, intervals, 0.9), 0) << c.label;
  }
}

// Counts never set, or a count that stopped at a refused record, stand
// behind nothing and are not read.
TEST(InstanceCounts, ConfidenceIntervalsRefuseUnfinishedCounts) {
  TwoParents fx;
  VRK_intArray nodes;
  nodes.Add(fx.c);
  std::vector<std::vector<std::pair<double, double>>> intervals;
  VRK_instanceCounts never;
  EXPECT_EQ(fx.net.CalcConfidenceIntervals(nodes, never, 20, intervals, 0.9), -2);
  EXPECT_STREQ(fx.net.GetLogger()->GetLastErrorMessage(),
               "The instance counts hold no counts: set them for the network first");
  VRK_instanceCounts stopped;
  VRK_dataset data = DataOfRows({"A", "B", "C"}, {{0, 0, 0}, {0, 2, 1}});
  ASSERT_EQ(stopped.Calculate(fx.net, data, MatchInOrder({fx.a, fx.b, fx.c})), -2);
  EXPECT_EQ(fx.net.CalcConfidenceIntervals(nodes, stopped, 20, intervals, 0.9), -2);
  EXPECT_TRUE(intervals.empty());
  ASSERT_EQ(stopped.SetUniform(fx.net, 3), 0);
  EXPECT_EQ(fx.net.CalcConfidenceIntervals(nodes, stopped, 20, intervals, 0.9), 0);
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

}  // namespace instance_counts_test
